#include "CScene_SSCScripter.h"

#include <cstring>

#include "CSSCCGLayer.h"
#include "CSSCFont.h"
#include "CSSCTextLayer.h"

namespace {

// The texts FindObject throws: the pointer must stay valid after the throw,
// until the interpreter's error box has shown it.
std::string& ErrorText() {
    static std::string text;
    return text;
}

}  // namespace

CScene_SSCScripter::CScene_SSCScripter() = default;

CScene_SSCScripter::~CScene_SSCScripter() {
    for (auto& entry : m_objects) entry.second.reset();
    m_objects.clear();
    m_replaced.clear();
}

void CScene_SSCScripter::OnDraw(SvDIB* target) {
    for (auto& entry : m_objects)
        if (entry.second) entry.second->Draw(target);
}

CSSCObject* CScene_SSCScripter::CreateObject(const std::string& type, const std::string& name) {
    std::unique_ptr<CSSCObject> object;
    if (type == "FONT") object = std::make_unique<CSSCFont>(this);
    else if (type == "CGLAYER") object = std::make_unique<CSSCCGLayer>(this);
    else if (type == "TEXTLAYER") object = std::make_unique<CSSCTextLayer>(this);
    else return nullptr;
    std::unique_ptr<CSSCObject>& slot = m_objects[name];
    if (slot) m_replaced.push_back(std::move(slot));
    slot = std::move(object);
    return slot.get();
}

CSSCObject* CScene_SSCScripter::FindObject(const char* name, const char* type) {
    auto found = m_objects.find(name ? name : "");
    if (found == m_objects.end() || !found->second) {
        std::string& text = ErrorText();
        text = "未定義のオブジェクト変数:";
        text += name ? name : "";
        text += " (Type=";
        text += type ? type : "";
        text += ")";
        throw text.c_str();
    }
    if (type && found->second->GetTypeName() != type) {
        std::string& text = ErrorText();
        text = "オブジェクト型不正: ";
        text += type;
        throw text.c_str();
    }
    return found->second.get();
}
