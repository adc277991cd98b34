// The presentation device on the window's SDL renderer. The back buffer is
// plain memory (a texture's locked memory is write-only, so it cannot be
// the buffer that frames are drawn into); every present uploads it to one
// streaming texture of the same size, draws that scaled onto the picture
// area of the window (platform::GetClientLayout), lets the window draw its
// overlay (bar, menus, boxes) on top, and presents. The renderer is made
// without vsync; a vertical-blank wait turns vsync on for the next present
// only.
#pragma once

#include <functional>
#include <vector>

#include "PresentDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlPresentDevice : public IPresentDevice {
public:
    using RendererSource = std::function<SDL_Renderer*()>;  // the window's renderer, null when none
    using DCMaker = std::function<HDC(const PixelTarget&)>; // a device context over memory
    using DCDeleter = std::function<void(HDC)>;
    using OverlayDrawer = std::function<void(SDL_Renderer*)>;

    SdlPresentDevice(RendererSource renderer, DCMaker makeDC, DCDeleter deleteDC, OverlayDrawer overlay = {});
    ~SdlPresentDevice() override;

    // Presentation with DirectDraw off (DrawToWindow, WM_PAINT): the main
    // window's DC is a DC over the same back buffer (made when missing), and
    // releasing it presents the buffer the same way, with the same scaling,
    // when the buffer changed since the last present or a repaint was asked
    // for (the engine also takes the window DC only as a model for memory
    // DCs; such a release shows nothing new and presents nothing).
    HDC OpenWindowDC();
    int CloseWindowDC(HDC dc);
    // The window was uncovered or resized: the next window-DC release presents.
    void RequestRepaint() { m_repaint = true; }
    // Makes this device answer GetDC/ReleaseDC of the main window (nullptr:
    // no device answers).
    static void InstallWindowDCs(SdlPresentDevice* device);

    // The window layer reports SDL_RENDER_TARGETS_RESET (textures lost) and
    // SDL_RENDER_DEVICE_RESET (the renderer itself lost) here.
    void OnTargetsReset() { m_texturesLost = true; }
    void OnDeviceReset() { m_deviceLost = m_texturesLost = true; }

    bool CreateDevice() override;
    bool SetCooperativeLevel(HWND window) override;
    bool QueryInterface2() override { return m_renderer != nullptr; }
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
    bool MakeTexture();

    RendererSource m_source;
    DCMaker m_makeDC;
    DCDeleter m_deleteDC;
    OverlayDrawer m_overlay;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_primary = false;
    bool m_texturesLost = false;
    bool m_deviceLost = false;
    bool m_vsyncArmed = false;
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels;  // 32-bit blue, green, red, unused; rows top-down
    std::vector<std::uint8_t> m_shown;   // the buffer as last presented
    bool m_repaint = true;
};

}  // namespace platform
