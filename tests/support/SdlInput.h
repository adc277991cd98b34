// Input injected the way the system delivers it: SDL events pushed into
// SDL's queue (the key-state watch sees them at once), under a headless SDL
// video session.
#pragma once

#include <SDL.h>

namespace testsupport {

// SDL video on the dummy driver for its lifetime; pending events are
// dropped and SDL shut down at the end.
class SdlVideoSession {
public:
    explicit SdlVideoSession(Uint32 extraFlags = 0);
    ~SdlVideoSession();
    SdlVideoSession(const SdlVideoSession&) = delete;
    SdlVideoSession& operator=(const SdlVideoSession&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

void PushKey(SDL_Scancode sc, bool down, bool repeat = false);
// A key event with the key code given (not looked up from the scan code)
// and the modifier state the event carries.
void PushKeySym(SDL_Scancode sc, SDL_Keycode sym, bool down, Uint16 mod = 0);
void PushMouseButton(Uint8 button, bool down);
// A window-focus event (SDL_WINDOWEVENT_FOCUS_GAINED / _LOST).
void PushFocus(bool gained, Uint32 windowId = 1);

}  // namespace testsupport
