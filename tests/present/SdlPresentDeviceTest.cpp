// SvDDraw on the SDL presentation device, with SDL's dummy video driver and
// the software renderer: what is presented is read back from the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/SvDDraw.h"
#include "engine/SvDIB.h"
#include "platform/Gdi.h"
#include "platform/ClientMapping.h"
#include "platform/Messages.h"
#include "platform/SdlPresentDevice.h"

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

class SdlPresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        platform::ResetMessageLayer();
        window = platform::CreateMessageWindow(Plain);
    }
    void TearDown() override {
        device.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (sdlWindow) SDL_DestroyWindow(sdlWindow);
        platform::SetPresentDevice(nullptr);
        platform::SetClientLayout(platform::ClientLayout{});
        platform::ResetMessageLayer();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A window of w x h showing the picture at (x, y) in a pw x ph area.
    void Open(int w, int h, int x, int y, int pw, int ph) {
        sdlWindow = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(nullptr, sdlWindow) << SDL_GetError();
        renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(nullptr, renderer) << SDL_GetError();
        platform::ClientLayout l;
        l.windowWidth = w;
        l.windowHeight = h;
        l.pictureX = x;
        l.pictureY = y;
        l.pictureWidth = pw;
        l.pictureHeight = ph;
        platform::SetClientLayout(l);
        device = std::make_unique<platform::SdlPresentDevice>(
            [this] { return renderer; }, [](const platform::PixelTarget& t) { return platform::CreateTargetDC(t); },
            [](HDC dc) { DeleteDC(dc); }, [this](SDL_Renderer*) { ++overlays; });
        platform::SetPresentDevice(device.get());
    }

    // Window pixels as 0xRRGGBB.
    std::vector<std::uint32_t> ReadBack(int w, int h) {
        std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
        EXPECT_EQ(0, SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4)) << SDL_GetError();
        for (auto& p : px) p &= 0xFFFFFF;
        return px;
    }

    // The test picture: top row blue, bottom row green, one red pixel at
    // (10, 20), the rest dark grey. Written in the buffer's own layout
    // (32-bit blue, green, red, unused).
    static void Paint(const platform::PixelTarget& t) {
        for (int y = 0; y < t.height; ++y) {
            std::uint8_t* row = t.Row(y);
            for (int x = 0; x < t.width; ++x) {
                std::uint8_t b = 0x20, g = 0x20, r = 0x20;
                if (y == 0) b = 0xFF, g = r = 0;
                if (y == t.height - 1) g = 0xFF, b = r = 0;
                if (x == 10 && y == 20) r = 0xFF, g = b = 0;
                row[x * 4] = b;
                row[x * 4 + 1] = g;
                row[x * 4 + 2] = r;
                row[x * 4 + 3] = 0;  // as GDI leaves it
            }
        }
    }

    // The same picture as a 24-bit SvDIB, the depth of the game's back surface.
    static void Paint(SvDIB& dib) {
        dib.Create(640, 480, 24);
        dib.FillRect(RGB(0x20, 0x20, 0x20), 0, 0, 640, 480);
        dib.FillRect(RGB(0, 0, 0xFF), 0, 0, 640, 1);
        dib.FillRect(RGB(0, 0xFF, 0), 0, 479, 640, 480);
        dib.SetPixel(10, 20, RGB(0xFF, 0, 0));
    }

    HWND window = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::SdlPresentDevice> device;
    int overlays = 0;
};

TEST_F(SdlPresentTest, FrameIsShownInPlaceWithTheOverlayOnTop) {
    Open(640, 480, 0, 0, 640, 480);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window)) << SvDDraw::GetErrorText();
    SvDIB frame;
    Paint(frame);
    // The present step of the game: the whole frame through the buffer's DC.
    HDC dc = dd.GetBackBufferDC();
    ASSERT_NE(nullptr, dc);
    frame.DrawToDC(dc, 0, 0, 0, 0, 640, 480);
    dd.ReleaseDC();
    dd.Present(true);
    EXPECT_EQ(1, overlays);
    auto px = ReadBack(640, 480);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_EQ(0x0000FFu, at(0, 0));
    EXPECT_EQ(0x0000FFu, at(639, 0));
    EXPECT_EQ(0x00FF00u, at(0, 479));
    EXPECT_EQ(0xFF0000u, at(10, 20));
    EXPECT_EQ(0x202020u, at(11, 20));
    EXPECT_EQ(0x202020u, at(10, 459));  // not flipped
}

