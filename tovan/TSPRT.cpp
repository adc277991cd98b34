/*
 * Turns pictures into run-length packed sprites in which index 0 is transparent. The loaders clear
 * FBlock, map each picture to palette indices with MapPicture, and append one record per cell or
 * file with PackSpriteCell or PackEmptyCell. BuildSpriteIndex then ends the block, moves it into a
 * new set and finds the records again by their sizes. FBlock is shared by all these steps, so the
 * records of two sets must not be packed at the same time on one object.
 */
#include "tovan/TSPRT.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCell = 32;
constexpr int kCellBuffer = 36;  // a cell with a border of 2 on each side

bool AnyNonZero(const std::vector<std::uint8_t>& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

}  // namespace

std::uint8_t SubstituteBlack(const TPalette& palette) {
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t index = NearestPaletteIndex(palette, i, i, i);
        if (index != 0) return index;
    }
    return 1;  // a palette whose every grey is index 0
}

void TSPRT::MapPicture(const TBmpPicture& picture, const TDitherTables& tables, std::uint8_t black,
                       std::vector<std::uint8_t>& out) {
    // The pixel at (0, 0) sets the transparent index, so a picture's background must reach that
    // corner.
    FTransparent = picture.At(0, 0);
    out.assign(picture.Pixels.size(), 0);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint8_t pixel = picture.At(x, y);
            if (pixel == FTransparent) continue;
            std::uint8_t mapped = tables.Map(x, y, pixel);
            // A visible pixel that maps to 0 would turn into a hole, hence the substitute.
            out[static_cast<std::size_t>(y) * picture.RowLength + x] = mapped ? mapped : black;
        }
    }
}

void TSPRT::PackEmptyCell() {
    PutWord(2);
    PutWord(4);
    PutWord(kEmptyCellWord);
}

