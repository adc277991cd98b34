#include "platform/graphics/Cp932Chars.h"

#include <array>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/files/Encoding.h"

namespace platform {
namespace {

constexpr char32_t kUnknown = 0xFFFFFFFF;

// Decodes one UTF-8 sequence that iconv produced (always well formed).
char32_t FromUtf8(const std::string& s) {
    if (s.empty()) return 0;
    const auto* u = reinterpret_cast<const unsigned char*>(s.data());
    if (u[0] < 0x80) return u[0];
    if (u[0] < 0xE0 && s.size() >= 2) return ((u[0] & 0x1Fu) << 6) | (u[1] & 0x3Fu);
    if (u[0] < 0xF0 && s.size() >= 3) return ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
    if (s.size() >= 4)
        return ((u[0] & 0x07u) << 18) | ((u[1] & 0x3Fu) << 12) | ((u[2] & 0x3Fu) << 6) | (u[3] & 0x3Fu);
    return 0;
}

// Two-byte characters, converted through iconv on first use and remembered:
// the typewriter and the staff roll draw the same characters every frame.
struct PairTable {
    std::mutex mutex;
    std::array<char32_t, 0x10000> codes;
    PairTable() { codes.fill(kUnknown); }
};

PairTable& Pairs() {
    static PairTable table;
    return table;
}

char32_t DecodePair(unsigned char lead, unsigned char trail) {
    PairTable& t = Pairs();
    const unsigned index = (static_cast<unsigned>(lead) << 8) | trail;
    std::lock_guard<std::mutex> lock(t.mutex);
    char32_t& code = t.codes[index];
    if (code == kUnknown) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        std::string utf8;
        // A pair that iconv refuses, or that yields more than one character,
        // is not a drawable character.
        code = Cp932ToUtf8(std::string_view(pair, 2), utf8) ? FromUtf8(utf8) : 0;
        if (code < 0x20) code = 0;
    }
    return code;
}

}  // namespace

char32_t DecodeCp932Char(const unsigned char* p, int remaining, int* bytes) {
    const unsigned char c = p[0];
    if (IsLeadByte(c)) {
        if (remaining < 2) {
            *bytes = 1;
            return 0;
        }
        *bytes = 2;
        return DecodePair(c, p[1]);
    }
    *bytes = 1;
    if (c < 0x80) return c;
    if (c >= 0xA1 && c <= 0xDF) return 0xFF61 + (c - 0xA1);  // half-width katakana
    return 0;                                                 // 0x80, 0xA0, 0xFD-0xFF
}

}  // namespace platform
