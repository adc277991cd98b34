// MAG (MAKI02) pictures, the compressed picture format of Japanese personal
// computers that the maker logo is stored in.
//
// A file is the magic "MAKI02  ", a four-byte machine code, a comment ending
// in 0x1A, then a 32-byte header (offsets below count from it): screen mode
// at 3 (bit 7: 256 colours), start and end x and y at 4-10, the offsets of
// flag A, flag B and the pixel data at 12, 16, 24 and the sizes of flag B and
// of the pixel data at 20 and 28. The palette follows at 32, three bytes per
// colour in the order green, red, blue.
//
// A line is split into 2-byte units (4 pixels of 16 colours, or 2 of 256);
// each unit has a 4-bit flag: 0 takes the next 2 bytes of the pixel data,
// 1 to 15 copy a unit already written at a fixed distance to the left and up.
// Two flags make a flag byte; each flag byte is stored XORed with the one
// above it, and only when that result is nonzero: a flag A bit tells whether
// a flag B byte follows.
#pragma once

#include <string_view>

#include "sample/tool/Bytes.h"
#include "sample/tool/Picture.h"

namespace sample {

enum class MagColours { k16, k256 };

// The picture starts at (0, 0). With 16 colours every index must be below 16.
// A width that does not fill the last flag byte is padded with index 0.
// `comment` must not hold the byte 0x1A.
Bytes EncodeMag(const Picture& picture, MagColours colours, std::string_view comment);

// Distance (in units to the left, rows up) that each flag 1 to 15 copies
// from; index 0 is unused.
struct MagReference {
    int left;
    int up;
};
extern const MagReference kMagReferences[16];

}  // namespace sample
