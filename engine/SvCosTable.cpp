/*
 * Computes the shared cosine table once and answers lookups from it.
 */
#include "SvCosTable.h"

#include <cmath>
#include <numbers>

std::int32_t SvCosTable::s_table[SvCosTable::kSteps];
bool SvCosTable::s_filled = false;

SvCosTable::SvCosTable() {
    if (s_filled) return;
    for (int i = 0; i < kSteps; ++i) {
        // Truncation toward zero keeps the quarter points at exactly 0.
        s_table[i] = static_cast<std::int32_t>(std::cos(i * std::numbers::pi / 256.0) * 65536.0);
    }
    s_filled = true;
}

std::int32_t SvCosTable::Cos(int angle) const {
    // The mask needs kSteps to be a power of two and also wraps negative angles: -1 becomes 511.
    return s_table[static_cast<unsigned>(angle) & (kSteps - 1)];
}
