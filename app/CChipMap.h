// The application's map: 256 by 256 chip numbers (signed 16-bit), read from
// a realm's m-map%d.dat and drawn with wrap-around from the map-chip
// picture, which holds eight 32 by 32 chips per row (chip n at column n & 7,
// row n >> 3).
#pragma once

#include <cstdint>
#include <vector>

#include "CMapBase.h"
#include "engine/SvDIB.h"

class CChipMap : public CMapBase {
public:
    static constexpr int kSize = 256;
    static constexpr int kLineBuffer = 2048;  // a row's line holds at most 2047 bytes

    CChipMap();

    // Reads 256 lines of 256 numbers (decimal or 0x hexadecimal, optional
    // sign, separated by blanks); each cell keeps the low 16 bits. A line
    // that runs short, or a byte that cannot start a number, gives 0 for the
    // rest of that row; missing lines give rows of 0; a longer line goes on
    // as the next row. 0, or -1 when the file cannot be read (the cells keep
    // their old values).
    int Load(const char* file) override;
    // One chip more than fits is drawn in each direction; the copy clips at
    // the target's edges. Nothing is drawn before a chip picture is set.
    void Draw(SvDIB* target, int x, int y, int mapX, int mapY, int width, int height) override;
    // The chip map does not report its size (0).
    int Width() override { return 0; }
    int Height() override { return 0; }

    // The cell at column x, row y. Coordinates wrap around the map as in
    // drawing, so no index outside the cells is ever used.
    int GetChip(int x, int y) const { return m_cells[y & (kSize - 1)][x & (kSize - 1)]; }
    void SetChip(int x, int y, int n) { m_cells[y & (kSize - 1)][x & (kSize - 1)] = static_cast<std::int16_t>(n); }

    // The picture holding the chips; not owned.
    void SetChipImage(SvDIB* picture) { m_chipImage = picture; }
    SvDIB* GetChipImage() const { return m_chipImage; }

private:
    // The picture the chips are copied from into this target: the chip
    // picture, or its copy in the target's depth (see CChipMap.cpp).
    SvDIB* ChipsFor(SvDIB* target);

    std::int16_t m_cells[kSize][kSize];  // [row][column], row 0 at the top
    SvDIB* m_chipImage = nullptr;
    // The chip picture converted to a deeper target's depth, and what it
    // was made from (size, colour table and pixels).
    SvDIB m_converted;
    std::vector<unsigned char> m_convertedFrom;
};
