/*
 * Opens SDL's video subsystem for a test and turns each requested key, mouse or focus change into
 * one SDL_Event pushed onto SDL's queue.
 */
#include "SdlInput.h"

namespace testsupport {

SdlVideoSession::SdlVideoSession(Uint32 extraFlags) : m_ok(SDL_Init(SDL_INIT_VIDEO | extraFlags) == 0) {}

SdlVideoSession::~SdlVideoSession() {
    // The flush needs the event queue that SDL_Quit tears down, so it comes first.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL_Quit ends every subsystem whatever its init count, so sessions must not overlap.
    SDL_Quit();
}

void PushKey(SDL_Scancode sc, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    // The key code follows SDL's current keymap; PushKeySym takes one that differs.
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    // Pushing an event does not change what SDL_GetKeyboardState reports.
    SDL_PushEvent(&e);
}

void PushKeySym(SDL_Scancode sc, SDL_Keycode sym, bool down, Uint16 mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PushMouseButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

void PushFocus(bool gained, Uint32 windowId) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

}  // namespace testsupport
