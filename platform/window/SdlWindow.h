// The SDL side of the window layer: the real window and its renderer for
// the main window, and the event pump that turns SDL events into window
// messages (WM_CLOSE, WM_ACTIVATEAPP, WM_PAINT, WM_SETCURSOR, WM_KEYDOWN and
// WM_SYSKEYDOWN with virtual-key codes, mouse moves and buttons in client
// coordinates, non-client messages over the bar, renderer resets to the
// presentation device, repaints on expose).
#pragma once

namespace platform {

// Starts SDL video, installs the window backend, the event source and the
// presentation device that DirectDraw (SvDDraw) finds (PresentDevice.h).
// The program entry calls it before creating its window. False (headless)
// when SDL video cannot start: then no device is installed, DirectDraw
// cannot start and frames go through the window DC to nothing.
bool StartSdlWindowing();
// Destroys the window's SDL objects and removes the backend, the source and
// the device.
void StopSdlWindowing();
// True while SDL windowing runs on a driver that shows nothing (dummy,
// offscreen): nobody sees the window.
bool SdlWindowingHeadless();

// Our own modal boxes take the focus without deactivating the application:
// WM_ACTIVATEAPP(0) is not sent while one is open (nested count).
void BeginOwnModal();
void EndOwnModal();

}  // namespace platform
