#include "sample/tool/FadePicture.h"

namespace sample {

namespace {

constexpr std::uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

}  // namespace

int FadeTileCover(int tileX, int tileY) {
    switch (tileY) {
    case 0: return 64 - 2 * tileX;       // 64 at x 0 down to 50 at x 224
    case 1: return (8 - tileX) * 8;      // 64 at x 0 down to 8 at x 224
    default: return 0;                   // level 0 and the unused tiles
    }
}

Picture MakeFadePicture() {
    std::vector<Rgb> palette(256);
    palette[kFadeBlack] = {0, 0, 0};
    palette[kFadeClear] = {255, 0, 255};
    Picture p(256, 96, palette);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 256; ++x)
            p.Set(x, y, kBayer8[y % 8][x % 8] < FadeTileCover(x / 32, y / 32) ? kFadeBlack : kFadeClear);
    // tovan keys a sprite sheet by its top-left pixel: that one is clear, so
    // the clear colour is its key too. The tile it lies in serves only the
    // levels from 241, which no scene asks for.
    p.Set(0, 0, kFadeClear);
    return p;
}

}  // namespace sample
