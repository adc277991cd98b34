// Window mode and full screen, each with one of three menu modes: 1 the
// bar always shown, 2 the bar hiding itself, 3 no bar (the items appear in
// the right-click menu).
#pragma once

#include "SvDisplayMode.h"
#include "SvMenuBar.h"

class SvScreenMode : public SvDisplayMode {
public:
    SvScreenMode() = default;
    // Returns to window mode first.
    ~SvScreenMode() override;

    bool SetFullScreen(int width, int height, int bits);
    bool RestoreWindow();
    void SetMenuMode(int mode, bool redraw);
    int GetMenuMode() const;
    bool IsFullScreen() const { return m_fullScreen; }
    // The auto-hiding bar is shown over the picture's top rows.
    bool IsMenuOverlay() const;
    // The rows the presentation shifts the picture up by (0 unless overlaid).
    int GetMenuHeight() const;
    HMENU GetMenu() const;
    // Sees every message of the main window first; never consumes one.
    void HookMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    SvMenuBar& GetMenuBar() { return m_bar; }

private:
    SvMenuBar m_bar;
    RECT m_savedWindow;
    RECT m_savedClient;
    bool m_savedAutoHide = false;
    bool m_fullScreen = false;
    bool m_popupMode = false;
};
