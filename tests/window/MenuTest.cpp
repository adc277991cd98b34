/*
 * Checks how the bar's items are lent to a popup menu and how the drawn menu loop answers keys and
 * mouse. The popup tests put a recording tracker in place of the real one, so ShowPopupMenu comes
 * straight back and the recorded copies can be compared with the bar before and after. The loop
 * tests install no tracker: they queue their input first, then Pump runs the loop that consumes
 * it, and the results are read from the messages the window saw.
 */
#include "WindowFixture.h"

#include <string>

#include "engine/SvKeyStick.h"
#include "engine/SvPopupMenu.h"
#include "support/SdlInput.h"
#include "platform/window/MenuLoop.h"

namespace windowtest {
namespace {

// A menu entry copied by value, so it outlives changes to the menu. The submenu is compared by
// handle: equal snapshots mean the very same submenu object, not one with equal contents.
struct Item {
    UINT flags;
    UINT id;
    HMENU sub;
    std::string text;
    bool operator==(const Item& o) const { return flags == o.flags && id == o.id && sub == o.sub && text == o.text; }
};

// Gives an empty list when there are no items to read, so an empty result alone does not tell a
// missing menu from an empty one.
std::vector<Item> Snapshot(HMENU m) {
    std::vector<Item> out;
    if (const auto* items = platform::MenuItems(m))
        for (const auto& i : *items) out.push_back(Item{i.flags, i.id, i.sub, i.text});
    return out;
}

// Records what it was asked to show, and the bar's items at that moment.
class FakeTracker : public platform::IMenuTracker {
public:
    // The tracker is global and the destructor resets it to null, not to the previous one, so two
    // of these must not overlap in lifetime.
    FakeTracker() { platform::SetMenuTracker(this); }
    ~FakeTracker() override { platform::SetMenuTracker(nullptr); }
    // Both menus are copied here because the lending is undone by the time ShowPopupMenu returns.
    // The popup handle is kept just to ask later whether it still exists.
    BOOL Track(HMENU popup, UINT flags, int x, int y, HWND owner, const RECT*) override {
        shown = Snapshot(popup);
        barDuring = Snapshot(bar);
        this->popup = popup;
        this->flags = flags;
        this->x = x;
        this->y = y;
        this->owner = owner;
        ++calls;
        return TRUE;
    }
    // Set by a test before the call if it wants to look at barDuring.
    HMENU bar = nullptr;
    std::vector<Item> shown, barDuring;
    HMENU popup = nullptr;
    UINT flags = 0;
    int x = 0, y = 0, calls = 0;
    HWND owner = nullptr;
};

using PopupMenuTest = WindowTest;

TEST_F(PopupMenuTest, LendsTheBarItemsAndRestoresTheMenuExactly) {
    FakeTracker tracker;
    HMENU bar = app->screen.GetMenu();
    ASSERT_TRUE(IsMenu(bar));
    tracker.bar = bar;
    // Graying before the snapshot gives the item a state that would be lost if it were put back
    // with default flags.
    EnableMenuItem(bar, 0, MF_BYPOSITION | MF_GRAYED);
    auto before = Snapshot(bar);
    SetCursorPos(321, 234);
    // No popup is given, so one is made for the call, and both coordinates are taken from the
    // cursor set above.
    ShowPopupMenu(nullptr, bar, kPopupCursorPosition, kPopupCursorPosition, TPM_RIGHTBUTTON, nullptr);
    ASSERT_EQ(1, tracker.calls);
    EXPECT_EQ(321, tracker.x);
    EXPECT_EQ(234, tracker.y);
    EXPECT_EQ(hwnd, tracker.owner);
    EXPECT_EQ(static_cast<UINT>(TPM_RIGHTBUTTON), tracker.flags);
    // The bar's two items, then a separator and the exit command.
    ASSERT_EQ(4u, tracker.shown.size());
    EXPECT_EQ(before[0].sub, tracker.shown[0].sub);  // the submenu itself, moved over
    EXPECT_EQ(static_cast<UINT>(MF_POPUP | MF_GRAYED), tracker.shown[0].flags);
    EXPECT_EQ("システム(&S)", tracker.shown[0].text);
    EXPECT_EQ(40040u, tracker.shown[1].id);
    EXPECT_TRUE(tracker.shown[2].flags & MF_SEPARATOR);
    EXPECT_EQ(40001u, tracker.shown[3].id);
    EXPECT_EQ("終了（&X）", tracker.shown[3].text);
    // The submenu leaves the bar, while the plain command 40040 is in both lists: it is copied,
    // not moved.
    ASSERT_EQ(1u, tracker.barDuring.size());  // lent out while shown
    EXPECT_EQ(40040u, tracker.barDuring[0].id);
    EXPECT_TRUE(before == Snapshot(bar));
    EXPECT_FALSE(IsMenu(tracker.popup));  // the popup made here is gone
    EXPECT_TRUE(IsMenu(before[0].sub));   // but not the submenu
}

// Two submenus side by side matter because taking A out moves B down to A's position; a walk that
// then stepped on would miss B. The grayed and checked flags must survive the round trip too.
TEST_F(PopupMenuTest, AdjacentSubmenusAndAGivenPopup) {
    FakeTracker tracker;
    HMENU bar = CreateMenu();
    HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
    AppendMenuA(a, MF_STRING, 1, "a1");
    AppendMenuA(b, MF_STRING, 2, "b1");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(a), "A");
    AppendMenuA(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(b), "B");
    AppendMenuA(bar, MF_STRING | MF_CHECKED, 3, "C");
    auto before = Snapshot(bar);
    HMENU given = CreatePopupMenu();
    AppendMenuA(given, MF_STRING, 9, "own");
    ShowPopupMenu(given, bar, 10, 20, 0, nullptr);
    ASSERT_EQ(7u, tracker.shown.size());  // own, separator, A, B, C, separator, exit
    EXPECT_TRUE(tracker.shown[1].flags & MF_SEPARATOR);
    EXPECT_EQ(a, tracker.shown[2].sub);
    EXPECT_EQ(b, tracker.shown[3].sub);
    EXPECT_TRUE(tracker.shown[4].flags & MF_CHECKED);
    EXPECT_TRUE(before == Snapshot(bar));
    EXPECT_TRUE(IsMenu(given));
    // DestroyMenu also destroys submenus, so one left in here would die with this popup while the
    // bar still refers to it.
    for (const auto& i : Snapshot(given)) EXPECT_FALSE(i.flags & MF_POPUP);  // nothing borrowed stays behind
    DestroyMenu(given);
    DestroyMenu(bar);
}

// Without a bar neither the separator nor the exit command is added, so the count stays 1.
TEST_F(PopupMenuTest, NoMenuTracksTheGivenPopupUnchanged) {
    FakeTracker tracker;
    HMENU given = CreatePopupMenu();
    AppendMenuA(given, MF_STRING, 9, "own");
    ShowPopupMenu(given, nullptr, 1, 2, 0, nullptr);
    EXPECT_EQ(1u, tracker.shown.size());
    DestroyMenu(given);
}

// The drawn menu loop, driven by the window's own key and mouse messages.
class MenuLoopTest : public WindowTest {
protected:
    // Posted, not sent: the whole key sequence waits in the queue, and the loop started by Alt
    // takes the rest of it.
    void Key(int vk, bool sys = false) { PostMessage(hwnd, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), 0); }
    void Alt() { PostMessage(hwnd, WM_SYSKEYUP, VK_MENU, 0); }
    // Keeps the order of arrival and drops everything else, so a test can compare the whole
    // sequence exactly.
    std::vector<UINT> MenuMessages() {
        std::vector<UINT> out;
        for (auto& m : app->seen)
            if (m.message == WM_ENTERMENULOOP || m.message == WM_EXITMENULOOP || m.message == WM_INITMENUPOPUP ||
                m.message == WM_COMMAND || m.message == WM_INITMENU)
                out.push_back(m.message);
        return out;
    }
    // The first command seen, or 0 if none was.
    UINT Command() {
        for (auto& m : app->seen)
            if (m.message == WM_COMMAND) return static_cast<UINT>(m.wParam);
        return 0;
    }
};

