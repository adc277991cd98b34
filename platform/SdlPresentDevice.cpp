/*
 * Keeps each frame in ordinary memory and shows it through one SDL texture. Drawing reaches the
 * pixels through a device context made over them, and Present uploads, scales and shows the
 * result. A caller either takes the back buffer's context and calls Present itself, or goes
 * through the main window's DC, which a single global pointer routes to OpenWindowDC and
 * CloseWindowDC. The renderer must be obtained before the other set-up steps, and a present also
 * needs the primary flag and a texture.
 */
#include "SdlPresentDevice.h"

#include <SDL.h>

#include <algorithm>

#include "ClientMapping.h"
#include "Gdi.h"
#include "Messages.h"

namespace platform {
namespace {

// Not owned. The destructor clears it when it still points at the device being destroyed, so the
// thunks do not call into a dead object.
SdlPresentDevice* g_windowDevice = nullptr;

HDC GetWindowDCThunk(HWND hwnd) {
    if (!g_windowDevice || hwnd != MainWindow()) return nullptr;
    return g_windowDevice->OpenWindowDC();
}

int ReleaseWindowDCThunk(HWND, HDC dc) { return g_windowDevice ? g_windowDevice->CloseWindowDC(dc) : 0; }

}  // namespace

void SdlPresentDevice::InstallWindowDCs(SdlPresentDevice* device) {
    g_windowDevice = device;
    if (device) SetWindowDCProvider(&GetWindowDCThunk, &ReleaseWindowDCThunk);
    else SetWindowDCProvider(nullptr, nullptr);
}

HDC SdlPresentDevice::OpenWindowDC() {
    // Makes whatever is missing, in order of dependence, so a window DC needs no earlier set-up.
    // The 640 by 480 size applies only when there are no pixels; a buffer made at another size is
    // kept.
    if (!m_renderer && !CreateDevice()) return nullptr;
    if (!m_primary && !CreatePrimarySurface()) return nullptr;
    if (m_pixels.empty() && !CreateBackBuffer(640, 480)) return nullptr;
    if (m_texturesLost && !RestoreBackBuffer()) return nullptr;
    return m_makeDC ? m_makeDC(BackBuffer()) : nullptr;
}

int SdlPresentDevice::CloseWindowDC(HDC dc) {
    if (!dc) return 0;
    ReleaseBackBufferDC(dc);
    // The two sides differ at first, and a present that fails leaves m_repaint and m_shown as they
    // were, so the next release tries again. The DC counts as released either way.
    if (m_repaint || m_shown != m_pixels) Present(false);
    return 1;
}

SdlPresentDevice::SdlPresentDevice(RendererSource renderer, DCMaker makeDC, DCDeleter deleteDC, OverlayDrawer overlay)
    : m_source(std::move(renderer)), m_makeDC(std::move(makeDC)), m_deleteDC(std::move(deleteDC)), m_overlay(std::move(overlay)) {}

SdlPresentDevice::~SdlPresentDevice() {
    if (g_windowDevice == this) InstallWindowDCs(nullptr);
    ReleaseDevice();
}

bool SdlPresentDevice::CreateDevice() {
    m_renderer = m_source ? m_source() : nullptr;
    // Only the device flag is cleared here; m_texturesLost stays set until MakeTexture succeeds on
    // the new renderer.
    m_deviceLost = false;
    return m_renderer != nullptr;
}

bool SdlPresentDevice::SetCooperativeLevel(HWND window) { return m_renderer && IsWindow(window); }

bool SdlPresentDevice::CreatePrimarySurface() {
    // There is no surface behind this flag; it records that the step was done, and Present refuses
    // without it.
    m_primary = m_renderer != nullptr;
    return m_primary;
}

bool SdlPresentDevice::MakeTexture() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    // ARGB8888 names a packed 32-bit value, so on a little-endian machine its bytes lie as blue,
    // green, red, unused, which is the layout of m_pixels.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    if (!m_texture) return false;
    // The fourth byte of 32-bit pixels is not an alpha here: the frame is opaque.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    m_texturesLost = false;
    return true;
}

