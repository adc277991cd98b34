// One window of the system's window layer, its messages routed to virtual
// operations. The object is kept in the window's user data.
#pragma once

#include "platform/window/Window.h"

class SvChildWindow {
public:
    SvChildWindow();
    // Destroys the window when it still exists.
    virtual ~SvChildWindow();
    SvChildWindow(const SvChildWindow&) = delete;
    SvChildWindow& operator=(const SvChildWindow&) = delete;

    // True when the message was handled.
    virtual bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Called once the window exists; the result is not used.
    virtual int OnCreate();
    virtual void GetClientSize(RECT* rect);

    // Creates the window at the stored position and size and binds this
    // object to it. Messages sent while the window is being created go to
    // the default procedure.
    HWND Create(DWORD exStyle, DWORD style, const char* className, const char* title, HWND parent, HMENU menu,
                void* param);
    void SetClientSize(int width, int height, bool redraw);
    // Sizes the window so that its client area gets the stored size, with
    // the window's styles and its menu bar when it has one.
    void ApplyClientSize(bool redraw);
    void ClientRectToScreen(RECT* rect);
    HWND GetHandle() const { return m_hwnd; }

protected:
    HWND m_hwnd = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 100;
    int m_height = 50;
};

// Sizes `hwnd` so that its client area is width x height, with its current
// styles and menu; no move, no z-order change, no activation.
void SetWindowClientSize(HWND hwnd, int width, int height, bool redraw);
