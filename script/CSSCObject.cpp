#include "CSSCObject.h"

#include "SSCTA.h"

const char* const CSSCObject::kUnknownOperator = "不明なオブジェクト操作子です";

CSSCObject::CSSCObject(const char* typeName, CScene_SSCScripter* owner) : m_typeName(typeName), m_owner(owner) {}

CSSCObject::~CSSCObject() = default;

int CSSCObject::Call(SSCTA& reader) {
    // Command words are matched where the cursor stands, without skipping
    // blanks: a script writes them directly behind "->".
    if (reader.Match("show")) {
        m_visible = reader.ReadInt(0) != 0 ? 1 : 0;
        return 0;
    }
    if (reader.Match("pos")) {
        m_x = reader.ReadInt(0);
        m_y = reader.ReadInt(0);
        return 0;
    }
    throw kUnknownOperator;
}

void CSSCObject::Draw(SvDIB*) {}
