// Byte buffers of the generated files and the little- and big-endian
// number writers their formats need (BMP, MAG and WAV are little-endian,
// Standard MIDI Files big-endian).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

using Bytes = std::vector<std::uint8_t>;

inline void PutU8(Bytes& out, unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }

inline void PutU16LE(Bytes& out, unsigned v) {
    PutU8(out, v & 0xFF);
    PutU8(out, (v >> 8) & 0xFF);
}

inline void PutU32LE(Bytes& out, std::uint32_t v) {
    PutU16LE(out, v & 0xFFFF);
    PutU16LE(out, v >> 16);
}

inline void PutU16BE(Bytes& out, unsigned v) {
    PutU8(out, (v >> 8) & 0xFF);
    PutU8(out, v & 0xFF);
}

inline void PutU32BE(Bytes& out, std::uint32_t v) {
    PutU16BE(out, v >> 16);
    PutU16BE(out, v & 0xFFFF);
}

inline void PutText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Overwrites a 32-bit little-endian field written earlier (sizes and offsets
// that are known only once the data behind them is written).
inline void PatchU32LE(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace sample
