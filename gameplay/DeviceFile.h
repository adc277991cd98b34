// device.dat: line 1 the input device, line 2 the clear marker. The playing
// scene reads it into the application's two device lines; the title menu
// reads it again when it rewrites line 1.
#pragma once

namespace gameplay {

// Bytes of a device line, the terminator included: at most 127 characters.
constexpr int kDeviceLineBytes = 128;

// Reads the first two lines of the file (a full CP932 path) into the two
// buffers of kDeviceLineBytes bytes each. A line longer than 127 bytes
// keeps its first 127 and the rest is dropped, so the second line is still
// the file's second line. A missing file, or a missing line, gives an empty
// line.
void ReadDeviceLines(const char* path, char* first, char* second);

}  // namespace gameplay
