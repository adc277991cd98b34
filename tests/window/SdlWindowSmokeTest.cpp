// The real window on SDL's dummy video driver: created, pumped, its drawn
// menu opened and closed by synthetic input, the result read back.
#include <SDL.h>

#include "WindowFixture.h"
#include "platform/window/MenuLoop.h"
#include "platform/window/Presentation.h"
#include "engine/SvDIB.h"
#include "platform/window/AppState.h"
#include "platform/window/DrawableSize.h"
#include "platform/system/Clock.h"
#include "platform/window/SdlWindow.h"
#include "support/SdlInput.h"
#include "support/WindowCapture.h"
#include "support/HeadlessApp.h"

namespace windowtest {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kFace = 0xFFD4D0C8u;

using testsupport::PushKeySym;

using Capture = testsupport::WindowCapture;

// Pumps until the window is active: at once on the dummy driver, after the
// focus arrives on a real display.
bool WaitActive() {
    std::uint32_t start = platform::Clock().MonotonicMs();
    while (!SvApp::PumpMessages() && !SvApp::IsActive() && platform::Clock().MonotonicMs() - start < 3000) SDL_Delay(5);
    return SvApp::IsActive();
}

Capture* g_during = nullptr;
int g_ticks = 0;

class SdlWindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetAppLayers();
        ASSERT_TRUE(platform::StartSdlWindowing()) << SDL_GetError();
    }
    void TearDown() override {
        delete app;
        platform::StopSdlWindowing();
        testsupport::ResetAppLayers();
    }
    testsupport::DialogRecorder dialogs;
    TestApp* app = nullptr;
};

