// Scene 19, the scene-script scripter: runs one scene script (or one
// labelled section of it) and owns the script objects that the script
// creates. This part holds the objects: making them by type name, finding
// them by name and type, drawing them in name order and destroying them
// with the scripter.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CSSCObject.h"
#include "app/CScene.h"

class CScene_SSCScripter : public CScene {
public:
    // Name (byte-wise order) -> object.
    using ObjectMap = std::map<std::string, std::unique_ptr<CSSCObject>>;

    CScene_SSCScripter();
    // Deletes every object, in name order.
    ~CScene_SSCScripter() override;

    // Every object, in ascending order of its name.
    void OnDraw(SvDIB* target) override;

    // A new object of the type ("FONT", "CGLAYER" or "TEXTLAYER") owned by
    // this scripter under the name; null for any other type. An object of
    // the same name leaves the objects at once but is destroyed only with
    // the scripter, so that a layer that selected it as its font, or a
    // text-output pointer, never points at a destroyed object.
    CSSCObject* CreateObject(const std::string& type, const std::string& name);
    // The object of that name among this scripter's objects; when type is
    // given, its type name must equal it. Not found: throws the text
    // "未定義のオブジェクト変数:<name> (Type=<type>)"; wrong type: throws
    // "オブジェクト型不正: <type>". Both texts are built in one buffer of the
    // program, which stays valid until the next such error.
    CSSCObject* FindObject(const char* name, const char* type);

    ObjectMap& GetObjects() { return m_objects; }

protected:
    ObjectMap m_objects;

private:
    // Objects replaced by a later "create" of their name.
    std::vector<std::unique_ptr<CSSCObject>> m_replaced;
};