TEST_F(MenuLoopTest, KeyboardThroughTheBarIntoASubmenu) {
    app->screen.SetMenuMode(1, true);
    Alt();
    Key(VK_DOWN);    // opens システム, first item (the submenu メニュー表示)
    Key(VK_RIGHT);   // opens it on 通常
    Key(VK_DOWN);    // 自動的に隠す
    Key(VK_RETURN);
    Pump();
    // One WM_INITMENUPOPUP for each of the two popups opened; the command comes after the loop has
    // ended.
    EXPECT_EQ((std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_EXITMENULOOP,
                                 WM_COMMAND}),
              MenuMessages());
    EXPECT_EQ(40011u, Command());
    EXPECT_FALSE(platform::CurrentMenuView().active);
}

// The key that chooses a menu item is held from before for the scene below:
// held, never newly pressed, until it is let go.
TEST_F(MenuLoopTest, TheKeyThatChoosesAnItemIsNoPressForTheScene) {
    testsupport::SdlVideoSession video;
    ASSERT_TRUE(video.Ok());
    app->screen.SetMenuMode(1, true);
    SvKeyStick keys;
    keys.Update();
    Alt();
    Key(VK_RIGHT);
    // Two separate inputs: this one changes the key state that SvKeyStick reads, the posted
    // message below drives the menu.
    testsupport::PushKeySym(SDL_SCANCODE_RETURN, SDLK_RETURN, true);  // held while the menu takes it
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(40040u, Command());
    // The held button is reported 16 bits up; the exact match also proves that no bit for a new
    // press is set.
    EXPECT_EQ(SvJoyStick::kButtonA << 16, keys.Update());
    testsupport::PushKeySym(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    EXPECT_EQ(0, keys.Update());
}

TEST_F(MenuLoopTest, AccessKeysGrayedItemsAndEscape) {
    app->screen.SetMenuMode(1, true);
    // A command of 0 means nothing was chosen. In the second case Return on the grayed item leaves
    // the menu open, so it takes two Escapes: one for the popup, one for the bar.
    struct Case {
        std::vector<int> keys;
        UINT command;
    } cases[] = {
        {{'S', 'R'}, 40039},                                 // access keys
        {{'S', VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE}, 0},  // Direct Sound is grayed
        {{VK_RIGHT, VK_RETURN}, 40040},                      // the bar's own command
        {{VK_DOWN, VK_ESCAPE, VK_ESCAPE}, 0},
        {{VK_DOWN, VK_UP, VK_RETURN}, 40001},                // up from the top wraps to the last item
        {{VK_DOWN, VK_MENU}, 0},                             // Alt again closes, and its release opens nothing
    };
    for (const auto& c : cases) {
        // Command returns the first match, so an earlier case's command must not remain.
        app->seen.clear();
        Alt();
        for (int k : c.keys) {
            Key(k, k == VK_MENU);
            if (k == VK_MENU) Alt();
        }
        Pump();
        EXPECT_EQ(c.command, Command()) << c.keys.size();
        EXPECT_TRUE(app->Saw(WM_EXITMENULOOP));
        EXPECT_FALSE(platform::CurrentMenuView().active);
        // A second entry would mean that the Alt release after closing had opened the menu again.
        int entered = 0;
        for (auto& m : app->seen) entered += m.message == WM_ENTERMENULOOP;
        EXPECT_EQ(1, entered);
    }
}

TEST_F(MenuLoopTest, AutoHideBarShowsForTheLoopAndHidesAfter) {
    ASSERT_EQ(2, app->screen.GetMenuMode());
    bool shownDuring = false;
    // A timer callback is a plain function pointer and the lambda can capture nothing, hence the
    // statics. s_flag points at a local, so the timer must be killed before the test returns.
    static bool* s_flag;
    static SvMenuBar* s_bar;
    s_flag = &shownDuring;
    s_bar = &app->screen.GetMenuBar();
    SetTimer(hwnd, 77, 10, [](HWND h, UINT, UINT_PTR, DWORD) {
        *s_flag = s_bar->IsShown() && GetMenu(h) != nullptr && platform::CurrentMenuView().active;
        PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    PostMessage(hwnd, WM_SYSKEYDOWN, VK_F10, 0);
    PostMessage(hwnd, WM_SYSKEYUP, VK_F10, 0);
    Pump();
    // The loop waits on the clock for the timer, which looks and presses Esc.
    KillTimer(hwnd, 77);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(app->screen.GetMenuBar().IsShown());
    EXPECT_EQ(nullptr, GetMenu(hwnd));
}

TEST_F(MenuLoopTest, PopupModeOpensThePopupAtTheTopLeft) {
    app->screen.SetMenuMode(3, true);
    Alt();
    Key('X');
    Pump();
    EXPECT_TRUE(app->Saw(WM_SYSCOMMAND));
    bool popupLoop = false;
    // wParam is TRUE for a popup's loop and FALSE for the bar's.
    for (auto& m : app->seen)
        if (m.message == WM_ENTERMENULOOP && m.wParam == TRUE) popupLoop = true;
    EXPECT_TRUE(popupLoop);
    EXPECT_EQ(kPopupExitCommand, Command());
    EXPECT_EQ(2, GetMenuItemCount(app->screen.GetMenu()));  // lent items are back
}

TEST_F(MenuLoopTest, MouseOpensTheBarMenuAndChoosesAnItem) {
    app->screen.SetMenuMode(1, true);
    static HWND s_hwnd;
    static int s_step;
    s_hwnd = hwnd;
    s_step = 0;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // Click the first bar item.
    SetCursorPos(wr.left + 10, wr.top + 5);
    // Just the press; the release comes from the timer, inside the loop, making one press, drag
    // and release.
    PostMessage(hwnd, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(wr.left + 10, wr.top + 5));
    // Inside the loop a timer moves to リセット and releases the button there.
    SetTimer(hwnd, 78, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        const auto& v = platform::CurrentMenuView();
        // The order of the tests matters: s_step is not raised until a popup is open, so early
        // ticks do not use up the single run. The first tick that finds one sees 0 and goes on,
        // later ones return.
        if (!v.active || v.popups.empty() || s_step++) return;
        const RECT& item = v.popups[0].items[4];  // リセット(&R)
        RECT w;
        GetWindowRect(s_hwnd, &w);
        // Item rectangles are relative to the window, so its origin is added to reach the item's
        // centre on the screen. The messages below carry no position; the cursor has to be there
        // first.
        SetCursorPos(w.left + (item.left + item.right) / 2, w.top + (item.top + item.bottom) / 2);
        PostMessage(s_hwnd, WM_MOUSEMOVE, 0, 0);
        PostMessage(s_hwnd, WM_LBUTTONUP, 0, 0);
    });
    Pump();
    KillTimer(hwnd, 78);
    EXPECT_EQ(40039u, Command());
}

}  // namespace
}  // namespace windowtest
