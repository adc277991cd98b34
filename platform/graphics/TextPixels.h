// Writes text colour into pixel memory of any depth the game uses: spans of
// coverage (glyphs) and solid spans (opaque backgrounds), clipped to the
// target. Paletted targets get the palette index nearest to the colour,
// drawn where the coverage is at least half.
#pragma once

#include <cstdint>

#include "platform/graphics/GdiText.h"
#include "platform/graphics/PixelTarget.h"

namespace platform {

class PixelWriter {
public:
    PixelWriter(const PixelTarget& target, TextAlpha alpha) : m_t(target), m_alpha(alpha) {}

    void SetColor(COLORREF color);
    // Blends n coverage values into row y from column x.
    void Blend(long long y, long long x, const std::uint8_t* coverage, int n);
    // Writes the colour into n pixels of row y from column x.
    void Fill(long long y, long long x, long long n);

    int Width() const { return m_t.width; }
    int Height() const { return m_t.height; }

private:
    void Put(std::uint8_t* row, int x, unsigned cov);

    const PixelTarget& m_t;
    TextAlpha m_alpha;
    unsigned m_r = 0, m_g = 0, m_b = 0;
    unsigned m_index = 0;  // nearest palette index of the colour
};

// The palette index nearest to a colour (squared distance on red, green and
// blue); without a palette, black or the last index by brightness.
unsigned NearestPaletteIndex(const PixelTarget& target, COLORREF color);

}  // namespace platform
