#include "SvTextFont.h"

#include <algorithm>
#include <cstdint>

#include "GetCharLength.h"
#include "platform/graphics/GdiTextDC.h"

SvTextFont::SvTextFont() = default;
SvTextFont::~SvTextFont() = default;

int SvTextFont::GetCharWidth() const {
    if (m_charWidth) return m_charWidth;
    return m_font ? m_font->GetWidth() : 0;
}

int SvTextFont::GetLineHeight() const {
    if (m_lineHeight) return m_lineHeight;
    return m_font ? m_font->GetHeight() : 0;
}

int SvTextFont::RoomTo(int right, int x) const {
    // In 64 bits: a layer's default right edge (0x7FFFFFFF) with x left of
    // 0 would overflow.
    const long long room = static_cast<long long>(right) - x - m_rightMargin;
    return static_cast<int>(std::clamp<long long>(room, INT32_MIN, INT32_MAX));
}

int SvTextFont::DrawText(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y, int,
                         bool) {
    if (!text || length <= 0 || !rect) {
        length = 0;
        return 0;
    }
    const int lineHeight = GetLineHeight();
    if (static_cast<long long>(y) + lineHeight > rect->bottom) return 0;
    int room = RoomTo(rect->right, x);
    int count = 0;
    const char* p = text;
    // A line whose advance is not positive never reaches the bottom edge:
    // when such a line, begun at the left edge after a break, takes no byte,
    // nothing more will ever fit.
    bool brokenLine = false;
    int lengthAtBreak = length;
    const long long advance = static_cast<long long>(lineHeight) + m_lineSpacing;
    while (length > 0) {
        if (*p == '\0') {
            length = 0;
            break;
        }
        count += OutChar(target, x, y, room, p, length);
        if (room < 0) {
            if (brokenLine && length == lengthAtBreak && advance <= 0) break;
            if (static_cast<long long>(y) + lineHeight + m_lineSpacing + lineHeight >= rect->bottom) break;
            x = rect->left + m_leftMargin;
            y = static_cast<int>(y + advance);
            if (OnNewLine(x, y)) break;
            room = RoomTo(rect->right, x);
            brokenLine = true;
            lengthAtBreak = length;
        }
    }
    return count;
}

int SvTextFont::TextOut(SvDIB* target, int x, int y, const char* text, int length) {
    if (!target || !text) return length;
    HDC hdc = target->GetDC(false);
    HFONT old = SelectObject(hdc, m_font ? m_font->GetHandle() : nullptr);
    SetTextColor(hdc, m_color);
    TextOutA(hdc, x, y, text, length);
    SelectObject(hdc, old);
    return length;
}

int SvTextFont::OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) {
    if (!text || length < 1 || *text == '\0') {
        m_lastWidth = m_lastHeight = 0;
        length = 0;
        return 0;
    }
    if (*text == '\n') {
        room = -1;
        ++text;
        --length;
        m_lastWidth = m_lastHeight = 0;
        return 0;
    }
    if (!target) {
        room = -1;
        m_lastWidth = 0;
        return 0;
    }
    HDC hdc = target->GetDC(false);
    HFONT old = SelectObject(hdc, m_font ? m_font->GetHandle() : nullptr);
    // A lead byte before the terminator is a character of its own: the
    // pair would reach past the text. A pair cut only by the length is
    // drawn whole (the length then ends at 0), so that a text revealed a
    // byte at a time never shows half a character.
    int n = GetCharLength(text);
    if (n == 2 && text[1] == '\0') n = 1;
    int fit = 0;
    SIZE size;
    GetTextExtentExPointA(hdc, text, n, room, &fit, nullptr, &size);
    if (fit < n) {
        room = -1;
        m_lastWidth = 0;
    } else {
        m_lastWidth = m_charWidth ? n * m_charWidth : size.cx;
        m_lastHeight = size.cy;
        DrawString(target, hdc, x, y, text, n);
        const int step = m_lastWidth + n * m_charSpacing;
        x += step;
        room -= step;
        text += n;
        length = length > n ? length - n : 0;
    }
    SelectObject(hdc, old);
    return 0;
}

bool SvTextFont::OnNewLine(int&, int&) { return false; }

void SvTextFont::ClearBack(SvDIB* target, int left, int top, int right, int bottom) {
    if (target) target->ClearRect(left, top, right, bottom);
}

void SvTextFont::DrawString(SvDIB*, HDC hdc, int x, int y, const char* text, int length) {
    const int d = m_shadowOffset;
    if (m_shadowMode == 1 || m_shadowMode == 2) {
        SetTextColor(hdc, m_backColor);
        const int sx = x + d + (m_bold ? 1 : 0);
        const int sy = m_shadowMode == 1 ? y + d : y + (d >> 1);
        TextOutA(hdc, sx, sy, text, length);
    }
    SetTextColor(hdc, m_color);
    if (m_bold) TextOutA(hdc, x + 1, y, text, length);
    TextOutA(hdc, x, y, text, length);
}
