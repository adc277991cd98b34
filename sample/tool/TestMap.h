// The map-load test's data in the program folder: "mapchip1.bmp", a chip
// picture of 8 by 2 chips of 32 by 32 (row 0 ground, row 1 things standing
// on grass), and "Test.sme", a layered map of 24 by 18 chips in two layers:
// ground below, things above with holes where the ground shows. The width,
// 24, does not divide 2^24, so scrolling far left shows whether the map
// wraps by its own width.
//
// Test.sme: "MapE", a "PN" chunk with the map's name (a chunk the game
// skips), "SZ" 24 x 18, then one "MD" chunk per layer. A cell names chip
// column, chip row and picture (1 = mapchip1.bmp); the holes name picture 0,
// the empty entry of the game's list.
#pragma once

#include <cstdint>

#include "sample/tool/Bytes.h"
#include "sample/tool/Picture.h"

namespace sample {

constexpr int kTestMapWidth = 24;
constexpr int kTestMapHeight = 18;
constexpr int kTestMapLayers = 2;
constexpr int kMapChipColumns = 8;
constexpr int kMapChipRows = 2;

Picture MakeMapChips();
// The cell of a layer (0 ground, 1 things) at column x, row y: byte 0 chip
// column, byte 1 chip row, byte 2 picture; 0 for a hole.
std::uint32_t TestMapCell(int layer, int x, int y);
Bytes MakeTestMap();

}  // namespace sample
