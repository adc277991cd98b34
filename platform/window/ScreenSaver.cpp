#include "platform/window/ScreenSaver.h"

#include <SDL.h>

namespace platform {
namespace {
bool g_allowed = true;
}

void SetScreenSaverAllowed(bool allowed) {
    g_allowed = allowed;
    // Without video there is no screen saver to switch; the value is kept
    // and applies to nothing.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (allowed) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

bool ScreenSaverAllowed() { return g_allowed; }

}  // namespace platform
