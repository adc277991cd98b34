// The clear check code both programs give a cleared game: pinned codes for
// play times, routes and crystal counts, the clear time in 64 bits, and the
// shape every code keeps.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "resources/ClearCode.h"

namespace {

struct Case {
    const char* label;
    std::int32_t playTime;  // F741
    std::int32_t route;     // F742
    std::int64_t crystals;
    std::int64_t clearTime;
    const char* code;
};

// Worked out by hand: S = the digit sum of the clear time's four lowest
// digits, V = S + route, then tens(V), units(V), (crystals' units x 7) mod
// 10, 'K' + S mod 13.
const Case kCases[] = {
    {"nothing at all", 0, 0, 0, 0, "000K"},
    {"the record test's game", 2345, 1, 3, 123, "071Q"},
    {"time 12345: five digits", 1234500, 0, 0, 12345, "140L"},
    {"time 2345: the same S", 234500, 0, 0, 2345, "140L"},
    {"13 crystals count by their units digit", 0, 0, 13, 0, "001K"},
    {"10 crystals", 0, 0, 10, 0, "000K"},
    {"the largest S", 999900, 0, 9, 9999, "363U"},
    {"route 2^31 - 1", 0, INT32_MAX, 0, 214748364700LL, "580V"},
    {"a negative route", 300, -20, 2, -1997, "064K"},
    {"V below zero", 0, -50, 1, -5000, "457P"},
    {"the smallest flags", INT32_MIN, INT32_MIN, 0, -214769839636LL, "240V"},
};

TEST(ClearCode, PinnedCodes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::int64_t time = clearcode::ClearTime(c.playTime, c.route);
        EXPECT_EQ(time, c.clearTime);
        EXPECT_EQ(clearcode::MakeClearCodeText(time, c.route, c.crystals), c.code);
    }
}

TEST(ClearCode, SameSForTheSameFourLowestDigits) {
    EXPECT_EQ(clearcode::DigitSum(12345), clearcode::DigitSum(2345));
    EXPECT_EQ(clearcode::DigitSum(12345), 14);
    EXPECT_EQ(clearcode::DigitSum(-12345), 14);
    EXPECT_EQ(clearcode::DigitSum(INT64_MIN), 8 + 0 + 8 + 5);  // ...5808
}

TEST(ClearCode, EveryCodeIsThreeDigitsAndACapital) {
    static_assert(clearcode::kBaseLetter + clearcode::kLetterModulus - 1 <= 'Z');
    const std::int32_t values[] = {INT32_MIN, -1000001, -99, -1, 0, 1, 9, 99, 4567, 99999, 123456789, INT32_MAX};
    for (std::int32_t playTime : values)
        for (std::int32_t route : values)
            for (std::int64_t crystals : {0, 1, 5, 9, 11, 1000}) {
                const std::string code =
                    clearcode::MakeClearCodeText(clearcode::ClearTime(playTime, route), route, crystals);
                ASSERT_EQ(code.size(), 4u) << playTime << " " << route;
                for (int i = 0; i < 3; ++i) EXPECT_TRUE(code[i] >= '0' && code[i] <= '9') << code;
                EXPECT_TRUE(code[3] >= clearcode::kBaseLetter && code[3] <= 'Z') << code;
            }
}

}  // namespace
