// A palette picture drawn in code: one palette index per pixel, rows from
// the top. Every picture of the sample data is one; the BMP writer and the
// MAG encoder turn it into files.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Picture {
public:
    Picture(int width, int height, std::vector<Rgb> palette);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<Rgb>& Palette() const { return m_palette; }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }

    // Pixels outside the picture read 0 and are not written.
    std::uint8_t At(int x, int y) const;
    void Set(int x, int y, std::uint8_t index);

    // Shapes, clipped at the edges. Rectangles are (x, y, width, height).
    void FillRect(int x, int y, int w, int h, std::uint8_t index);
    void FillCircle(int cx, int cy, int radius, std::uint8_t index);
    void Line(int x0, int y0, int x1, int y1, std::uint8_t index);
    // Capital letters, digits, '-' and blanks of the built-in 5x7 font, each
    // font dot a square of `scale` pixels, one dot column between letters.
    void Text(int x, int y, int scale, std::string_view text, std::uint8_t index);
    // Width in pixels of what Text draws.
    static int TextWidth(int scale, std::string_view text);
    // Replaces index `from` by `to` everywhere (a recoloured copy of a shape).
    void Recolour(std::uint8_t from, std::uint8_t to);

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_palette;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace sample
