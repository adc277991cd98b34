/*
 * Offers the display modes and carries out changes by updating the window layer's screen state
 * rather than the hardware mode. The two Win32 functions translate DEVMODEA to and from
 * DisplayMode and go through Displays(), which is the installed service or the system's. The
 * system service checks a requested mode against its own list and leaves the switch to
 * ApplyScreenMode, which undoes it when the window backend does not follow.
 */
#include "platform/window/DisplayModes.h"

#include "platform/window/Window.h"

namespace platform {
namespace {

IDisplayService* g_service = nullptr;

class SystemDisplayService : public IDisplayService {
public:
    bool Mode(DWORD index, DisplayMode& mode) override {
        const ScreenState& d = GetDesktop();
        if (index == ENUM_CURRENT_SETTINGS) {
            const ScreenState& s = GetScreen();
            mode = DisplayMode{s.width, s.height, s.bits};
            return true;
        }
        if (index == ENUM_REGISTRY_SETTINGS) {
            mode = DisplayMode{d.width, d.height, d.bits};
            return true;
        }
        if (index == 0) {
            mode = DisplayMode{640, 480, d.bits};
            return true;
        }
        // A desktop of 640x480 would repeat mode 0, so it lists one mode only. A 1920x1080 desktop
        // lists 640x480 as 0 and its own size as 1, and index 2 ends the list.
        if (index == 1 && !(d.width == 640 && d.height == 480)) {
            mode = DisplayMode{d.width, d.height, d.bits};
            return true;
        }
        return false;
    }

    LONG Change(const DisplayMode* mode, DWORD flags) override {
        if (mode) {
            // Width, height and depth must all match a listed mode, so 640x480 at 16 bits is
            // refused on a 32-bit desktop.
            bool known = false;
            DisplayMode m;
            for (DWORD i = 0; Mode(i, m); ++i)
                if (m.width == mode->width && m.height == mode->height && m.bits == mode->bits) known = true;
            if (!known) return DISP_CHANGE_BADMODE;
        }
        // The test comes after the list check but before any state changes, so CDS_TEST still
        // reports a bad mode.
        if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
        return ApplyScreenMode(mode) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    }
};

}  // namespace

IDisplayService& SystemDisplays() {
    static SystemDisplayService s;
    return s;
}
IDisplayService& Displays() { return g_service ? *g_service : SystemDisplays(); }
void SetDisplayService(IDisplayService* service) { g_service = service; }

bool ApplyScreenMode(const DisplayMode* mode) {
    // A copy with the changed mark cleared, used both for going back on request and for undoing a
    // failed switch.
    ScreenState desktop = GetDesktop();
    desktop.changed = false;
    if (!mode) {
        SetScreen(desktop);
        return true;
    }
    ScreenState s;
    s.width = mode->width;
    s.height = mode->height;
    s.bits = mode->bits;
    s.changed = true;
    SetScreen(s);
    // A switch the real window did not follow did not happen.
    IWindowBackend* backend = GetWindowBackend();
    // Asked only after SetScreen, because the answer concerns the new state. Without a backend the
    // switch stands.
    if (backend && !backend->FollowsScreen()) {
        SetScreen(desktop);
        return false;
    }
    return true;
}

}  // namespace platform

BOOL EnumDisplaySettingsA(LPCSTR, DWORD index, DEVMODEA* mode) {
    if (!mode) return FALSE;
    platform::DisplayMode m;
    if (!platform::Displays().Mode(index, m)) return FALSE;
    mode->dmPelsWidth = static_cast<DWORD>(m.width);
    mode->dmPelsHeight = static_cast<DWORD>(m.height);
    mode->dmBitsPerPel = static_cast<DWORD>(m.bits);
    mode->dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    if (!mode) return platform::Displays().Change(nullptr, flags);
    platform::DisplayMode m;
    platform::DisplayMode cur;
    // Fields not marked in dmFields keep their current value: with only DM_BITSPERPEL set, the
    // size stays and just the depth is requested.
    platform::Displays().Mode(ENUM_CURRENT_SETTINGS, cur);
    m.width = (mode->dmFields & DM_PELSWIDTH) ? static_cast<int>(mode->dmPelsWidth) : cur.width;
    m.height = (mode->dmFields & DM_PELSHEIGHT) ? static_cast<int>(mode->dmPelsHeight) : cur.height;
    m.bits = (mode->dmFields & DM_BITSPERPEL) ? static_cast<int>(mode->dmBitsPerPel) : cur.bits;
    return platform::Displays().Change(&m, flags);
}
