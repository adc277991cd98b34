#include "platform/graphics/SystemPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/graphics/Gdi.h"

namespace platform {

HBITMAP LoadSystemPicture(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    const char* type = nullptr;
    if (IMG_isBMP(rw)) type = "BMP";
    else if (IMG_isJPG(rw)) type = "JPG";
    else if (IMG_isICO(rw)) type = "ICO";
    if (!type) {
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
