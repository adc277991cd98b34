#include "CSSCTextLayer.h"

#include <climits>
#include <string>

#include "CSSCFont.h"
#include "CScene_SSCScripter.h"
#include "SSCTA.h"

namespace {

constexpr int kEdge = 0x7FFFFFFF;

// right - left + 1 of script values; a side that does not fit an int is
// given as 0, which the bitmap layer refuses like any other bad side.
int Side(int low, int high) {
    const long long side = static_cast<long long>(high) - low + 1;
    return side < INT_MIN || side > INT_MAX ? 0 : static_cast<int>(side);
}

}  // namespace

CSSCTextLayer::CSSCTextLayer(CScene_SSCScripter* owner) : CSSCObject("TEXTLAYER", owner) {
    m_ownRect = RECT{0, 0, kEdge, kEdge};
    SetTextRenderer(nullptr);
}

CSSCTextLayer::~CSSCTextLayer() = default;

int CSSCTextLayer::Call(SSCTA& reader) {
    if (reader.Match("size")) {
        const int width = reader.ReadInt(0);
        const int height = reader.ReadInt(0);
        Resize(width, height);
    } else if (reader.Match("cls")) {
        Clear();
    } else if (reader.Match("pos")) {
        m_x = reader.ReadInt(0);
        m_y = reader.ReadInt(0);
        MoveTo(m_x, m_y);
    } else if (reader.Match("rect")) {
        const int left = reader.ReadInt(0);
        const int top = reader.ReadInt(0);
        const int right = reader.ReadInt(0);
        const int bottom = reader.ReadInt(0);
        Resize(Side(left, right), Side(top, bottom));
        m_x = left;
        m_y = top;
    } else if (reader.Match("selectfont")) {
        reader.SkipBlanks();
        std::string name;
        reader.ReadWord(name);
        // The owner's texts when the name is no object or no FONT.
        CSSCObject* found = m_owner ? m_owner->FindObject(name.c_str(), "FONT") : nullptr;
        SetTextRenderer(dynamic_cast<CSSCFont*>(found));
    } else {
        return CSSCObject::Call(reader);
    }
    return 0;
}

void CSSCTextLayer::Draw(SvDIB* target) {
    if (m_visible) m_surfaceBitmap.DrawTo(target, m_x, m_y, 0, 0, kEdge, kEdge);
}
