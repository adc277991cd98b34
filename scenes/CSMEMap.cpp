#include "CSMEMap.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/SvDIB.h"
#include "platform/files/FileSystem.h"

namespace {

// A file read front to back that knows how many bytes are left, so that no
// size from the file decides an allocation or a skip beyond its end.
class ChunkFile {
public:
    bool Open(const char* name) {
        m_file = platform::Files().Open(name, GENERIC_READ, OPEN_EXISTING);
        std::uint64_t size = 0;
        if (!m_file || !m_file->GetSize(size)) return false;
        m_left = size;
        return true;
    }

    std::uint64_t Left() const { return m_left; }

    // Up to count bytes; fewer only at the end of the file or on a read
    // error, which counts as the end.
    std::size_t Read(void* buffer, std::size_t count) {
        auto* out = static_cast<unsigned char*>(buffer);
        std::size_t got = 0;
        while (got < count) {
            const std::int64_t n = m_file->Read(out + got, count - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        m_left -= std::min<std::uint64_t>(m_left, got);
        return got;
    }

    // Moves forward by count bytes (the file layer has no seek): false when
    // the file ends first.
    bool Skip(std::uint64_t count) {
        unsigned char scratch[4096];
        while (count > 0) {
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof scratch));
            if (Read(scratch, step) != step) return false;
            count -= step;
        }
        return true;
    }

private:
    std::unique_ptr<platform::IFile> m_file;
    std::uint64_t m_left = 0;
};

std::uint32_t U32(const unsigned char* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

int S16(const unsigned char* b) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8))); }

// mod and division that round toward minus infinity, so that any map
// position, however far left or up, wraps like a position one map size
// further on (whatever the map size).
long long FloorMod(long long value, long long modulus) {
    const long long r = value % modulus;
    return r < 0 ? r + modulus : r;
}

long long FloorDiv(long long value, long long divisor) {
    const long long q = value / divisor;
    return (value % divisor < 0) ? q - 1 : q;
}

}  // namespace

CSMEMap::CSMEMap() {
    m_chipWidth = 32;
    m_chipHeight = 32;
    Reset();
}

CSMEMap::~CSMEMap() = default;

void CSMEMap::Reset() {
    m_path.clear();
    m_width = 0;
    m_height = 0;
    m_layerCount = 0;
    m_layers.clear();
}

int CSMEMap::Load(const char* file) {
    Reset();
    if (!file) return ERR_OPEN;
    m_path = file;

    try {
        ChunkFile in;
        if (!in.Open(file)) throw ERR_OPEN;

        unsigned char magic[4];
        if (in.Read(magic, 4) != 4 || std::memcmp(magic, "MapE", 4) != 0) throw ERR_FORMAT;

        for (;;) {
            unsigned char tag[2] = {0, 0};
            if (in.Read(tag, 2) == 0) break;  // the end of the file
            unsigned char sizeField[4];
            if (in.Read(sizeField, 4) != 4) throw ERR_SIZE;
            const std::uint32_t size = U32(sizeField);

            if (tag[0] == 'M' && tag[1] == 'D') {
                const int w = m_width, h = m_height;
                // The size check in 32-bit arithmetic, as the format has
                // always had it; it wraps for some negative sizes.
                if (size != static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h) * 4u) throw ERR_SIZE;
                Layer layer;
                layer.width = w;
                layer.height = h;
                // A negative width or height reads no cells.
                if (w > 0 && h > 0) {
                    const std::uint64_t count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
                    // The payload must lie in the file before anything is
                    // allocated for it; a cut one has no trailer behind it.
                    if (count * 4 > in.Left()) throw ERR_FORMAT;
                    // Read in blocks, so that even a file that shrinks
                    // while it is read never makes us hold more than it gave.
                    constexpr std::size_t kBlock = 1 << 18;  // cells
                    while (layer.cells.size() < count) {
                        const std::size_t at = layer.cells.size();
                        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, count - at));
                        layer.cells.resize(at + n);
                        if (in.Read(layer.cells.data() + at, n * 4) != n * 4) throw ERR_FORMAT;
                    }
                    // The file's byte order, whatever the machine's.
                    for (std::uint32_t& cell : layer.cells) {
                        unsigned char b[4];
                        std::memcpy(b, &cell, 4);
                        cell = U32(b);
                    }
                }
                m_layers.push_back(std::move(layer));
                ++m_layerCount;
            } else if (tag[0] == 'S' && tag[1] == 'Z') {
                unsigned char payload[4];
                // A cut payload leaves nothing for the trailer.
                if (in.Read(payload, 4) != 4) throw ERR_FORMAT;
                m_width = S16(payload);
                m_height = S16(payload + 2);
            } else {
                // Forward only: a size past the end leaves no trailer.
                if (size > in.Left() || !in.Skip(size)) throw ERR_FORMAT;
            }

            unsigned char trailer[4];
            if (in.Read(trailer, 4) != 4 || std::memcmp(trailer, "_NIL", 4) != 0) throw ERR_FORMAT;
        }
        return 0;
    } catch (EErr error) {
        Reset();
        return error;
    }
}

