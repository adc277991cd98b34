#include "SvDisplayMode.h"

#include "platform/window/Window.h"

SvDisplayMode::~SvDisplayMode() { Restore(); }

bool SvDisplayMode::Change(int width, int height, int bits) {
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (bits == 0) {
        DEVMODEA current;
        if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current)) bits = static_cast<int>(current.dmBitsPerPel);
    }
    DEVMODEA mode;
    bool found = false;
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
        if (static_cast<int>(mode.dmPelsWidth) != width || static_cast<int>(mode.dmPelsHeight) != height ||
            static_cast<int>(mode.dmBitsPerPel) != bits)
            continue;
        if (ChangeDisplaySettingsA(&mode, CDS_TEST | CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) {
            found = true;
            break;
        }
    }
    if (!found) {
        SetCursor(old);
        return false;
    }
    // The first change is temporary (full screen), so that the desktop comes
    // back. A change that passed the test can still fail (the window could
    // not follow it): then nothing changed.
    const LONG result = ChangeDisplaySettingsA(&mode, m_changed ? 0 : CDS_FULLSCREEN);
    SetCursor(old);
    if (result != DISP_CHANGE_SUCCESSFUL) return false;
    m_changed = true;
    return true;
}

bool SvDisplayMode::Restore() {
    if (!m_changed) return false;
    m_changed = false;
    return ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
}
