// The base of the scene-script objects that a script makes with "create"
// and drives with "cmd": a type name, visibility, a draw position in the
// target and the scripter that owns it. Each kind derives from this first
// and from the engine object that does its work second. The object's name
// lives only as its key among the owner's objects.
#pragma once

#include <string>

#include "platform/Win32.h"

class CScene_SSCScripter;
class SSCTA;
class SvDIB;

class CSSCObject {
public:
    // Virtual operations, in slot order.
    // One command of the base table ("show", "pos") on the rest of a "cmd"
    // line, the reader standing directly behind "->". 0; an unknown
    // command throws kUnknownOperator.
    virtual int Call(SSCTA& reader);
    // Draws the object into the target; the base draws nothing.
    virtual void Draw(SvDIB* target);
    virtual ~CSSCObject();

    CSSCObject(const CSSCObject&) = delete;
    CSSCObject& operator=(const CSSCObject&) = delete;

    CScene_SSCScripter* GetOwner() const { return m_owner; }
    const std::string& GetTypeName() const { return m_typeName; }
    bool IsVisible() const { return m_visible != 0; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }

    static const char* const kUnknownOperator;

protected:
    CSSCObject(const char* typeName, CScene_SSCScripter* owner);

    // Fields, in order.
    std::string m_typeName;
    BYTE m_visible = 1;
    int m_x = 0;
    int m_y = 0;
    CScene_SSCScripter* m_owner;
};
