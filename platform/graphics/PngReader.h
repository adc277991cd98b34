// PNG reading through libpng, from bytes in memory. Only what the engine's
// image loader takes is decoded: bit depth 8 with colour type RGB, RGB with
// alpha or palette, and no transformations; the engine turns the rows into
// its own bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

constexpr int kPngColourPalette = 3;
constexpr int kPngColourRgb = 2;
constexpr int kPngColourRgba = 6;

struct PngRgb {
    std::uint8_t red, green, blue;
};

struct PngPicture {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;
    std::size_t rowBytes = 0;
    std::unique_ptr<std::uint8_t[]> rows;  // height rows of rowBytes, top row first
    std::vector<PngRgb> palette;     // PLTE
    bool hasTransparency = false;    // a tRNS chunk was read
    std::vector<std::uint8_t> transparentAlpha;  // tRNS of palette pictures
    std::uint16_t transparentRed = 0, transparentGreen = 0, transparentBlue = 0;  // tRNS of RGB pictures
};

// The eight-byte PNG signature.
bool IsPngSignature(const std::uint8_t* bytes, std::size_t size);

enum class PngResult {
    kOk,           // header, chunks and rows read
    kUnsupported,  // readable, but not 8-bit RGB, RGBA or palette
    kFailed,       // damaged, cut short, or larger than a bitmap may be
};

// Reads the picture. libpng's errors end the read (its setjmp mechanism);
// a read past the end of the bytes is an error; benign errors are allowed,
// so files that older libpng versions accepted still load.
PngResult ReadPng(const std::uint8_t* bytes, std::size_t size, PngPicture& out);

}  // namespace platform
