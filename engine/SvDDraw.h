// The DirectDraw screen: presents finished frames. Scenes draw into the
// application's back surface; the present step copies it into the device
// context of this screen's persistent back buffer and calls Present, which
// shows the buffer scaled onto the window's picture area. A lost device is
// repaired at the next DC request or present: its surfaces are restored,
// or the whole set-up is made again.
#pragma once

#include "platform/window/PresentDevice.h"

class SvDDraw {
public:
    SvDDraw();
    virtual ~SvDDraw();
    SvDDraw(const SvDDraw&) = delete;
    SvDDraw& operator=(const SvDDraw&) = delete;

    // Sets up the device for the window; false when a step fails (the
    // error text says which).
    bool Init(HWND window);
    HDC GetBackBufferDC();
    void ReleaseDC();
    void Present(bool wait);
    // 0: surfaces restored; -1: everything made again. Throws the error
    // text (a const char*) when neither works.
    virtual int Restore();
    bool Recreate();
    void ReleaseAll();
    // The current back surface's memory (bits null while there is none).
    platform::PixelTarget GetSurface();
    // The device with the vertical-blank wait, or null.
    platform::IPresentDevice* GetDirectDraw();

    // The text of the last failure ("DDraw:Unknown" until one happens).
    static const char* GetErrorText();

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

private:
    bool CreateDirectDraw();
    bool CreateSurfaces(int width, int height);
    bool CreateClipper();

    HWND m_window = nullptr;        // the owner window
    HDC m_backBufferDC = nullptr;   // taken by GetBackBufferDC, null after ReleaseDC
    int m_width = kWidth;
    int m_height = kHeight;
    platform::IPresentDevice* m_directDraw = nullptr;  // the device, once its second interface is had
    platform::IPresentDevice* m_device = nullptr;      // the device object, once created
    bool m_primary = false;
    bool m_currentBack = false;     // the surface frames are copied into: the back buffer
    bool m_backBuffer = false;
    bool m_clipper = false;
};
