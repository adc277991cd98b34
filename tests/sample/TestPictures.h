// Pictures for the MAG tests: a palette of distinct colours, and pictures
// whose units repeat one of the fifteen copy distances at random so that
// every copy flag of the format occurs.
#pragma once

#include <cstdint>
#include <vector>

#include "sample/tool/MagEncoder.h"
#include "sample/tool/Picture.h"

namespace sampletest {

inline std::vector<sample::Rgb> Ramp(int n) {
    std::vector<sample::Rgb> pal;
    for (int i = 0; i < n; ++i)
        pal.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * 3)});
    return pal;
}

inline sample::Picture RandomCopies(int w, int h, bool c256, std::uint32_t seed = 12345) {
    sample::Picture p(w, h, Ramp(c256 ? 256 : 16));
    const int unitPixels = c256 ? 2 : 4;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < h; ++y)
        for (int u = 0; u * unitPixels < w; ++u) {
            const int n = next() % 16;
            const sample::MagReference r = sample::kMagReferences[n];
            const bool copy = n && r.left <= u && r.up <= y;
            for (int k = 0; k < unitPixels; ++k) {
                const int x = u * unitPixels + k;
                p.Set(x, y, copy ? p.At(x - r.left * unitPixels, y - r.up)
                                 : static_cast<std::uint8_t>(next() % (c256 ? 256 : 16)));
            }
        }
    return p;
}

}  // namespace sampletest
