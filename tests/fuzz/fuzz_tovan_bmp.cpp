// libFuzzer target: tovan's 8-bit BMP reading on arbitrary bytes, then the
// sprite sheet, the tile sheet and a map drawn from it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tovan/TSPRT.h"
#include "tovan/TfoBG.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TPalette palette = BuildWindowPalette();
    TBmpPicture picture;
    if (ParseBmp8(data, size, TBmpRowLayout::Padded, picture)) {
        if (picture.Pixels.size() != static_cast<std::size_t>(picture.RowLength) * picture.Height) std::abort();
        TSPRT loader;
        auto set = loader.CutSpriteSheet(picture, palette, 16);
        if (set->Count != ((picture.Width + 31) / 32) * ((picture.Height + 31) / 32)) std::abort();
    }
    if (ParseBmp8(data, size, TBmpRowLayout::Exact, picture)) {
        TfoBG bg;
        bg.CutTileSheet(picture, palette, 16);
        auto map = std::make_unique<TBGMap>();
        for (std::size_t k = 0; k < map->size(); ++k) (*map)[k] = static_cast<std::int32_t>(k % 7) - 1;
        std::vector<std::uint8_t> screen(100 * 70);
        bg.DrawTileMap(*map, screen.data(), -45, 77, 100, 70, 0, 0, 100);
    }
    return 0;
}