TEST_F(SdlWindowSmokeTest, WindowMenuAndReadBack) {
    app = new TestApp;
    HWND hwnd = app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "スモーク", nullptr);
    app->SetClientSize(640, 480, true);
    SetMenu(hwnd, BuildWindowMenu());
    app->screen.SetMenuMode(1, true);
    app->ApplyClientSize(true);
    app->CentreWindow();
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(platform::PresentationAvailable());
    EXPECT_TRUE(WaitActive());  // the dummy driver reports no focus; the window is active all the same

    // A red frame below the bar.
    std::vector<std::uint32_t> frame(640 * 480, 0x00FF0000u);
    platform::PixelTarget t;
    t.bits = reinterpret_cast<std::uint8_t*>(frame.data());
    t.width = 640;
    t.height = 480;
    t.stride = 640 * 4;
    t.bottomUp = false;
    platform::UploadFrame(t);
    platform::PresentWindow();
    Capture before;
    ASSERT_TRUE(before.Read());
    ASSERT_EQ(640, before.w);
    ASSERT_EQ(500, before.h);
    EXPECT_EQ(kFace, before.At(600, 5));   // the bar
    EXPECT_EQ(kRed, before.At(20, 60));    // the picture, below it
    EXPECT_EQ(kRed, before.At(639, 499));
    bool textOnBar = false;
    for (int x = 0; x < 80; ++x)
        for (int y = 2; y < 18; ++y)
            if (before.At(x, y) != kFace && before.At(x, y) != 0xFFFFFFFFu) textOnBar = true;
    EXPECT_TRUE(textOnBar);  // the item texts are drawn

    // Alt opens the bar, Down its first menu; a timer reads the window while it is open, then Esc twice.
    Capture during;
    g_during = &during;
    g_ticks = 0;
    SetTimer(hwnd, 99, 10, [](HWND h, UINT, UINT_PTR, DWORD) {
        if (g_ticks++ != 1) return;
        EXPECT_TRUE(platform::CurrentMenuView().active);
        g_during->Read();
        PushKeySym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
        PushKeySym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
        PushKeySym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
        PushKeySym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
        (void)h;
    });
    PushKeySym(SDL_SCANCODE_LALT, SDLK_LALT, true, KMOD_LALT);
    PushKeySym(SDL_SCANCODE_LALT, SDLK_LALT, false);
    PushKeySym(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    PushKeySym(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
    for (int i = 0; i < 200 && !app->Saw(WM_EXITMENULOOP); ++i) {
        SvApp::PumpMessages();
        WaitMessage();
    }
    KillTimer(hwnd, 99);
    ASSERT_TRUE(app->Saw(WM_ENTERMENULOOP));
    ASSERT_TRUE(app->Saw(WM_EXITMENULOOP));
    ASSERT_EQ(640, during.w);
    // The drop-down covers the picture below the first bar item, with the highlight on its first item.
    EXPECT_NE(kRed, during.At(30, 60));
    EXPECT_EQ(0xFF0A246Au, during.At(30, 20 + 3 + 2));
    EXPECT_FALSE(platform::CurrentMenuView().active);

    Capture after;
    ASSERT_TRUE(after.Read());
    EXPECT_EQ(kRed, after.At(30, 60));  // closed again
    EXPECT_EQ(kFace, after.At(600, 5));
}

void PushMouse(Uint32 type, int x, int y, Uint8 button = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST_F(SdlWindowSmokeTest, PumpTurnsEventsIntoMessages) {
    app = new TestApp;
    HWND hwnd = app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "pump", nullptr);
    app->SetClientSize(640, 480, true);
    SetMenu(hwnd, BuildWindowMenu());
    app->screen.SetMenuMode(1, true);
    app->ApplyClientSize(true);
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(WaitActive());
    auto take = [&] {
        app->seen.clear();
        SvApp::PumpMessages();
        std::vector<MSG> out;
        for (auto& m : app->seen)
            if (m.message != WM_WINDOWPOSCHANGING && m.message != WM_WINDOWPOSCHANGED && m.message != WM_PAINT) out.push_back(m);
        return out;
    };

    PushKeySym(SDL_SCANCODE_A, SDLK_a, true);
    PushKeySym(SDL_SCANCODE_KP_4, SDLK_KP_4, true);
    PushKeySym(SDL_SCANCODE_A, SDLK_a, false);
    auto keys = take();
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(WM_KEYDOWN, keys[0].message);
    EXPECT_EQ(static_cast<WPARAM>('A'), keys[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>(VK_NUMPAD4), keys[1].wParam);
    EXPECT_EQ(WM_KEYUP, keys[2].message);

    // Client coordinates lie below the bar; over the bar there is no client move.
    PushMouse(SDL_MOUSEMOTION, 100, 30);
    auto move = take();
    ASSERT_EQ(2u, move.size());
    EXPECT_EQ(WM_SETCURSOR, move[0].message);
    EXPECT_EQ(HTCLIENT, LOWORD(static_cast<std::uintptr_t>(move[0].lParam)));
    EXPECT_EQ(WM_MOUSEMOVE, move[1].message);
    EXPECT_EQ(100, GET_X_LPARAM(move[1].lParam));
    EXPECT_EQ(10, GET_Y_LPARAM(move[1].lParam));
    PushMouse(SDL_MOUSEMOTION, 100, 5);
    for (auto& m : take()) EXPECT_NE(WM_MOUSEMOVE, m.message);
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT);
    PushMouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_BUTTON_RIGHT);
    auto buttons = take();
    ASSERT_EQ(2u, buttons.size());
    EXPECT_EQ(WM_LBUTTONDOWN, buttons[0].message);
    EXPECT_EQ(30, GET_Y_LPARAM(buttons[0].lParam));
    EXPECT_EQ(WM_RBUTTONUP, buttons[1].message);

    // Focus: lost and regained; not lost to our own boxes.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    take();
    EXPECT_FALSE(SvApp::IsActive());
    EXPECT_FALSE(platform::AppActive());
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    take();
    EXPECT_TRUE(SvApp::IsActive());
    platform::BeginOwnModal();
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    platform::EndOwnModal();
    take();
    EXPECT_TRUE(SvApp::IsActive());

    PushWindow(SDL_WINDOWEVENT_EXPOSED);
    SvApp::PumpMessages();
    EXPECT_TRUE(app->Saw(WM_PAINT));

    // The close button asks; a termination signal does not.
    dialogs.Answer(IDCANCEL);
    PushWindow(SDL_WINDOWEVENT_CLOSE);
    take();
    EXPECT_EQ(1u, dialogs.Boxes().size());
    EXPECT_TRUE(IsWindow(hwnd));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(SvApp::PumpMessages() || SvApp::PumpMessages());
    EXPECT_EQ(1u, dialogs.Boxes().size());
    EXPECT_FALSE(IsWindow(hwnd));
    platform::SetQuitRequested(false);
}

