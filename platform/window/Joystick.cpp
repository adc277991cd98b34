#include "platform/window/Joystick.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace {

constexpr UINT kIds = 16;  // the ids a Windows joystick driver serves

class SdlJoystickDriver : public IJoystickDriver {
public:
    SdlJoystickDriver() {
        for (auto& id : m_opened) id = -1;
    }

    UINT NumDevs() override { return Ready() ? kIds : 0; }

    MMRESULT GetPos(UINT id, JOYINFO* info) override {
        SDL_Joystick* js = nullptr;
        if (MMRESULT r = Open(id, &js)) return r;
        *info = JOYINFO{};
        info->wXpos = Axis(js, 0);
        info->wYpos = Axis(js, 1);
        info->wZpos = Axis(js, 2);
        int buttons = SDL_JoystickNumButtons(js);
        for (int b = 0; b < 4 && b < buttons; ++b) {
            if (SDL_JoystickGetButton(js, b)) info->wButtons |= 1u << b;
        }
        return JOYERR_NOERROR;
    }

    MMRESULT GetDevCaps(UINT id, JOYCAPS* caps) override {
        SDL_Joystick* js = nullptr;
        if (MMRESULT r = Open(id, &js)) return r;
        *caps = JOYCAPS{};
        if (const char* name = SDL_JoystickName(js)) std::strncpy(caps->szPname, name, sizeof caps->szPname - 1);
        caps->wXmax = caps->wYmax = caps->wZmax = 65535;
        int buttons = SDL_JoystickNumButtons(js);
        caps->wNumButtons = buttons > 0 ? static_cast<UINT>(buttons) : 0;
        caps->wPeriodMin = 10;
        caps->wPeriodMax = 1000;
        return JOYERR_NOERROR;
    }

    void CloseAll() {
        for (auto& id : m_opened) {
            if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
                if (SDL_Joystick* js = SDL_JoystickFromInstanceID(id)) SDL_JoystickClose(js);
            }
            id = -1;
        }
    }

private:
    bool Ready() {
        // Positions are read on demand and gated by the application's
        // active flag, so SDL must not drop input while unfocused. Set each
        // time: SDL forgets its hints when it shuts down.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
        return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }

    // The opened joystick of an id, reopened when another device took its
    // place; JOYERR_UNPLUGGED when no device has that number. Joysticks are
    // kept by instance id, never by pointer: SDL closes them all when it
    // shuts down, and an id then simply finds nothing.
    MMRESULT Open(UINT id, SDL_Joystick** out) {
        if (id >= kIds) return JOYERR_PARMS;
        if (!Ready()) return MMSYSERR_NODRIVER;
        SDL_JoystickUpdate();
        SDL_JoystickID& opened = m_opened[id];
        SDL_Joystick* js = opened >= 0 ? SDL_JoystickFromInstanceID(opened) : nullptr;
        int index = static_cast<int>(id);
        SDL_JoystickID want = index < SDL_NumJoysticks() ? SDL_JoystickGetDeviceInstanceID(index) : -1;
        if (js && (want < 0 || opened != want || !SDL_JoystickGetAttached(js))) {
            SDL_JoystickClose(js);
            js = nullptr;
        }
        opened = -1;
        if (want < 0) return JOYERR_UNPLUGGED;
        if (!js) js = SDL_JoystickOpen(index);
        if (!js) return JOYERR_UNPLUGGED;
        opened = SDL_JoystickInstanceID(js);
        *out = js;
        return JOYERR_NOERROR;
    }

    static UINT Axis(SDL_Joystick* js, int axis) {
        if (axis >= SDL_JoystickNumAxes(js)) return 32768;  // centred
        return static_cast<UINT>(SDL_JoystickGetAxis(js, axis) + 32768);
    }

    SDL_JoystickID m_opened[kIds];
};

SdlJoystickDriver& Sdl() {
    static SdlJoystickDriver driver;
    return driver;
}

IJoystickDriver* g_driver = nullptr;

IJoystickDriver& Driver() { return g_driver ? *g_driver : Sdl(); }

}  // namespace

void SetJoystickDriver(IJoystickDriver* driver) { g_driver = driver; }

void CloseJoysticks() { Sdl().CloseAll(); }

}  // namespace platform

UINT joyGetNumDevs() { return platform::Driver().NumDevs(); }

MMRESULT joyGetPos(UINT id, JOYINFO* info) {
    if (!info) return JOYERR_PARMS;
    return platform::Driver().GetPos(id, info);
}

MMRESULT joyGetDevCaps(UINT id, JOYCAPS* caps, UINT size) {
    if (!caps || size < sizeof(JOYCAPS)) return JOYERR_PARMS;
    return platform::Driver().GetDevCaps(id, caps);
}
