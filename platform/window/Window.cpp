/*
 * Keeps a model of window classes, windows, screen, pointer and cursor in one shared Layer and
 * implements the Win32 window calls on it. A call edits the window's record and, for the main
 * window, goes through Changed, which recomputes the client layout and then tells the backend.
 * Message handlers run in the middle of these calls and may destroy the window, so a record must
 * be looked up again after sending. GetWindowView and PhysicalToScreen convert between logical
 * coordinates and pixels of the real window. The first CreateWindowExA installs the hooks that
 * route default messages and window destruction back here.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/window/AppState.h"
#include "platform/graphics/Gdi.h"
#include "platform/window/MenuLoop.h"
#include "platform/window/Menus.h"
#include "platform/window/WindowDC.h"

namespace platform {
namespace {

// The map key is the lower-cased name; this copy keeps the spelling given at registration, which
// windows take as their className.
struct ClassRecord {
    WNDCLASSEXA wc;
    std::string name;
};

// std::map does not move its elements, so a WindowState pointer stays valid while other windows
// come and go, until its own window is erased.
struct Layer {
    std::map<std::string, ClassRecord> classes;
    std::map<HWND, WindowState> windows;
    // Either null or a key in windows. This is the window whose changes are passed to the backend.
    HWND main = nullptr;
    IWindowBackend* backend = nullptr;
    // While screen.changed is set, the view shows the whole screen; otherwise it shows just the
    // main window. The desktop is kept apart so that a changed mode does not overwrite it.
    ScreenState screen;
    ScreenState desktop;
    // Zero until SetPhysicalSize is called; GetWindowView then uses the logical size, which gives
    // a scale of 1.
    int physicalWidth = 0;
    int physicalHeight = 0;
    POINT pointer;
    bool pointerOver = false;
    HCURSOR cursor = reinterpret_cast<HCURSOR>(const_cast<char*>(IDC_ARROW));
    int showCount = 0;
    bool hooked = false;
};

// Built on the first call, so there is no dependence on the order of static initialization between
// source files.
Layer& L() {
    static Layer l;
    return l;
}

// Class names are matched without regard to case: "MainWnd" and "MAINWND" give one key. The cast
// to unsigned char is needed because std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Null for a handle without a record. Do not hold the result across SendMessage without another
// lookup, since a handler may destroy the window.
WindowState* W(HWND hwnd) {
    auto it = L().windows.find(hwnd);
    return it == L().windows.end() ? nullptr : &it->second;
}

// A menu handle that IsMenu no longer accepts counts as no bar, so the height drops to 0.
int BarHeight(const WindowState& w) { return (w.menu && IsMenu(w.menu)) ? kMenuBarHeight : 0; }
// Rows between the window's top and the picture. An overlaying bar is drawn over the picture and
// pushes nothing down, although GetClientRect still subtracts its height.
int PictureTop(const WindowState& w) { return w.menuOverlays ? 0 : BarHeight(w); }

// A null handle means that all windows go at once. For a single main window the backend is told
// before the record is erased, so it can still query the window's state during that call.
void OnDestroyed(HWND hwnd) {
    Layer& l = L();
    if (!hwnd) {
        if (l.backend && l.main) l.backend->WindowDestroyed(l.main);
        ReleaseWindowDCs();
        l.windows.clear();
        l.main = nullptr;
        SetMainWindow(nullptr);
        return;
    }
    if (hwnd == l.main) {
        ReleaseWindowDCs();
        if (l.backend) l.backend->WindowDestroyed(hwnd);
        l.main = nullptr;
        SetMainWindow(nullptr);
    }
    l.windows.erase(hwnd);
}

// The flag outlives ResetWindowLayer, so the hooks are installed once per process.
void Hook() {
    if (L().hooked) return;
    L().hooked = true;
    SetDefProcExtension(&WindowDefProc);
    SetWindowDestroyedHook(&OnDestroyed);
    InstallWindowDCs();
}

// Publishes where the client picture lies in physical pixels. With 20 rows above the picture, a
// 640x480 window and a scale of 2, the picture starts 40 pixels below the view's top and is
// 1280x920. Does nothing without a main window.
void UpdateLayout() {
    Layer& l = L();
    const WindowState* w = l.main ? W(l.main) : nullptr;
    if (!w) return;
    WindowView v = GetWindowView();
    ClientLayout c;
    c.windowWidth = v.physicalWidth;
    c.windowHeight = v.physicalHeight;
    int top = PictureTop(*w);
    int clientHeight = std::max(0, w->height - top);
    c.pictureX = v.x;
    c.pictureY = v.y + static_cast<int>(std::lround(top * v.scale));
    c.pictureWidth = static_cast<int>(std::lround(w->width * v.scale));
    c.pictureHeight = static_cast<int>(std::lround(clientHeight * v.scale));
    c.clientWidth = w->width;
    c.clientHeight = clientHeight;
    c.overlayTop = w->menuOverlays ? BarHeight(*w) : 0;
    SetClientLayout(c);
}

// Changes to other windows stay in their records. The layout is updated first, so the backend
// finds the new values when it is called.
void Changed(HWND hwnd) {
    if (hwnd != L().main) return;
    UpdateLayout();
    if (L().backend) L().backend->WindowChanged(hwnd);
}

}  // namespace

void SetWindowBackend(IWindowBackend* backend) { L().backend = backend; }
IWindowBackend* GetWindowBackend() { return L().backend; }

const WindowState* GetWindowState(HWND hwnd) { return W(hwnd); }
// A window set with SetMainWindow (Gdi.h) stands in for the main window
// in these queries: presentation tests draw through windows of their own.
static HWND g_mainOverride = nullptr;
// Only this query honours the override; the code that computes geometry reads L().main directly.
HWND MainWindow() { return g_mainOverride ? g_mainOverride : L().main; }
void SetMainWindow(HWND hwnd) { g_mainOverride = hwnd; }

const ScreenState& GetScreen() { return L().screen; }
void SetScreen(const ScreenState& screen) {
    L().screen = screen;
    if (L().main) Changed(L().main);
}
const ScreenState& GetDesktop() { return L().desktop; }
void SetDesktop(const ScreenState& desktop) {
    L().desktop = desktop;
    // With a changed mode in force, the new desktop is only remembered and the current screen
    // stays as it is.
    if (!L().screen.changed) SetScreen(desktop);
}

void SetMenuOverlay(HWND hwnd, bool overlays) {
    if (auto* w = W(hwnd)) {
        if (w->menuOverlays == overlays) return;
        w->menuOverlays = overlays;
        Changed(hwnd);
    }
}

// Recomputes the layout without calling the backend's WindowChanged.
void SetPhysicalSize(int width, int height) {
    L().physicalWidth = width;
    L().physicalHeight = height;
    UpdateLayout();
}

// Fits the logical area into the real window at one scale and centres it. A 640x480 screen in
// 1920x1080 pixels gives min(3, 2.25) = 2.25, so the picture is 1440 wide with 240 pixels free on
// each side.
WindowView GetWindowView() {
    Layer& l = L();
    WindowView v;
    const WindowState* w = l.main ? W(l.main) : nullptr;
    if (!w) return v;
    // The logical area shown in the real window: the whole screen in full
    // screen, else the window itself.
    int originX = l.screen.changed ? 0 : w->x;
    int originY = l.screen.changed ? 0 : w->y;
    int logicalW = l.screen.changed ? l.screen.width : w->width;
    int logicalH = l.screen.changed ? l.screen.height : w->height;
    int pw = l.physicalWidth > 0 ? l.physicalWidth : logicalW;
    int ph = l.physicalHeight > 0 ? l.physicalHeight : logicalH;
    v.physicalWidth = pw;
    v.physicalHeight = ph;
    // Returns before the divisions below; the scale and position keep their defaults.
    if (logicalW <= 0 || logicalH <= 0) return v;
    v.scale = std::min(static_cast<double>(pw) / logicalW, static_cast<double>(ph) / logicalH);
    double ox = (pw - logicalW * v.scale) / 2.0;
    double oy = (ph - logicalH * v.scale) / 2.0;
    // Outside full screen the origin is the window's own position, so the difference is 0. In full
    // screen the window's offset is scaled: x = 100 in the example above gives 240 + 225 = 465.
    v.x = static_cast<int>(std::lround(ox + (w->x - originX) * v.scale));
    v.y = static_cast<int>(std::lround(oy + (w->y - originY) * v.scale));
    v.width = static_cast<int>(std::lround(w->width * v.scale));
    v.height = static_cast<int>(std::lround(w->height * v.scale));
    return v;
}

// The inverse of GetWindowView. Rounding goes down, not toward zero, so a pixel just left of the
// window lands outside it: px = 239 with v.x = 240 and scale 2.25 gives -1, where truncation would
// give 0.
POINT PhysicalToScreen(int px, int py) {
    POINT p;
    const WindowState* w = L().main ? W(L().main) : nullptr;
    if (!w) return p;
    WindowView v = GetWindowView();
    double s = v.scale > 0 ? v.scale : 1.0;
    p.x = w->x + static_cast<LONG>(std::floor((px - v.x) / s));
    p.y = w->y + static_cast<LONG>(std::floor((py - v.y) / s));
    return p;
}

void SetPointer(POINT screen, bool overWindow) {
    L().pointer = screen;
    L().pointerOver = overWindow;
}
bool PointerOverWindow() { return L().pointerOver; }

int ClientTopInWindow(HWND hwnd) {
    const WindowState* w = W(hwnd);
    return w ? PictureTop(*w) : 0;
}

void OverlayChanged() {
    if (L().backend) L().backend->OverlayChanged();
}

HCURSOR CurrentCursor() { return L().cursor; }
int CursorShowCount() { return L().showCount; }

// Returns true when the message is dealt with here, with the answer in result; false leaves it to
// the caller's own default handling.
bool WindowDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (msg) {
    case WM_SETCURSOR:
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        *result = TRUE;
        return true;
    case WM_PAINT:
        // Clears the invalid mark, so that a later UpdateWindow does not send the paint again.
        ValidateRect(hwnd, nullptr);
        return true;
    case WM_SYSKEYDOWN:
        // Alt with a letter opens the bar's menu of that access key; Alt+F4 closes.
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29))) {
            // SC_CLOSE is not among the commands handled below, so this function returns false for
            // it. Bit 29 of lParam says that Alt was held; F10 alone also arrives as a system key
            // but without that bit.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if ((lParam & (1 << 29)) && ((wParam >= 'A' && wParam <= 'Z') || (wParam >= '0' && wParam <= '9'))) {
            // The virtual-key code of a letter or digit equals its character, so Alt+F passes 'F'
            // on as the access key.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        }
        return true;
    case WM_SYSKEYUP:
        // Alt released on its own, or F10: keyboard access to the menu.
        if (wParam == static_cast<WPARAM>(VK_MENU) || wParam == static_cast<WPARAM>(VK_F10)) {
            // An lParam of 0 asks for the bar without an access key.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return true;
    case WM_NCLBUTTONDOWN:
        if (wParam == static_cast<WPARAM>(HTMENU)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return true;
    case WM_SYSCOMMAND:
        // Windows reserves the low four bits of the command for itself, so they are masked off:
        // 0xF093 is treated as 0xF090.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return true;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return true;
        case SC_KEYMENU: RunMenuBarLoop(hwnd, static_cast<int>(lParam), nullptr); return true;
        case SC_MOUSEMENU: {
            POINT p;
            // The macro keeps the sign, which matters for points left of or above the screen's
            // origin.
            p.x = GET_X_LPARAM(lParam);
            p.y = GET_Y_LPARAM(lParam);
            RunMenuBarLoop(hwnd, 0, &p);
            return true;
        }
        default: return false;
        }
    default: return false;
    }
}

// Returns the model to its initial state, registered classes included. The backend pointer and the
// hooks stay, so windows can be created again without installing them anew.
void ResetWindowLayer() {
    Layer& l = L();
    if (l.backend && l.main) l.backend->WindowDestroyed(l.main);
    l.windows.clear();
    l.classes.clear();
    l.main = nullptr;
    SetMainWindow(nullptr);
    ReleaseWindowDCs();
    l.screen = ScreenState{};
    l.desktop = ScreenState{};
    l.physicalWidth = l.physicalHeight = 0;
    l.pointer = POINT{};
    l.pointerOver = false;
    l.cursor = reinterpret_cast<HCURSOR>(const_cast<char*>(IDC_ARROW));
    l.showCount = 0;
    ResetMenus();
    SetClientLayout(ClientLayout{});
}

}  // namespace platform

using platform::L;
using platform::W;

// Returns 0 for a missing or integer name, a missing window procedure, or a name already
// registered in any case.
ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    std::string key = platform::Lower(wc->lpszClassName);
    auto& classes = L().classes;
    if (classes.count(key)) return 0;  // already registered
    platform::ClassRecord r{*wc, wc->lpszClassName};
    // The caller's string may not outlive this call; the record's own name is used from here on.
    r.wc.lpszClassName = nullptr;
    classes[key] = r;
    // Callers can only test this for non-zero: CreateWindowExA rejects integer class names, so the
    // atom cannot stand in for the name.
    return static_cast<ATOM>(0xC000 + classes.size());
}

// Existing windows are not affected, as they received their procedure and a copy of the name when
// they were created.
BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
    if (!name || IS_INTRESOURCE(name)) return FALSE;
    return L().classes.erase(platform::Lower(name)) ? TRUE : FALSE;
}

// The record is stored and the main window chosen before WM_NCCREATE and WM_CREATE go out, so
// handlers can already query the window. Returns null for an unknown class or if a handler
// destroyed the window.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE, void*) {
    platform::Hook();
    if (!className || IS_INTRESOURCE(className)) return nullptr;
    auto it = L().classes.find(platform::Lower(className));
    if (it == L().classes.end()) return nullptr;
    HWND h = platform::NewWindowHandle(it->second.wc.lpfnWndProc, 0);
    platform::WindowState w;
    w.className = it->second.name;
    w.title = title ? title : "";
    // Visibility lives in the visible member alone; ShowWindow sets it at the end, which also
    // sends WM_SHOWWINDOW.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.parent = parent;
    w.x = x == CW_USEDEFAULT ? 0 : x;
    w.y = y == CW_USEDEFAULT ? 0 : y;
    w.width = width == CW_USEDEFAULT ? 640 : std::max(0, width);
    w.height = height == CW_USEDEFAULT ? 480 : std::max(0, height);
    // For a child window Win32 uses this argument as a control id, so it must not be taken for a
    // menu.
    w.menu = (style & WS_CHILD) ? nullptr : menu;
    w.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    L().windows[h] = w;
    bool topLevel = !(style & WS_CHILD) && !parent && (style & (WS_CAPTION | WS_POPUP));
    // The first qualifying window becomes the main one and stays so until destroyed; later ones
    // exist only as records.
    if (topLevel && !L().main) {
        L().main = h;
        platform::SetMainWindow(h);
        platform::Changed(h);
    }
    SendMessage(h, WM_NCCREATE, 0, 0);
    SendMessage(h, WM_CREATE, 0, 0);
    if (!IsWindow(h)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

// Returns whether the window was visible before, not whether the call succeeded. A minimized
// window counts as visible, so minimizing a hidden window also sends WM_SHOWWINDOW with TRUE.
BOOL ShowWindow(HWND hwnd, int command) {
    auto* w = W(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    bool showing = command != SW_HIDE;
    if (showing != w->visible) SendMessage(hwnd, WM_SHOWWINDOW, showing ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, which would leave the old pointer
    // dangling.
    w = W(hwnd);
    if (!w) return wasVisible;
    switch (command) {
    case SW_HIDE: w->visible = false; break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->visible = true;
        w->minimized = true;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        w->visible = true;
        w->minimized = false;
        break;
    // SW_SHOW comes here and leaves the minimized state alone, unlike SW_RESTORE.
    default: w->visible = true; break;
    }
    platform::Changed(hwnd);
    if (w->visible && !w->minimized) InvalidateRect(hwnd, nullptr, FALSE);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    auto* w = W(hwnd);
    return w && w->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    auto* w = W(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    auto* w = W(hwnd);
    return w ? w->parent : nullptr;
}

// The depth limit ends the walk even if parent links form a loop. A window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        HWND p = GetParent(hwnd);
        if (!p) return FALSE;
        if (p == parent) return TRUE;
        hwnd = p;
    }
    return FALSE;
}

// Offers the request to the window, applies what comes back, updates the layout and backend, and
// then reports the result. WM_MOVE and WM_SIZE follow only real changes, so repeating the same
// rectangle sends neither.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    if (!W(hwnd)) return FALSE;
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = after;
    pos.x = x;
    pos.y = y;
    pos.cx = cx;
    pos.cy = cy;
    pos.flags = flags;
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // From here on only pos counts, not the arguments, because the handler may have edited it.
    auto* w = W(hwnd);
    if (!w) return FALSE;
    bool sized = false, moved = false;
    if (!(pos.flags & SWP_NOMOVE) && (w->x != pos.x || w->y != pos.y)) {
        w->x = pos.x;
        w->y = pos.y;
        moved = true;
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        int nw = std::max(0, pos.cx), nh = std::max(0, pos.cy);
        if (w->width != nw || w->height != nh) {
            w->width = nw;
            w->height = nh;
            sized = true;
        }
    }
    // Just the topmost mark is recorded; other insert-after values change nothing in the model.
    if (!(pos.flags & SWP_NOZORDER)) {
        if (pos.hwndInsertAfter == HWND_TOPMOST) w->topmost = true;
        if (pos.hwndInsertAfter == HWND_NOTOPMOST) w->topmost = false;
    }
    if (pos.flags & SWP_SHOWWINDOW) w->visible = true;
    platform::Changed(hwnd);
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!W(hwnd)) return TRUE;
    if (moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->x, w->y));
    if (sized) {
        RECT c;
        GetClientRect(hwnd, &c);
        // Carries the client size, not the window size: 640x480 with a 20-row bar reports 640 and
        // 460.
        SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
    }
    if ((sized || (pos.flags & SWP_FRAMECHANGED)) && !(pos.flags & SWP_NOREDRAW)) InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER makes the null insert-after handle irrelevant.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    auto* w = W(hwnd);
    if (!w || !rect) return FALSE;
    rect->left = w->x;
    rect->top = w->y;
    rect->right = w->x + w->width;
    rect->bottom = w->y + w->height;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    auto* w = W(hwnd);
    if (!w || !rect) return FALSE;
    // As on Windows the attached bar takes its rows from the client area,
    // whether it lies above the picture or overlays it.
    rect->left = 0;
    rect->top = 0;
    rect->right = w->width;
    // A window lower than its bar gives an empty client area rather than a negative height.
    rect->bottom = std::max(0, w->height - platform::BarHeight(*w));
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) {
    if (!rect) return FALSE;
    // No frame of our own: the system's decorations lie outside the window.
    if (menu && !(style & WS_CHILD)) rect->top -= platform::kMenuBarHeight;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    auto* w = W(hwnd);
    if (!w || !point) return FALSE;
    point->x += w->x;
    // Uses the picture's top rather than the bar's height, so client row 0 is the window's first
    // row when the bar overlays.
    point->y += w->y + platform::PictureTop(*w);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    auto* w = W(hwnd);
    if (!w || !point) return FALSE;
    point->x -= w->x;
    point->y -= w->y + platform::PictureTop(*w);
    return TRUE;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    auto* w = W(hwnd);
    if (!w) return FALSE;
    w->title = text ? text : "";
    platform::Changed(hwnd);
    return TRUE;
}

// Copies at most max - 1 characters and always terminates a usable buffer: "Hello" with max = 4
// gives "Hel" and returns 3.
int GetWindowTextA(HWND hwnd, char* buffer, int max) {
    auto* w = W(hwnd);
    if (!buffer || max <= 0) return 0;
    buffer[0] = '\0';
    if (!w) return 0;
    int n = std::min(static_cast<int>(w->title.size()), max - 1);
    std::memcpy(buffer, w->title.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

// Marks the whole window whatever rectangle is passed; a null handle means the main window. The
// paint is posted, so it comes later unless UpdateWindow sends it first.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    if (!hwnd) hwnd = L().main;
    auto* w = W(hwnd);
    if (!w) return FALSE;
    w->invalid = true;
    platform::PostCoalescedMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    auto* w = W(hwnd);
    if (!w) return FALSE;
    w->invalid = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    auto* w = W(hwnd);
    if (!w) return FALSE;
    if (w->invalid) {
        // Cleared before sending, so an InvalidateRect made inside the paint handler is not lost.
        w->invalid = false;
        SendMessage(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return platform::GetScreen().width;
    case SM_CYSCREEN: return platform::GetScreen().height;
    case SM_CYMENU:
    case SM_CYMENUSIZE:
    case SM_CXMENUSIZE: return platform::kSystemMenuHeight;
    case SM_CYCAPTION: return 0;
    default: return 0;
    }
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = L().pointer;
    // Away from the window the pump sees no moves: ask the display.
    POINT outside;
    if (!L().pointerOver && L().backend && L().backend->PointerOutside(outside)) *point = outside;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    POINT p;
    p.x = x;
    p.y = y;
    bool over = false;
    if (auto* w = L().main ? W(L().main) : nullptr)
        over = x >= w->x && y >= w->y && x < w->x + w->width && y < w->y + w->height;
    // The model moves before the backend warps the real pointer, so GetCursorPos answers with the
    // new position at once.
    platform::SetPointer(p, over);
    if (L().backend) L().backend->WarpPointer(p);
    return TRUE;
}

// Considers the main window only. The right and bottom edges are exclusive: a window at x = 0 with
// width 640 contains 639 but not 640.
HWND WindowFromPoint(POINT point) {
    HWND h = L().main;
    auto* w = h ? W(h) : nullptr;
    if (!w || !w->visible || w->minimized) return nullptr;
    if (point.x < w->x || point.y < w->y || point.x >= w->x + w->width || point.y >= w->y + w->height) return nullptr;
    return h;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    auto* w = W(hwnd);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    if (menu && !IsMenu(menu)) return FALSE;
    // The previous menu is only detached, so a caller that still needs its handle must fetch it
    // with GetMenu first. Null removes the bar.
    w->menu = menu;
    // The frame changes: the client area gains or loses the bar's rows.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    platform::OverlayChanged();
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    auto* w = W(hwnd);
    return w ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
    if (!W(hwnd)) return FALSE;
    platform::OverlayChanged();
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = L().cursor;
    // Setting the same cursor again does not reach the backend, so repeated WM_SETCURSOR handling
    // stays cheap.
    if (old != cursor) {
        L().cursor = cursor;
        if (L().backend) L().backend->CursorChanged();
    }
    return old;
}

// Knows only the arrow and the wait cursor; other names give null.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    if (name == IDC_ARROW || name == IDC_WAIT) return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
    return nullptr;
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }

// Calls nest: two hides need two shows to get back to the starting count of 0. Returns the new
// count.
int ShowCursor(BOOL show) {
    L().showCount += show ? 1 : -1;
    if (L().backend) L().backend->CursorChanged();
    return L().showCount;
}

// Null while the application is inactive, even if the main window is visible.
HWND GetForegroundWindow() { return platform::AppActive() ? L().main : nullptr; }
BOOL SetForegroundWindow(HWND hwnd) { return W(hwnd) ? TRUE : FALSE; }
