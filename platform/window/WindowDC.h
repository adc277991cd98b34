// The device context of the main window (its class keeps one, CS_OWNDC):
// a 640x480 32-bit DC over the client picture. Drawing into it and then
// releasing it (ReleaseDC, EndPaint) shows what was drawn: the buffer is
// uploaded to the window's frame texture and presented. As on Windows the
// DC's origin is the client area's, which lies below an overlaying bar; so
// a picture drawn at (0, -bar height) lands where the bar covers its top.
#pragma once

#include "platform/graphics/Win32Gdi.h"
#include "platform/window/Win32Window.h"

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

namespace platform {

// Installs the window DCs as the drawing layer's window-DC provider.
void InstallWindowDCs();
// Drops the window DC (with its window, and between tests).
void ReleaseWindowDCs();

}  // namespace platform
