// The window menu as the program loads it, and the right-click popup.
#include <string>
#include <vector>

#include "SysAppFixture.h"
#include "platform/window/MenuLoop.h"
#include "resources/DialogResource.h"
#include "resources/MenuResource.h"
#include "resources/ResourceIds.h"

namespace sysapptest {
namespace {

using namespace resources;

// One line per item: text, id, and the flags that matter, nested by indent.
void Describe(HMENU menu, int depth, std::vector<std::string>& out) {
    const auto* items = platform::MenuItems(menu);
    // ASSERT_NE returns from this function alone and needs it to be void, which is why the lines
    // go out through a parameter. After a failure the caller goes on with the lines gathered so
    // far.
    ASSERT_NE(nullptr, items);
    for (const auto& i : *items) {
        // Two blanks for each level: an item inside two nested submenus gets four.
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        // A separator has neither text nor command, so it is written as a dash and skips the rest.
        if (i.flags & MF_SEPARATOR) {
            out.push_back(line + "-");
            continue;
        }
        line += i.text;
        // An item that opens a submenu sends no command, so its line shows no number.
        if (!(i.flags & MF_POPUP)) line += " " + std::to_string(i.id);
        if (i.flags & MF_GRAYED) line += " grayed";
        out.push_back(line);
        if (i.flags & MF_POPUP) Describe(i.sub, depth + 1, out);
    }
}

TEST(MenuResource, Menu101IsTheWindowMenu) {
    // The registered menus are state shared by the process, so they are cleared and registered
    // again before loading by number.
    platform::ResetMenus();
    RegisterMenus();
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MENU_SYSTEM));
    ASSERT_TRUE(IsMenu(menu));
    std::vector<std::string> lines;
    Describe(menu, 0, lines);
    const std::vector<std::string> expected = {
        "システム(&S)",
        "  メニュー表示(&M)",
        "    通常(&N) 40010",
        "    自動的に隠す(&H) 40011",
        "    ポップアップ方式 40012",
        "  スクリーンモード(&F)",
        "    フルスクリーン(&F) 40015",
        "    ウィンドウモード(&W) 40016",
        "  ジョイパッド(&J)",
        "    使う(&E) 40013",
        "    使わない(&D) 40014",
        "  スクリーンセーバー",
        "    感知しない 40017",
        "    起動阻止 40018",
        "  -",
        "  Direct Draw 40019",
        "  Direct Sound 40020 grayed",
        "  CD-DA 40021 grayed",
        "  高度な設定",
        "    描画精度",
        "      (&N) 通常 40030",
        "      (&L) １/２へ落とす 40031",
        "    V-Sync設定",
        "      同期を取る 40032",
        "      -",
        "      (ウィンドウモードでも有効) 40033",
        "      制御Type",
        "        IDD2 40035",
        "        Conio 40034 grayed",
        "  -",
        "  リセット(&R) 40039",
        "  終了(&X) 40001",
        "バージョン情報 40040",
    };
    EXPECT_EQ(expected, lines);
    // The kind of mark belongs to the menu description, not to the loaded handle: radio items
    // exclude one another, while a check item stands alone.
    EXPECT_EQ(MenuMark::Radio, FindMenuCommand(IDR_MENU_SYSTEM, ID_MENU_POPUP)->mark);
    EXPECT_EQ(MenuMark::Check, FindMenuCommand(IDR_MENU_SYSTEM, ID_VSYNC_WINDOW)->mark);
    // The search stays inside the menu that is named, so a command that menu 101 lacks gives
    // nullptr.
    EXPECT_EQ(nullptr, FindMenuCommand(IDR_MENU_SYSTEM, ID_FPS_60));
    // Destroying the top menu also destroys the submenus still attached to it.
    DestroyMenu(menu);
}

TEST(MenuResource, Menu102HoldsThePlaceholderAndTheFrameRates) {
    platform::ResetMenus();
    RegisterMenus();
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MENU_HIDDEN));
    ASSERT_TRUE(IsMenu(menu));
    std::vector<std::string> lines;
    Describe(menu, 0, lines);
    ASSERT_EQ(14u, lines.size());
    EXPECT_EQ("  (未使用) 40023", lines[1]);
    EXPECT_EQ("  (未使用) 40026", lines[4]);
    EXPECT_EQ("FPS設定(&F)", lines[5]);
    EXPECT_EQ("  (&1)  60 fps 40005", lines[6]);
    EXPECT_EQ("  (&5)  15 fps 40002", lines[10]);
    EXPECT_EQ("  (&8)  1 fps 40028", lines[13]);
    // A number without a menu description gives nullptr instead of an empty menu.
    EXPECT_EQ(nullptr, BuildMenu(999));
    DestroyMenu(menu);
}

