// Turns 8-bit BMP files into packed sprites: a sheet cut into 32 x 32
// cells, or a numbered series of single pictures. Colours are mapped onto
// the game window's palette with the two-level ordered dither.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tovan/TBmpFile.h"
#include "tovan/TPalette.h"
#include "tovan/TSpriteSet.h"

class TSPRT {
public:
    // name + ".bmp" cut into 32 x 32 cells, numbered row by row from the
    // top-left. A file that is missing or no picture gives an empty set.
    std::unique_ptr<TSpriteSet> LoadSpriteSheet(const std::string& name, const TPalette& palette, int dizLevel);
    // The sheet of a picture already read (padded rows).
    std::unique_ptr<TSpriteSet> CutSpriteSheet(const TBmpPicture& picture, const TPalette& palette, int dizLevel);
    // name + "001.bmp", name + "002.bmp" ... up to the first number whose
    // file is missing or no picture; one picture per file.
    std::unique_ptr<TSpriteSet> LoadSpriteSeries(const std::string& name, const TPalette& palette, int dizLevel);

    // Appends one picture record of the non-zero pixels of `buffer` (rows x
    // rowLength bytes, columns from scanWidth on ignored) to the block, the
    // anchor given in buffer coordinates. The buffer must hold a non-zero
    // pixel.
    void PackSpriteCell(const std::uint8_t* buffer, int rows, int rowLength, int scanWidth, int anchorX, int anchorY);
    // Appends an empty-cell record.
    void PackEmptyCell();
    // Ends the block and makes the set of its records (the block moves into
    // the set; the loader starts a new one).
    std::unique_ptr<TSpriteSet> BuildSpriteIndex();

private:
    void PutWord(std::int32_t w) { FBlock.push_back(w); }
    // The pixels of `picture` as palette indices: its transparent pixels 0,
    // the others through the dither tables, 0 replaced by the substitute
    // black.
    void MapPicture(const TBmpPicture& picture, const TDitherTables& tables, std::uint8_t black,
                    std::vector<std::uint8_t>& out);

    std::vector<std::uint8_t> FBuffer;  // the current cell's pixels
    std::vector<std::int32_t> FBlock;   // the packed block being written (its end is the write cursor)
    int FScanWidth = 0;
    std::uint8_t FTransparent = 0;
};

// The palette index that stands for black in a sprite: 0 means transparent,
// so the nearest colour of the grey (i, i, i) for i = 0, 1, 2 ... that is
// not index 0.
std::uint8_t SubstituteBlack(const TPalette& palette);
