// Windows with classes, styles, geometry, a menu bar and a cursor, in the
// Win32 shape. The model lives here and works headless; a backend (the SDL
// window, SdlWindow.h) mirrors the one top-level window onto the display.
//
// Geometry: screen coordinates are those of the current display mode (the
// desktop, or the emulated full-screen mode, 640x480). A window's rectangle
// is its drawable area; the only non-client part is the menu bar we draw,
// kMenuBarHeight rows at the top while a menu is attached. Client
// coordinates are those of the picture: below the bar normally, and from the
// window's top when the bar overlays the picture (auto-hide menu mode),
// where the bar's rows are not part of the client area.
#pragma once

#include <string>

#include "platform/window/ClientMapping.h"
#include "platform/window/Messages.h"
#include "platform/window/Win32Window.h"

namespace platform {

// The system menu height is 19; the bar is one more.
constexpr int kSystemMenuHeight = 19;
constexpr int kMenuBarHeight = kSystemMenuHeight + 1;

struct WindowState {
    std::string className;
    std::string title;  // CP932
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // screen position and size of the whole window
    HMENU menu = nullptr;
    bool menuOverlays = false;  // an attached bar covers the picture's top rows
    bool visible = false;
    bool minimized = false;
    bool topmost = false;
    bool invalid = false;
};

// Effects of the model on a display. Without a backend windows are headless.
class IWindowBackend {
public:
    virtual ~IWindowBackend() = default;
    // The main window was created, or its size, position, visibility, title,
    // menu or the display mode changed.
    virtual void WindowChanged(HWND hwnd) = 0;
    virtual void WindowDestroyed(HWND hwnd) = 0;
    // The drawn bar or an open menu changed: draw the overlay again and show it.
    virtual void OverlayChanged() = 0;
    // The cursor shape or visibility changed.
    virtual void CursorChanged() = 0;
    // Moves the pointer to a screen position.
    virtual void WarpPointer(POINT screen) = 0;
    // Where the pointer is while it is not over the window (false: unknown).
    virtual bool PointerOutside(POINT& screen) = 0;
    // Whether the real window follows the screen: false when a changed
    // display mode is in effect but the window could not go full screen.
    virtual bool FollowsScreen() { return true; }
};
void SetWindowBackend(IWindowBackend* backend);
IWindowBackend* GetWindowBackend();

const WindowState* GetWindowState(HWND hwnd);
// The top-level window shown on the display: the first one created with a
// caption or as a popup, not as a child. The slot itself belongs to the
// drawing layer (Gdi.h), which owns the boxes and DCs of that window; the
// window layer fills it.
HWND MainWindow();

// The screen as programs see it: the desktop, or a changed display mode.
struct ScreenState {
    int width = 1024;
    int height = 768;
    int bits = 32;
    bool changed = false;  // a display mode change is in effect (full screen)
};
const ScreenState& GetScreen();
void SetScreen(const ScreenState& screen);
// The desktop (the mode the display returns to).
const ScreenState& GetDesktop();
void SetDesktop(const ScreenState& desktop);

// Whether an attached bar covers the picture's top rows (auto-hide) or lies
// above it (normal menu mode).
void SetMenuOverlay(HWND hwnd, bool overlays);

// The drawable size of the real window in pixels (the backend reports it;
// headless it is the window's own size, or the screen's in full screen).
void SetPhysicalSize(int width, int height);

// Where the main window's logical area (width x height of WindowState)
// appears in the real window's pixels, and at what scale.
struct WindowView {
    int x = 0, y = 0, width = 0, height = 0;  // physical rectangle of the logical window
    double scale = 1.0;
    int physicalWidth = 0, physicalHeight = 0;
};
WindowView GetWindowView();
// A physical pixel of the real window -> screen coordinates.
POINT PhysicalToScreen(int px, int py);

// The pointer as the pump last saw it, in screen coordinates, and whether
// it is over the real window.
void SetPointer(POINT screen, bool overWindow);
bool PointerOverWindow();

// The client area's top-left in the window's own coordinates (the bar's
// height in normal menu mode, else 0).
int ClientTopInWindow(HWND hwnd);

// Marks the menu bar or open menus as changed (the backend draws them again).
void OverlayChanged();

// The cursor the window shows over its client area (nullptr: none) and
// the ShowCursor count.
HCURSOR CurrentCursor();
int CursorShowCount();

// Handles the default processing the window layer adds (menus, minimise,
// the cursor); installed as the message layer's DefWindowProc extension.
bool WindowDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Drops every window record, class and menu (between tests). Call with the
// message layer's reset.
void ResetWindowLayer();

}  // namespace platform

ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, char* buffer, int max);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
int GetSystemMetrics(int index);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
HWND WindowFromPoint(POINT point);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
int ShowCursor(BOOL show);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
