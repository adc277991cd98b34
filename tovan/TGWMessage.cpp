// The game window's message text: a text with a few escapes laid out into
// glyphs that appear one by one, a number of frames apart, each drawn with
// a one-pixel shadow over every frame's picture until the message is
// cleared.
//
// Escapes are four characters: "\s" and two digits the size, "\w" and two
// digits the frames per glyph, "\f" any character and 0 or 1 the face,
// "\b" any character and 1 or 0 bold on or off; "\n" (two characters)
// starts a new line.
#include <algorithm>
#include <climits>

#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "platform/graphics/GdiTextDC.h"
#include "tovan/TGW.h"

namespace {

// Shift-JIS lead bytes: only these take the next byte with them; the
// half-width katakana and the other single bytes stand alone.
bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

int TGW::ReadEscapeNumber(const std::string& text, int position, int length) {
    const std::string chars = Copy(text, position, length);
    const bool digits = !chars.empty() && std::all_of(chars.begin(), chars.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digits) {
        Fail("数値コマンドに文字列があります " + chars, false);
        return 0;
    }
    long long value = 0;
    for (char c : chars) value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    return static_cast<int>(value);
}

void TGW::SetMessagePos(int x, int y) {
    FMessageX = x;
    FMessageY = y;
}

void TGW::ClearMessage() {
    for (int i = 0; i < FGlyphCount; ++i) FGlyphs[static_cast<std::size_t>(i)].InUse = 0;
    FGlyphCount = 0;
    FMessageAllShown = -1;
}

void TGW::ShowAllMessage() {
    for (int i = 0; i < FGlyphCount; ++i) FGlyphs[static_cast<std::size_t>(i)].Delay = 0;
    FMessageAllShown = -1;
}

void TGW::SetMessage(const std::string& message) {
    if (!FScreenMade) MakeScreen();
    // Every message ends with a line break.
    const std::string text = message + "   \\n";
    const std::size_t size = text.size();
    long long delay = FMessageWait;
    long long x = FMessageX, y = FMessageY;
    long long lineHeight = 0;
    std::size_t i = 0;
    auto at = [&](std::size_t k) -> char { return k < size ? text[k] : '\0'; };
    while (i < size) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            const char letter = at(i + 1);
            if (letter == 'n') {
                y += lineHeight + lineHeight / 4;
                x = FMessageX;
                lineHeight = 0;
                i += 2;
                continue;
            }
            const int position = static_cast<int>(i) + 1;  // 1-based, of the backslash
            switch (letter) {
            case 's': FMessageSize = ReadEscapeNumber(text, position + 2, 2); break;
            case 'w': FMessageWait = ReadEscapeNumber(text, position + 2, 2); break;
            case 'f':
                if (at(i + 3) == '0' || at(i + 3) == '1') FMessageFace = at(i + 3) - '0';
                break;
            case 'b':
                if (at(i + 3) == '1') FMessageBold = -1;
                if (at(i + 3) == '0') FMessageBold = 0;
                break;
            default: break;
            }
            i += 4;
            continue;
        }
        if (c == ' ') {
            x += FMessageSize / 2;
            delay += FMessageWait;
            ++i;
            continue;
        }
        const std::size_t bytes = IsSjisLead(c) && i + 1 < size ? 2 : 1;
        const int code = c * 256 + (bytes == 2 ? static_cast<unsigned char>(text[i + 1]) : 0);
        FMessageAllShown = 0;
        const HFONT font = Font(FMessageSize, FMessageBold ? 1000 : FW_NORMAL, FMessageFace, 0);
        SIZE extent{0, 0};
        if (FScreenDC) {
            SelectObject(FScreenDC, font);
            GetTextExtentPoint32A(FScreenDC, text.data() + i, static_cast<int>(bytes), &extent);
        }
        if (FGlyphCount < kMaxGlyphs) {
            auto clip = [](long long v) { return static_cast<std::int32_t>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
            FGlyphs[static_cast<std::size_t>(FGlyphCount)] =
                TMessageGlyph{-1, FMessageBold ? -1 : 0, FMessageFace, clip(x), clip(y), FMessageSize, code,
                              clip(delay)};
            ++FGlyphCount;
        }
        delay += FMessageWait;
        x += static_cast<long long>(extent.cx) * 120 / 100;
        lineHeight = std::max<long long>(lineHeight, extent.cy);
        i += bytes;
    }
}

void TGW::DrawMessage() {
    FMessageAllShown = -1;
    if (FGlyphCount == 0) return;
    if (!FScreenMade) MakeScreen();
    if (FScreenDC) SetBkMode(FScreenDC, TRANSPARENT);
    for (int i = 0; i < FGlyphCount; ++i) {
        TMessageGlyph& g = FGlyphs[static_cast<std::size_t>(i)];
        if (!g.InUse) continue;
        if (g.Delay > 0) {
            --g.Delay;
            FMessageAllShown = 0;
            continue;
        }
        if (!FScreenDC) continue;
        char bytes[2] = {static_cast<char>((g.Code >> 8) & 0xFF), static_cast<char>(g.Code & 0xFF)};
        const int length = bytes[1] ? 2 : 1;
        SelectObject(FScreenDC, Font(g.Size, g.Bold ? 1000 : FW_NORMAL, g.Face, 0));
        SetTextColor(FScreenDC, RGB(0, 0, 0));
        TextOutA(FScreenDC, g.X + 1, g.Y + 1, bytes, length);
        SetTextColor(FScreenDC, RGB(255, 255, 255));
        TextOutA(FScreenDC, g.X, g.Y, bytes, length);
    }
}
