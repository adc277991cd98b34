// The one presentation path on SDL's dummy video driver with the software
// renderer: DirectDraw (SvDDraw on the device StartSdlWindowing installs)
// and the main window's DC (DirectDraw off) both upload into the window's
// one frame texture, drawn scaled with the overlay on top; what is
// presented is read back from the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/CSystemApp.h"
#include "engine/SvApp.h"
#include "engine/SvDDraw.h"
#include "engine/SvDIB.h"
#include "platform/window/ClientMapping.h"
#include "platform/graphics/Gdi.h"
#include "platform/window/Messages.h"
#include "platform/window/PresentDevice.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlPresentDevice.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/Window.h"
#include "platform/window/WindowDC.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/HeadlessApp.h"
#include "support/TempProgramFolder.h"

namespace {

constexpr std::uint32_t kBlue = 0x0000FFu, kGreen = 0x00FF00u, kRed = 0xFF0000u, kGrey = 0x202020u;
constexpr std::uint32_t kYellow = 0xFFFF00u;

// The test picture as a 24-bit SvDIB, the depth of the game's back surface:
// top row blue, bottom row green, one red pixel at (10, 20), the rest grey.
void Paint(SvDIB& dib) {
    dib.Create(640, 480, 24);
    dib.FillRect(RGB(0x20, 0x20, 0x20), 0, 0, 640, 480);
    dib.FillRect(RGB(0, 0, 0xFF), 0, 0, 640, 1);
    dib.FillRect(RGB(0, 0xFF, 0), 0, 479, 640, 480);
    dib.SetPixel(10, 20, RGB(0xFF, 0, 0));
}

// The SDL window of the main window: the only one there is.
SDL_Window* OnlySdlWindow() {
    for (Uint32 id = 1; id < 10000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

struct Capture {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    bool Read() {
        if (!platform::ReadWindowPixels(pixels, w, h)) return false;
        for (auto& p : pixels) p &= 0xFFFFFF;
        return true;
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        testsupport::ResetAppLayers();
        ASSERT_TRUE(platform::StartSdlWindowing()) << SDL_GetError();
        // Other code of the process may have replaced the window DCs.
        platform::InstallWindowDCs();
    }
    void TearDown() override {
        delete app;
        platform::RemoveOverlayPainter(painter);
        platform::StopSdlWindowing();
        testsupport::ResetAppLayers();
    }

    // The main window, 640x480 with no bar, shown.
    void Open() {
        app = new SvApp;
        hwnd = app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "present", nullptr);
        app->SetClientSize(640, 480, false);
        ShowWindow(hwnd, SW_SHOW);
        SvApp::PumpMessages();
        ASSERT_TRUE(platform::PresentationAvailable());
    }
    // The real window takes a size of its own (as a window manager or a
    // high-density display gives it); the picture is scaled into it.
    void Resize(int w, int h) {
        SDL_Window* window = OnlySdlWindow();
        ASSERT_NE(nullptr, window);
        SDL_SetWindowSize(window, w, h);
        SvApp::PumpMessages();
        ASSERT_EQ(w, platform::GetClientLayout().windowWidth);
        ASSERT_EQ(h, platform::GetClientLayout().windowHeight);
    }
    // A message box's stand-in: a yellow 2x2 square at (100, 100) of the window.
    void AddPainter() {
        painter = platform::AddOverlayPainter([](const platform::PixelTarget& t) {
            for (int y = 100; y < 102; ++y)
                for (int x = 100; x < 102; ++x) reinterpret_cast<std::uint32_t*>(t.Row(y))[x] = 0xFF000000u | kYellow;
        });
        platform::OverlayChanged();
    }

    SvApp* app = nullptr;
    HWND hwnd = nullptr;
    int painter = 0;
    testsupport::DialogRecorder dialogs;
};

// The present step of the game with DirectDraw on: the whole frame through
// the back buffer's DC, then Present.
void PresentThroughDirectDraw(SvDDraw& dd, SvDIB& frame) {
    HDC dc = dd.GetBackBufferDC();
    ASSERT_NE(nullptr, dc) << SvDDraw::GetErrorText();
    frame.DrawToDC(dc, 0, 0, 0, 0, 640, 480);
    dd.ReleaseDC();
    dd.Present(true);
}

TEST_F(PresentationTest, StartUpInstallsTheRealDeviceAndStopRemovesIt) {
    EXPECT_NE(nullptr, dynamic_cast<platform::SdlPresentDevice*>(platform::PresentDevice()));
    platform::StopSdlWindowing();
    EXPECT_EQ(nullptr, platform::PresentDevice());
    // Headless (no window to present on): DirectDraw cannot start, and the game presents through the window DC.
    platform::SdlPresentDevice device;
    platform::SetPresentDevice(&device);
    app = new SvApp;
    hwnd = app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "headless", nullptr);
    SvDDraw dd;
    EXPECT_FALSE(dd.Init(hwnd));
    EXPECT_STREQ("DirectDrawを作成できません", SvDDraw::GetErrorText());
    platform::SetPresentDevice(nullptr);
}

TEST_F(PresentationTest, BothPathsShowTheFrameInPlaceWithTheOverlayOnTopInOneTexture) {
    Open();
    AddPainter();
    SvDIB frame;
    Paint(frame);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(hwnd)) << SvDDraw::GetErrorText();
    for (bool directDraw : {true, false}) {
        SCOPED_TRACE(directDraw ? "DirectDraw" : "window DC");
        // Black first: each path has to put the whole picture there itself.
        SvDIB black;
        black.Create(640, 480, 24);
        PresentThroughDirectDraw(dd, black);
        if (directDraw) PresentThroughDirectDraw(dd, frame);
        else frame.DrawToWindow(0, 0);
        Capture c;
        ASSERT_TRUE(c.Read());
        ASSERT_EQ(640, c.w);
        ASSERT_EQ(480, c.h);
        EXPECT_EQ(kBlue, c.At(0, 0));
        EXPECT_EQ(kBlue, c.At(639, 0));
        EXPECT_EQ(kGreen, c.At(0, 479));
        EXPECT_EQ(kGreen, c.At(639, 479));
        EXPECT_EQ(kRed, c.At(10, 20));  // red stays red: no red/blue swap
        EXPECT_EQ(kGrey, c.At(11, 20));
        EXPECT_EQ(kGrey, c.At(10, 459));  // not flipped
        EXPECT_EQ(kYellow, c.At(100, 100));
        EXPECT_EQ(kYellow, c.At(101, 101));
        EXPECT_EQ(kGrey, c.At(102, 102));
    }
    // Both paths drew through the window's own frame texture; nobody made a second one.
    platform::PresentationTextures t = platform::GetPresentationTextures();
    EXPECT_EQ(1, t.frame);
    EXPECT_EQ(1, t.framesMade);
    EXPECT_EQ(1, t.overlay);
}

