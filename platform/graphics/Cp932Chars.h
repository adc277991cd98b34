// Decoding of CP932 text one character at a time, for text drawing: the
// lead-byte rule decides the length, and anything that is not a character
// becomes the "default glyph" code 0 instead of failing.
#pragma once

namespace platform {

// Decodes the character at `p` (`remaining` bytes available, at least 1).
// Sets *bytes to 1 or 2 and returns its Unicode code point, or 0 when the
// bytes are not a CP932 character (a lead byte without its second byte,
// an unassigned pair, 0x80, 0xA0, 0xFD-0xFF).
char32_t DecodeCp932Char(const unsigned char* p, int remaining, int* bytes);

}  // namespace platform
