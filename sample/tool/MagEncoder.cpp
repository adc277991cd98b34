#include "sample/tool/MagEncoder.h"

#include <stdexcept>

namespace sample {

const MagReference kMagReferences[16] = {
    {0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
    {2, 2}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}, {0, 16},
};

namespace {

// The order in which copies are tried: the nearest and most often matching
// first, the way MAG encoders have always done, which keeps the flags small.
constexpr int kTryOrder[15] = {1, 4, 5, 6, 7, 9, 10, 2, 8, 11, 12, 13, 14, 3, 15};

}  // namespace

Bytes EncodeMag(const Picture& picture, MagColours colours, std::string_view comment) {
    const bool c256 = colours == MagColours::k256;
    const int w = picture.Width(), h = picture.Height();
    const int pixelsPerFlagByte = c256 ? 4 : 8;
    const int flagBytesPerLine = (w + pixelsPerFlagByte - 1) / pixelsPerFlagByte;
    const int unitsPerLine = flagBytesPerLine * 2;
    const std::size_t paletteCount = c256 ? 256 : 16;
    if (comment.find('\x1A') != std::string_view::npos) throw std::invalid_argument("mag: comment holds 0x1A");
    if (picture.Palette().size() > paletteCount) throw std::invalid_argument("mag: palette too large");
    if (w > 32768 || h > 32768) throw std::invalid_argument("mag: picture too large");
    // Readers show a palette whose entries are all one colour as a grey ramp.
    bool oneColour = true;
    for (std::size_t i = 0; i < paletteCount; ++i) {
        const Rgb c = i < picture.Palette().size() ? picture.Palette()[i] : Rgb{};
        oneColour = oneColour && c == picture.Palette()[0];
    }
    if (oneColour) throw std::invalid_argument("mag: a palette of one colour reads back as a grey ramp");

    // Pack each line into units of two bytes (16 colours: high nibble left).
    std::vector<std::uint16_t> units(static_cast<std::size_t>(unitsPerLine) * h);
    for (int y = 0; y < h; ++y) {
        for (int u = 0; u < unitsPerLine; ++u) {
            std::uint8_t b[2];
            for (int k = 0; k < 2; ++k) {
                if (c256) {
                    b[k] = picture.At(u * 2 + k, y);
                } else {
                    const int x = u * 4 + k * 2;
                    const std::uint8_t hi = picture.At(x, y), lo = picture.At(x + 1, y);
                    if (hi > 15 || lo > 15) throw std::invalid_argument("mag: index above 15 in a 16-colour picture");
                    b[k] = static_cast<std::uint8_t>(hi << 4 | lo);
                }
            }
            units[static_cast<std::size_t>(y) * unitsPerLine + u] = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
        }
    }
    auto unitAt = [&](int u, int y) { return units[static_cast<std::size_t>(y) * unitsPerLine + u]; };

    Bytes flagA, flagB, pixels;
    std::vector<std::uint8_t> above(flagBytesPerLine, 0);
    int bit = 0;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < flagBytesPerLine; ++i) {
            std::uint8_t flagByte = 0;
            for (int half = 0; half < 2; ++half) {
                const int u = i * 2 + half;
                const std::uint16_t value = unitAt(u, y);
                int flag = 0;
                for (int n : kTryOrder) {
                    const MagReference r = kMagReferences[n];
                    // Only copies from inside the picture: never from beyond
                    // the left edge (the previous line) or above the top.
                    if (r.left <= u && r.up <= y && unitAt(u - r.left, y - r.up) == value) {
                        flag = n;
                        break;
                    }
                }
                if (flag == 0) {
                    PutU8(pixels, value >> 8);
                    PutU8(pixels, value & 0xFF);
                }
                flagByte = static_cast<std::uint8_t>(flagByte | flag << (half == 0 ? 4 : 0));
            }
            const std::uint8_t delta = flagByte ^ above[i];
            above[i] = flagByte;
            if (bit % 8 == 0) flagA.push_back(0);
            if (delta != 0) {
                flagA.back() = static_cast<std::uint8_t>(flagA.back() | 0x80 >> (bit % 8));
                flagB.push_back(delta);
            }
            ++bit;
        }
    }
    // Flag A is padded to an even length, as MAG files have it.
    if (flagA.size() % 2) flagA.push_back(0);

    Bytes out;
    PutText(out, "MAKI02  ");
    PutText(out, "OMBR");  // machine code: this generator
    PutText(out, comment);
    PutU8(out, 0x1A);

    const std::uint32_t offFlagA = 32 + static_cast<std::uint32_t>(3 * paletteCount);
    const std::uint32_t offFlagB = offFlagA + static_cast<std::uint32_t>(flagA.size());
    const std::uint32_t offPixels = offFlagB + static_cast<std::uint32_t>(flagB.size());
    PutU8(out, 0);                      // header start
    PutU8(out, 0);                      // machine
    PutU8(out, 0);                      // machine-dependent flags
    PutU8(out, c256 ? 0x80 : 0x00);     // screen mode
    PutU16LE(out, 0);                   // start x
    PutU16LE(out, 0);                   // start y
    PutU16LE(out, static_cast<unsigned>(w - 1));
    PutU16LE(out, static_cast<unsigned>(h - 1));
    PutU32LE(out, offFlagA);
    PutU32LE(out, offFlagB);
    PutU32LE(out, static_cast<std::uint32_t>(flagB.size()));
    PutU32LE(out, offPixels);
    PutU32LE(out, static_cast<std::uint32_t>(pixels.size()));
    const auto& palette = picture.Palette();
    for (std::size_t i = 0; i < paletteCount; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{};
        PutU8(out, c.g);
        PutU8(out, c.r);
        PutU8(out, c.b);
    }
    out.insert(out.end(), flagA.begin(), flagA.end());
    out.insert(out.end(), flagB.begin(), flagB.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace sample
