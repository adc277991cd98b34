// The tile maps of the game window: 256 x 256 signed cells, the cell of
// column c and row r at c x 256 + r (columns are the outer index).
//
// A map file is a sequence of pairs (value, run length) of packed numbers:
// seven bits a byte, least significant group first, the byte with the high
// bit set the last of a number (0x85 is 5, 0x05 0x81 is 133).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kBGMapSide = 256;
constexpr int kBGMapCells = kBGMapSide * kBGMapSide;

using TBGMap = std::array<std::int32_t, kBGMapCells>;

inline std::size_t BGMapCell(int column, int row) {
    return static_cast<std::size_t>(column) * kBGMapSide + static_cast<std::size_t>(row);
}

// Reads one packed number at `cursor` (never past `end`) and advances the
// cursor. A number ends at its fifth byte whatever its high bit, and is kept
// as 32 unsigned bits. False when the data ends before the number does (the
// cursor is then at `end`).
bool ReadPackedNumber(const std::uint8_t*& cursor, const std::uint8_t* end, std::uint32_t& value);

// Fills `map` from a map file's bytes: from cell 0 on, each pair stores its
// value (as a signed 32-bit number) into the next run-length cells, until
// every cell is filled or the data ends. A run that passes the last cell is
// cut, a run that is 0 or negative fills nothing, and an incomplete final
// pair is dropped; cells after the data keep their values.
void FillBGMap(TBGMap& map, const std::uint8_t* data, std::size_t size);
inline void FillBGMap(TBGMap& map, const std::vector<std::uint8_t>& data) { FillBGMap(map, data.data(), data.size()); }
