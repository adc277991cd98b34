/*
 * Advances one shared state per call, with unsigned wraparound as the modulus.
 */
#include "CrtRandom.h"

#include <cstdint>

namespace platform {

namespace {
std::uint32_t g_state = 1;
}

int CrtRand() {
    g_state = g_state * 214013u + 2531011u;
    // From seed 1 the state becomes 2745024, which gives 41.
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void CrtSrand(unsigned seed) { g_state = seed; }

}  // namespace platform
