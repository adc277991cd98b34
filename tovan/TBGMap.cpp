/*
 * Unpacks run-length coded tile maps, reading a value and a run at a time through one shared
 * cursor.
 */
#include "tovan/TBGMap.h"

#include <algorithm>

bool ReadPackedNumber(const std::uint8_t*& cursor, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 5; ++i) {
        if (cursor >= end) return false;
        const std::uint8_t b = *cursor++;
        // The fifth group is shifted by 28, so only its low four bits fit.
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (b & 0x80) return true;
    }
    return true;  // the fifth byte ends the number
}

void FillBGMap(TBGMap& map, const std::uint8_t* data, std::size_t size) {
    if (!data) return;
    const std::uint8_t* cursor = data;
    const std::uint8_t* end = data + size;
    int cell = 0;
    while (cell < kBGMapCells) {
        std::uint32_t value = 0, run = 0;
        if (!ReadPackedNumber(cursor, end, value) || !ReadPackedNumber(cursor, end, run)) break;
        const std::int32_t length = static_cast<std::int32_t>(run);
        // Skipping cannot loop forever, since the pair has already moved the cursor on.
        if (length <= 0) continue;
        const int count = std::min(length, kBGMapCells - cell);
        std::fill_n(map.begin() + cell, count, static_cast<std::int32_t>(value));
        cell += count;
    }
}
