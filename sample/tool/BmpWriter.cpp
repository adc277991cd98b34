#include "sample/tool/BmpWriter.h"

namespace sample {

Bytes WriteBmp8(const Picture& picture) {
    const int w = picture.Width(), h = picture.Height();
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(h);
    const std::uint32_t pixelOffset = 14 + 40 + 256 * 4;

    Bytes out;
    out.reserve(pixelOffset + imageSize);
    // File header.
    PutText(out, "BM");
    PutU32LE(out, pixelOffset + imageSize);
    PutU32LE(out, 0);
    PutU32LE(out, pixelOffset);
    // BITMAPINFOHEADER; a positive height means bottom-up rows.
    PutU32LE(out, 40);
    PutU32LE(out, static_cast<std::uint32_t>(w));
    PutU32LE(out, static_cast<std::uint32_t>(h));
    PutU16LE(out, 1);   // planes
    PutU16LE(out, 8);   // bits per pixel
    PutU32LE(out, 0);   // BI_RGB
    PutU32LE(out, imageSize);
    PutU32LE(out, 0);   // pixels per metre, x and y
    PutU32LE(out, 0);
    PutU32LE(out, 256); // colours used
    PutU32LE(out, 0);   // colours important: all
    // Colour table: blue, green, red, reserved.
    const auto& palette = picture.Palette();
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{};
        PutU8(out, c.b);
        PutU8(out, c.g);
        PutU8(out, c.r);
        PutU8(out, 0);
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) PutU8(out, picture.At(x, y));
        for (std::uint32_t pad = w; pad < stride; ++pad) PutU8(out, 0);
    }
    return out;
}

}  // namespace sample
