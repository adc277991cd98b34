/*
 * Ties a C++ object to one window through the window's user data. Create makes the window from the
 * stored position and size, binds the object and then calls OnCreate; the destructor undoes the
 * binding before destroying the window. Size changes are stored first and applied only while a
 * window exists.
 */
#include "SvChildWindow.h"

SvChildWindow::SvChildWindow() = default;

SvChildWindow::~SvChildWindow() {
    if (m_hwnd && IsWindow(m_hwnd)) {
        SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);  // no calls into a half-destroyed object
        DestroyWindow(m_hwnd);
    }
}

bool SvChildWindow::OnMessage(UINT, WPARAM, LPARAM) { return false; }

int SvChildWindow::OnCreate() { return 0; }

void SvChildWindow::GetClientSize(RECT* rect) {
    if (!rect) return;
    *rect = RECT{};
    if (m_hwnd) ::GetClientRect(m_hwnd, rect);
}

HWND SvChildWindow::Create(DWORD exStyle, DWORD style, const char* className, const char* title, HWND parent, HMENU menu,
                           void* param) {
    // The stored size is taken as the outer size here, frame included; only ApplyClientSize treats
    // it as the client size.
    HWND h = CreateWindowExA(exStyle, className, title, style, m_x, m_y, m_width, m_height, parent, menu, nullptr, param);
    m_hwnd = h;
    if (!h) return nullptr;
    SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Comes last so that an override already finds m_hwnd and the user data set.
    OnCreate();
    return h;
}

void SvChildWindow::SetClientSize(int width, int height, bool redraw) {
    m_width = width;
    m_height = height;
    if (m_hwnd && IsWindow(m_hwnd)) ApplyClientSize(redraw);
}

void SvChildWindow::ApplyClientSize(bool redraw) { SetWindowClientSize(m_hwnd, m_width, m_height, redraw); }

void SvChildWindow::ClientRectToScreen(RECT* rect) {
    if (!rect) return;
    POINT origin;
    ::ClientToScreen(m_hwnd, &origin);
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
}

void SetWindowClientSize(HWND hwnd, int width, int height, bool redraw) {
    const platform::WindowState* w = platform::GetWindowState(hwnd);
    if (!w) return;
    RECT r;
    r.right = width;
    r.bottom = height;
    AdjustWindowRectEx(&r, w->style, GetMenu(hwnd) != nullptr, w->exStyle);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // UpdateWindow paints at once instead of waiting for the message loop.
    if (redraw) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
}
