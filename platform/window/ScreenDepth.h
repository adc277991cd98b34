// The depth of the screen as Windows programs see it. A display format of
// four bytes a pixel counts as 32 bits, even where SDL reports 24 bits of
// colour for it (its XRGB formats); other formats count their bits.
#pragma once

namespace platform {

constexpr int ReportedBitsPerPixel(int bitsPerPixel, int bytesPerPixel) {
    return bytesPerPixel == 4 ? 32 : bitsPerPixel;
}

// The current display mode's depth by that rule (EnumDisplaySettings with
// the current settings); 32 when it cannot be read.
int ScreenBitsPerPixel();

}  // namespace platform
