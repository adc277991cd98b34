// Positions computed from data file numbers: the game's arithmetic is that
// of 32-bit registers, so a huge chip index from a file wraps around instead
// of overflowing.
#pragma once

#include <cstdint>

namespace gameplay {

// a * m + b with 32-bit wrap-around.
inline std::int32_t MulAdd32(std::int32_t a, std::int32_t m, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(m) +
                                     static_cast<std::uint32_t>(b));
}

}  // namespace gameplay
