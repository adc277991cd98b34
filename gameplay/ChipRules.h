// The chip rules every probe of the playing scene shares: which chip of the
// 256 by 256 map a world pixel lies in, where a chip index of a script puts
// its pixel centre, and the type maptype.dat gives a chip number.
#pragma once

#include <cstdint>
#include <vector>

#include "Wrap32.h"

namespace gameplay {

constexpr int kChipSize = 32;
constexpr int kMapChips = 256;

// The column (or row) of world pixel p: p / 32 truncating towards zero,
// taken modulo 256 into 0..255. Pixels -31..-1 therefore stay in chip 0, and
// -32 is chip 255; the column and row also name the realm file's entries
// ("SEARCH%d_%d", "DOOR%d_%d", "MEMO%d_%d"), so a key names the chip that
// was probed.
inline int ChipIndex(std::int32_t p) {
    int c = (p / kChipSize) % kMapChips;
    return c < 0 ? c + kMapChips : c;
}

// The pixel centre of chip index c of a script: c * 32 + 16.
inline std::int32_t ChipCentre(std::int32_t c) { return MulAdd32(c, kChipSize, kChipSize / 2); }

// Chip types of maptype.dat that the game acts on.
enum ChipType : std::uint8_t {
    CHIP_OPEN = 0,
    CHIP_WALL = 1,
    CHIP_DOOR = 2,
    CHIP_HIDDEN = 3,
    CHIP_MEMO = 4,
    CHIP_FLOORSPIKE = 5,
    CHIP_CEILINGSPIKE = 6,
    CHIP_HEALING = 9
};

// The type of chip number n. Chip numbers come from the map file: a
// negative one, or one past the end of maptype.dat, is open (0).
inline int ChipTypeOf(const std::vector<std::uint8_t>& table, int n) {
    return n >= 0 && static_cast<std::size_t>(n) < table.size() ? int{table[static_cast<std::size_t>(n)]} : int{CHIP_OPEN};
}

// maptype.dat: byte i minus "0" is the type of chip number i, line breaks
// included (they take chip numbers too). A file that cannot be read leaves
// the table empty, so every chip is open. path is a full CP932 path.
void LoadChipTypes(const char* path, std::vector<std::uint8_t>& table);

}  // namespace gameplay
