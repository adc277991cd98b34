// Positions computed from data file numbers: the game's arithmetic is that
// of 32-bit registers, so a huge chip index from a file wraps around instead
// of overflowing.
#pragma once

#include <cstdint>

namespace gameplay {

// A 64-bit result cut to the low 32 bits, as the register would hold it.
constexpr std::int32_t Wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
constexpr std::int32_t WrapAdd(std::int32_t a, std::int64_t b) { return Wrap32(std::int64_t{a} + b); }
constexpr std::int32_t WrapNeg(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }

// a * m + b with 32-bit wrap-around.
inline std::int32_t MulAdd32(std::int32_t a, std::int32_t m, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(m) +
                                     static_cast<std::uint32_t>(b));
}

}  // namespace gameplay
