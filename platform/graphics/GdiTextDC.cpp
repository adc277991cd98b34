/*
 * Connects device contexts to the text layer: the font sits in the DC's font slot as an untyped
 * pointer, and each call reads it back and passes it on. Drawing also gathers the DC's pixel
 * target, colours and background mode into a TextState, while measuring needs the font alone.
 */
#include "platform/graphics/GdiTextDC.h"

#include "platform/graphics/TextRasterizer.h"

namespace {

HFONT SelectedFont(HDC hdc) { return hdc ? static_cast<HFONT>(platform::GetSelectedFont(hdc)) : nullptr; }

}  // namespace

HFONT SelectObject(HDC hdc, HFONT font) {
    if (!hdc) return nullptr;
    return static_cast<HFONT>(platform::SetSelectedFont(hdc, font));
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length) {
    platform::PixelTarget target;
    if (!hdc || !platform::GetDCPixelTarget(hdc, target)) return FALSE;
    platform::TextState state;
    state.font = SelectedFont(hdc);
    state.textColor = GetTextColor(hdc);
    // Any mode other than TRANSPARENT is treated as opaque.
    state.bkMode = GetBkMode(hdc) == TRANSPARENT ? platform::kBkTransparent : platform::kBkOpaque;
    state.bkColor = GetBkColor(hdc);
    return platform::TextRasterizer().TextOut(target, state, x, y, text, length) ? TRUE : FALSE;
}

BOOL GetTextExtentExPointA(HDC hdc, const char* text, int length, int maxExtent, int* fit, int* dx, SIZE* size) {
    return platform::TextRasterizer().Measure(SelectedFont(hdc), text, length, maxExtent, fit, dx, size) ? TRUE
                                                                                                          : FALSE;
}

// The zero maxExtent has no effect, because no fit count is requested and the size covers the
// whole text.
BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int length, SIZE* size) {
    return GetTextExtentExPointA(hdc, text, length, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
    return platform::GetFontMetrics(SelectedFont(hdc), metrics) ? TRUE : FALSE;
}
