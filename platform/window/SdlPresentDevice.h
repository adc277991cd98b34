// The presentation device on the window's one SDL renderer: a thin adapter
// over the window's presentation surface (Presentation.h). The back buffer
// is plain memory, persistent and cleared once (a texture's locked memory is
// write-only, so it cannot be the buffer that frames are drawn into); every
// present uploads it to the window's one frame texture, which is drawn
// scaled onto the picture area with the overlay (bar, menus, boxes) on top,
// and shown. A vertical-blank wait arms the renderer's vsync for the next
// present only. StartSdlWindowing installs the device of the program.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/PresentDevice.h"

namespace platform {

class SdlPresentDevice : public IPresentDevice {
public:
    SdlPresentDevice() = default;
    ~SdlPresentDevice() override;
    SdlPresentDevice(const SdlPresentDevice&) = delete;
    SdlPresentDevice& operator=(const SdlPresentDevice&) = delete;

    // The window layer reports SDL_RENDER_TARGETS_RESET (the surfaces count
    // as lost and are restored) and SDL_RENDER_DEVICE_RESET (the renderer
    // itself was lost: the set-up is made again) here.
    void OnTargetsReset() { m_texturesLost = true; }
    void OnDeviceReset() { m_deviceLost = m_texturesLost = true; }

    bool CreateDevice() override;
    bool SetCooperativeLevel(HWND window) override;
    bool QueryInterface2() override { return m_created; }
    bool CreatePrimarySurface() override;
    bool CreateBackBuffer(int width, int height) override;
    bool ClearBackBuffer() override;
    bool CreateClipper(HWND window) override;
    PresentStatus GetBackBufferDC(HDC& dc) override;
    void ReleaseBackBufferDC(HDC dc) override;
    PresentStatus Present(bool wait) override;
    bool WaitForVerticalBlank() override;
    bool RestorePrimarySurface() override;
    bool RestoreBackBuffer() override;
    void ReleaseClipper() override {}
    void ReleaseBackBuffer() override;
    void ReleasePrimarySurface() override { m_primary = false; }
    void ReleaseDevice() override;
    PixelTarget BackBuffer() override;

private:
    bool m_created = false;
    bool m_primary = false;
    bool m_texturesLost = false;
    bool m_deviceLost = false;
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels;  // 32-bit blue, green, red, unused; rows top-down
};

}  // namespace platform