TEST_F(SdlPresentTest, FrameIsScaledTwiceIntoA1280x960Window) {
    Open(1280, 960, 0, 0, 1280, 960);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    SvDIB frame;
    Paint(frame);
    frame.DrawToDC(dd.GetBackBufferDC(), 0, 0, 0, 0, 640, 480);
    dd.ReleaseDC();
    dd.Present(true);
    auto px = ReadBack(1280, 960);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 1280 + x]; };
    EXPECT_EQ(0x0000FFu, at(0, 1));
    EXPECT_EQ(0x202020u, at(0, 2));
    EXPECT_EQ(0x00FF00u, at(1279, 958));
    EXPECT_EQ(0x202020u, at(1279, 957));
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(0xFF0000u, at(20 + dx, 40 + dy));
    EXPECT_EQ(0x202020u, at(22, 40));
}

TEST_F(SdlPresentTest, WithoutDirectDrawTheWindowDcGoesThroughTheSameBufferAndScaling) {
    Open(1280, 960, 0, 0, 1280, 960);
    platform::SdlPresentDevice::InstallWindowDCs(device.get());
    platform::SetMainWindow(window);
    SvDIB frame;
    Paint(frame);  // its fills take the window DC only as a model: at most the first release shows
    int before = overlays;
    EXPECT_LE(before, 1);
    frame.DrawToWindow(0, 0);
    EXPECT_EQ(before + 1, overlays);
    auto px = ReadBack(1280, 960);
    EXPECT_EQ(0x0000FFu, px[1279]);
    EXPECT_EQ(0xFF0000u, px[41 * 1280 + 21]);
    // Drawn shifted up (WM_PAINT under an overlaying bar): the picture's row 2 is at the top.
    frame.DrawToWindow(0, -2);
    px = ReadBack(1280, 960);
    EXPECT_EQ(0x202020u, px[0]);
    EXPECT_EQ(0xFF0000u, px[36 * 1280 + 20]);
    // Taking and giving back the DC without drawing shows nothing new.
    int shown = overlays;
    ReleaseDC(window, GetDC(window));
    EXPECT_EQ(shown, overlays);
    platform::SetMainWindow(nullptr);
    platform::SdlPresentDevice::InstallWindowDCs(nullptr);
}

TEST_F(SdlPresentTest, LetterboxedPictureLeavesBlackBands) {
    Open(800, 480, 80, 0, 640, 480);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    Paint(dd.GetSurface());
    dd.Present(true);
    auto px = ReadBack(800, 480);
    EXPECT_EQ(0x000000u, px[79]);
    EXPECT_EQ(0x0000FFu, px[80]);
    EXPECT_EQ(0xFF0000u, px[20 * 800 + 90]);
    EXPECT_EQ(0x000000u, px[720]);
}

TEST_F(SdlPresentTest, LostTexturesAreMadeAgainAndTheFrameSurvives) {
    Open(640, 480, 0, 0, 640, 480);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    Paint(dd.GetSurface());
    device->OnTargetsReset();
    ASSERT_NE(nullptr, dd.GetBackBufferDC());  // restored on the request
    dd.ReleaseDC();
    dd.Present(true);
    EXPECT_EQ(0xFF0000u, ReadBack(640, 480)[20 * 640 + 10]);
    device->OnDeviceReset();
    dd.Present(true);  // the primary cannot be restored: everything is made again
    EXPECT_NE(nullptr, dd.GetSurface().bits);
    dd.Present(true);
    EXPECT_EQ(2, overlays);
}

TEST_F(SdlPresentTest, VerticalBlankWaitArmsOnlyTheNextPresent) {
    Open(640, 480, 0, 0, 640, 480);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    platform::IPresentDevice* dd2 = dd.GetDirectDraw();
    ASSERT_NE(nullptr, dd2);
    // The software renderer may or may not offer vsync; either way the
    // present goes on and nothing blocks.
    dd2->WaitForVerticalBlank();
    dd.Present(true);
    dd.Present(true);
    EXPECT_EQ(2, overlays);
}

}  // namespace