void CSMEMap::Draw(SvDIB* target, int x, int y, int mapX, int mapY, int width, int height) {
    for (int i = 0; i < m_layerCount; ++i) DrawLayer(target, i, x, y, mapX, mapY, width, height);
}

void CSMEMap::DrawLayer(SvDIB* target, int layer, int x, int y, int mapX, int mapY, int width, int height) {
    const Layer* l = GetLayer(layer);
    // An empty or negative layer has no cells to wrap over.
    if (!target || !l || l->width <= 0 || l->height <= 0) return;
    const long long cw = m_chipWidth, ch = m_chipHeight;
    if (cw <= 0 || ch <= 0) return;
    const long long W = l->width, H = l->height;
    const long long targetWidth = target->GetWidth(), targetHeight = target->GetHeight();

    const long long firstColumn = FloorMod(FloorDiv(mapX, cw), W);
    long long row = FloorMod(FloorDiv(mapY, ch), H);
    const long long left = static_cast<long long>(x) - FloorMod(mapX, cw);
    const long long top = static_cast<long long>(y) - FloorMod(mapY, ch);

    for (long long py = 0; py <= height; py += ch, row = (row + 1) % H) {
        const long long destY = top + py;
        if (destY >= targetHeight) break;  // nothing further down shows
        if (destY + ch <= 0) continue;
        long long column = firstColumn;
        for (long long px = 0; px <= width; px += cw, column = (column + 1) % W) {
            const long long destX = left + px;
            if (destX >= targetWidth) break;
            if (destX + cw <= 0) continue;
            const std::uint32_t cell = l->cells[static_cast<std::size_t>(row * W + column)];
            // A cell naming an empty entry, or one past the list, draws nothing.
            SvDIB* picture = GetChipPicture(static_cast<int>((cell >> 16) & 0xFF));
            if (!picture) continue;
            const long long sx = (cell & 0xFF) * cw, sy = ((cell >> 8) & 0xFF) * ch;
            RECT source{static_cast<LONG>(sx), static_cast<LONG>(sy), static_cast<LONG>(sx + cw),
                        static_cast<LONG>(sy + ch)};
            picture->DrawTo(target, &source, static_cast<int>(destX), static_cast<int>(destY));
        }
    }
}

void CSMEMap::SetChipPicture(int index, SvDIB* picture) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= m_chipPictures.size()) m_chipPictures.resize(static_cast<std::size_t>(index) + 1, nullptr);
    m_chipPictures[static_cast<std::size_t>(index)] = picture;
}

SvDIB* CSMEMap::GetChipPicture(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_chipPictures.size()) return nullptr;
    return m_chipPictures[static_cast<std::size_t>(index)];
}

const CSMEMap::Layer* CSMEMap::GetLayer(int index) const {
    if (index < 0 || index >= m_layerCount || static_cast<std::size_t>(index) >= m_layers.size()) return nullptr;
    return &m_layers[static_cast<std::size_t>(index)];
}
