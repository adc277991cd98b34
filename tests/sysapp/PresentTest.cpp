// Painting and presenting the back surface: where the picture lands under
// an overlaying bar, and when the vertical-blank wait runs.
#include "SysAppFixture.h"
#include <cstring>

#include "platform/graphics/Gdi.h"

namespace sysapptest {
namespace {

// The main window's DC draws into this 640x480 buffer.
struct WindowPixels {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(640 * 480, 0xDEADBEEF);
    HDC dc = nullptr;
    int gets = 0;

    WindowPixels() {
        platform::PixelTarget t;
        t.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
        t.width = 640;
        t.height = 480;
        t.stride = 640 * 4;
        t.bitCount = 32;
        t.bottomUp = false;
        dc = platform::CreateTargetDC(t);
        s_self = this;
        platform::SetWindowDCProvider(&Get, &Release);
    }
    ~WindowPixels() {
        platform::SetWindowDCProvider(nullptr, nullptr);
        DeleteDC(dc);
        s_self = nullptr;
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] & 0xFFFFFF; }

    static HDC Get(HWND) {
        ++s_self->gets;
        return s_self->dc;
    }
    static int Release(HWND, HDC) { return 1; }
    static inline WindowPixels* s_self = nullptr;
};

// Row y of the back surface gets a colour of its own.
void PaintRows(SvDIB& dib) {
    for (int y = 0; y < dib.GetHeight(); ++y) dib.FillRect(RGB(y & 0xFF, y >> 8, 0x40), 0, y, dib.GetWidth(), y + 1);
}
std::uint32_t RowColour(int y) { return static_cast<std::uint32_t>((y & 0xFF) << 16 | (y >> 8) << 8 | 0x40); }

using PaintTest = SysAppTest;

TEST_F(PaintTest, PaintUnderTheOverlayingBarShiftsThePictureUp) {
    Start("");
    WindowPixels window;
    ASSERT_EQ(640, app->GetBackSurface().GetWidth());
    ASSERT_EQ(480, app->GetBackSurface().GetHeight());
    PaintRows(app->GetBackSurface());

    SendMessage(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(RowColour(0), window.At(0, 0));
    EXPECT_EQ(RowColour(479), window.At(639, 479));

    // The pointer in the top band shows the auto-hiding bar over the picture.
    PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
    SvApp::PumpMessages();
    ASSERT_TRUE(app->GetScreenMode().IsMenuOverlay());
    const int shift = GetSystemMetrics(SM_CYMENUSIZE) + 1;
    EXPECT_EQ(platform::kMenuBarHeight, shift);
    RECT client;
    app->GetClientSize(&client);
    EXPECT_EQ(480, client.bottom - client.top) << "the full picture height while the bar overlays it";
    EXPECT_EQ(640, client.right - client.left);

    SendMessage(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(RowColour(shift), window.At(0, 0));
    EXPECT_EQ(RowColour(shift + 100), window.At(320, 100));
}

TEST_F(PaintTest, PresentWithoutDirectDrawDrawsIntoTheWindow) {
    Start("");
    WindowPixels window;
    PaintRows(app->GetBackSurface());
    EXPECT_TRUE(app->Present(false));
    EXPECT_EQ(RowColour(7), window.At(3, 7));
    EXPECT_EQ(0, device.presents);
}

TEST_F(PaintTest, PresentWithDirectDrawCopiesIntoTheBackBufferThenPresents) {
    Start("");
    WindowPixels window;
    ASSERT_TRUE(app->InitDDraw());
    device.calls.clear();
    EXPECT_TRUE(app->Present(false));
    EXPECT_EQ((std::vector<std::string>{"GetBackBufferDC", "ReleaseBackBufferDC", "Present"}), device.calls);
    EXPECT_EQ(0, window.gets) << "nothing through the window's DC";
    // A late frame is copied (the previous one was drawn) but not shown; the
    // frames after a skipped one are not copied until one is shown again.
    device.calls.clear();
    clock.AdvanceMs(200);
    EXPECT_FALSE(app->Present(false));
    EXPECT_EQ((std::vector<std::string>{"GetBackBufferDC", "ReleaseBackBufferDC"}), device.calls);
    device.calls.clear();
    int passes = 0;
    while (!app->Present(false) && passes < 100) ++passes;
    EXPECT_EQ(0, device.Count("GetBackBufferDC"));
    EXPECT_EQ(1, device.Count("Present"));
}

struct VSyncCase {
    int vsync, vsyncA;
    bool fullScreen;
    bool late;
    bool waits;
};

TEST_F(PaintTest, PresentWaitsForTheBlankOnlyWhenAskedAndTheFrameIsShown) {
    const VSyncCase cases[] = {
        {0, 0, false, false, false}, {0, 1, false, false, false}, {0, 1, true, false, false},
        {1, 0, false, false, false}, {1, 1, false, false, true},  {1, 0, true, false, true},
        {1, 1, true, false, true},   {1, 1, false, true, false},  {1, 0, true, true, false},
    };
    for (const VSyncCase& c : cases) {
        std::string ini = "[System]\r\nVSync=" + std::to_string(c.vsync) + "\r\nVSyncA=" + std::to_string(c.vsyncA) +
                          "\r\nbFullScreen=" + (c.fullScreen ? "1" : "0") + "\r\n";
        Start(ini);
        ASSERT_EQ(c.fullScreen, app->GetScreenMode().IsFullScreen());
        ASSERT_TRUE(app->InitDDraw());
        EXPECT_TRUE(app->Present(false));  // the first frame sets the pace
        int before = device.Count("WaitForVerticalBlank");
        if (c.late) clock.AdvanceMs(200);
        EXPECT_EQ(!c.late, app->Present(false));
        EXPECT_EQ(c.waits ? 1 : 0, device.Count("WaitForVerticalBlank") - before)
            << "VSync " << c.vsync << " VSyncA " << c.vsyncA << " full " << c.fullScreen << " late " << c.late;
        Stop();
        device.calls.clear();
    }
}

TEST_F(PaintTest, VSyncWaitSleepsTheBulkOfTheFrame) {
    Start("");
    ASSERT_TRUE(app->InitDDraw());
    // The first call measures from itself: it sleeps 13 ms.
    std::uint32_t start = timeGetTime();
    app->WaitVSync();
    EXPECT_EQ(start + 13, timeGetTime());
    // 13 ms or more since the previous wait began: no sleep.
    std::uint32_t now = timeGetTime();
    app->WaitVSync();
    EXPECT_EQ(now, timeGetTime());
    // A wait that began 3 ms ago leaves 10 ms to sleep.
    clock.AdvanceMs(3);
    app->WaitVSync();
    EXPECT_EQ(now + 13, timeGetTime());
    EXPECT_EQ(3, device.Count("WaitForVerticalBlank"));
}

TEST_F(PaintTest, VSyncModeZeroOnlySleeps) {
    Start("[System]\r\nVSyncMode=0\r\n");
    ASSERT_TRUE(app->InitDDraw());
    app->WaitVSync();
    clock.AdvanceMs(1);
    app->WaitVSync();
    EXPECT_EQ(0, device.Count("WaitForVerticalBlank"));
}

TEST_F(PaintTest, NoPresentOnceQuitting) {
    Start("");
    ASSERT_TRUE(app->InitDDraw());
    PostMessage(hwnd, WM_QUIT, 0, 0);
    PostQuitMessage(0);
    SvApp::PumpMessages();
    ASSERT_TRUE(SvApp::IsQuitting());
    int before = device.presents;
    app->Present(false);
    EXPECT_EQ(before, device.presents);
}

}  // namespace
}  // namespace sysapptest
