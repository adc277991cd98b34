#include "platform/graphics/SystemPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/graphics/Gdi.h"

namespace platform {
namespace {

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
std::uint32_t Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

// Within what a bitmap of ours may be: the picture becomes 32 bits deep.
bool Fits(long long width, long long height) {
    if (width < 0) width = -width;
    if (height < 0) height = -height;
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height * 4 <= kMaxBitmapBytes;
}

// A BMP's information header at p (size bytes left): the core header of
// OS/2 (16-bit sides) or any of the longer ones (signed 32-bit sides). An
// icon's images hold twice their height (picture and mask).
bool BmpHeaderFits(const std::uint8_t* p, std::size_t size, bool icon) {
    if (size < 4) return false;
    const std::uint32_t headerSize = Le32(p);
    long long width, height;
    if (headerSize == 12) {
        if (size < 12) return false;
        width = Le16(p + 4);
        height = Le16(p + 6);
    } else {
        if (headerSize < 16 || size < 12) return false;
        width = static_cast<std::int32_t>(Le32(p + 4));
        height = static_cast<std::int32_t>(Le32(p + 8));
    }
    if (icon) height /= 2;
    return Fits(width, height);
}

bool PngHeaderFits(const std::uint8_t* p, std::size_t size) {
    // Signature, IHDR length and type, then width and height.
    if (size < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    return Be32(p + 16) <= 0x7FFFFFFF && Be32(p + 20) <= 0x7FFFFFFF && Fits(Be32(p + 16), Be32(p + 20));
}

// The frame header (SOF) of a JPEG: found by walking the segments.
bool JpegHeaderFits(const std::uint8_t* p, std::size_t size) {
    std::size_t at = 2;  // after SOI
    while (at + 4 <= size) {
        if (p[at] != 0xFF) return false;
        const std::uint8_t marker = p[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame
        const std::size_t length = Be16(p + at + 2);
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > size) return false;
            return Fits(Be16(p + at + 7), Be16(p + at + 5));
        }
        at += 2 + length;
    }
    return false;
}

// Every image of an icon or cursor file: the directory's own sizes are at
// most 256, but the reader believes the image's header.
bool IconHeadersFit(const std::uint8_t* p, std::size_t size) {
    if (size < 6) return false;
    const std::uint32_t count = Le16(p + 4);
    if (count == 0 || 6 + 16ull * count > size) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = p + 6 + 16 * i;
        const std::uint32_t offset = Le32(entry + 12);
        if (offset >= size) return false;
        const std::uint8_t* image = p + offset;
        const std::size_t left = size - offset;
        static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        const bool fits = left >= 8 && std::memcmp(image, kPng, 8) == 0 ? PngHeaderFits(image, left)
                                                                          : BmpHeaderFits(image, left, true);
        if (!fits) return false;
    }
    return true;
}

}  // namespace

HBITMAP LoadSystemPicture(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    const char* type = nullptr;
    if (IMG_isBMP(rw)) type = "BMP";
    else if (IMG_isJPG(rw)) type = "JPG";
    else if (IMG_isICO(rw)) type = "ICO";
    // A picture larger than a bitmap may be is refused before the reader
    // allocates for it: a few bytes of header can claim gigabytes.
    bool fits = false;
    if (type && type[0] == 'B') fits = size >= 14 && BmpHeaderFits(bytes + 14, size - 14, false);
    else if (type && type[0] == 'J') fits = JpegHeaderFits(bytes, size);
    else if (type) fits = IconHeadersFit(bytes, size);
    if (!fits) {
        SDL_RWclose(rw);
        return nullptr;
    }
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;

    HBITMAP bitmap = nullptr;
    if (argb->w > 0 && argb->h > 0) bitmap = CreateCompatibleBitmap(GetDC(nullptr), argb->w, argb->h);
    PixelTarget target;
    if (bitmap && GetBitmapPixelTarget(bitmap, target) && SDL_LockSurface(argb) == 0) {
        for (int y = 0; y < argb->h; ++y) {
            const auto* in = static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
            std::uint8_t* out = target.Row(y);
            for (int x = 0; x < argb->w; ++x, in += 4, out += 4) {
                // ARGB8888 is blue, green, red, alpha in memory. The picture
                // is drawn over a black bitmap: colour times coverage.
                const unsigned a = in[3];
                out[0] = static_cast<std::uint8_t>(in[0] * a / 255);
                out[1] = static_cast<std::uint8_t>(in[1] * a / 255);
                out[2] = static_cast<std::uint8_t>(in[2] * a / 255);
                out[3] = 0;
            }
        }
        SDL_UnlockSurface(argb);
    } else if (bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    SDL_FreeSurface(argb);
    return bitmap;
}

}  // namespace platform
