/*
 * Finds a window's drawable size by asking an installed probe, else the X server where SDL runs on
 * X11, else SDL itself.
 */
#include "platform/window/DrawableSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {
namespace {

DrawableSizeProbe g_probe = nullptr;

bool ServerSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in beforehand.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        // Requests still on their way are the server's first.
        XSync(info.info.x11.display, False);
        // The outputs are written only on success, so a failed query leaves them for SDL's report
        // to fill.
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) &&
            w > 0 && h > 0) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
    }
#endif
    (void)window;
    (void)width;
    (void)height;
    return false;
}

}  // namespace

bool ReadDrawableSize(SDL_Window* window, int& width, int& height) {
    if (!window) return false;
    // An installed probe has the last word: when it returns false, neither the server nor SDL is
    // asked.
    if (g_probe) return g_probe(window, width, height);
    if (ServerSize(window, width, height)) return true;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return width > 0 && height > 0;
}

void SetDrawableSizeProbe(DrawableSizeProbe probe) { g_probe = probe; }

}  // namespace platform
