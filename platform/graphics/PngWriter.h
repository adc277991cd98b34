// PNG writing through libpng, into memory. The engine reads PNG pictures
// only; this writer makes the pictures that the reader's tests and the fuzz
// seeds start from, of any kind libpng writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/PngReader.h"

namespace platform {

struct PngWriteSpec {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = kPngColourRgb;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    const std::uint8_t* rows = nullptr;  // height rows of rowBytes, top row first
    std::size_t rowBytes = 0;
    std::vector<PngRgb> palette;
    std::vector<std::uint8_t> transparentAlpha;  // tRNS of a palette picture
    bool transparentColour = false;              // tRNS of an RGB picture
    std::uint16_t transparentRed = 0, transparentGreen = 0, transparentBlue = 0;
};

// False when libpng refuses the description.
bool WritePng(const PngWriteSpec& spec, std::vector<std::uint8_t>& out);

}  // namespace platform
