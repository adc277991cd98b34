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

// A frame copies some 350 chips. From an 8-bit picture onto a 24- or 32-bit
// target each pixel is a colour-table look-up; an unkeyed, opaque copy
// gives the same bytes whether made chip by chip or once for the whole
// picture, so the picture is converted once into the target's depth and
// the chips become row copies. The copy is made again whenever the
// picture's size, colour table or pixels differ from what it was made of;
// keyed, see-through and other pictures are copied from as they are.
SvDIB* CChipMap::ChipsFor(SvDIB* target) {
    SvDIB* chips = m_chipImage;
    const int depth = target->GetBitCount();
    if (!chips->GetBits() || chips->GetBitCount() != 8 || chips->IsColorKeyEnabled() || chips->GetOpacity() < 127 ||
        chips->HasAlpha() || (depth != 24 && depth != 32))
        return chips;
    const int width = chips->GetWidth(), height = chips->GetHeight();
    if (width <= 0 || height <= 0) return chips;
    const std::size_t header = 3 * sizeof(int) + sizeof(RGBQUAD) * 256;
    const std::size_t pixels = static_cast<std::size_t>(chips->GetStride()) * static_cast<std::size_t>(height);
    const int shape[3] = {width, height, depth};
    const bool same = m_convertedFrom.size() == header + pixels &&
                      std::memcmp(m_convertedFrom.data(), shape, sizeof shape) == 0 &&
                      std::memcmp(m_convertedFrom.data() + sizeof shape, chips->GetBitmapInfo()->bmiColors,
                                  sizeof(RGBQUAD) * 256) == 0 &&
                      std::memcmp(m_convertedFrom.data() + header, chips->GetBits(), pixels) == 0;
    if (!same) {
        m_convertedFrom.clear();
        if (!m_converted.Create(width, height, depth) || !m_converted.GetBits()) return chips;
        chips->DrawTo(&m_converted, 0, 0, 0, 0, width, height);
        m_convertedFrom.resize(header + pixels);
        std::memcpy(m_convertedFrom.data(), shape, sizeof shape);
        std::memcpy(m_convertedFrom.data() + sizeof shape, chips->GetBitmapInfo()->bmiColors, sizeof(RGBQUAD) * 256);
        std::memcpy(m_convertedFrom.data() + header, chips->GetBits(), pixels);
    }
    return &m_converted;
}

void CChipMap::Draw(SvDIB* target, int x, int y, int mapX, int mapY, int width, int height) {
    if (!target || !m_chipImage) return;
    SvDIB* chips = ChipsFor(target);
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
            chips->DrawTo(target, &source, x - offsetX + dx, y - offsetY + dy);
        }
    }
}