TEST(MenuResource, VersionDialogDescription) {
    const DialogTemplate* d = FindDialog(IDD_VERSION);
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("バージョン情報", d->title);
    EXPECT_STREQ("ＭＳ Ｐゴシック", d->face);
    EXPECT_EQ(9, d->pointSize);
    int icons = 0, texts = 0, rules = 0, ok = 0;
    for (const DialogItem& i : d->items) {
        // Each comparison adds 0 or 1, so the sums count the matching items. The kind is tested
        // first, so the text is turned into a string just for icons.
        icons += i.kind == DialogItem::Kind::Icon && std::string(i.text) == "IDI_ICON2";
        texts += i.kind == DialogItem::Kind::Text;
        rules += i.kind == DialogItem::Kind::EtchedRule;
        ok += i.kind == DialogItem::Kind::Button && i.id == IDOK && i.isDefault;
        // Position and size are in the same units as the dialog's, so an item may touch the right
        // or bottom edge but not cross it.
        EXPECT_LE(i.x + i.width, d->width);
        EXPECT_LE(i.y + i.height, d->height);
    }
    EXPECT_EQ(1, icons);
    EXPECT_EQ(4, texts);
    EXPECT_EQ(2, rules);
    EXPECT_EQ(1, ok);
    // 101 names a menu, and dialogs are looked up in a set of their own.
    EXPECT_EQ(nullptr, FindDialog(101));
}

// Records the popup a right click shows.
class RecordingTracker : public platform::IMenuTracker {
public:
    // Installs itself for its own lifetime. The destructor clears the tracker, so the platform is
    // not left with a pointer to a dead object.
    RecordingTracker() { platform::SetMenuTracker(this); }
    ~RecordingTracker() override { platform::SetMenuTracker(nullptr); }
    // Describes the popup at once, since its submenus are borrowed and go back to the window menu
    // afterwards. Nothing is chosen, so a test can look at the content without a command being
    // run.
    BOOL Track(HMENU popup, UINT flags, int, int, HWND, const RECT*) override {
        ++shown;
        lastFlags = flags;
        // Keeps the lines of the latest popup alone, while shown goes on counting.
        lines.clear();
        Describe(popup, 0, lines);
        return TRUE;
    }
    int shown = 0;
    UINT lastFlags = 0;
    std::vector<std::string> lines;
};

using PopupTest = SysAppTest;

TEST_F(PopupTest, RightClickShowsTheMenuWithTheExitItemUnlessTheBarIsAlwaysShown) {
    RecordingTracker tracker;
    Start("[System]\r\nMenuMode=3\r\n");
    SendMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    ASSERT_EQ(1, tracker.shown);
    EXPECT_TRUE(tracker.lastFlags & TPM_RIGHTBUTTON);
    // Guards the index below: with fewer than three lines, the unsigned size() - 3 would wrap
    // round.
    ASSERT_GE(tracker.lines.size(), 3u);
    EXPECT_EQ("システム(&S)", tracker.lines.front());
    // The exit item is added at the end for the popup. It has the same command, 40001, as the one
    // inside the system menu, but its text is written with full-width brackets.
    EXPECT_EQ("終了（&X） 40001", tracker.lines.back());
    EXPECT_EQ("バージョン情報 40040", tracker.lines[tracker.lines.size() - 3]);
    // The borrowed submenus are back in the window menu afterwards.
    EXPECT_NE(nullptr, GetSubMenu(app->GetScreenMode().GetMenu(), 0));

    Command(ID_MENU_NORMAL);
    SendMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    // The count stays at 1: with the bar fixed to the window, a right click opens nothing.
    EXPECT_EQ(1, tracker.shown);
    Command(ID_MENU_AUTOHIDE);
    SendMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    EXPECT_EQ(2, tracker.shown);
}

using MenuLoopTest = SysAppTest;

// The drawn menu loop on the window's own bar, driven by keys: the chosen
// command reaches the window procedure and the file changes at once.
TEST_F(MenuLoopTest, ChoosingFromTheBarWritesTheSettingAtOnce) {
    // Mode 1 fixes the bar to the window, which the menu loop needs to work on.
    Start("[System]\r\nMenuMode=1\r\n");
    ASSERT_NE(nullptr, GetMenu(hwnd));
    // システム(&S) is opened by its access key; then メニュー表示(&M), then 自動的に隠す(&H).
    PostMessage(hwnd, WM_KEYDOWN, 'M', 0);
    // Both keys are queued before the loop starts, because RunMenuBarLoop does not return until
    // the menu is closed and takes its input from the queue.
    PostMessage(hwnd, WM_KEYDOWN, 'H', 0);
    platform::RunMenuBarLoop(hwnd, 'S', nullptr);
    EXPECT_EQ(0, app->GetModalDepth()) << "entered and left";
    // The chosen command is still waiting in the queue when the loop ends, so it has to be pumped
    // before the mode and the file are checked.
    SvApp::PumpMessages();
    EXPECT_EQ(2, app->GetScreenMode().GetMenuMode());
    EXPECT_EQ("[System]\r\nMenuMode=2\r\n", Ini());
}

TEST_F(MenuLoopTest, TheOpenedMenuShowsTheCurrentMarks) {
    Start("[System]\r\nMenuMode=1\r\nDrawSkip=1\r\n");
    // Esc closes the submenu, Esc the bar: only the marks are looked at.
    PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    platform::RunMenuBarLoop(hwnd, 'S', nullptr);
    HMENU menu = GetMenu(hwnd);
    // The test sends no WM_INITMENUPOPUP itself, so these marks show that opening the menu through
    // the loop brings them up to date.
    EXPECT_TRUE(GetMenuState(menu, ID_MENU_NORMAL, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, ID_DRAW_HALF, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, ID_VSYNC_WINDOW, MF_BYCOMMAND) & MF_GRAYED);
    // Looking at the marks writes nothing: the file started without a VSync key and still has
    // none.
    EXPECT_FALSE(folder.Read("Setting.ini").find("VSync") != std::string::npos);
}

}  // namespace
}  // namespace sysapptest
