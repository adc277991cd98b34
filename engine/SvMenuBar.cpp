/*
 * Attaches and detaches a window's menu to give the three bar modes, remembering the menu while no
 * window holds it. A mode change sets the flags, hides or shows the bar and then puts the client
 * size back. Filter drives auto-hide from window messages: a pointer move near the top or a menu
 * loop brings the bar out, and a further move, the loop's end or a 250 ms timer takes it away.
 */
#include "SvMenuBar.h"

#include "SvChildWindow.h"
#include "platform/window/Menus.h"

SvMenuBar::~SvMenuBar() {
    // The system destroys an attached menu together with its window, so only a detached one is
    // destroyed here.
    if (!m_shown && IsMenu(m_menu)) DestroyMenu(m_menu);
    StopTimer();
}

void SvMenuBar::StopTimer() {
    if (m_timerWindow) KillTimer(m_timerWindow, kTimerId);
}

void SvMenuBar::Hide(HWND window, bool redraw) {
    m_busy = true;
    m_shown = false;
    HMENU current = ::GetMenu(window);
    // A second Hide finds no menu on the window and must keep the one remembered.
    if (current && current != m_menu && IsMenu(current)) {
        m_menu = current;
        m_owner = window;
    }
    ::SetMenu(window, nullptr);
    m_busy = false;
    if (redraw) {
        DrawMenuBar(window);
        InvalidateRect(window, nullptr, FALSE);
    }
}

void SvMenuBar::Show(HWND window) {
    if (!IsMenu(m_menu) || m_popup) return;
    m_busy = true;
    m_shown = true;
    platform::SetMenuOverlay(window, m_autoHide);
    ::SetMenu(window, m_menu);
    m_busy = false;
    DrawMenuBar(window);
}

void SvMenuBar::SetAutoHideFlag(HWND window, bool on) {
    m_autoHide = on;
    platform::SetMenuOverlay(window, on);
}

void SvMenuBar::KeepClientSize(HWND window, const RECT& client, bool redraw) {
    SetWindowClientSize(window, client.right - client.left, client.bottom - client.top, redraw);
}

void SvMenuBar::SetAutoHideMode(HWND window, bool redraw) {
    RECT client;
    GetClientRect(window, &client);
    m_popup = false;
    SetAutoHideFlag(window, true);
    Hide(window, redraw);
    KeepClientSize(window, client, redraw);
}

void SvMenuBar::SetNormalMode(HWND window, bool redraw) {
    RECT client;
    GetClientRect(window, &client);
    // Cleared before Show, which returns early while the popup flag is set.
    m_popup = false;
    SetAutoHideFlag(window, false);
    Show(window);
    KeepClientSize(window, client, redraw);
}

void SvMenuBar::SetPopupMode(HWND window, bool redraw) {
    RECT client;
    GetClientRect(window, &client);
    m_popup = true;
    Hide(window, redraw);
    KeepClientSize(window, client, redraw);
}

void SvMenuBar::Filter(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (GetParent(window)) return;  // top-level windows only
    switch (msg) {
    case WM_ENTERMENULOOP:
        // wParam is nonzero for a popup menu's loop, which must not bring out the bar.
        if (m_autoHide && !m_shown && !wParam) Show(window);
        m_menuLoop = true;
        break;
    case WM_EXITMENULOOP:
        if (m_autoHide && m_shown) {
            if (!wParam) Hide(window, true);
            StopTimer();
        }
        m_menuLoop = false;
        break;
    case WM_MOUSEMOVE:
        if (m_autoHide && !m_popup) {
            if (m_shown) {
                Hide(window, true);
                StopTimer();
            } else if (static_cast<DWORD>(lParam) < (1u << 20)) {  // client y below 16
                // The unsigned compare reads y from the high word: 15 passes, 16 fails, and -1
                // fails too, as 0xFFFF.
                Show(window);
                m_menuLoop = false;
                m_timerWindow = window;
                SetTimer(window, kTimerId, kTimerMs, nullptr);
            }
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // Keeps the frame change made by SetMenu from repainting before Hide or Show is ready to.
        if (m_busy && lParam) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOREDRAW;
        break;
    case WM_TIMER:
        if (m_shown && m_autoHide && !m_popup) {
            if (m_menuLoop) break;  // never while a menu is open
            POINT p;
            GetCursorPos(&p);
            HWND under = WindowFromPoint(p);
            // Catches a pointer that left the window, after which no WM_MOUSEMOVE arrives to hide
            // the bar.
            if (under != m_timerWindow && !IsChild(m_timerWindow, under)) {
                Hide(window, true);
                StopTimer();
            }
        } else {
            StopTimer();
        }
        break;
    default: break;
    }
}