void TSPRT::PackSpriteCell(const std::uint8_t* buffer, int rows, int rowLength, int scanWidth, int anchorX,
                           int anchorY) {
    FScanWidth = scanWidth;
    // The box starts inside out, so bottom stays -1 when no pixel is found and the cell is packed
    // as empty.
    int top = rows, bottom = -1, left = scanWidth, right = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < scanWidth; ++x)
            if (buffer[static_cast<std::size_t>(y) * rowLength + x]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (bottom < 0) {
        PackEmptyCell();
        return;
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const std::size_t record = FBlock.size();
    PutWord(1);
    PutWord(0);  // the size, filled in at the end
    PutWord(anchorX - left);
    PutWord(anchorY - top);
    PutWord(width);
    PutWord(height);
    const std::size_t table = FBlock.size();
    FBlock.resize(FBlock.size() + static_cast<std::size_t>(height), 0);
    for (int y = top; y <= bottom; ++y) {
        // The offset counts from the table's start, so in a box 3 rows high the first row is at 12
        // bytes, just behind the table.
        FBlock[table + static_cast<std::size_t>(y - top)] = static_cast<std::int32_t>((FBlock.size() - table) * 4);
        const std::uint8_t* row = buffer + static_cast<std::size_t>(y) * rowLength;
        int x = left;
        while (x <= right) {
            // The skips and counts of a row add up to the box width, which is how its end can be
            // told: 0 5 5 0 0 in a box 5 wide gives the runs (1, 2) and (2, 0).
            int skip = 0;
            while (x <= right && row[x] == 0) ++skip, ++x;
            const int start = x;
            while (x <= right && row[x] != 0) ++x;
            const int count = x - start;
            PutWord(skip);
            PutWord(count);
            const std::size_t at = FBlock.size();
            // Rounds up to whole words, so 5 pixels take 2 words and the last 3 bytes stay 0.
            FBlock.resize(at + static_cast<std::size_t>(count + 3) / 4, 0);
            if (count) std::memcpy(FBlock.data() + at, row + start, static_cast<std::size_t>(count));
        }
    }
    // Leaves out the kind and size words, as BuildSpriteIndex adds those 2 itself when it steps
    // on.
    FBlock[record + 1] = static_cast<std::int32_t>((FBlock.size() - record - 2) * 4);
}

std::unique_ptr<TSpriteSet> TSPRT::BuildSpriteIndex() {
    PutWord(0);
    PutWord(0);
    auto set = std::make_unique<TSpriteSet>();
    set->Block = std::move(FBlock);
    FBlock.clear();
    FBlock.shrink_to_fit();
    // Pictures holds pointers into the set's own block, so they are taken after the move, and
    // Block must not be reallocated afterwards.
    const std::vector<std::int32_t>& block = set->Block;
    std::size_t at = 0;
    while (at + 1 < block.size() && block[at] != 0) {
        set->Pictures.push_back(block[at] == 1 ? block.data() + at + 2 : nullptr);
        // An empty cell has size 4 and so advances 2 + 1 = 3 words.
        at += 2 + static_cast<std::size_t>(block[at + 1]) / 4;
    }
    set->Count = static_cast<int>(set->Pictures.size());
    return set;
}

std::unique_ptr<TSpriteSet> TSPRT::LoadSpriteSheet(const std::string& name, const TPalette& palette, int dizLevel) {
    TBmpPicture picture;
    if (!ReadBmp8(name + ".bmp", TBmpRowLayout::Padded, picture)) {
        FBlock.clear();
        return BuildSpriteIndex();
    }
    return CutSpriteSheet(picture, palette, dizLevel);
}

std::unique_ptr<TSpriteSet> TSPRT::CutSpriteSheet(const TBmpPicture& picture, const TPalette& palette, int dizLevel) {
    FBlock.clear();
    const TDitherTables tables = BuildDitherTables(picture, palette, dizLevel);
    std::vector<std::uint8_t> pixels;
    MapPicture(picture, tables, SubstituteBlack(palette), pixels);

    // Rounds up, so a sheet 40 wide has 2 columns; the part of a cell beyond the picture stays 0.
    const int columns = (picture.Width + kCell - 1) / kCell;
    const int rows = (picture.Height + kCell - 1) / kCell;
    FBlock.reserve(pixels.size() / 2);
    for (int cr = 0; cr < rows; ++cr) {
        for (int cc = 0; cc < columns; ++cc) {
            FBuffer.assign(kCellBuffer * kCellBuffer, 0);
            for (int y = 0; y < kCell; ++y) {
                const int py = cr * kCell + y;
                if (py >= picture.Height) break;
                for (int x = 0; x < kCell; ++x) {
                    const int px = cc * kCell + x;
                    if (px >= picture.Width) break;
                    FBuffer[static_cast<std::size_t>(y + 2) * kCellBuffer + (x + 2)] =
                        pixels[static_cast<std::size_t>(py) * picture.RowLength + px];
                }
            }
            // Anchor 18 is the border of 2 plus half a cell, so the anchor is the cell's centre;
            // with the box's left edge at 2 it is stored as 16.
            if (AnyNonZero(FBuffer))
                PackSpriteCell(FBuffer.data(), kCellBuffer, kCellBuffer, kCellBuffer, 18, 18);
            else
                PackEmptyCell();
        }
    }
    return BuildSpriteIndex();
}

std::unique_ptr<TSpriteSet> TSPRT::LoadSpriteSeries(const std::string& name, const TPalette& palette, int dizLevel) {
    FBlock.clear();
    TDitherTables tables{};
    const std::uint8_t black = SubstituteBlack(palette);
    // Three digits reach 999; a number after it would be read as "000" and
    // then as the first file again, without end.
    for (int number = 1; number <= 999; ++number) {
        std::string digits = "00" + std::to_string(number);
        digits = digits.substr(digits.size() - 3);
        TBmpPicture picture;
        // A file that is missing or no picture ends the series.
        if (!ReadBmp8(name + digits + ".bmp", TBmpRowLayout::Padded, picture)) break;
        // The first file's colours serve for the whole series.
        if (number == 1) tables = BuildDitherTables(picture, palette, dizLevel);
        // Here the buffer holds a whole picture, and each file's own corner pixel decides its
        // transparent index.
        MapPicture(picture, tables, black, FBuffer);
        if (AnyNonZero(FBuffer))
            PackSpriteCell(FBuffer.data(), picture.Height, picture.RowLength, picture.Width, picture.RowLength / 2,
                           picture.Height / 2);
        else
            PackEmptyCell();
    }
    return BuildSpriteIndex();
}
