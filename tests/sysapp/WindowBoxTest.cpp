// The message box drawn inside the main window, with a display backend that
// keeps the overlay in memory: answers from the keyboard and the mouse, the
// modal loop, and what it leaves alone (the back surface, screenshots).
#include <functional>

#include "SysAppFixture.h"
#include "platform/window/WindowBox.h"

namespace sysapptest {
namespace {

// Mirrors the main window's overlay into memory, as the SDL window does.
class OverlayBackend : public platform::IWindowBackend {
public:
    OverlayBackend() { platform::SetWindowBackend(this); }
    ~OverlayBackend() override { platform::SetWindowBackend(nullptr); }
    void WindowChanged(HWND) override {}
    void WindowDestroyed(HWND) override {}
    // Rebuilds the whole overlay on each change instead of patching it, so a box that has closed
    // leaves no pixels behind. Without a main window the last picture is kept and only the change
    // count moves.
    void OverlayChanged() override {
        ++changes;
        HWND main = platform::MainWindow();
        const platform::WindowState* w = main ? platform::GetWindowState(main) : nullptr;
        if (!w) return;
        width = w->width;
        height = w->height;
        // Zero stands for "nothing drawn" in Drawn(), so the buffer must be cleared before the
        // open boxes paint into it.
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        platform::PixelTarget t;
        t.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
        t.width = width;
        t.height = height;
        t.stride = width * 4;
        t.bitCount = 32;
        // Top-down rows let a test find a pixel at y * width + x, as the text test does.
        t.bottomUp = false;
        platform::PaintWindowBoxes(t);
    }
    void CursorChanged() override {}
    void WarpPointer(POINT) override {}
    bool PointerOutside(POINT&) override { return false; }

    int Drawn() const {
        int n = 0;
        for (auto p : pixels) n += p != 0;
        return n;
    }
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    int changes = 0;
};

// Runs steps inside the box's modal loop: each posted step is a message to
// a window of its own, dispatched by the loop.
class Steps {
public:
    // The window procedure is static and reaches the object through s_self, so only one Steps can
    // be in use at a time.
    Steps() {
        s_self = this;
        m_window = platform::CreateMessageWindow(&Proc);
    }
    // A step message dispatched after this finds s_self null and falls through to DefWindowProc,
    // so no step runs on a dead object.
    ~Steps() { s_self = nullptr; }
    // The message carries the step's index in wParam, 0 for the first. Nothing runs here: the step
    // waits in the queue until a message loop dispatches it, so tests post their steps before they
    // open the box. Steps may capture the test's locals by reference because the MessageBox call
    // blocks while they run.
    void Post(std::function<void()> step) {
        m_steps.push_back(std::move(step));
        PostMessage(m_window, WM_USER, m_steps.size() - 1, 0);
    }

private:
    static LRESULT Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_USER && s_self && w < s_self->m_steps.size()) {
            s_self->m_steps[w]();
            return 0;
        }
        return DefWindowProc(h, msg, w, l);
    }
    static inline Steps* s_self = nullptr;
    HWND m_window = nullptr;
    std::vector<std::function<void()>> m_steps;
};

class WindowBoxTest : public SysAppTest {
protected:
    void SetUp() override {
        SysAppTest::SetUp();
        Start("");
        platform::SetDialogService(nullptr);  // the system's own box, not the recorder
        ASSERT_TRUE(platform::WindowBoxAvailable());
    }
    // Posts the key-down message alone. It can be called before the box exists: the message waits
    // in the queue for the modal loop to read it.
    void Key(int vk) { PostMessage(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 0); }
    // As a member it registers itself before SetUp creates the main window, and it outlives
    // TearDown, which deletes the application.
    OverlayBackend backend;
};

TEST_F(WindowBoxTest, KeysAnswerAsOnWindows) {
    struct Case {
        UINT flags;
        std::vector<int> keys;
        int answer;
    };
    // The keys walk the focus from the default button. On Abort/Retry/Ignore, Esc has no effect,
    // two Tabs go from Abort over Retry to Ignore, and Space presses it. On Yes/No, Right moves
    // from Yes to No before Enter.
    const Case cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_RETURN}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO, {VK_ESCAPE, VK_ESCAPE, 'N'}, IDNO},  // Esc does nothing on Yes/No
        {MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
        {MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {VK_ESCAPE, VK_TAB, VK_TAB, VK_SPACE}, IDIGNORE},
        {MB_RETRYCANCEL | MB_ICONSTOP, {'R'}, IDRETRY},
    };
    for (const Case& c : cases) {
        // All keys of a case are queued before its box opens, so the box's own loop has to take
        // them in this order.
        for (int k : c.keys) Key(k);
        EXPECT_EQ(c.answer, MessageBoxA(hwnd, "本文", "題名", c.flags)) << c.flags;
        EXPECT_TRUE(platform::OpenWindowBoxes().empty());
    }
}

