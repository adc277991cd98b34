// Length of the Shift-JIS character at a text position, the step every
// text renderer takes through its text.
#pragma once

// 2 when the byte is 0x81-0x9F or 0xE0-0xFC (a two-byte character starts),
// otherwise 1.
int GetCharLength(const char* p);
