// Signed 32-bit arithmetic that wraps around as the game's registers do,
// for values that come from data files and scripts: no sum, difference or
// product of them is ever undefined.
#pragma once

#include <cstdint>

inline std::int32_t Wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapNeg(std::int32_t a) { return WrapSub(0, a); }
// The pixel centre of chip index c: c x 32 + 16.
inline std::int32_t ChipCentre(std::int32_t c) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c) * 32u + 16u);
}
