// A plain view of pixel memory that platform services draw into: device-
// independent bitmaps, the presentation buffer, the overlay.
#pragma once

#include <cstdint>

namespace platform {

struct PaletteEntry {  // the bytes of an RGBQUAD
    std::uint8_t blue, green, red, reserved;
};

struct PixelTarget {
    std::uint8_t* bits = nullptr;  // first byte of the stored first row
    int width = 0;
    int height = 0;
    int stride = 0;                // bytes from one stored row to the next
    int bitCount = 32;             // 1, 4, 8, 16 (5-5-5), 24 or 32
    bool bottomUp = true;          // stored rows run from the bottom row up
    const PaletteEntry* palette = nullptr;  // 1 << bitCount entries for <= 8 bits
    int paletteSize = 0;

    // Address of row y counted from the top.
    std::uint8_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(bottomUp ? height - 1 - y : y) * stride; }
};

}  // namespace platform