bool SdlPresentDevice::CreateBackBuffer(int width, int height) {
    if (!m_renderer || width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    if (!MakeTexture()) return false;
    // The casts come before the multiplication so that it is done in size_t, not int: 640 * 480 *
    // 4 gives 1228800 zero bytes, a black frame.
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return true;
}

bool SdlPresentDevice::ClearBackBuffer() {
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    return !m_pixels.empty();
}

bool SdlPresentDevice::CreateClipper(HWND window) { return m_renderer && IsWindow(window); }

PresentStatus SdlPresentDevice::GetBackBufferDC(HDC& dc) {
    dc = nullptr;
    if (m_pixels.empty() || !m_makeDC) return PresentStatus::Failed;
    // Reported apart from Failed because RestoreBackBuffer can end this state by making the
    // texture again.
    if (m_texturesLost) return PresentStatus::Lost;
    dc = m_makeDC(BackBuffer());
    return dc ? PresentStatus::Ok : PresentStatus::Failed;
}

void SdlPresentDevice::ReleaseBackBufferDC(HDC dc) {
    if (dc && m_deleteDC) m_deleteDC(dc);
}

PresentStatus SdlPresentDevice::Present(bool) {
    if (!m_renderer || !m_texture || !m_primary) return PresentStatus::Failed;
    if (m_texturesLost) return PresentStatus::Lost;
    // The pitch is in bytes, not pixels: 2560 for a width of 640.
    if (SDL_UpdateTexture(m_texture, nullptr, m_pixels.data(), m_width * 4) != 0) return PresentStatus::Failed;
    const ClientLayout& layout = GetClientLayout();
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);  // the letterbox bands
    SDL_Rect dest{layout.pictureX, layout.pictureY, layout.pictureWidth, layout.pictureHeight};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
    if (m_overlay) m_overlay(m_renderer);
    SDL_RenderPresent(m_renderer);
    // The copy is what CloseWindowDC compares with to tell whether anything new was drawn.
    m_shown = m_pixels;
    m_repaint = false;
    if (m_vsyncArmed) {
        SDL_RenderSetVSync(m_renderer, 0);
        m_vsyncArmed = false;
    }
    return PresentStatus::Ok;
}

bool SdlPresentDevice::WaitForVerticalBlank() {
    if (!m_renderer) return false;
    if (m_vsyncArmed) return true;
    // SDL answers 0 on success. If vsync is refused the flag stays false, and the caller learns
    // that no wait will happen.
    m_vsyncArmed = SDL_RenderSetVSync(m_renderer, 1) == 0;
    return m_vsyncArmed;
}

bool SdlPresentDevice::RestorePrimarySurface() {
    // A renderer that was reset, or replaced by the window, cannot be
    // restored in place: the set-up is made again.
    if (m_deviceLost || !m_source || m_source() != m_renderer) return false;
    return m_primary;
}

bool SdlPresentDevice::RestoreBackBuffer() {
    // The frame itself lives in memory and survives; only the texture is
    // made again.
    if (!m_renderer || m_pixels.empty()) return false;
    return MakeTexture();
}

void SdlPresentDevice::ReleaseBackBuffer() {
    // A renderer that the window replaced took its textures with it.
    if (m_texture && m_source && m_source() == m_renderer) SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    m_pixels.clear();
}

void SdlPresentDevice::ReleaseDevice() {
    // Must run before m_renderer is cleared, since it compares that pointer with the window's
    // current renderer to decide whether the texture can still be destroyed. The renderer itself
    // is only forgotten, as the window owns it.
    ReleaseBackBuffer();
    m_primary = false;
    m_renderer = nullptr;
    m_vsyncArmed = false;
}

PixelTarget SdlPresentDevice::BackBuffer() {
    PixelTarget t;
    // Without pixels the caller gets a default target. Otherwise bits points into m_pixels and
    // holds only until that vector is reassigned or cleared.
    if (m_pixels.empty()) return t;
    t.bits = m_pixels.data();
    t.width = m_width;
    t.height = m_height;
    t.stride = m_width * 4;
    t.bitCount = 32;
    t.bottomUp = false;
    return t;
}

}  // namespace platform
