// The C library's generator as the game's system had it: its range, its
// sequence from the default seed and from a given one.
#include <gtest/gtest.h>

#include "platform/system/CrtRandom.h"

namespace {

TEST(CrtRandom, TheSystemsSequence) {
    // The first numbers after srand(1), which is also the start of a run.
    platform::CrtSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int v : expected) EXPECT_EQ(platform::CrtRand(), v);
    platform::CrtSrand(1);
    EXPECT_EQ(platform::CrtRand(), 41);
    // Bits 16-30 of the state: seed 0 gives 2531011 >> 16 first.
    platform::CrtSrand(0);
    EXPECT_EQ(platform::CrtRand(), 38);
}

TEST(CrtRandom, RangeAndRepeat) {
    platform::CrtSrand(12345);
    int first[100];
    int highest = 0;
    for (int& v : first) {
        v = platform::CrtRand();
        highest = std::max(highest, v);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, platform::kCrtRandMax);
    }
    EXPECT_GT(highest, 16383);  // the top bit of the range is used
    platform::CrtSrand(12345);
    for (int v : first) EXPECT_EQ(platform::CrtRand(), v);
}

}  // namespace
