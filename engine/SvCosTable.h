// A 16.16 fixed-point cosine table of 512 steps a circle, for the picture
// wave effects. The table is shared by the whole program and filled by the
// first construction.
#pragma once

#include <cstdint>

class SvCosTable {
public:
    static constexpr int kSteps = 512;

    SvCosTable();

    // cos(angle * pi / 256) * 65536, truncated; any angle, taken mod 512.
    std::int32_t Cos(int angle) const;

private:
    static std::int32_t s_table[kSteps];
    static bool s_filled;
};
