#include "CSSCCGLayer.h"

#include <string>

#include "SSCTA.h"
#include "app/GamePaths.h"

namespace {

constexpr int kEdge = 0x7FFFFFFF;  // the picture's right or bottom edge

// 0xRRGGBB as a Windows colour (red in the low byte).
COLORREF FromRgb(int rgb) {
    const DWORD v = static_cast<DWORD>(rgb);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace

CSSCCGLayer::CSSCCGLayer(CScene_SSCScripter* owner) : CSSCObject("CGLAYER", owner) {}

CSSCCGLayer::~CSSCCGLayer() = default;

int CSSCCGLayer::Call(SSCTA& reader) {
    // In the table's order, so that "clsmask" and "cls24" are found before
    // "cls" takes every other word that begins with it.
    if (reader.Match("loadbmp")) {
        std::string file;
        reader.ReadString(file);
        // A picture that cannot be loaded stays empty, without a message.
        Load(ExePath(file.c_str()));
    } else if (reader.Match("sprite")) {
        EnableColorKey(reader.ReadInt(0) != 0 ? TRUE : FALSE);
    } else if (reader.Match("alpha")) {
        SetOpacity(reader.ReadInt(0));
    } else if (reader.Match("bit")) {
        // A depth the bitmap layer cannot make leaves the picture as it is.
        ConvertDepth(reader.ReadInt(0));
    } else if (reader.Match("maskmode")) {
        EnableAlpha(reader.ReadInt(0) != 0);
    } else if (reader.Match("setbkcolor")) {
        SetColorKey(static_cast<DWORD>(reader.ReadInt(0)));
    } else if (reader.Match("setcolorkey")) {
        SetColorKey(static_cast<DWORD>(reader.ReadInt(0)));
    } else if (reader.Match("clsmask")) {
        SetAlphaRect(0, 0, 0, kEdge, kEdge);
    } else if (reader.Match("cls24")) {
        FillRgbKeepAlpha(GetColorKey() & 0xFFFFFF, 0, 0, kEdge, kEdge);
    } else if (reader.Match("cls")) {
        ClearRect(0, 0, kEdge, kEdge);
    } else if (reader.Match("create")) {
        const int width = reader.ReadInt(1);
        const int height = reader.ReadInt(1);
        const int bits = reader.ReadInt(24);
        // Sides the bitmap layer refuses (<= 0, too large) leave it empty.
        Create(width, height, bits);
    } else if (reader.Match("importmask")) {
        std::string file;
        reader.ReadString(file);
        SvDIB mask;
        if (mask.Load(ExePath(file.c_str()))) {
            AlphaFromMask(&mask);
        } else {
            EnableAlpha(true);
            SetAlphaRect(255, 0, 0, kEdge, kEdge);
        }
    } else if (reader.Match("fillrect")) {
        const int left = reader.ReadInt(0);
        const int top = reader.ReadInt(0);
        const int right = reader.ReadInt(0x40000000);
        const int bottom = reader.ReadInt(0x40000000);
        const int colour = reader.ReadInt(0);
        FillRect(static_cast<COLORREF>(colour), left, top, right, bottom);
    } else if (reader.Match("line")) {
        POINT p[2];
        p[0].x = reader.ReadInt(0);
        p[0].y = reader.ReadInt(0);
        p[1].x = reader.ReadInt(0);
        p[1].y = reader.ReadInt(0);
        DrawPolyline(p, 2, reader.ReadInt(0));
    } else if (reader.Match("LINERECT")) {
        const int x1 = reader.ReadInt(0);
        const int y1 = reader.ReadInt(0);
        const int x2 = reader.ReadInt(0);
        const int y2 = reader.ReadInt(0);
        const int rgb = reader.ReadInt(0);
        const POINT p[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        DrawPolyline(p, 5, rgb);
    } else {
        return CSSCObject::Call(reader);
    }
    return 0;
}

void CSSCCGLayer::DrawPolyline(const POINT* points, int count, int rgb) {
    HDC dc = GetDC(false);
    HPEN pen = CreatePen(PS_SOLID, 1, FromRgb(rgb));
    HPEN old = SelectObject(dc, pen);
    MoveToEx(dc, points[0].x, points[0].y, nullptr);
    for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CSSCCGLayer::Draw(SvDIB* target) {
    if (m_visible) DrawTo(target, m_x, m_y, 0, 0, kEdge, kEdge);
}
