#include "CEscapeTextRenderer.h"

#include <cstring>

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

CEscapeTextRenderer::CEscapeTextRenderer() = default;

CEscapeTextRenderer::~CEscapeTextRenderer() = default;

int CEscapeTextRenderer::DrawText(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y,
                                  int, bool) {
    int resetLength = static_cast<int>(std::strlen(kResetEscapes));
    int resetX = 0, resetY = 0;
    const RECT unbounded{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    SvGameFontEx::DrawText(target, kResetEscapes, resetLength, &unbounded, resetX, resetY);
    m_savedLineY = -1;
    m_inText = 0;
    return SvGameFontEx::DrawText(target, text, length, rect, x, y);
}

int CEscapeTextRenderer::OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) {
    if (m_savedLineY == -1) m_savedLineY = y;
    SvFont* font = GetOwnFont();
    int consumed = 0;
    // An escape is read whole once its backslash lies within the length:
    // the typewriter reveals a text by growing lengths, and an escape it
    // cuts must not flash as text. Only the text's terminator cuts one.
    while (text && length >= 1 && text[0] == '\\' && text[1] != '\0') {
        const char kind = Lower(text[1]);
        if (kind == 'n') {
            room = -1;
            y = m_savedLineY;
            m_savedLineY = -1;
            text += 2;
            length = length > 2 ? length - 2 : 0;
            return consumed;
        }
        // The other escapes take four bytes, all of them before the
        // terminator.
        if (text[2] == '\0' || text[3] == '\0') break;
        if (kind == 's') {
            const int size = (text[2] - '0') * 10 + (text[3] - '0');
            if (m_inText) y += GetLineHeight() - size;
            font->SetSize(-size, 0);
        } else if (kind == 'w') {
            // Nothing to do: the wait belongs to the typewriter.
        } else if (kind == 'f' && Lower(text[2]) == 'o') {
            const LOGFONTA* logFont = font->GetLogFont();
            const int height = logFont->lfHeight, width = logFont->lfWidth;
            if (text[3] == '0') font->SetFace("ＭＳ Ｐゴシック", height, width);
            else if (text[3] == '1') font->SetFace("ＭＳ Ｐ明朝", height, width);
        } else if (kind == 'b' && Lower(text[2]) == 'o') {
            SetBold(text[3] != '0');
        } else {
            break;
        }
        text += 4;
        length = length > 4 ? length - 4 : 0;
        consumed += 4;
    }
    m_inText = 1;
    SvTextFont::OutChar(target, x, y, room, text, length);
    if (consumed >= 2 && font->GetHeight() >= 15) x += 1;
    return consumed;
}

bool CEscapeTextRenderer::OnNewLine(int& x, int& y) {
    m_savedLineY = -1;
    return SvGameFontEx::OnNewLine(x, y);
}
