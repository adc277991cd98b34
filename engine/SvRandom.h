// The random-number generator of the scenes and script calculators: the
// Mersenne Twister MT19937 with its original 1998 seeding, so a given seed
// gives the same sequence as it always has.
#pragma once

#include <cstdint>

class SvRandom {
public:
    static constexpr int kStateSize = 624;
    static constexpr std::uint32_t kDefaultSeed = 4357;

    SvRandom();
    virtual ~SvRandom();

    void Seed(std::uint32_t seed);
    std::uint32_t Next();
    // Next() mod n; 0 for n == 0 without drawing a number.
    std::uint32_t Random(std::uint32_t n);
    // Seeds from the tick count (milliseconds since the machine started).
    void Randomize();

private:
    void Regenerate();

    std::uint32_t m_state[kStateSize];
    // 0-623: next word to temper; 624: state used up; 625: never seeded.
    std::int32_t m_index;
};
