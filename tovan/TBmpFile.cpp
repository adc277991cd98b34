/*
 * Turns 8-bit BMP bytes into a picture stored top row first, and builds the colour tables used to
 * dither it to a palette. ReadBmp8 loads the file and hands its bytes to ParseBmp8, which checks
 * everything before it copies; BuildDitherTables then needs only the picture's colours.
 */
#include "tovan/TBmpFile.h"

#include <algorithm>

#include "platform/files/DataFile.h"

namespace {

std::int32_t Int32At(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

int Word16At(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace

bool ParseBmp8(const std::uint8_t* data, std::size_t size, TBmpRowLayout layout, TBmpPicture& picture) {
    if (!data || size < static_cast<std::size_t>(kBmpHeaderBytes)) return false;
    const std::uint8_t* info = data + 14;
    const std::int32_t width = Int32At(info + 4);
    const std::int32_t height = Int32At(info + 8);
    const int bits = Word16At(info + 14);
    const std::int32_t compression = Int32At(info + 16);
    if (bits != 8 || compression != 0) return false;
    if (width < 1 || width > kBmpMaxSide || height < 1 || height > kBmpMaxSide) return false;
    // A width of 5 gives rows of 8 bytes when padded, (5 + 3) / 4 * 4, and of 5 when exact.
    const int rowLength = layout == TBmpRowLayout::Padded ? (width + 3) / 4 * 4 : width;
    const std::size_t rowsBytes = static_cast<std::size_t>(rowLength) * static_cast<std::size_t>(height);
    // The subtraction cannot wrap, because the size was checked against the header length above.
    if (size - kBmpHeaderBytes < rowsBytes) return false;

    TBmpPicture p;
    p.Width = width;
    p.Height = height;
    p.RowLength = rowLength;
    const std::uint8_t* colours = data + 54;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 4; ++c) p.Colours[i][c] = colours[i * 4 + c];
    p.Pixels.resize(rowsBytes);
    // The bottom row of the file goes into the last row.
    const std::uint8_t* rows = data + kBmpHeaderBytes;
    // With a height of 3, row 0 is copied from file row 2. Padding bytes are copied too.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows + static_cast<std::size_t>(height - 1 - y) * rowLength, rowLength,
                    p.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * rowLength);
    // Assigned only after every check has passed, so a refusal leaves the caller's picture as it
    // was.
    picture = std::move(p);
    return true;
}

bool ReadBmp8(const std::string& name, TBmpRowLayout layout, TBmpPicture& picture) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadDataFile(name, bytes)) return false;
    return ParseBmp8(bytes.data(), bytes.size(), layout, picture);
}

TDitherTables BuildDitherTables(const TBmpPicture& picture, const TPalette& palette, int level) {
    TDitherTables tables;
    for (int i = 0; i < 256; ++i) {
        const auto& c = picture.Colours[i];
        // The file stores blue first, while NearestPaletteIndex is given red first.
        const int b = c[0], g = c[1], r = c[2];
        // At level 16 a channel of 250 becomes 255 here, and one of 10 becomes 0 in table 1.
        tables.Table[0][i] =
            NearestPaletteIndex(palette, std::min(255, r + level), std::min(255, g + level), std::min(255, b + level));
        tables.Table[1][i] =
            NearestPaletteIndex(palette, std::max(0, r - level), std::max(0, g - level), std::max(0, b - level));
    }
    return tables;
}
