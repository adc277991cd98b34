/*
 * Finds the palette entry closest to a colour by a linear search, and computes the window's colour
 * cube from the digits of each index before four entries are overwritten.
 */
#include "tovan/TPalette.h"

std::uint8_t NearestPaletteIndex(const TPalette& palette, int red, int green, int blue) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const long dr = palette[i].Red - red;
        const long dg = palette[i].Green - green;
        const long db = palette[i].Blue - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

TPalette BuildWindowPalette() {
    TPalette palette{};
    for (int i = 0; i < 256; ++i) {
        // Index 106 gives band 1, so bright is 31, and level 2 in each channel: 31 + 128 = 159.
        // Index 255 reaches 63 + 192 = 255, the most a byte holds.
        const int bright = (i / 64) * 16 + 15;
        palette[i].Red = static_cast<std::uint8_t>(bright + (i % 4) * 64);
        palette[i].Green = static_cast<std::uint8_t>(bright + ((i / 4) % 4) * 64);
        palette[i].Blue = static_cast<std::uint8_t>(bright + ((i / 16) % 4) * 64);
    }
    palette[0] = {0, 0, 0, 0};
    palette[106] = {160, 160, 164, 0};
    palette[213] = {128, 128, 128, 0};
    palette[234] = {192, 192, 192, 0};
    return palette;
}
