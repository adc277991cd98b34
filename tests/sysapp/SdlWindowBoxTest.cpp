// The in-window box on the real window under SDL's dummy video driver:
// keys arrive as SDL events through the pump, the picture is read back
// from the renderer while the box is open.
#include <SDL.h>

#include "SysAppFixture.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"
#include "support/SdlInput.h"
#include "support/WindowCapture.h"
#include "engine/SvKeyStick.h"
#include "platform/window/KeyState.h"
#include "platform/window/WindowBox.h"

namespace sysapptest {
namespace {

constexpr std::uint32_t kGreen = 0xFF00C800u;

// A key pressed and let go.
void PushKey(SDL_Scancode sc, SDL_Keycode sym) {
    for (bool down : {true, false}) testsupport::PushKeySym(sc, sym, down);
}

using Capture = testsupport::WindowCapture;

// What a timer does inside the box's loop: read the window, then press keys.
struct During {
    Capture capture;
    std::vector<std::pair<SDL_Scancode, SDL_Keycode>> keys;
    // Pressed and kept held when the box's loop has them.
    std::vector<std::pair<SDL_Scancode, SDL_Keycode>> holds;
    std::function<void()> extra;
    bool done = false;
};
During* g_during = nullptr;

class SdlWindowBoxTest : public SysAppTest {
protected:
    void SetUp() override {
        SysAppTest::SetUp();
        platform::SetPresentDevice(nullptr);
        ASSERT_TRUE(platform::StartSdlWindowing()) << SDL_GetError();
        Start("[System]\r\nMenuMode=1\r\n");
        platform::SetDialogService(nullptr);  // the system's own box
        ASSERT_TRUE(platform::PresentationAvailable());
        ASSERT_TRUE(platform::WindowBoxAvailable());
        // A green picture in the window.
        SvDIB& back = app->GetBackSurface();
        back.FillRect(RGB(0, 200, 0), 0, 0, back.GetWidth(), back.GetHeight());
        platform::PixelTarget t;
        t.bits = static_cast<std::uint8_t*>(back.GetBits());
        t.width = back.GetWidth();
        t.height = back.GetHeight();
        t.stride = back.GetStride();
        t.bitCount = back.GetBitCount();
        t.bottomUp = true;
        platform::UploadFrame(t);
        platform::PresentWindow();
    }
    void TearDown() override {
        delete app;
        app = nullptr;
        platform::StopSdlWindowing();
        SysAppTest::TearDown();
    }
    // Acts once the box's loop runs: a message to a window of its own,
    // which the loop dispatches (the fake clock lets no timer fall due).
    void WhileOpen(During& d) {
        g_during = &d;
        if (!m_helper) m_helper = platform::CreateMessageWindow(&Helper);
        PostMessage(m_helper, WM_USER, 0, 0);
    }
    static LRESULT Helper(HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg != WM_USER) return DefWindowProc(h, msg, w, l);
        if (!g_during || g_during->done || platform::OpenWindowBoxes().empty()) return 0;
        g_during->done = true;
        g_during->capture.Read();
        if (g_during->extra) g_during->extra();
        for (auto [sc, sym] : g_during->keys) PushKey(sc, sym);
        for (auto [sc, sym] : g_during->holds) testsupport::PushKeySym(sc, sym, true);
        return 0;
    }
    HWND m_helper = nullptr;
};

TEST_F(SdlWindowBoxTest, EnterAnswersTheDefaultButtonAndTheBoxShowsOverThePicture) {
    Capture before;
    ASSERT_TRUE(before.Read());
    const int cx = before.w / 2, cy = before.h / 2;
    ASSERT_EQ(kGreen, before.At(cx, cy));
    During d;
    d.keys = {{SDL_SCANCODE_RETURN, SDLK_RETURN}};
    WhileOpen(d);
    EXPECT_EQ(IDCANCEL, MessageBoxA(hwnd, "本当に終了しますか？\n二行目", "Ombrel", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION));
    ASSERT_TRUE(d.done);
    EXPECT_NE(kGreen, d.capture.At(cx, cy)) << "the box covers the picture's centre";
    EXPECT_EQ(kGreen, d.capture.At(5, before.h - 5)) << "the picture around it stays";
    Capture after;
    ASSERT_TRUE(after.Read());
    EXPECT_EQ(kGreen, after.At(cx, cy)) << "gone once answered";
    EXPECT_TRUE(SvApp::IsActive()) << "the box does not deactivate the application";
}

// The key that answers a box (Enter on the box that says the music cannot
// play, Esc on the close question) is held from before for the scene below,
// which skips on a press: held, but never newly pressed, until let go.
TEST_F(SdlWindowBoxTest, TheKeyThatAnswersABoxIsNoPressForTheScene) {
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode sym;
        int vk;
        int bit;
        UINT flags;
    } cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN, SvJoyStick::kButtonA, MB_OK | MB_ICONEXCLAMATION},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE, SvJoyStick::kButtonB, MB_OKCANCEL | MB_ICONQUESTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        SvKeyStick keys;
        keys.Update();
        During d;
        d.holds = {{c.sc, c.sym}};
        WhileOpen(d);
        MessageBoxA(hwnd, "音楽を演奏できません", "Ombrel", c.flags);
        ASSERT_TRUE(d.done);
        const std::int32_t after = keys.Update();
        EXPECT_EQ(c.bit << 16, after) << "held, not newly pressed";
        EXPECT_EQ(0x8000, GetAsyncKeyState(c.vk) & 0xFFFF) << "no press since the last read";
        EXPECT_EQ(c.bit << 16, keys.Update());
        // Let go and pressed again: a press like any other.
        testsupport::PushKeySym(c.sc, c.sym, false);
        EXPECT_EQ(0, keys.Update());
        testsupport::PushKeySym(c.sc, c.sym, true);
        EXPECT_EQ((c.bit << 16) | c.bit, keys.Update());
        testsupport::PushKeySym(c.sc, c.sym, false);
        keys.Update();
        // The keys' window messages are not for the next box.
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