struct ScaleCase {
    int w, h;        // the real window's size
    int x0, scale;   // where the picture starts and its scale
};

TEST_F(PresentationTest, BothPathsScaleAndLetterboxThePictureWithTheOverlay) {
    const ScaleCase cases[] = {{1280, 960, 0, 2}, {800, 480, 80, 1}};
    for (const ScaleCase& s : cases) {
        for (bool directDraw : {true, false}) {
            SCOPED_TRACE(std::to_string(s.w) + (directDraw ? " DirectDraw" : " window DC"));
            Open();
            Resize(s.w, s.h);
            AddPainter();
            SvDIB frame;
            Paint(frame);
            SvDDraw dd;
            if (directDraw) {
                ASSERT_TRUE(dd.Init(hwnd));
                PresentThroughDirectDraw(dd, frame);
            } else {
                frame.DrawToWindow(0, 0);
            }
            Capture c;
            ASSERT_TRUE(c.Read());
            ASSERT_EQ(s.w, c.w);
            ASSERT_EQ(s.h, c.h);
            const int k = s.scale, x0 = s.x0, right = x0 + 640 * k - 1, bottom = 480 * k - 1;
            EXPECT_EQ(kBlue, c.At(x0, k - 1));
            EXPECT_EQ(kGrey, c.At(x0, k));
            EXPECT_EQ(kBlue, c.At(right, 0));
            EXPECT_EQ(kGreen, c.At(right, bottom));
            EXPECT_EQ(kGrey, c.At(right, bottom - k));
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) EXPECT_EQ(kRed, c.At(x0 + 10 * k + dx, 20 * k + dy));
            EXPECT_EQ(kGrey, c.At(x0 + 11 * k, 20 * k));
            EXPECT_EQ(kGrey, c.At(x0 + 10 * k, bottom - 20 * k));  // not flipped
            if (x0 > 0) {
                EXPECT_EQ(0u, c.At(x0 - 1, 240));  // the letterbox bands
                EXPECT_EQ(0u, c.At(right + 1, 240));
            }
            // The overlay is scaled with the window.
            EXPECT_EQ(kYellow, c.At(x0 + 100 * k, 100 * k));
            EXPECT_EQ(kYellow, c.At(x0 + 102 * k - 1, 102 * k - 1));
            EXPECT_EQ(kGrey, c.At(x0 + 102 * k, 102 * k));
            if (!directDraw) {
                // Drawn shifted up, as WM_PAINT draws at (0, -bar height): the
                // picture's row 2 is at the top, with the same scaling.
                frame.DrawToWindow(0, -2);
                ASSERT_TRUE(c.Read());
                EXPECT_EQ(kGrey, c.At(x0, 0));
                EXPECT_EQ(kRed, c.At(x0 + 10 * k, 18 * k));
                EXPECT_EQ(kGrey, c.At(x0 + 10 * k, 20 * k));
            }
            EXPECT_EQ(1, platform::GetPresentationTextures().framesMade);
            dd.ReleaseAll();
            platform::RemoveOverlayPainter(painter);
            delete app;
            app = nullptr;
            testsupport::ResetAppLayers();
        }
    }
}

