/*
 * Produces 32-bit pseudo-random numbers from a state renewed 624 words at a time. Next tempers one
 * word per call; once the words are used up it renews the state, seeding it first if no seed was
 * ever given.
 */
#include "SvRandom.h"

#include "platform/system/Clock.h"

namespace {
constexpr int kN = SvRandom::kStateSize;
constexpr int kM = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpper = 0x80000000u;
constexpr std::uint32_t kLower = 0x7FFFFFFFu;
constexpr std::int32_t kNeverSeeded = kN + 1;

std::uint32_t Twist(std::uint32_t a, std::uint32_t b, std::uint32_t m) {
    std::uint32_t y = (a & kUpper) | (b & kLower);
    return m ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}
}  // namespace

SvRandom::SvRandom() : m_state{}, m_index(kNeverSeeded) {}

SvRandom::~SvRandom() = default;

void SvRandom::Seed(std::uint32_t s) {
    // The linear congruential seeding of the 1998 generator: each word takes
    // its upper half from one step and its lower half from the next.
    for (int i = 0; i < kN; ++i) {
        m_state[i] = s & 0xFFFF0000u;
        s = 69069u * s + 1u;
        // Seed 4357 has an upper half of 0 and steps to 300933634, whose upper half makes word 0
        // equal 4591.
        m_state[i] |= s >> 16;
        s = 69069u * s + 1u;
    }
    // Marks the state as used up, so Next regenerates before handing out a word.
    m_index = kN;
}

void SvRandom::Regenerate() {
    int k = 0;
    for (; k < kN - kM; ++k) m_state[k] = Twist(m_state[k], m_state[k + 1], m_state[k + kM]);
    // From word 227 on, k + 397 would pass the end, so the index wraps to k - 227, a word already
    // renewed in this pass.
    for (; k < kN - 1; ++k) m_state[k] = Twist(m_state[k], m_state[k + 1], m_state[k + (kM - kN)]);
    m_state[kN - 1] = Twist(m_state[kN - 1], m_state[0], m_state[kM - 1]);
    m_index = 0;
}

std::uint32_t SvRandom::Next() {
    if (m_index >= kN) {
        if (m_index == kNeverSeeded) Seed(kDefaultSeed);
        Regenerate();
    }
    std::uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

std::uint32_t SvRandom::Random(std::uint32_t n) {
    if (n == 0) return 0;
    return Next() % n;
}

void SvRandom::Randomize() { Seed(GetTickCount()); }
