#include "platform/window/Cursor.h"

#include <SDL.h>

#include "platform/window/ClientMapping.h"

namespace platform {
namespace {

// The window with the mouse focus, else the one with the keyboard focus,
// else the oldest window there is (the main window).
SDL_Window* TargetWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    if (SDL_Window* w = SDL_GetMouseFocus()) return w;
    if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
    // SDL numbers windows from 1 and never reuses a number.
    for (Uint32 id = 1; id < 4096; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}

// Headless drivers have no desktop pointer and never give a window the
// mouse focus; there the last position SDL knows is already relative to the
// window.
bool Headless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0);
}

}  // namespace

bool GetCursorClientPos(POINT& client) {
    client = POINT{};
    SDL_Window* focus = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetMouseFocus() : nullptr;
    int wx = 0;
    int wy = 0;
    if (focus || (SDL_WasInit(SDL_INIT_VIDEO) && Headless())) {
        SDL_GetMouseState(&wx, &wy);
    } else {
        // Not over any window of ours: where the pointer is on the desktop,
        // relative to the main window, which puts it outside.
        SDL_Window* w = TargetWindow();
        if (!w) return false;
        int gx = 0;
        int gy = 0;
        int px = 0;
        int py = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(w, &px, &py);
        wx = gx - px;
        wy = gy - py;
    }
    return WindowPointToClient(wx, wy, client);
}

void SetCursorClientPos(POINT client) {
    SDL_Window* w = TargetWindow();
    if (!w) return;
    int wx = 0;
    int wy = 0;
    ClientPointToWindow(client, wx, wy);
    SDL_WarpMouseInWindow(w, wx, wy);
}

}  // namespace platform
