// The clear check code and the clear time, shared by both programs so that
// a result written by either one checks the same: the code is three digits
// and a capital letter, "%d%d%d%c", made from the clear time, the route and
// the number of crystals collected.
//
//   S = the sum of the clear time's four lowest decimal digits
//   V = S + route
//   1, 2: the tens and units digit of V
//   3:    (units digit of the crystal count x kCrystalMultiplier) mod 10
//   4:    kBaseLetter + S mod kLetterModulus
//
// Play time and route are 32-bit flags; the time and V are worked out in 64
// bits so that no flag value overflows, and a negative time or V gives the
// digits of its absolute value (never a "-" in the code).
//
// Header only: nothing to link, the same arithmetic in every program.
#pragma once

#include <cstdint>
#include <string>

namespace clearcode {

constexpr int kCrystalMultiplier = 7;
constexpr int kLetterModulus = 13;
constexpr char kBaseLetter = 'K';
static_assert(kBaseLetter + kLetterModulus - 1 <= 'Z', "the letter stays a capital");
static_assert(kBaseLetter >= 'A', "the letter is a capital");

// The clear time of the result screen and record: play time (F741) / 100
// plus route (F742) x 100, integer division.
constexpr std::int64_t ClearTime(std::int32_t playTime, std::int32_t route) {
    return playTime / 100 + static_cast<std::int64_t>(route) * 100;
}

namespace detail {
constexpr std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}
}  // namespace detail

// S: the sum of the four lowest decimal digits of the clear time, 0 to 36.
constexpr int DigitSum(std::int64_t clearTime) {
    std::uint64_t t = detail::Magnitude(clearTime);
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        sum += static_cast<int>(t % 10);
        t /= 10;
    }
    return sum;
}

struct Code {
    char text[5];  // four characters and the terminator
};

constexpr Code MakeClearCode(std::int64_t clearTime, std::int32_t route, std::int64_t crystals) {
    const int s = DigitSum(clearTime);
    // S + route in 64 bits: a route near the 32-bit limit does not wrap.
    const std::uint64_t v = detail::Magnitude(static_cast<std::int64_t>(s) + route);
    const int crystalDigit = static_cast<int>(detail::Magnitude(crystals) % 10);
    Code code{};
    code.text[0] = static_cast<char>('0' + (v / 10) % 10);
    code.text[1] = static_cast<char>('0' + v % 10);
    code.text[2] = static_cast<char>('0' + (crystalDigit * kCrystalMultiplier) % 10);
    code.text[3] = static_cast<char>(kBaseLetter + s % kLetterModulus);
    code.text[4] = '\0';
    return code;
}

inline std::string MakeClearCodeText(std::int64_t clearTime, std::int32_t route, std::int64_t crystals) {
    return MakeClearCode(clearTime, route, crystals).text;
}

}  // namespace clearcode
