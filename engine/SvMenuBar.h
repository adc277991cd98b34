// The window's menu bar in its three modes: always shown (normal), shown
// only while the pointer is in the top band or a menu is open (auto-hide),
// never shown (popup: the items appear in the right-click menu).
#pragma once

#include "platform/window/Window.h"

class SvMenuBar {
public:
    static constexpr UINT_PTR kTimerId = 0xC8C;  // 3212
    static constexpr UINT kTimerMs = 250;
    static constexpr int kShowBand = 16;          // client rows that show the bar

    SvMenuBar() = default;
    // Destroys the menu when it is detached and stops the timer.
    ~SvMenuBar();
    SvMenuBar(const SvMenuBar&) = delete;
    SvMenuBar& operator=(const SvMenuBar&) = delete;

    void Hide(HWND window, bool redraw);
    void Show(HWND window);

    // Mode changes keep the client size.
    void SetNormalMode(HWND window, bool redraw);
    void SetAutoHideMode(HWND window, bool redraw);
    void SetPopupMode(HWND window, bool redraw);

    // Sees the messages of a top-level window; never consumes them.
    void Filter(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    // The flags, set directly where a mode is only recorded (full screen).
    void SetAutoHideFlag(HWND window, bool on);
    void SetPopupFlag(bool on) { m_popup = on; }

    HMENU GetMenu() const { return m_menu; }
    bool IsPopup() const { return m_popup; }
    bool IsShown() const { return m_shown; }
    bool IsAutoHide() const { return m_autoHide; }
    bool IsMenuLoop() const { return m_menuLoop; }

private:
    void StopTimer();
    void KeepClientSize(HWND window, const RECT& client, bool redraw);

    HMENU m_menu = nullptr;
    HWND m_owner = nullptr;
    bool m_popup = false;
    bool m_shown = false;
    bool m_busy = false;
    bool m_autoHide = false;
    HWND m_timerWindow = nullptr;
    bool m_menuLoop = false;
};
