/*
 * Converts CP932 item texts with '&' marks to their shown form, and measures and draws them in one
 * shared font. Measuring and drawing both go through MenuDisplayText, so a measured width belongs
 * to exactly the text that is drawn.
 */
#include "platform/window/MenuText.h"

#include <vector>

#include "platform/files/Encoding.h"
#include "platform/graphics/GdiText.h"

namespace platform {
namespace {

// The menu font of a Japanese Windows: "ＭＳ Ｐゴシック" at 12 pixels.
HFONT MenuFont() {
    // Created on the first call and kept for the life of the process, so callers must not delete
    // it. A negative lfHeight asks GDI for the character height without internal leading.
    static HFONT font = [] {
        LOGFONTA lf;
        lf.lfHeight = -12;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        const char face[] = "ＭＳ Ｐゴシック";
        static_assert(sizeof face <= LF_FACESIZE);
        for (size_t i = 0; i < sizeof face; ++i) lf.lfFaceName[i] = face[i];
        return CreateFontIndirectA(&lf);
    }();
    return font;
}

// COLORREF keeps red in the low byte: 0x0A246A becomes 0x6A240A.
COLORREF ToColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

// "Save &As" gives "Save As" with index 5, and "A&&B" gives "A&B" with -1. An '&' at the very end
// marks nothing and is kept as a character.
std::string MenuDisplayText(const std::string& cp932, int* accessIndex) {
    std::string out;
    if (accessIndex) *accessIndex = -1;
    for (size_t i = 0; i < cp932.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp932[i]);
        if (IsLeadByte(c) && i + 1 < cp932.size()) {
            out += cp932[i];
            out += cp932[++i];
            continue;
        }
        if (c == '&' && i + 1 < cp932.size()) {
            if (cp932[i + 1] == '&') {
                out += '&';
                ++i;
                continue;
            }
            // The first mark wins; later ones are still removed. The index is the output length so
            // far, which is where the marked character is about to go.
            if (accessIndex && *accessIndex < 0) *accessIndex = static_cast<int>(out.size());
            continue;
        }
        if (c == '\t') {
            out += "    ";
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

int MenuTextHeight() {
    TEXTMETRICA m;
    return GetFontMetrics(MenuFont(), &m) ? m.tmHeight : 14;
}

int MenuTextWidth(const std::string& cp932) {
    std::string shown = MenuDisplayText(cp932, nullptr);
    SIZE size;
    if (!MeasureText(MenuFont(), shown.data(), static_cast<int>(shown.size()), 0, nullptr, nullptr, &size)) return 0;
    return size.cx;
}

void DrawMenuText(const PixelTarget& t, int x, int top, const std::string& cp932, std::uint32_t rgb, bool underline) {
    if (!t.bits || t.bitCount != 32) return;
    int access = -1;
    std::string shown = MenuDisplayText(cp932, &access);
    TextState state;
    state.font = MenuFont();
    state.textColor = ToColorRef(rgb);
    state.bkMode = kBkTransparent;
    state.alpha = TextAlpha::Opaque;
    int n = static_cast<int>(shown.size());
    TextOutTo(t, state, x, top, shown.data(), n);
    if (!underline || access < 0 || access >= n) return;
    // Underline the access key across its advance.
    std::vector<int> dx(static_cast<size_t>(n));
    TEXTMETRICA m;
    if (!MeasureText(state.font, shown.data(), n, 0, nullptr, dx.data(), nullptr) || !GetFontMetrics(state.font, &m)) return;
    // For a double-byte access key the underline must reach the end of the trail byte.
    int last = access + (IsLeadByte(static_cast<unsigned char>(shown[static_cast<size_t>(access)])) && access + 1 < n ? 1 : 0);
    // dx holds running widths from the start of the text, so the key begins where the byte before
    // it ends. In "Save As" with index 5 the line runs from x + dx[4] to x + dx[5].
    int from = x + (access > 0 ? dx[static_cast<size_t>(access - 1)] : 0);
    int to = x + dx[static_cast<size_t>(last)];
    int y = top + m.tmAscent + 1;
    if (y < 0 || y >= t.height) return;
    std::uint32_t px = 0xFF000000u | (rgb & 0xFFFFFF);
    auto* row = reinterpret_cast<std::uint32_t*>(t.Row(y));
    // Writes straight into the row, so each pixel is clipped here.
    for (int ux = from; ux < to; ++ux)
        if (ux >= 0 && ux < t.width) row[ux] = px;
}

}  // namespace platform
