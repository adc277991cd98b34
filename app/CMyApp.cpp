/*
 * Binds the system layer and the game's core into one object, passing on creation, sound, screen
 * and text calls.
 */
#include "CMyApp.h"

#include "platform/window/ScreenDepth.h"

CMyApp::CMyApp() = default;

// Called here because its steps use virtual functions this class answers; from a base destructor
// they would no longer reach it.
CMyApp::~CMyApp() { OnDestroyGame(); }

int CMyApp::OnCreate() {
    if (const int result = CSystemApp::OnCreate()) return result;
    return OnCreateGame();
}

bool CMyApp::InitDSound() { return CSystemApp::InitDSound(); }

void CMyApp::ReleaseDSound() { CSystemApp::ReleaseDSound(); }

void CMyApp::DetachFromWindow() {
    if (m_hwnd) SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);
}

bool CMyApp::EnterFullScreen() { return m_screen.SetFullScreen(m_width, m_height, platform::ScreenBitsPerPixel()); }

int CMyApp::RendererTextOut(SvDIB* target, int x, int y, const char* text, int length, COLORREF colour) {
    SvTextFont& renderer = GetTextRenderer();
    renderer.SetColor(colour);
    return renderer.TextOut(target, x, y, text, length);
}
