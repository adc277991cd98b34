// The real window's picture read back from the renderer, as drawn
// (0xAARRGGBB, alpha kept), with a pixel lookup by window coordinate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window/Presentation.h"

namespace testsupport {

struct WindowCapture {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
    bool Read() { return platform::ReadWindowPixels(pixels, w, h); }
};

}  // namespace testsupport
