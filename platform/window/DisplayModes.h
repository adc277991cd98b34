// Display modes as Win32 offers them (EnumDisplaySettingsA,
// ChangeDisplaySettingsA), through a replaceable service. The system's
// service offers 640x480 and the desktop's size at the desktop's depth; a
// change to either is shown as the desktop full screen with the picture
// scaled to fit and letterboxed, since a real mode change is not available
// on many displays. Tests install a fake list.
#pragma once

#include "platform/window/Win32Window.h"

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0;
};

class IDisplayService {
public:
    virtual ~IDisplayService() = default;
    // Mode number `index` (from 0), or the current mode for
    // ENUM_CURRENT_SETTINGS; false past the end.
    virtual bool Mode(DWORD index, DisplayMode& mode) = 0;
    // Changes to `mode` (nullptr: back to the desktop's own mode); CDS_TEST
    // only tests. Returns a DISP_CHANGE_ code.
    virtual LONG Change(const DisplayMode* mode, DWORD flags) = 0;
};

IDisplayService& Displays();
// Installs a service (nullptr: the system's). Not owned.
void SetDisplayService(IDisplayService* service);
// The system's service, on the window layer's desktop and screen state.
IDisplayService& SystemDisplays();

// Applies a change to the window layer's screen: the emulated mode, or the
// desktop again (mode nullptr). Shared by the system service and fakes.
// False, with the desktop's mode back, when the real window could not go
// full screen.
bool ApplyScreenMode(const DisplayMode* mode);

}  // namespace platform

BOOL EnumDisplaySettingsA(LPCSTR device, DWORD index, DEVMODEA* mode);
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