TEST_F(WindowBoxTest, TheBoxIsDrawnInTheOverlayWithItsTextAndButtons) {
    Steps steps;
    int drawn = 0;
    std::vector<std::string> lines;
    size_t buttons = 0;
    // Runs inside the MessageBoxA call below. What is checked afterwards is copied into locals,
    // because the box is no longer in the open list once it has answered.
    steps.Post([&] {
        drawn = backend.Drawn();
        ASSERT_EQ(1u, platform::OpenWindowBoxes().size());
        lines = platform::OpenWindowBoxes()[0]->Lines();
        buttons = platform::OpenWindowBoxes()[0]->ButtonRects().size();
        // Dark text pixels inside the body, below the caption.
        const RECT& f = platform::OpenWindowBoxes()[0]->Frame();
        int dark = 0;
        for (int y = f.top + 30; y < f.bottom - 40; ++y)
            for (int x = f.left + 50; x < f.right - 10; ++x) {
                std::uint32_t p = backend.pixels[static_cast<size_t>(y) * static_cast<size_t>(backend.width) + static_cast<size_t>(x)];
                // A nonzero top byte means the box painted this pixel; the two tests after it ask
                // for low blue and green. Red is not looked at.
                if ((p & 0xFF000000u) && (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60) ++dark;
            }
        EXPECT_GT(dark, 20) << "the Japanese text is drawn";
        Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, MessageBoxA(hwnd, "一行目\n二行目\r\n\n四行目", "題名", MB_OKCANCEL | MB_ICONEXCLAMATION));
    EXPECT_GT(drawn, 10000);
    // Both "\n" and "\r\n" end a line, and two breaks in a row keep the empty line between them:
    // "\r\n\n" gives one empty entry.
    EXPECT_EQ((std::vector<std::string>{"一行目", "二行目", "", "四行目"}), lines);
    EXPECT_EQ(2u, buttons);
    EXPECT_EQ(0, backend.Drawn()) << "gone from the overlay once answered";
}

TEST_F(WindowBoxTest, ClickingAButtonAnswersIt) {
    Steps steps;
    steps.Post([&] {
        const auto& rects = platform::OpenWindowBoxes()[0]->ButtonRects();
        ASSERT_EQ(2u, rects.size());
        int top = platform::ClientTopInWindow(hwnd);
        // Button rectangles count from the top of the window, mouse messages from the top of the
        // client area, so the difference is taken off y. With a client top of 40, a centre at 300
        // is sent as 260.
        int x = (rects[1].left + rects[1].right) / 2, y = (rects[1].top + rects[1].bottom) / 2 - top;
        // A press that leaves the button does nothing; a click answers.
        PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        PostMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    });
    EXPECT_EQ(IDNO, MessageBoxA(hwnd, "はいかいいえ", "題名", MB_YESNO));
}

TEST_F(WindowBoxTest, ModalLoopKeepsServingTheWindowAndDefersClosing) {
    Steps steps;
    bool served = false;
    steps.Post([&] {
        served = true;
        // Queued ahead of Enter, so the loop meets the close request first and must still go on to
        // the key and answer IDOK.
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, MessageBoxA(hwnd, "文", "題", MB_OK));
    EXPECT_TRUE(served);
    MSG m;
    // The request has to be back in the queue, not dropped and not carried out: the window still
    // exists below.
    ASSERT_TRUE(PeekMessage(&m, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_CLOSE, m.message) << "the close request comes after the box";
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(WindowBoxTest, TheFrameTimerIsResetAfterTheApplicationsBox) {
    Steps steps;
    EXPECT_TRUE(app->Present(false));
    steps.Post([&] {
        EXPECT_EQ(1, app->GetModalDepth());
        // At the default 35 frames a second, 5000 ms is 175 frames that would be due if the timer
        // still counted from before the box.
        clock.AdvanceMs(5000);
        Key(VK_RETURN);
    });
    // Goes through the application's own MessageBox, not MessageBoxA, because the modal depth and
    // the frame timer belong to the application.
    EXPECT_EQ(IDOK, app->MessageBox("質問", MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(0, app->GetModalDepth());
    EXPECT_TRUE(app->Present(false)) << "the time in the box is not caught up";
}

TEST_F(WindowBoxTest, AScreenshotTakenWhileTheBoxShowsDoesNotContainIt) {
    SvDIB& back = app->GetBackSurface();
    back.FillRect(RGB(10, 200, 30), 0, 0, back.GetWidth(), back.GetHeight());
    back.SaveBMP("before.bmp", false);
    Steps steps;
    steps.Post([&] {
        // Makes sure the box is on the overlay at the moment of the save; otherwise equal files
        // would prove nothing.
        EXPECT_GT(backend.Drawn(), 0);
        back.SaveBMP("capture000.bmp", false);
        Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, MessageBoxA(hwnd, "スクリーンショット", "題名", MB_OK | MB_ICONINFORMATION));
    std::string before = folder.Read("before.bmp");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before, folder.Read("capture000.bmp"));
    // The mask drops the top byte, so only the three colour bytes are compared at the middle of
    // the surface.
    EXPECT_EQ(RGB(10, 200, 30), back.GetPixel(320, 240) & 0xFFFFFF);
}

TEST_F(WindowBoxTest, AQuitEndsTheBoxAndStaysForTheLoopsOutside) {
    // The quit is already waiting when the box opens, so no key is needed to end it. With a Cancel
    // button the answer is IDCANCEL; the Yes/No box below has none and gives IDYES.
    PostQuitMessage(0);
    EXPECT_EQ(IDCANCEL, MessageBoxA(hwnd, "文", "題", MB_OKCANCEL));
    PostQuitMessage(0);
    EXPECT_EQ(IDYES, MessageBoxA(hwnd, "文", "題", MB_YESNO));
    MSG m;
    // The box's loop has seen the quit, yet it must still be there for an outer loop, or the
    // program would go on running.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_QUIT, m.message);
}

TEST_F(WindowBoxTest, WithoutTheWindowOnADisplayTheFirstFormStays) {
    // The box needs both a visible main window and a backend. Each is taken away in turn while the
    // other is present.
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(platform::WindowBoxAvailable());
    // No display under the test driver: the first form answers its default.
    EXPECT_EQ(IDCANCEL, MessageBoxA(hwnd, "文", "題", MB_OKCANCEL | MB_DEFBUTTON2));
    ShowWindow(hwnd, SW_SHOW);
    // The window is visible again here, so only the lack of a backend can make the box
    // unavailable. The backend is put back before the last check.
    platform::SetWindowBackend(nullptr);
    EXPECT_FALSE(platform::WindowBoxAvailable());
    platform::SetWindowBackend(&backend);
    EXPECT_TRUE(platform::WindowBoxAvailable());
}

TEST(WindowBoxLayout, LongTextWrapsAndStaysInsideTheWindow) {
    std::string text;
    // Builds one line of 240 characters, followed by 80 short ones. Explicit breaks alone give 81
    // lines, so a count above 81 shows that the long line was wrapped.
    for (int i = 0; i < 60; ++i) text += "長い文章";
    for (int i = 0; i < 80; ++i) text += "\n行";
    platform::WindowBox box(text, "題名", MB_OK);
    std::vector<std::uint32_t> pixels(640 * 480, 0);
    platform::PixelTarget t{reinterpret_cast<std::uint8_t*>(pixels.data()), 640, 480, 640 * 4, 32, false, nullptr, 0};
    // Frame, lines and button rectangles are read only after Paint, which is given the size of the
    // area to fit into.
    box.Paint(t);
    const RECT& f = box.Frame();
    EXPECT_GE(f.left, 0);
    EXPECT_GE(f.top, 0);
    EXPECT_LE(f.right, 640);
    EXPECT_LE(f.bottom, 480);
    EXPECT_GT(box.Lines().size(), 81u);
    for (const RECT& r : box.ButtonRects()) EXPECT_LE(r.bottom, f.bottom);
    // A tiny area still lays out without leaving it.
    platform::WindowBox small("文", "", MB_YESNOCANCEL | MB_ICONSTOP);
    std::vector<std::uint32_t> few(20 * 10, 0);
    platform::PixelTarget s{reinterpret_cast<std::uint8_t*>(few.data()), 20, 10, 20 * 4, 32, false, nullptr, 0};
    small.Paint(s);
    // All three buttons keep a rectangle even in an area of 20 by 10 pixels.
    EXPECT_EQ(3u, small.ButtonRects().size());
}

}  // namespace
}  // namespace sysapptest
