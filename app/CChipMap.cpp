#include "CChipMap.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/SvDIB.h"
#include "engine/SvFileReader.h"
#include "engine/SvTextReader.h"

CChipMap::CChipMap() {
    m_chipWidth = 32;
    m_chipHeight = 32;
    std::memset(m_cells, 0, sizeof m_cells);
}

int CChipMap::Load(const char* file) {
    SvFileReader reader;
    if (!file || !reader.Open(file, OPEN_EXISTING) || reader.ReadAll() != 0) return -1;
    const int size = static_cast<int>(reader.GetSize());
    reader.Close();
    const char* text = reader.Lock();
    if (!text) return -1;

    SvTextReader lines(text, size);
    char line[kLineBuffer];
    for (int row = 0; row < kSize; ++row) {
        lines.ReadLine(line, kLineBuffer);
        SvTextReader numbers(line, static_cast<int>(std::strlen(line)));
        for (int column = 0; column < kSize; ++column) {
            // At the end of the line, and on a byte that starts no number
            // (which the reader does not step over), the value is 0. Once
            // the line has ended every further read gives 0 as well: the
            // rest of the row is cleared at once (a short map reads in a
            // fraction of the time).
            int value = 0;
            if (numbers.ReadValue(value)) {
                std::fill(&m_cells[row][column], &m_cells[row][0] + kSize, std::int16_t{0});
                break;
            }
            m_cells[row][column] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
        }
    }
    return 0;
}

namespace {

// mod that is never negative, so that any map position wraps the way a
// position moved up by a multiple of the map's pixel size does.
int FloorMod(int value, int modulus) {
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

int FloorDiv(int value, int divisor) {
    const int q = value / divisor;
    return (value % divisor < 0) ? q - 1 : q;
}

}  // namespace

void CChipMap::Draw(SvDIB* target, int x, int y, int mapX, int mapY, int width, int height) {
    if (!target || !m_chipImage) return;
    const int firstColumn = FloorMod(FloorDiv(mapX, 32), kSize);
    const int firstRow = FloorMod(FloorDiv(mapY, 32), kSize);
    const int offsetX = FloorMod(mapX, 32);
    const int offsetY = FloorMod(mapY, 32);

    int row = firstRow;
    for (int dy = 0; dy <= height; dy += 32, ++row) {
        int column = firstColumn;
        for (int dx = 0; dx <= width; dx += 32, ++column) {
            const int chip = m_cells[row & (kSize - 1)][column & (kSize - 1)];
            const int left = (chip & 7) * 32;
            const int top = (chip >> 3) * 32;
            RECT source{left, top, left + 32, top + 32};
            m_chipImage->DrawTo(target, &source, x - offsetX + dx, y - offsetY + dy);
        }
    }
}
