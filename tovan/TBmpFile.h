// The 8-bit BMP pictures that the sprite and tile loaders read: a 14-byte
// file header, a 40-byte information header, a palette of 256 entries and
// the pixel rows right behind it, bottom row first.
//
// Only what the loaders can draw is accepted: 8 bits a pixel, no
// compression, width and height 1..16384 (a top-down picture, negative
// height, is refused) and every row present. A picture of another depth
// would otherwise be read as garbage, and a cut file past its end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tovan/TPalette.h"

// How the rows lie in the file: padded to a multiple of 4 bytes (the sprite
// loader), or exactly the width (the tile loader).
enum class TBmpRowLayout { Padded, Exact };

struct TBmpPicture {
    int Width = 0;
    int Height = 0;
    int RowLength = 0;  // bytes a row in Pixels (the layout's row length)
    // The file's colours: blue, green, red, reserved.
    std::array<std::array<std::uint8_t, 4>, 256> Colours{};
    // The rows top row first, RowLength bytes each.
    std::vector<std::uint8_t> Pixels;

    std::uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * RowLength + x]; }
};

constexpr int kBmpHeaderBytes = 14 + 40 + 1024;
constexpr int kBmpMaxSide = 16384;

// Parses a whole file's bytes. False (picture untouched) when it is not a
// picture the loaders accept.
bool ParseBmp8(const std::uint8_t* data, std::size_t size, TBmpRowLayout layout, TBmpPicture& picture);
// Reads the file `name` (a CP932 name) and parses it.
bool ReadBmp8(const std::string& name, TBmpRowLayout layout, TBmpPicture& picture);

// The two dither tables of a picture's colours: table 0 maps each colour
// with every channel raised by `level` (capped at 255), table 1 lowered by
// it (floored at 0), each to the nearest colour of `palette`.
struct TDitherTables {
    std::array<std::uint8_t, 256> Table[2];
    // The table for the pixel in column x and row y, counted from the
    // picture's top-left: 0 when x + y is even.
    std::uint8_t Map(int x, int y, std::uint8_t pixel) const { return Table[(x + y) & 1][pixel]; }
};
TDitherTables BuildDitherTables(const TBmpPicture& picture, const TPalette& palette, int level);
