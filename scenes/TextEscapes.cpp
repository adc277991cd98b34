/*
 * Applies the backslash escapes in front of a character and settles the pen after it is drawn.
 * Read loops over stacked escapes, changing the renderer's font or bold as it goes. Finish adds
 * the skipped bytes to the drawn ones, and that sum is the character's result.
 */
#include "TextEscapes.h"

#include <cstdlib>

#include "engine/SvFont.h"

namespace textescapes {

namespace {

// True when the escape's `count` bytes are all there before the
// terminator.
bool Whole(const char* text, int count) {
    // Byte 0 is the backslash already matched; stopping at the first terminator keeps the scan
    // inside the string.
    for (int i = 1; i < count; ++i)
        if (text[i] == '\0') return false;
    return true;
}

bool Is(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

}  // namespace

bool Read(SvTextFont& renderer, int& room, const char*& text, int& length, int& consumed) {
    auto skip = [&](int n) {
        text += n;
        length -= n;
        consumed += n;
    };
    SvFont* font = renderer.GetFont();
    while (text && text[0] == '\\') {
        const char c = text[1];
        if (Is(c, 'n')) {
            room = -1;
            skip(2);
            return true;
        }
        if (Is(c, 's')) {
            if (!Whole(text, 4)) break;
            // The digits are not checked: odd sizes stay within the
            // renderer's own limits.
            const int height = 10 * (text[2] - '0') + (text[3] - '0');
            if (font) font->SetSize(-height, 0);
            skip(4);
        } else if (Is(c, 'w')) {
            if (!Whole(text, 4)) break;
            skip(4);
        } else if (Is(c, 'f') && text[2] && Is(text[2], 'o')) {
            if (!Whole(text, 4)) break;
            if (font && (text[3] == '0' || text[3] == '1')) {
                // The current size is read back so that only the face changes.
                const int height = font->GetLogFont()->lfHeight;
                const int width = font->GetLogFont()->lfWidth;
                font->SetFace(text[3] == '0' ? "ＭＳ Ｐゴシック" : "ＭＳ Ｐ明朝", height, width);
            }
            skip(4);
        } else if (Is(c, 'b') && text[2] && Is(text[2], 'o')) {
            if (!Whole(text, 4)) break;
            renderer.SetBold(text[3] != '0');
            skip(4);
        } else {
            // For an unknown escape, text still points at its backslash, which is then drawn.
            break;
        }
    }
    return false;
}

int Finish(SvTextFont& renderer, int& x, int consumed, int drawn) {
    const SvFont* font = renderer.GetFont();
    // With "\s28A", 4 escape bytes and 1 drawn byte make 5: x gains one and 5 is returned.
    if (font && std::abs(font->GetHeight()) >= 15 && consumed + drawn >= 2) ++x;
    return consumed + drawn;
}

}  // namespace textescapes
