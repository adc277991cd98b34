// BMP files: a 14-byte file header, a BITMAPINFOHEADER (or the 108- and
// 124-byte V4/V5 headers that common tools write, normalised to the 40-byte
// form), the colour table and the pixels. Uncompressed pictures of 1, 4, 8,
// 16, 24 and 32 bits are read here, also bit fields with the default masks
// (the same pixels); other variants go to the system's reader.
#include <algorithm>
#include <cstring>

#include "SvImageLoader.h"

namespace {

DWORD U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }

bool DefaultMasks(int bitCount, DWORD red, DWORD green, DWORD blue) {
    if (bitCount == 16) return red == 0x7C00 && green == 0x03E0 && blue == 0x001F;
    if (bitCount == 32) return red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF;
    return false;
}

}  // namespace

HBITMAP SvImageLoader::DecodeBMP(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits) {
    info.reset();
    bits = nullptr;
    if (!bytes || size < 18) return nullptr;
    const std::size_t pixelOffset = U32(bytes + 10);
    const std::size_t headerSize = U32(bytes + 14);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124) return nullptr;
    if (14 + headerSize > size) return nullptr;
    if (pixelOffset < 14 + headerSize || pixelOffset >= size) return nullptr;

    InfoBlock block(new BITMAPINFO{});
    BITMAPINFOHEADER& h = block->bmiHeader;
    std::memcpy(&h, bytes + 14, sizeof h);
    const long long width = h.biWidth;
    long long height = h.biHeight;
    if (width <= 0 || height == 0) return nullptr;
    const bool topDown = height < 0;
    if (topDown) height = -height;
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
    }

    std::size_t tableStart = 14 + headerSize;
    if (h.biCompression == BI_BITFIELDS) {
        // The masks follow a 40-byte header, or lie inside a V4/V5 one.
        std::size_t masks = 14 + 40;
        if (masks + 12 > size) return nullptr;
        if (!DefaultMasks(h.biBitCount, U32(bytes + masks), U32(bytes + masks + 4), U32(bytes + masks + 8)))
            return nullptr;
        if (headerSize == 40) tableStart += 12;
    } else if (h.biCompression != BI_RGB) {
        return nullptr;
    }
    h.biSize = 40;
    h.biHeight = static_cast<LONG>(height);
    h.biCompression = BI_RGB;
    // Header plus at most the 256 entries of the table: gaps before the
    // pixels (V4/V5 files) are not table.
    if (pixelOffset > tableStart) {
        const std::size_t tableBytes = std::min<std::size_t>(pixelOffset - tableStart, sizeof block->bmiColors);
        std::memcpy(block->bmiColors, bytes + tableStart, tableBytes);
    }

    const int stride = platform::DibStride(static_cast<int>(width), h.biBitCount);
    const long long fullSize = static_cast<long long>(stride) * height;
    if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(std::min<long long>(fullSize, 0xFFFFFFFF));

    void* sectionBits = nullptr;
    HBITMAP section = CreateDIBSection(::GetDC(nullptr), block.get(), DIB_RGB_COLORS, &sectionBits);
    if (!section) return nullptr;

    const std::size_t copy = static_cast<std::size_t>(
        std::min<long long>({static_cast<long long>(h.biSizeImage), fullSize, static_cast<long long>(size - pixelOffset)}));
    const BYTE* pixels = bytes + pixelOffset;
    auto* out = static_cast<BYTE*>(sectionBits);
    if (!topDown) {
        std::memcpy(out, pixels, copy);
    } else {
        // Stored top row first: flip into our bottom-up rows.
        for (long long row = 0; row < height; ++row) {
            const std::size_t from = static_cast<std::size_t>(row * stride);
            if (from >= copy) break;
            std::memcpy(out + (height - 1 - row) * stride, pixels + from, std::min<std::size_t>(stride, copy - from));
        }
    }
    info = std::move(block);
    bits = sectionBits;
    return section;
}
