#include "platform/window/SdlPresentDevice.h"

#include <algorithm>

#include "platform/graphics/Gdi.h"
#include "platform/window/Messages.h"
#include "platform/window/Presentation.h"

namespace platform {

SdlPresentDevice::~SdlPresentDevice() {
    if (PresentDevice() == this) SetPresentDevice(nullptr);
}

bool SdlPresentDevice::CreateDevice() {
    // Without a real window (headless) there is nothing to present on:
    // DirectDraw stays off and the game draws into the window's DC.
    m_created = PresentationAvailable();
    if (m_created) m_deviceLost = false;
    return m_created;
}

// The renderer draws the main window only.
bool SdlPresentDevice::SetCooperativeLevel(HWND window) {
    return m_created && IsWindow(window) && window == MainWindow();
}

bool SdlPresentDevice::CreatePrimarySurface() {
    m_primary = m_created && PresentationAvailable();
    return m_primary;
}

bool SdlPresentDevice::CreateBackBuffer(int width, int height) {
    if (!m_created || width <= 0 || height <= 0 || width > kFrameWidth || height > kFrameHeight) return false;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    m_texturesLost = false;
    return true;
}

bool SdlPresentDevice::ClearBackBuffer() {
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    return !m_pixels.empty();
}

bool SdlPresentDevice::CreateClipper(HWND window) { return m_created && IsWindow(window); }

PresentStatus SdlPresentDevice::GetBackBufferDC(HDC& dc) {
    dc = nullptr;
    if (m_pixels.empty()) return PresentStatus::Failed;
    if (m_texturesLost) return PresentStatus::Lost;
    dc = CreateTargetDC(BackBuffer());
    return dc ? PresentStatus::Ok : PresentStatus::Failed;
}

void SdlPresentDevice::ReleaseBackBufferDC(HDC dc) {
    if (dc) DeleteDC(dc);
}

PresentStatus SdlPresentDevice::Present(bool) {
    if (!m_primary || m_pixels.empty()) return PresentStatus::Failed;
    if (m_texturesLost) return PresentStatus::Lost;
    if (!PresentationAvailable()) return PresentStatus::Failed;
    UploadFrame(BackBuffer());
    PresentWindow();
    return PresentStatus::Ok;
}

bool SdlPresentDevice::WaitForVerticalBlank() { return m_created && ArmVSyncForNextPresent(); }

bool SdlPresentDevice::RestorePrimarySurface() {
    // A renderer that was reset cannot be restored in place: the set-up is
    // made again.
    return !m_deviceLost && m_primary && PresentationAvailable();
}

bool SdlPresentDevice::RestoreBackBuffer() {
    // The frame lives in memory and survives; the texture is the window's.
    if (m_pixels.empty()) return false;
    m_texturesLost = false;
    return true;
}

void SdlPresentDevice::ReleaseBackBuffer() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = m_height = 0;
}

void SdlPresentDevice::ReleaseDevice() {
    ReleaseBackBuffer();
    m_primary = false;
    m_created = false;
}

PixelTarget SdlPresentDevice::BackBuffer() {
    PixelTarget t;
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
