// The system's own picture reader (SDL2_image), for the formats the engine
// does not decode itself: BMP variants its decoder does not take (RLE,
// OS/2 headers, unusual bit masks), JPEG and ICO. Never PNG, GIF, TGA, TIFF
// or WebP: a picture the engine refuses in those formats stays refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/Win32Gdi.h"

namespace platform {

// A 32-bit bitmap (the device-dependent form) with the picture drawn
// upright and opaque: no palette, alpha bytes 0, transparent parts of an
// icon over black. Null when the bytes are none of the formats above or do
// not decode.
HBITMAP LoadSystemPicture(const std::uint8_t* bytes, std::size_t size);

}  // namespace platform
