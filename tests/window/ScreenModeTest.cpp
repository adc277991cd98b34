/*
 * Drives a headless window through full screen, minimising, closing, centring and captions, and
 * checks the program folder cut from command lines. The window tests start from the fixture's 640
 * x 480 client area in menu mode 2 on a 1280 x 1024 desktop. They switch modes through an
 * SvScreenMode, then read the outcome back from the window calls, the platform's screen state and
 * the fake display's record of changes. Sent messages have acted by the time the call returns;
 * posted ones need a pump before anything is checked. The folder test needs no window, so it does
 * without the fixture.
 */
#include "WindowFixture.h"

namespace windowtest {
namespace {

using ScreenModeTest = WindowTest;

RECT Rect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(ScreenModeTest, MenuModeInWindowAndFullScreen) {
    // Each mode is set in the window, carried into full screen and carried back out. The window is
    // reused, so every pass must end in window mode or the next SetFullScreen would return false.
    for (int mode = 1; mode <= 3; ++mode) {
        app->screen.SetMenuMode(mode, true);
        EXPECT_EQ(mode, app->screen.GetMenuMode());
        ASSERT_TRUE(app->screen.SetFullScreen(640, 480, 0)) << mode;
        EXPECT_EQ(mode, app->screen.GetMenuMode());
        // Full screen: the bar auto-hides, whatever the mode.
        EXPECT_TRUE(app->screen.GetMenuBar().IsAutoHide());
        EXPECT_EQ(nullptr, GetMenu(hwnd));
        // The mode can still be changed in full screen, and it reads back at once although the bar
        // stays detached.
        for (int other = 1; other <= 3; ++other) {
            app->screen.SetMenuMode(other, true);
            EXPECT_EQ(other, app->screen.GetMenuMode());
        }
        // The inner loop ends on mode 3, so the mode under test is set again before leaving.
        app->screen.SetMenuMode(mode, true);
        EXPECT_TRUE(app->screen.RestoreWindow());
        EXPECT_EQ(mode, app->screen.GetMenuMode());
        // Only mode 1 has the menu attached to the window; modes 2 and 3 leave GetMenu null.
        EXPECT_EQ(mode == 1, GetMenu(hwnd) != nullptr);
    }
}

TEST_F(ScreenModeTest, ModeOneChosenInFullScreenShowsTheBarOnlyWhenLeaving) {
    RECT before = Rect(hwnd);
    ASSERT_TRUE(app->screen.SetFullScreen(640, 480, 0));
    app->screen.SetMenuMode(1, true);
    EXPECT_EQ(nullptr, GetMenu(hwnd));
    // The chosen bar must not add its height yet: the window stays exactly 480 high.
    EXPECT_EQ(480, Rect(hwnd).bottom - Rect(hwnd).top);
    ASSERT_TRUE(app->screen.RestoreWindow());
    EXPECT_NE(nullptr, GetMenu(hwnd));
    EXPECT_FALSE(app->screen.GetMenuBar().IsAutoHide());
    // Back in the window the bar takes its 20 rows above the 480 of the client area, so the height
    // is 500 while the top left corner stays where it was.
    EXPECT_EQ(500, Rect(hwnd).bottom - Rect(hwnd).top);
    EXPECT_EQ(before.left, Rect(hwnd).left);
    EXPECT_EQ(before.top, Rect(hwnd).top);
}

TEST_F(ScreenModeTest, FullScreenTakesTheFirstExactModeAndLeavingRestoresExactly) {
    app->screen.SetMenuMode(1, true);
    app->CentreWindow();
    // Taken after the mode change and the centring, so the rectangle to come back to already
    // includes the bar.
    RECT window = Rect(hwnd);
    ASSERT_TRUE(app->screen.SetFullScreen(640, 480, 0));
    EXPECT_TRUE(app->screen.IsFullScreen());
    // Depth 0 is the current depth (32): the 16-bit mode is passed over.
    ASSERT_EQ(1u, displays.changes.size());
    EXPECT_EQ(640, displays.changes[0].width);
    EXPECT_EQ(32, displays.changes[0].bits);
    EXPECT_EQ(static_cast<DWORD>(CDS_FULLSCREEN), displays.changeFlags[0]);
    EXPECT_EQ(640, GetSystemMetrics(SM_CXSCREEN));
    // The client area sits at the screen origin, on top.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(0, origin.x);
    EXPECT_EQ(0, origin.y);
    EXPECT_TRUE(platform::GetWindowState(hwnd)->topmost);
    // The repeated call is refused and must not disturb the saved window state that RestoreWindow
    // uses below.
    EXPECT_FALSE(app->screen.SetFullScreen(640, 480, 0));  // already full screen

    ASSERT_TRUE(app->screen.RestoreWindow());
    EXPECT_FALSE(app->screen.IsFullScreen());
    EXPECT_TRUE(Same(window, Rect(hwnd)));
    EXPECT_FALSE(platform::GetWindowState(hwnd)->topmost);
    EXPECT_EQ(1280, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_FALSE(app->screen.RestoreWindow());  // not full screen any more
}

TEST_F(ScreenModeTest, NoMatchingModeStaysInWindowMode) {
    RECT window = Rect(hwnd);
    // The fixture has no 1024 x 768 mode and no 24-bit one. The last case does match a listed
    // mode, but failTests makes the display refuse it when it is tried.
    struct Case {
        int w, h, bits;
        bool failTests;
    } cases[] = {{1024, 768, 0, false}, {640, 480, 24, false}, {640, 480, 32, true}};
    for (const auto& c : cases) {
        displays.failTests = c.failTests;
        EXPECT_FALSE(app->screen.SetFullScreen(c.w, c.h, c.bits));
        EXPECT_FALSE(app->screen.IsFullScreen());
        EXPECT_TRUE(Same(window, Rect(hwnd)));
        EXPECT_EQ(2, app->screen.GetMenuMode());
        // A failed switch must leave the desktop, the window rectangle and the menu mode as they
        // were, so one case cannot affect the next.
        EXPECT_FALSE(platform::GetScreen().changed);
    }
    EXPECT_TRUE(displays.changes.empty());
}

TEST_F(ScreenModeTest, DeactivationInFullScreenRestoresAndMinimises) {
    RECT window = Rect(hwnd);
    ASSERT_TRUE(app->screen.SetFullScreen(640, 480, 0));
    // Posted rather than sent, so the deactivation arrives through the message pump.
    PostMessage(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    Pump();
    EXPECT_FALSE(app->screen.IsFullScreen());
    EXPECT_FALSE(platform::GetScreen().changed);
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_FALSE(SvApp::IsActive());
    // Compared while the window is still minimised: the rectangle reported is the one from before
    // full screen.
    EXPECT_TRUE(Same(window, Rect(hwnd)));
    // Deactivation in window mode only clears the active flag.
    ShowWindow(hwnd, SW_RESTORE);
    // The window is made active first, so that the next message is a real loss of activation.
    SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(IsIconic(hwnd));
}

TEST_F(ScreenModeTest, MinimiseCommandInFullScreenRestoresThenMinimises) {
    ASSERT_TRUE(app->screen.SetFullScreen(640, 480, 0));
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(app->screen.IsFullScreen());
    EXPECT_TRUE(IsIconic(hwnd));  // the default procedure minimised it after the restore
}

TEST_F(ScreenModeTest, DestroyingTheScreenModeReturnsToWindowMode) {
    {
        // A second screen mode beside app->screen. It goes out of scope while still full screen,
        // so its destructor has to put the display back.
        SvScreenMode other;
        // Uses the main window too: full screen, then destroyed.
        ASSERT_TRUE(other.SetFullScreen(640, 480, 0));
        EXPECT_TRUE(platform::GetScreen().changed);
    }
    EXPECT_FALSE(platform::GetScreen().changed);
}

TEST_F(ScreenModeTest, CloseAsksUnlessQuitting) {
    dialogs.Answer(IDCANCEL);
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    // PumpMessages returns false while the program goes on and true once it is to quit. Cancel
    // must leave the window alive.
    EXPECT_FALSE(SvApp::PumpMessages());
    EXPECT_TRUE(IsWindow(hwnd));
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_EQ("終了しますか？", dialogs.Boxes()[0].text);
    EXPECT_EQ("テスト", dialogs.Boxes()[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION), dialogs.Boxes()[0].flags);

    dialogs.Answer(IDOK);
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(SvApp::PumpMessages());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(SvApp::IsQuitting());
    // The recorder keeps the box from the cancelled close, so the count is 2 after the second
    // question.
    EXPECT_EQ(2u, dialogs.Boxes().size());
}

TEST_F(ScreenModeTest, CloseWithTheQuitFlagSetAsksNothing) {
    // Sending the message by hand runs the handler without destroying the window, which leaves a
    // live window with the quit flag set.
    SendMessage(hwnd, WM_DESTROY, 0, 0);  // sets the quit flag, posts the quit message
    ASSERT_TRUE(SvApp::IsQuitting());
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_FALSE(IsWindow(hwnd));
    MSG m;
    // Taken from the queue directly, because the test wants to see the quit message itself.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_QUIT, m.message);
}

TEST_F(ScreenModeTest, CentringAndCaption) {
    // Moved to the corner first, so that a CentreWindow that does nothing cannot pass.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    app->CentreWindow();
    RECT r = Rect(hwnd);
    // On the 1280 x 1024 desktop this gives left 320 and top 280, which is 272 plus 8.
    EXPECT_EQ((1280 - 640) / 2, r.left);
    EXPECT_EQ((1024 - 480) / 2 + 8, r.top);
    std::string longText(600, 'a');
    app->SetCaption(longText.c_str());
    EXPECT_EQ(511u, std::string(app->GetCaption()).size());
    // Larger than the caption, so the 511 characters are the limit of SetCaption and not of this
    // buffer.
    char buf[1024];
    EXPECT_EQ(511, GetWindowTextA(hwnd, buf, sizeof buf));
}

TEST(ProgramDirTest, FolderFromTheCommandLine) {
    struct Case {
        const char* line;
        const char* folder;
    } cases[] = {
        {"\"C:\\Games\\Orv\\game.exe\"", "C:\\Games\\Orv\\"},
        {"C:\\Games\\Orv\\game.exe -x", "C:\\Games\\Orv\\"},
        {"\"C:\\Games\\Orv\\GAME.EXE\" C:\\data\\x", "C:\\Games\\Orv\\GAME.EXE\" C:\\data\\"},
        {"game.exe", ""},
        {"", ""},
        {"C:\\表\\game.exe", "C:\\表\\"},  // 表 ends in the byte of a backslash
        {"C:\\x\\表.exe", "C:\\x\\"},
    };
    // The folder runs to the last backslash of the whole line, arguments included, and loses only
    // the opening quote. A line without a backslash gives an empty folder.
    for (const auto& c : cases) EXPECT_EQ(c.folder, SvApp::ProgramDirFromCommandLine(c.line)) << c.line;
    EXPECT_EQ("", SvApp::ProgramDirFromCommandLine(nullptr));

    // A deep folder is kept whole.
    std::string deep = "C:\\";
    for (int i = 0; i < 30; ++i) deep += "folder" + std::to_string(i) + "\\";
    // The length is 3 + 10 x 8 + 20 x 9 = 263, more than a MAX_PATH buffer of 260 holds.
    ASSERT_GT(deep.size(), 261u);
    EXPECT_EQ(deep, SvApp::ProgramDirFromCommandLine(("\"" + deep + "game.exe\"").c_str()));
}

}  // namespace
}  // namespace windowtest
