/*
 * Switches the application window between windowed and full-screen display and carries the menu
 * mode across. SetFullScreen saves the window's rectangles and auto-hide flag, detaches the bar
 * and changes the display mode; RestoreWindow goes back using the saved values. HookMessage leaves
 * full screen when the application is deactivated or minimized, and passes each message on to the
 * bar.
 */
#include "SvScreenMode.h"

#include "SvApp.h"
#include "SvChildWindow.h"
#include "SvPopupMenu.h"
#include "platform/system/Clock.h"

SvScreenMode::~SvScreenMode() { RestoreWindow(); }

bool SvScreenMode::IsMenuOverlay() const { return !m_popupMode && m_bar.IsAutoHide() && m_bar.IsShown(); }

int SvScreenMode::GetMenuHeight() const { return IsMenuOverlay() ? GetSystemMetrics(SM_CYMENUSIZE) + 1 : 0; }

HMENU SvScreenMode::GetMenu() const {
    // The bar keeps the menu while it is detached; before its first hiding
    // the menu is still only attached to the window.
    if (IsMenu(m_bar.GetMenu())) return m_bar.GetMenu();
    return ::GetMenu(SvApp::GetWindowHandle());
}

bool SvScreenMode::SetFullScreen(int width, int height, int bits) {
    if (m_fullScreen) return false;
    HWND w = SvApp::GetWindowHandle();
    // An auto-hide bar that happens to be out is removed first, so that it does not enter the
    // saved sizes.
    if (IsMenuOverlay()) m_bar.Hide(w, false);
    GetWindowRect(w, &m_savedWindow);
    GetClientRect(w, &m_savedClient);
    m_bar.Hide(w, false);
    // Saved before the next line forces auto-hide on for the time in full screen.
    m_savedAutoHide = m_bar.IsAutoHide();
    m_bar.SetAutoHideFlag(w, true);
    SetWindowClientSize(w, m_savedClient.right - m_savedClient.left, m_savedClient.bottom - m_savedClient.top, false);
    // Client area's top-left to the screen origin, on top of everything.
    POINT origin;
    ClientToScreen(w, &origin);
    RECT now;
    GetWindowRect(w, &now);
    SetWindowPos(w, HWND_TOPMOST, now.left - origin.x, now.top - origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // Set before the change, because RestoreWindow does nothing without it and has to undo the
    // steps above if the change fails.
    m_fullScreen = true;
    bool ok = Change(width, height, bits);
    if (ok) {
        for (int i = 0; i < 30; ++i) Sleep(0);
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        InvalidateRect(w, nullptr, FALSE);
    } else {
        RestoreWindow();
    }
    return ok;
}

bool SvScreenMode::RestoreWindow() {
    if (!m_fullScreen) return false;
    HWND w = SvApp::GetWindowHandle();
    // Cleared first, so that a message arriving during the steps below cannot start a second
    // restore.
    m_fullScreen = false;
    m_bar.Hide(w, false);
    bool ok = Restore();
    SetWindowPos(w, HWND_NOTOPMOST, m_savedWindow.left, m_savedWindow.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // Show does nothing while the popup flag is set, so a popup mode recorded in full screen
    // returns without a bar.
    if (!m_savedAutoHide) {
        m_bar.SetAutoHideFlag(w, false);
        m_bar.Show(w);
    }
    // Follows Show, since attaching the bar takes height from the client area.
    SetWindowClientSize(w, m_savedClient.right - m_savedClient.left, m_savedClient.bottom - m_savedClient.top, false);
    InvalidateRect(w, nullptr, FALSE);
    return ok;
}

void SvScreenMode::SetMenuMode(int mode, bool redraw) {
    if (mode < 1 || mode > 3) return;
    m_popupMode = mode == 3;
    HWND w = SvApp::GetWindowHandle();
    if (m_fullScreen) {
        // Recorded only; leaving full screen applies it.
        m_savedAutoHide = mode == 2;
        m_bar.SetPopupFlag(mode == 3);
        return;
    }
    switch (mode) {
    case 1: m_bar.SetNormalMode(w, redraw); break;
    case 2: m_bar.SetAutoHideMode(w, redraw); break;
    default: m_bar.SetPopupMode(w, redraw); break;
    }
}

int SvScreenMode::GetMenuMode() const {
    if (!m_fullScreen) return m_bar.IsPopup() ? 3 : m_bar.IsAutoHide() ? 2 : 1;
    // The bar's own auto-hide flag is forced on in full screen, so the saved one answers.
    return m_popupMode ? 3 : m_savedAutoHide ? 2 : 1;
}

void SvScreenMode::HookMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ACTIVATEAPP && wParam == 0 && m_fullScreen) {
        RestoreWindow();
        ShowWindow(window, SW_MINIMIZE);
    }
    // The system uses the low four bits of wParam itself: 0xF022 masked gives 0xF020, SC_MINIMIZE.
    if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE && m_fullScreen) RestoreWindow();
    // Without a bar, Alt or F10 opens the popup at the client area's top-left.
    if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && m_popupMode) {
        POINT origin;
        ClientToScreen(window, &origin);
        ShowPopupMenu(nullptr, GetMenu(), origin.x, origin.y, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, nullptr);
    }
    m_bar.Filter(window, msg, wParam, lParam);
}