TEST_F(PresentationTest, TheWindowDcTakenOnlyAsAModelShowsNothingNew) {
    Open();
    SvDIB frame;
    Paint(frame);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(hwnd));
    PresentThroughDirectDraw(dd, frame);
    // Memory DCs modelled on the window DC: taken and given back untouched.
    ReleaseDC(hwnd, GetDC(hwnd));
    SvDIB other;
    other.Create(64, 64, 24);
    Capture c;
    ASSERT_TRUE(c.Read());
    EXPECT_EQ(kRed, c.At(10, 20));
    EXPECT_EQ(kBlue, c.At(0, 0));
}

TEST_F(PresentationTest, RendererResetsReachTheDeviceAndTheFrameSurvives) {
    Open();
    SvDIB frame;
    Paint(frame);
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(hwnd));
    PresentThroughDirectDraw(dd, frame);
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        SvApp::PumpMessages();
    };

    // Targets lost: the back buffer is restored at the next DC request.
    push(SDL_RENDER_TARGETS_RESET);
    PresentThroughDirectDraw(dd, frame);
    Capture c;
    ASSERT_TRUE(c.Read());
    EXPECT_EQ(kRed, c.At(10, 20));
    EXPECT_EQ(1, platform::GetPresentationTextures().framesMade);

    // The renderer itself lost: its frame texture is made again and filled
    // with the last frame at once (a repaint shows it before the next present).
    push(SDL_RENDER_DEVICE_RESET);
    platform::PresentationTextures t = platform::GetPresentationTextures();
    EXPECT_EQ(1, t.frame);
    EXPECT_EQ(2, t.framesMade);
    ASSERT_TRUE(c.Read());
    EXPECT_EQ(kRed, c.At(10, 20));
    // DirectDraw's primary cannot be restored: the present makes everything again.
    dd.Present(true);
    platform::PixelTarget back = dd.GetSurface();
    ASSERT_NE(nullptr, back.bits);
    EXPECT_EQ(0, back.bits[(20 * 640 + 10) * 4 + 2]) << "made again and cleared";
    PresentThroughDirectDraw(dd, frame);
    ASSERT_TRUE(c.Read());
    EXPECT_EQ(kRed, c.At(10, 20));
    EXPECT_EQ(kGreen, c.At(0, 479));
}

TEST_F(PresentationTest, VerticalBlankWaitArmsOnlyTheNextPresent) {
    Open();
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(hwnd));
    SDL_Renderer* renderer = SDL_GetRenderer(OnlySdlWindow());
    ASSERT_NE(nullptr, renderer);
    auto vsync = [&] {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    };
    EXPECT_FALSE(vsync()) << "made without vsync";
    platform::IPresentDevice* dd2 = dd.GetDirectDraw();
    ASSERT_NE(nullptr, dd2);
    // Where the renderer cannot, nothing waits; either way the present goes on.
    bool armed = dd2->WaitForVerticalBlank();
    EXPECT_EQ(armed, vsync());
    dd.Present(true);
    EXPECT_FALSE(vsync()) << "for one present only";
    dd.Present(true);
    EXPECT_FALSE(vsync());
}

// The program's start-up: the system application finds the device that
// StartSdlWindowing installed and presents through it.
TEST_F(PresentationTest, TheSystemApplicationPresentsThroughTheInstalledDevice) {
    testsupport::TempProgramFolder folder;
    testsupport::FakeClock clock;
    auto* sys = new CSystemApp;
    app = sys;
    hwnd = sys->CreateMainWindow(0, 0x00CA0000, "Ombrel", nullptr);
    ShowWindow(hwnd, SW_SHOW);
    SvApp::PumpMessages();
    ASSERT_TRUE(sys->InitDDraw()) << SvDDraw::GetErrorText();
    Paint(sys->GetBackSurface());
    // The first drawn frame copies the back surface; the next one shows it.
    int drawn = 0;
    for (int i = 0; i < 200 && drawn < 2; ++i)
        if (sys->Present(false)) ++drawn;
    ASSERT_EQ(2, drawn);
    Capture c;
    ASSERT_TRUE(c.Read());
    int top = platform::GetClientLayout().pictureY;
    EXPECT_EQ(kBlue, c.At(0, top));
    EXPECT_EQ(kRed, c.At(10, top + 20));
    EXPECT_EQ(kGreen, c.At(639, top + 479));
    EXPECT_EQ(1, platform::GetPresentationTextures().framesMade);
}

}  // namespace
