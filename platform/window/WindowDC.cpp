#include "platform/window/WindowDC.h"

#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/window/Presentation.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

struct WindowDC {
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> shown;  // what the last release showed
};

WindowDC& D() {
    static WindowDC d;
    return d;
}

PixelTarget Target() {
    PixelTarget t;
    t.bits = reinterpret_cast<std::uint8_t*>(D().pixels.data());
    t.width = kFrameWidth;
    t.height = kFrameHeight;
    t.stride = kFrameWidth * 4;
    t.bitCount = 32;
    t.bottomUp = false;
    return t;
}

HDC Get(HWND hwnd) {
    if (!hwnd || hwnd != MainWindow() || !IsWindow(hwnd)) return nullptr;
    WindowDC& d = D();
    if (d.hwnd != hwnd) ReleaseWindowDCs();
    if (!d.dc) {
        d.pixels.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
        d.shown = d.pixels;
        d.dc = CreateTargetDC(Target());
        d.hwnd = hwnd;
    }
    return d.dc;
}

int Release(HWND hwnd, HDC hdc) {
    WindowDC& d = D();
    if (!hdc || hdc != d.dc || hwnd != d.hwnd) return 0;
    // Code also takes the window DC only as the model of compatible DCs and
    // releases it untouched: show only what was drawn.
    if (d.pixels == d.shown) return 1;
    d.shown = d.pixels;
    // The DC's origin lies below a bar that overlays the picture.
    UploadFrame(Target(), 0, GetClientLayout().overlayTop);
    PresentWindow();
    return 1;
}

}  // namespace

void InstallWindowDCs() { SetWindowDCProvider(&Get, &Release); }

void ReleaseWindowDCs() {
    WindowDC& d = D();
    if (d.dc) DeleteDC(d.dc);
    d.dc = nullptr;
    d.hwnd = nullptr;
    d.pixels.clear();
    d.shown.clear();
}

}  // namespace platform

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    ValidateRect(hwnd, nullptr);
    HDC dc = GetDC(hwnd);
    if (paint) {
        paint->hdc = dc;
        paint->fErase = FALSE;
        GetClientRect(hwnd, &paint->rcPaint);
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}
