// The main background of the game window: one 8-bit BMP cut into opaque
// 32 x 32 tiles, and a 256 x 256 tile map drawn from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovan/TBGMap.h"
#include "tovan/TBmpFile.h"
#include "tovan/TPalette.h"

class TfoBG {
public:
    // Replaces the tile sheet with the tiles of `fileName` (width div 32 by
    // height div 32 tiles, row by row from the top-left). A missing file or
    // one that is not ".bmp" is reported in a warning dialog; a file that is
    // no picture the loader accepts gives no tiles.
    void LoadTileSheet(const std::string& fileName, const TPalette& palette, int dizLevel);
    // Replaces the tile sheet with the tiles of a picture already read
    // (rows of exactly the width).
    void CutTileSheet(const TBmpPicture& picture, const TPalette& palette, int dizLevel);
    // Draws `map` into `screen` (rows of `rowLength` bytes) over the area of
    // `width` x `height` pixels at (left, top), scrolled by (scrollX,
    // scrollY) with wrap-around. True when a cell names a tile outside the
    // sheet; such cells are not drawn, the others are.
    bool DrawTileMap(const TBGMap& map, std::uint8_t* screen, int scrollX, int scrollY, int width, int height,
                     int left, int top, int rowLength) const;
    void FreeTileSheet();

    // The number of tiles in the sheet.
    int TileCount() const { return static_cast<int>((FLastTile - FFirstTile) / kTileBytes); }
    // Tile k's 1024 bytes (32 rows of 32, top row first).
    const std::uint8_t* Tile(int k) const { return FTileBlock.data() + FFirstTile + static_cast<std::size_t>(k) * kTileBytes; }

    static constexpr int kTileSide = 32;
    static constexpr std::size_t kTileBytes = kTileSide * kTileSide;

private:
    std::vector<std::uint8_t> FTileBlock;
    std::size_t FFirstTile = 0;  // offsets into the block
    std::size_t FLastTile = 0;   // just behind the last tile
    int FMapRows = kBGMapSide;
    int FMapColumns = kBGMapSide;
};
