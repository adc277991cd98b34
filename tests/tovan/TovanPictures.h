// Small 8-bit BMP files for the loader tests, made in memory: a picture of
// palette indices (top row first) with its own colour table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tovantest {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // top row first, width bytes a row
    std::array<std::array<std::uint8_t, 3>, 256> colours{};  // red, green, blue

    Picture(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {
        for (int i = 0; i < 256; ++i) colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                                    static_cast<std::uint8_t>(i)};
    }
    std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline void Put32(std::string& s, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

// The file's bytes; rows padded to 4 bytes, or exactly the width.
inline std::string BmpBytes(const Picture& p, bool padded = true) {
    const int rowLength = padded ? (p.width + 3) / 4 * 4 : p.width;
    std::string s(14 + 40 + 1024 + static_cast<std::size_t>(rowLength) * p.height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<std::int32_t>(s.size()));
    Put32(s, 10, 1078);
    Put32(s, 14, 40);
    Put32(s, 18, p.width);
    Put32(s, 22, p.height);
    s[26] = 1;
    s[28] = 8;
    for (int i = 0; i < 256; ++i) {
        s[54 + i * 4] = static_cast<char>(p.colours[i][2]);
        s[54 + i * 4 + 1] = static_cast<char>(p.colours[i][1]);
        s[54 + i * 4 + 2] = static_cast<char>(p.colours[i][0]);
    }
    for (int y = 0; y < p.height; ++y)  // bottom row first
        for (int x = 0; x < p.width; ++x)
            s[1078 + static_cast<std::size_t>(p.height - 1 - y) * rowLength + x] =
                static_cast<char>(p.pixels[static_cast<std::size_t>(y) * p.width + x]);
    return s;
}

// A packed number: seven bits a byte, the last byte with the high bit set.
inline std::string Packed(std::uint32_t v) {
    std::string s;
    while (v >= 128) {
        s += static_cast<char>(v & 0x7F);
        v >>= 7;
    }
    s += static_cast<char>(v | 0x80);
    return s;
}

}  // namespace tovantest
