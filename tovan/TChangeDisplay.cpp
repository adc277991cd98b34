#include "tovan/TChangeDisplay.h"

#include "platform/window/DisplayModes.h"
#include "platform/window/ScreenDepth.h"
#include "platform/window/Window.h"

void TChangeDisplay::ReadDisplaySettings() {
    FDepth = platform::ScreenBitsPerPixel();
    FWidth = GetSystemMetrics(SM_CXSCREEN);
    FHeight = GetSystemMetrics(SM_CYSCREEN);
    FSettingsRead = true;
}

bool TChangeDisplay::ChangeDisplayMode(int width, int height, int depth) {
    if (!FSettingsRead) ReadDisplaySettings();
    if (depth == 0) depth = FDepth;
    if (depth == 0) return false;
    DEVMODEA found{};
    bool any = false;
    DEVMODEA mode{};
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
        if (static_cast<int>(mode.dmPelsWidth) != width || static_cast<int>(mode.dmPelsHeight) != height ||
            static_cast<int>(mode.dmBitsPerPel) != depth)
            continue;
        if (ChangeDisplaySettingsA(&mode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL) {
            found = mode;
            any = true;
        }
        mode = DEVMODEA{};
    }
    if (!any) return false;
    // The settings the program started with are the desktop's own: going
    // back to them ends the change (on this system a changed mode, even of
    // the desktop's size, is shown full screen).
    const bool backToStart = FChanged && width == FWidth && height == FHeight && depth == FDepth;
    const LONG result = backToStart ? ChangeDisplaySettingsA(nullptr, 0) : ChangeDisplaySettingsA(&found, 0);
    // A change the driver refuses after all is no change.
    if (result != DISP_CHANGE_SUCCESSFUL) return false;
    FChanged = true;
    return true;
}

bool TChangeDisplay::RestoreDisplayMode() {
    if (!FSettingsRead || FDepth == 0 || !FChanged) return false;
    const bool restored = ChangeDisplayMode(FWidth, FHeight, FDepth);
    if (restored) FChanged = false;
    return restored;
}
