// The presentation device behind the DirectDraw screen, in the steps the
// engine takes: create the device for the window, make the visible surface
// and one persistent 640x480 back buffer, hand out a device context over
// that buffer, and show the buffer scaled onto the window's picture area.
// Any step can fail, and a device can be lost (its surfaces must then be
// restored or made again); the fake of the tests scripts all of it. The
// real device is the window's one SDL renderer (SdlPresentDevice.h).
#pragma once

#include "platform/graphics/PixelTarget.h"
#include "platform/Win32.h"

// Device contexts are tokens of the drawing layer (declared as there).
struct HDC__;
using HDC = HDC__*;

namespace platform {

enum class PresentStatus {
    Ok,
    Lost,    // the device lost its surfaces: restore them, then try again
    Failed,  // any other failure
};

class IPresentDevice {
public:
    virtual ~IPresentDevice() = default;

    // --- set-up (each false on failure) ---
    // The device for the default display. May throw when the system does.
    virtual bool CreateDevice() = 0;
    // Binds the device to the window at the normal (windowed) level.
    virtual bool SetCooperativeLevel(HWND window) = 0;
    // The device's second interface (the one with the vertical-blank wait).
    virtual bool QueryInterface2() = 0;
    virtual bool CreatePrimarySurface() = 0;
    virtual bool CreateBackBuffer(int width, int height) = 0;
    // Fills the back buffer with colour 0.
    virtual bool ClearBackBuffer() = 0;
    // Keeps presentation inside the window's visible area.
    virtual bool CreateClipper(HWND window) = 0;

    // --- every frame ---
    // A device context over the back buffer's memory.
    virtual PresentStatus GetBackBufferDC(HDC& dc) = 0;
    virtual void ReleaseBackBufferDC(HDC dc) = 0;
    // Shows the whole back buffer scaled onto the window's picture area
    // (the client area below a shown menu bar, letterboxed in full screen),
    // then the window's overlay (bar, menus, boxes), then presents.
    virtual PresentStatus Present(bool wait) = 0;
    // Makes the next present wait for the vertical blank; false where the
    // device cannot (then nothing waits).
    virtual bool WaitForVerticalBlank() = 0;

    // --- lost devices ---
    virtual bool RestorePrimarySurface() = 0;
    virtual bool RestoreBackBuffer() = 0;

    // --- release, each only what exists ---
    virtual void ReleaseClipper() = 0;
    virtual void ReleaseBackBuffer() = 0;
    virtual void ReleasePrimarySurface() = 0;
    virtual void ReleaseDevice() = 0;

    // The back buffer's memory, bits null while there is none.
    virtual PixelTarget BackBuffer() = 0;
};

// The device the window layer installed (nullptr: none, so DirectDraw
// cannot start). Not owned.
IPresentDevice* PresentDevice();
void SetPresentDevice(IPresentDevice* device);

}  // namespace platform
