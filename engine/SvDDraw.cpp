/*
 * Keeps a back buffer for drawing and shows it in a window through the platform's present device.
 * Init builds the device, primary surface, back buffer and clipper in that order, and the flags
 * record which of them exist. A frame goes through GetBackBufferDC, ReleaseDC and Present; when
 * the surface is lost, Restore brings it back or rebuilds everything through Init.
 */
#include "SvDDraw.h"

#include "platform/window/Dialog.h"
#include "platform/window/Messages.h"

namespace {

// Shared by all objects. It holds the latest failure and is not reset by a later success.
const char* g_errorText = "DDraw:Unknown";

}  // namespace

SvDDraw::SvDDraw() = default;

SvDDraw::~SvDDraw() { ReleaseAll(); }

const char* SvDDraw::GetErrorText() { return g_errorText; }

bool SvDDraw::Init(HWND window) {
    // Makes Init repeatable, which Recreate depends on. The window is stored before any check, so
    // a later Recreate can try again with it.
    ReleaseAll();
    m_window = window;
    if (!IsWindow(window)) return false;
    if (!CreateDirectDraw()) return false;
    if (!CreateSurfaces(kWidth, kHeight)) return false;
    if (!CreateClipper()) return false;
    return true;
}

bool SvDDraw::CreateDirectDraw() {
    platform::IPresentDevice* device = platform::PresentDevice();
    bool created = false;
    try {
        created = device && device->CreateDevice();
    } catch (...) {
        MessageBoxA(nullptr, "DirectDrawオブジェクト作成 Err (C++Exception)", "Error", MB_OK);
        return false;
    }
    if (!created) {
        g_errorText = "DirectDrawを作成できません";
        return false;
    }
    // Stored before the remaining steps so that ReleaseAll can release the device if one of them
    // fails. GetDirectDraw stays null until they have all succeeded.
    m_device = device;
    if (!device->SetCooperativeLevel(m_window)) {
        g_errorText = "DirectDraw協調 Err.";
        return false;
    }
    if (!device->QueryInterface2()) {
        g_errorText = "DirectDraw_IID2を作成できません";
        return false;
    }
    m_directDraw = device;
    return true;
}

bool SvDDraw::CreateSurfaces(int width, int height) {
    if (m_primary) {
        m_device->ReleasePrimarySurface();
        m_primary = false;
    }
    if (!m_device->CreatePrimarySurface()) {
        g_errorText = "DDraw プライマリサーフェス作成Err";
        return false;
    }
    m_primary = true;
    if (m_backBuffer) {
        m_device->ReleaseBackBuffer();
        m_backBuffer = m_currentBack = false;
    }
    if (!m_device->CreateBackBuffer(width, height)) {
        g_errorText = "DirectDrawSurface 作成Err";
        g_errorText = "DDraw プライマリバッファサーフェス(1)作成Err";
        return false;
    }
    m_width = width;
    m_height = height;
    m_backBuffer = true;
    m_device->ClearBackBuffer();
    // Set last: this flag is what lets GetBackBufferDC, Present and GetSurface use the buffer.
    m_currentBack = true;
    return true;
}

bool SvDDraw::CreateClipper() {
    if (m_clipper) {
        m_device->ReleaseClipper();
        m_clipper = false;
    }
    if (!m_device->CreateClipper(m_window)) return false;
    m_clipper = true;
    return true;
}

HDC SvDDraw::GetBackBufferDC() {
    HDC dc = nullptr;
    platform::PresentStatus status = platform::PresentStatus::Failed;
    if (m_currentBack) {
        status = m_device->GetBackBufferDC(dc);
        if (status == platform::PresentStatus::Lost) {
            // One restore and one retry. If the restore fails, status is still Lost and the check
            // below returns null.
            if (!m_device->RestoreBackBuffer()) {
                g_errorText = "Restore DDSurface Err";
            } else {
                dc = nullptr;
                status = m_device->GetBackBufferDC(dc);
            }
        }
    }
    if (status != platform::PresentStatus::Ok || !dc) {
        g_errorText = "GetDC_DDSBackBuffer Err.";
        return nullptr;
    }
    m_backBufferDC = dc;
    return dc;
}

void SvDDraw::ReleaseDC() {
    if (m_backBufferDC && m_currentBack) m_device->ReleaseBackBufferDC(m_backBufferDC);
    m_backBufferDC = nullptr;
}

void SvDDraw::Present(bool wait) {
    if (!m_primary || !m_currentBack) return;
    // The lost frame is not presented again here; the next call shows one. Restore can throw, so
    // Present can too.
    if (m_device->Present(wait) == platform::PresentStatus::Lost) Restore();
}

// Returns 0 when both surfaces were restored in place and -1 when everything was rebuilt. When
// that fails as well, it throws the error text as a const char*.
int SvDDraw::Restore() {
    if (m_device && m_primary && m_device->RestorePrimarySurface()) {
        if (!m_device->RestoreBackBuffer()) {
            g_errorText = "DDSurfaceBack Restore Err";
            throw g_errorText;
        }
        return 0;
    }
    g_errorText = "DDSurfacePrimary Restore Err";
    if (!Recreate()) {
        g_errorText = "DDraw Recreate Err";
        throw g_errorText;
    }
    return -1;
}

bool SvDDraw::Recreate() { return Init(m_window); }

void SvDDraw::ReleaseAll() {
    // The DC goes first, while m_currentBack still allows its release. The rest follows in reverse
    // order of creation, and clearing the flags makes a second call harmless.
    ReleaseDC();
    if (!m_device) return;
    if (m_clipper) m_device->ReleaseClipper();
    if (m_backBuffer) m_device->ReleaseBackBuffer();
    if (m_primary) m_device->ReleasePrimarySurface();
    m_device->ReleaseDevice();
    m_clipper = m_backBuffer = m_currentBack = m_primary = false;
    m_device = nullptr;
    m_directDraw = nullptr;
}

platform::PixelTarget SvDDraw::GetSurface() {
    if (!m_currentBack) return {};
    return m_device->BackBuffer();
}

platform::IPresentDevice* SvDDraw::GetDirectDraw() { return m_directDraw; }
