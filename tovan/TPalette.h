// The game window's fixed 256-colour palette as the loaders see it: the
// colours of its GDI palette, one entry a palette index.
#pragma once

#include <array>
#include <cstdint>

struct TPaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Flags = 0;
};

using TPalette = std::array<TPaletteEntry, 256>;

// The index of the palette colour nearest to (red, green, blue) by the sum
// of the squared channel differences; the lowest index wins a tie.
std::uint8_t NearestPaletteIndex(const TPalette& palette, int red, int green, int blue);

// The game window's palette: a cube of four levels a channel in four
// brightness bands, with the system's black, greys and white in four places.
TPalette BuildWindowPalette();
