/*
 * Draws a text colour into a PixelTarget of 1 to 32 bits a pixel. SetColor splits the colour and,
 * for paletted targets, looks up its nearest index once; it must come before drawing, or black and
 * index 0 are used. Blend and Fill clip a span to the target and hand the remaining pixels to Put,
 * which checks no bounds itself.
 */
#include "platform/graphics/TextPixels.h"

#include <algorithm>

namespace platform {
namespace {

// Adding 127 rounds to nearest. Coverage 0 gives dst and 255 gives src exactly; src 255 over dst 0
// at coverage 128 gives 32767 / 255 = 128.
inline unsigned Mix(unsigned dst, unsigned src, unsigned cov) {
    return (src * cov + dst * (255 - cov) + 127) / 255;
}

}  // namespace

unsigned NearestPaletteIndex(const PixelTarget& t, COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // An index must fit the pixel: a 256-entry palette on a 4-bit target is searched only up to
    // entry 15.
    const int entries = std::min(t.paletteSize, 1 << std::min(t.bitCount, 8));
    if (!t.palette || entries <= 0) return (r + g + b) / 3 >= 128 ? (1u << std::min(t.bitCount, 8)) - 1 : 0;
    unsigned best = 0;
    long bestDistance = -1;
    for (int i = 0; i < entries; ++i) {
        const PaletteEntry& e = t.palette[i];
        const long dr = e.red - r, dg = e.green - g, db = e.blue - b;
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equally near entries.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<unsigned>(i);
        }
    }
    return best;
}

void PixelWriter::SetColor(COLORREF color) {
    m_r = GetRValue(color);
    m_g = GetGValue(color);
    m_b = GetBValue(color);
    if (m_t.bitCount <= 8) m_index = NearestPaletteIndex(m_t, color);
}

inline void PixelWriter::Put(std::uint8_t* row, int x, unsigned cov) {
    switch (m_t.bitCount) {
        case 32: {
            std::uint8_t* p = row + x * 4;
            if (cov == 255) {
                p[0] = static_cast<std::uint8_t>(m_b);
                p[1] = static_cast<std::uint8_t>(m_g);
                p[2] = static_cast<std::uint8_t>(m_r);
                if (m_alpha == TextAlpha::Opaque) p[3] = 255;
            } else {
                p[0] = static_cast<std::uint8_t>(Mix(p[0], m_b, cov));
                p[1] = static_cast<std::uint8_t>(Mix(p[1], m_g, cov));
                p[2] = static_cast<std::uint8_t>(Mix(p[2], m_r, cov));
                if (m_alpha == TextAlpha::Opaque) p[3] = static_cast<std::uint8_t>(Mix(p[3], 255, cov));
            }
            return;
        }
        case 24: {
            std::uint8_t* p = row + x * 3;
            p[0] = static_cast<std::uint8_t>(Mix(p[0], m_b, cov));
            p[1] = static_cast<std::uint8_t>(Mix(p[1], m_g, cov));
            p[2] = static_cast<std::uint8_t>(Mix(p[2], m_r, cov));
            return;
        }
        case 16: {  // 5-5-5
            std::uint8_t* p = row + x * 2;
            const unsigned v = p[0] | (p[1] << 8);
            // Repeats the top bits so that 31 becomes 255 and 16 becomes 132; the shift by 3 after
            // mixing brings back 31 and 16.
            auto expand = [](unsigned c5) { return (c5 << 3) | (c5 >> 2); };
            const unsigned r = Mix(expand((v >> 10) & 31), m_r, cov) >> 3;
            const unsigned g = Mix(expand((v >> 5) & 31), m_g, cov) >> 3;
            const unsigned b = Mix(expand(v & 31), m_b, cov) >> 3;
            const unsigned out = (v & 0x8000) | (r << 10) | (g << 5) | b;
            p[0] = static_cast<std::uint8_t>(out);
            p[1] = static_cast<std::uint8_t>(out >> 8);
            return;
        }
        case 8:
            if (cov >= 128) row[x] = static_cast<std::uint8_t>(m_index);
            return;
        case 4:
            if (cov >= 128) {
                std::uint8_t& byte = row[x >> 1];
                // Even columns use the high half of the byte, so x = 5 changes the low half of
                // byte 2 and keeps the pixel at x = 4.
                byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (m_index & 0x0F))
                               : static_cast<std::uint8_t>((byte & 0x0F) | ((m_index & 0x0F) << 4));
            }
            return;
        case 1:
            if (cov >= 128) {
                std::uint8_t& byte = row[x >> 3];
                // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1.
                const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
                byte = (m_index & 1) ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
            }
            return;
        default:
            return;
    }
}

void PixelWriter::Blend(long long y, long long x, const std::uint8_t* coverage, int n) {
    if (y < 0 || y >= m_t.height) return;
    // begin and end index the coverage. With x = -3, n = 10 and width 5 they are 3 and 8, so
    // values 3 to 7 land in columns 0 to 4.
    const long long begin = std::max(0LL, -x), end = std::min<long long>(n, m_t.width - x);
    if (begin >= end) return;
    std::uint8_t* row = m_t.Row(static_cast<int>(y));
    for (long long i = begin; i < end; ++i)
        if (coverage[i]) Put(row, static_cast<int>(x + i), coverage[i]);
}

void PixelWriter::Fill(long long y, long long x, long long n) {
    if (y < 0 || y >= m_t.height) return;
    // Unlike in Blend, these are target columns: x = -2 and n = 5 fill columns 0 to 2.
    const long long x0 = std::max(x, 0LL), x1 = std::min<long long>(x + n, m_t.width);
    if (x0 >= x1) return;
    std::uint8_t* row = m_t.Row(static_cast<int>(y));
    for (long long i = x0; i < x1; ++i) Put(row, static_cast<int>(i), 255);
}

}  // namespace platform