TEST_F(SdlWindowSmokeTest, DrawingIntoTheWindowShowsThePictureUnderTheOverlayingBar) {
    app = new TestApp;
    HWND hwnd = app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "gdi", nullptr);
    app->SetClientSize(640, 480, true);
    SetMenu(hwnd, BuildWindowMenu());
    app->screen.SetMenuMode(2, true);
    app->ApplyClientSize(true);
    ShowWindow(hwnd, SW_SHOW);
    SvApp::PumpMessages();
    SvDIB back;
    ASSERT_TRUE(back.Create(640, 480, 24));
    back.FillRect(RGB(0, 0, 255), 0, 0, 640, 480);
    back.FillRect(RGB(0, 255, 0), 0, 0, 640, 30);  // the picture's top rows
    // The pointer enters the top band: the bar overlays the picture.
    PushMouse(SDL_MOUSEMOTION, 300, 5);
    SvApp::PumpMessages();
    ASSERT_TRUE(app->screen.IsMenuOverlay());
    back.DrawToWindow(0, -app->screen.GetMenuHeight());
    Capture c;
    ASSERT_TRUE(c.Read());
    ASSERT_EQ(480, c.h);
    EXPECT_EQ(kFace, c.At(600, 5));             // the bar covers rows 0-19
    EXPECT_EQ(0xFF00FF00u, c.At(600, 25));      // picture row 25, in place
    EXPECT_EQ(0xFF0000FFu, c.At(600, 479));
    // The next move in the client area hides the bar; the picture's top shows again.
    PushMouse(SDL_MOUSEMOTION, 300, 200);
    SvApp::PumpMessages();
    ASSERT_FALSE(app->screen.IsMenuOverlay());
    back.DrawToWindow(0, -app->screen.GetMenuHeight());
    ASSERT_TRUE(c.Read());
    EXPECT_EQ(0xFF00FF00u, c.At(600, 5));
}

TEST_F(SdlWindowSmokeTest, FullScreenLetterboxesThePicture) {
    app = new TestApp;
    HWND hwnd = app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "full", nullptr);
    app->SetClientSize(640, 480, true);
    SetMenu(hwnd, BuildWindowMenu());
    app->screen.SetMenuMode(2, true);
    app->ApplyClientSize(true);
    ShowWindow(hwnd, SW_SHOW);
    SvApp::PumpMessages();
    RECT window;
    GetWindowRect(hwnd, &window);
    ASSERT_TRUE(app->screen.SetFullScreen(640, 480, 0));
    const auto& l = platform::GetClientLayout();
    EXPECT_EQ(640, l.clientWidth);
    EXPECT_EQ(480, l.clientHeight);
    // The picture keeps its 4:3 shape inside the output, centred.
    EXPECT_NEAR(l.pictureWidth * 3, l.pictureHeight * 4, 8);
    EXPECT_EQ(l.windowWidth - l.pictureWidth - l.pictureX, l.pictureX);
    ASSERT_TRUE(app->screen.RestoreWindow());
    RECT back;
    GetWindowRect(hwnd, &back);
    EXPECT_EQ(window.left, back.left);
    EXPECT_EQ(window.top, back.top);
    EXPECT_EQ(480, back.bottom - back.top);
}

// A drawable that keeps its window size whatever SDL says (an X server
// without a window manager), or one that goes full screen at 800 x 600.
bool KeptSize(SDL_Window*, int& w, int& h) {
    w = 640;
    h = 480;
    return true;
}
bool SmallDisplay(SDL_Window* window, int& w, int& h) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    w = full ? 800 : 640;
    h = full ? 600 : 480;
    return true;
}

TEST_F(SdlWindowSmokeTest, FullScreenFollowsTheDrawablesRealSize) {
    app = new TestApp;
    HWND hwnd = app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "full", nullptr);
    app->SetClientSize(640, 480, true);
    app->screen.SetMenuMode(2, true);
    app->ApplyClientSize(true);
    ShowWindow(hwnd, SW_SHOW);
    SvApp::PumpMessages();

    // The window kept its size: the switch did not happen, and the picture
    // fills the window as before, not a display-sized area of it.
    platform::SetDrawableSizeProbe(&KeptSize);
    EXPECT_FALSE(app->screen.SetFullScreen(640, 480, 0));
    EXPECT_FALSE(app->screen.IsFullScreen());
    EXPECT_FALSE(platform::GetScreen().changed);
    const auto& l = platform::GetClientLayout();
    EXPECT_EQ(640, l.windowWidth);
    EXPECT_EQ(480, l.windowHeight);
    EXPECT_EQ(0, l.pictureX);
    EXPECT_EQ(640, l.pictureWidth);

    // A real switch is letterboxed within the size read back.
    platform::SetDrawableSizeProbe(&SmallDisplay);
    ASSERT_TRUE(app->screen.SetFullScreen(640, 480, 0));
    EXPECT_EQ(800, l.windowWidth);
    EXPECT_EQ(600, l.windowHeight);
    EXPECT_EQ(800, l.pictureWidth);
    EXPECT_EQ(600, l.pictureHeight);
    EXPECT_EQ(0, l.pictureX);
    EXPECT_EQ(0, l.pictureY);
    ASSERT_TRUE(app->screen.RestoreWindow());
    platform::SetDrawableSizeProbe(nullptr);
}

}  // namespace
}  // namespace windowtest
