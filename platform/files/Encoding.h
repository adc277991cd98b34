// Shift-JIS (code page 932) helpers. All texts of the game are CP932; the
// platform converts to UTF-8 only where it meets the system (paths, SDL).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A byte 0x81-0x9F or 0xE0-0xFC starts a two-byte character.
constexpr bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Converts CP932 bytes to UTF-8. Returns false (and leaves `out` empty)
// when the bytes are not valid CP932.
bool Cp932ToUtf8(std::string_view in, std::string& out);

// Converts UTF-8 to CP932. Returns false when a character has no CP932 form.
bool Utf8ToCp932(std::string_view in, std::string& out);

// Best-effort conversion for display: invalid sequences become '?'.
std::string Cp932ToUtf8Lossy(std::string_view in);

}  // namespace platform
