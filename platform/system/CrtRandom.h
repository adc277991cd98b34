// The C library's rand as the game's system had it: 0 to 32767 from one
// shared linear congruential state (state * 214013 + 2531011, bits 16-30),
// starting from seed 1. The host's rand has another range and sequence,
// and the transition effects' patterns are drawn from this one; tests seed
// it to get the same pattern every run.
#pragma once

namespace platform {

constexpr int kCrtRandMax = 32767;

// The next number, 0 to kCrtRandMax.
int CrtRand();
// Starts the sequence again from `seed` (srand).
void CrtSrand(unsigned seed);

}  // namespace platform
