// "fade.bmp": the screen fade tiles. 256 by 96, 8 bits, a grid of 32 by 32
// tiles. Palette entry 0 is black and entry 1 the transparent colour; the
// game swaps the two when it loads the picture so that black stays opaque.
//
//   row y 32: the tiles of levels 1-128, x 0 full cover ... x 224 lightest
//   (0, 64):  level 0, nothing covered
//   row y 0:  the tiles of the levels above 128 (up to 225), dark at x 224
//             to full cover at x 0
//
// Every tile is black dots over the transparent colour in an ordered
// (8 by 8 Bayer) pattern, so each denser tile covers what the lighter ones
// cover and a fade never flickers. The top-left pixel is clear (tovan's key).
#pragma once

#include "sample/tool/Picture.h"

namespace sample {

constexpr std::uint8_t kFadeBlack = 0;
constexpr std::uint8_t kFadeClear = 1;

Picture MakeFadePicture();

// How many of the 64 dots of an 8 by 8 cell the tile at (tileX, tileY)
// (in tiles) covers.
int FadeTileCover(int tileX, int tileY);

}  // namespace sample
