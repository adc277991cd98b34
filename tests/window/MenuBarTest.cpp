#include "WindowFixture.h"

namespace windowtest {
namespace {

using MenuBarTest = WindowTest;

bool TimerSet(HWND hwnd) {
    // A set timer reports a finite delay.
    (void)hwnd;
    return platform::NextTimerDelayMs() != UINT32_MAX;
}

TEST_F(MenuBarTest, AutoHideShowsInTheTopBandAndHidesOnTheNextMove) {
    SvMenuBar& bar = app->screen.GetMenuBar();
    ASSERT_TRUE(bar.IsAutoHide());
    EXPECT_FALSE(bar.IsShown());
    EXPECT_EQ(nullptr, GetMenu(hwnd));
    EXPECT_EQ(640, WindowSize().cx);
    EXPECT_EQ(480, WindowSize().cy);

    struct Step {
        int x, y;
        bool shownAfter;
    } steps[] = {
        {300, 100, false},  // below the band: nothing
        {300, 16, false},   // row 16 is outside the band
        {300, 15, true},    // inside: the bar shows over the picture
        {300, 200, false},  // the next move in the client area hides it
        {0, 0, true},
        {5, 3, false},      // any client move hides a shown bar, in the band too
    };
    for (const auto& s : steps) {
        MoveTo(s.x, s.y);
        EXPECT_EQ(s.shownAfter, bar.IsShown()) << s.x << "," << s.y;
        EXPECT_EQ(s.shownAfter, app->screen.IsMenuOverlay());
        EXPECT_EQ(s.shownAfter ? 20 : 0, app->screen.GetMenuHeight());
        // The bar overlays: the window keeps its size.
        EXPECT_EQ(480, WindowSize().cy);
    }
    MoveTo(300, 10);
    EXPECT_TRUE(bar.IsShown());
    EXPECT_TRUE(TimerSet(hwnd));
    EXPECT_EQ(20, platform::GetClientLayout().overlayTop);
    // A pointer over the overlaying bar is not in the client area.
    POINT c;
    EXPECT_FALSE(platform::WindowPointToClient(300, 10, c));
    EXPECT_TRUE(platform::WindowPointToClient(300, 30, c));
    EXPECT_EQ(30, c.y);
}

TEST_F(MenuBarTest, TimerHidesTheBarOnlyWithThePointerOutsideAndNoMenuOpen) {
    SvMenuBar& bar = app->screen.GetMenuBar();
    MoveTo(100, 5);
    ASSERT_TRUE(bar.IsShown());
    RECT wr;
    GetWindowRect(hwnd, &wr);

    // Still over the window (over the bar): the tick keeps it.
    PointerAt(wr.left + 100, wr.top + 5);
    clock.AdvanceMs(250);
    Pump();
    EXPECT_TRUE(bar.IsShown());

    // A menu is open: the tick keeps it even with the pointer outside.
    SendMessage(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    PointerAt(wr.right + 50, wr.top - 30);
    clock.AdvanceMs(250);
    Pump();
    EXPECT_TRUE(bar.IsShown());
    EXPECT_TRUE(bar.IsMenuLoop());
    SendMessage(hwnd, WM_EXITMENULOOP, FALSE, 0);
    EXPECT_FALSE(bar.IsShown());  // leaving the menu loop hides it
    EXPECT_FALSE(TimerSet(hwnd));

    // Shown again, the pointer leaves: the next tick within 250 ms hides it.
    MoveTo(100, 5);
    ASSERT_TRUE(bar.IsShown());
    PointerAt(wr.right + 50, wr.top - 30);
    clock.AdvanceMs(249);
    Pump();
    EXPECT_TRUE(bar.IsShown());
    clock.AdvanceMs(1);
    Pump();
    EXPECT_FALSE(bar.IsShown());
    EXPECT_FALSE(TimerSet(hwnd));
}

TEST_F(MenuBarTest, PopupMenuLoopDoesNotShowTheBar) {
    SvMenuBar& bar = app->screen.GetMenuBar();
    SendMessage(hwnd, WM_ENTERMENULOOP, TRUE, 0);
    EXPECT_FALSE(bar.IsShown());
    EXPECT_TRUE(bar.IsMenuLoop());
    SendMessage(hwnd, WM_EXITMENULOOP, TRUE, 0);
    EXPECT_FALSE(bar.IsMenuLoop());
}

TEST_F(MenuBarTest, ModesKeepTheClientSize) {
    struct Case {
        int mode;
        int windowHeight;
        bool attached;
    } cases[] = {{1, 500, true}, {2, 480, false}, {3, 480, false}, {1, 500, true}, {3, 480, false}, {2, 480, false}};
    for (const auto& c : cases) {
        app->screen.SetMenuMode(c.mode, true);
        EXPECT_EQ(c.mode, app->screen.GetMenuMode());
        EXPECT_EQ(c.windowHeight, WindowSize().cy) << c.mode;
        EXPECT_EQ(640, ClientSize().cx);
        EXPECT_EQ(480, ClientSize().cy) << c.mode;
        EXPECT_EQ(c.attached, GetMenu(hwnd) != nullptr);
        EXPECT_EQ(0, app->screen.GetMenuHeight());
        EXPECT_EQ(c.mode == 1 ? 20 : 0, platform::GetClientLayout().pictureY);
    }
    app->screen.SetMenuMode(0, true);  // not a mode: nothing changes
    app->screen.SetMenuMode(4, true);
    EXPECT_EQ(2, app->screen.GetMenuMode());
}

TEST_F(MenuBarTest, PopupModeNeverShowsTheBar) {
    app->screen.SetMenuMode(3, true);
    MoveTo(10, 2);
    EXPECT_FALSE(app->screen.GetMenuBar().IsShown());
    SendMessage(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    EXPECT_FALSE(app->screen.GetMenuBar().IsShown());
    SendMessage(hwnd, WM_EXITMENULOOP, FALSE, 0);
}

TEST_F(MenuBarTest, BusyBarChangesDoNotRedraw) {
    // While the bar is attached or detached the window's frame change is not redrawn.
    app->posFlags.clear();
    MoveTo(10, 2);
    ASSERT_FALSE(app->posFlags.empty());
    for (UINT f : app->posFlags) EXPECT_TRUE(f & SWP_NOREDRAW);
    app->posFlags.clear();
    SetWindowPos(hwnd, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(1u, app->posFlags.size());
    EXPECT_FALSE(app->posFlags[0] & SWP_NOREDRAW);
}

}  // namespace
}  // namespace windowtest
