// The parts every headless application fixture shares: clearing what a
// previous test's windows and program state left behind, the desktop the
// fixtures start on, showing the main window made active, and moving the
// pointer over it.
#pragma once

#include "engine/SvApp.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace testsupport {

// Drops queued messages and timers, every window, and the program-wide
// flags, so each test starts as a fresh process would.
inline void ResetAppLayers() {
    platform::ResetMessageLayer();
    platform::ResetWindowLayer();
    SvApp::ResetProgramState();
}

// The desktop and the current screen at 1280x1024, 32 bits, windowed.
inline void SetLargeDesktop() {
    platform::SetDesktop(platform::ScreenState{1280, 1024, 32, false});
    platform::SetScreen(platform::ScreenState{1280, 1024, 32, false});
}

// Shows the application's main window and makes it the active one (the
// headless window layer reports no focus, the desktop would), then handles
// what that posted.
inline void ShowActive(SvApp& app) {
    ShowWindow(app.GetHandle(), SW_SHOW);
    SendMessage(app.GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
    SvApp::PumpMessages();
}

// Puts the pointer over client point (x, y) of `hwnd` and delivers the
// mouse move there (with the buttons of `keys`, e.g. MK_LBUTTON), as the
// pump would for a real pointer. Where a test made an SDL window, SDL's
// pointer moves too, so that the game's mouse (which reads SDL's) sees it.
inline void MoveMouseTo(HWND hwnd, int x, int y, WPARAM keys = 0) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x, p.y);
    platform::SetCursorClientPos(POINT{x, y});
    PostMessage(hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
    SvApp::PumpMessages();
}

}  // namespace testsupport