// Boxes with one button (the factory's box without an owner, the version
// box, the V-Sync notice) show over the last presented picture as the
// others do; a wide box simply covers more of it.
TEST_F(SdlWindowBoxTest, OkOnlyBoxesShowOverTheLastPresentedPicture) {
    for (bool ddraw : {false, true}) {
        SCOPED_TRACE(ddraw ? "DirectDraw" : "window DC");
        if (ddraw) {
            ASSERT_TRUE(app->InitDDraw());
        }
        // The picture through DirectDraw or the window's own path.
        for (int i = 0; i < 3; ++i) {
            clock.AdvanceMs(40);
            app->Present(false);
        }
        Capture before;
        ASSERT_TRUE(before.Read());
        ASSERT_EQ(kGreen, before.At(5, before.h - 5));
        struct Case {
            HWND owner;
            const char* text;
            UINT flags;
        } cases[] = {
            {nullptr, "CMySceneFactory::CreateScene シーン未定義", MB_OK},
            {hwnd, "Ombrel\n\n版 1.00\n\nこの箱は横に広いお知らせです。ＯＫで閉じます。", MB_OK | MB_ICONINFORMATION},
            {hwnd, "終了しますか？", MB_OKCANCEL | MB_ICONQUESTION},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.flags);
            During d;
            d.keys = {{SDL_SCANCODE_RETURN, SDLK_RETURN}};
            WhileOpen(d);
            MessageBoxA(c.owner, c.text, "Ombrel", c.flags);
            ASSERT_TRUE(d.done);
            const int cx = before.w / 2, cy = before.h / 2;
            EXPECT_NE(kGreen, d.capture.At(cx, cy)) << "the box is shown";
            for (auto [x, y] : {std::pair{5, before.h / 4}, std::pair{before.w - 5, before.h - 5},
                                std::pair{cx, before.h - 30}, std::pair{5, cy}})
                EXPECT_EQ(kGreen, d.capture.At(x, y)) << x << "," << y;
        }
        if (ddraw) app->ReleaseDDraw();
    }
}

TEST_F(SdlWindowBoxTest, EscapeAnswersCancelOrOkAndNothingOnYesNo) {
    struct Case {
        UINT flags;
        std::vector<std::pair<SDL_Scancode, SDL_Keycode>> keys;
        int answer;
    };
    const Case cases[] = {
        {MB_OKCANCEL, {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}}, IDCANCEL},
        {MB_OK | MB_ICONINFORMATION, {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}}, IDOK},
        {MB_YESNO | MB_ICONEXCLAMATION, {{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}, {SDL_SCANCODE_N, SDLK_n}}, IDNO},
    };
    for (const Case& c : cases) {
        During d;
        d.keys = c.keys;
        WhileOpen(d);
        EXPECT_EQ(c.answer, MessageBoxA(hwnd, "質問", "Ombrel", c.flags)) << c.flags;
        EXPECT_TRUE(d.done);
    }
}

TEST_F(SdlWindowBoxTest, FrameTimerIsResetAndAScreenshotDoesNotContainTheBox) {
    EXPECT_TRUE(app->Present(false));
    During d;
    d.keys = {{SDL_SCANCODE_RETURN, SDLK_RETURN}};
    d.extra = [this] {
        clock.AdvanceMs(4000);
        app->GetBackSurface().SaveBMP("capture000.bmp", false);
    };
    WhileOpen(d);
    EXPECT_EQ(IDOK, app->MessageBox("リセットしますか？", MB_OKCANCEL | MB_ICONQUESTION));
    ASSERT_TRUE(d.done);
    EXPECT_TRUE(app->Present(false)) << "the time in the box is not caught up";
    app->GetBackSurface().SaveBMP("after.bmp", false);
    std::string shot = folder.Read("capture000.bmp");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(folder.Read("after.bmp"), shot) << "the screenshot holds the picture only";
}

}  // namespace
}  // namespace sysapptest
