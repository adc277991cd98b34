// A set of packed pictures, numbered from 1.
//
// The packed block is a sequence of records of 32-bit words:
//   kind (1 picture, 2 empty cell, 0 end), size (bytes after this word up to
//   the next record), then for a picture: anchor x, anchor y (relative to the
//   top-left of the opaque box), box width, box height, one row offset a box
//   row (bytes from the start of the row table), then the rows. A row is a
//   sequence of runs, each at a 4-byte boundary: skip (transparent pixels
//   before it), count, then count pixel bytes. An empty cell holds the one
//   word -32767. Two zero words end the block.
#pragma once

#include <cstdint>
#include <vector>

struct TSpriteSet {
    std::vector<std::int32_t> Block;
    int Count = 0;
    // Per picture: its anchor word inside Block, or nullptr for an empty cell.
    std::vector<const std::int32_t*> Pictures;

    // Picture n (1..Count); nullptr for an empty cell or a number outside.
    const std::int32_t* Picture(int n) const {
        return n >= 1 && n <= Count ? Pictures[static_cast<std::size_t>(n - 1)] : nullptr;
    }
};

// Word and byte access to a packed picture (its anchor word first).
struct TPackedPicture {
    const std::int32_t* Words;
    int AnchorX() const { return Words[0]; }
    int AnchorY() const { return Words[1]; }
    int Width() const { return Words[2]; }
    int Height() const { return Words[3]; }
    // The runs of box row `row`, from their first word.
    const std::int32_t* Row(int row) const {
        const std::int32_t* table = Words + 4;
        return table + table[row] / 4;
    }
};

constexpr std::int32_t kEmptyCellWord = -32767;
