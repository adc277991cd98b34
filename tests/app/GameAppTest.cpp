// The game's part of the application on a headless main window: creation
// (material folder, fade picture), realms and map chips, the resting-cursor
// auto-hide, screenshots on Pause, the F11/F12 switch, the reset and version
// commands and the order of destruction. The system part is a small fake.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "app/CMyAppCore.h"
#include "app/GamePaths.h"
#include "engine/GetProgramDirectory.h"
#include "engine/SvApp.h"
#include "engine/SvFont.h"
#include "engine/SvMessageHookList.h"
#include "engine/SvScreenMode.h"
#include "platform/files/FileSystem.h"
#include "platform/window/Messages.h"
#include "platform/system/SystemTime.h"
#include "platform/window/Window.h"
#include "support/BeepCounter.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/HeadlessApp.h"
#include "support/TempProgramFolder.h"
#include "window/WindowFixture.h"

namespace {

// One recorded RendererTextOut call. The last three fields are the font's values at the moment of
// the call, so a later font change cannot alter what a test reads.
struct TextCall {
    int x, y;
    std::string text;
    COLORREF colour;
    int height, escapement, orientation;
};

// An SvApp whose system part is reduced to what the game's part asks for.
class GameTestApp : public SvApp, public CMyAppCore {
public:
    // OnDestroyGame runs first, while the window, the hook list and the rest of this object still
    // exist. The check then asks for its results: the hook is out of the list, the window is still
    // there but its user data is cleared, and no cursor timer is left.
    ~GameTestApp() override {
        OnDestroyGame();
        destroyedInOrder = !hooks.Contains(this) && GetHandle() &&
                           GetWindowLongPtr(GetHandle(), GWLP_USERDATA) == 0 && GetCursorTimerWindow() == nullptr;
        // The member dies with the object, so a test that wants the result after the delete passes
        // a flag of its own.
        if (destroyedFlag) *destroyedFlag = destroyedInOrder;
    }

    // The order matters: the screen mode sees every message and consumes none, then the hooks, the
    // game's part among them, may consume it. A consumed message reaches neither the modal count
    // nor SvApp.
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        screen.HookMessage(GetHandle(), msg, wParam, lParam);
        if (hooks.Dispatch(GetHandle(), msg, wParam, lParam)) return true;
        if (msg == WM_ENTERMENULOOP) ++modal;
        if (msg == WM_EXITMENULOOP) --modal;
        return SvApp::OnMessage(msg, wParam, lParam);
    }
    // The base class creates its part first; the game's result is what window creation gets back.
    int OnCreate() override {
        SvApp::OnCreate();
        return OnCreateGame();
    }

    SvScreenMode screen;
    SvMessageHookList hooks;
    // Depth of open menus and boxes. Menu messages, ChangeModalLoops and AskBox raise and lower it
    // in pairs, so it must be 0 again once everything is closed; tests also set it directly to
    // imitate an open loop.
    int modal = 0;
    int timerResets = 0;
    bool overlay = false;
    SvDIB back;
    SvFont font;
    std::vector<TextCall> texts;
    std::vector<std::string> logs;
    bool destroyedInOrder = false;
    bool* destroyedFlag = nullptr;

protected:
    void AddHook(SvMessageHook* hook) override { hooks.Add(hook); }
    void RemoveHook(SvMessageHook* hook) override { hooks.Remove(hook); }
    // Clearing the user data is the trace of the detach that the destructor looks for. Without a
    // window there is nothing to clear.
    void DetachFromWindow() override {
        if (GetHandle()) SetWindowLongPtr(GetHandle(), GWLP_USERDATA, 0);
    }
    void SetWindowCursor(HCURSOR cursor) override { SetCursorHandle(cursor); }
    HWND GetMainWindowHandle() override { return GetHandle(); }
    int GetModalLoops() override { return modal; }
    void ChangeModalLoops(int delta) override { modal += delta; }
    // Either source is enough: the test's own switch, or the real screen mode showing its menu
    // over the picture.
    bool IsMenuOverPicture() override { return overlay || screen.IsMenuOverlay(); }
    // Keeps the desktop's colour depth, so the switch needs a 640 by 480 mode of that depth; SetUp
    // offers one with 32 bits.
    bool EnterFullScreen() override { return screen.SetFullScreen(640, 480, platform::GetScreen().bits); }
    bool LeaveFullScreen() override { return screen.RestoreWindow(); }
    // The depth is raised for as long as the box is open. The frame timer reset is counted after
    // the box closes, which is how the version test sees exactly one more reset.
    int AskBox(const char* text, UINT flags) override {
        ++modal;
        int r = SvApp::MessageBox(text, flags);
        ++timerResets;
        --modal;
        return r;
    }
    void ResetFrameTimer() override { ++timerResets; }
    SvDIB* GetDrawingSurface() override { return &back; }
    SvFont& GetApplicationFont() override { return font; }
    // Records the call instead of drawing. The text is copied by its length, and that length is
    // returned as if every byte had been drawn.
    int RendererTextOut(SvDIB*, int x, int y, const char* text, int length, COLORREF colour) override {
        const LOGFONTA* lf = font.GetLogFont();
        texts.push_back({x, y, std::string(text, static_cast<size_t>(length)), colour, static_cast<int>(lf->lfHeight),
                         static_cast<int>(lf->lfEscapement), static_cast<int>(lf->lfOrientation)});
        return length;
    }
    void WriteLog(const char* text) override { logs.push_back(text); }
};

// Each test writes its files first and then calls Start, because creation reads them. Time,
// dialogs, beeps and displays are all fakes, so nothing waits for a real clock or a user.
class GameApp : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetAppLayers();
        platform::SetDesktop(platform::ScreenState{1280, 1024, 32, false});
        displays.modes = {{640, 480, 32}, {1280, 1024, 32}};
    }
    void TearDown() override {
        // The application goes before the fixture's fakes, which it still uses while it is
        // destroyed. A test that deleted it already leaves a null pointer here, which delete
        // ignores.
        delete app;
        testsupport::ResetAppLayers();
    }
    // Creates the window, which runs OnCreate and with it the game's creation, then shows and
    // activates it. The back surface comes last, so creation cannot draw on it. backBits is the
    // surface's depth, independent of the 32-bit desktop.
    void Start(int backBits = 24) {
        app = new GameTestApp;
        app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "テスト", nullptr);
        hwnd = app->GetHandle();
        app->SetClientSize(640, 480, true);
        ShowWindow(hwnd, SW_SHOW);
        SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
        ASSERT_TRUE(app->back.Create(640, 480, backBits));
        Pump();
    }
    void Pump() { SvApp::PumpMessages(); }
    void MoveTo(int clientX, int clientY) { testsupport::MoveMouseTo(hwnd, clientX, clientY); }
    // Moves the fake clock first and pumps afterwards, so that a timer falling due within the time
    // is delivered before this returns.
    void Wait(int ms) {
        clock.AdvanceMs(static_cast<std::uint64_t>(ms));
        Pump();
    }
    // Posted rather than sent, so the key takes the whole way through the queue, OnMessage and the
    // hooks.
    void Key(int vk) {
        PostMessage(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
        Pump();
    }
    void Command(int id) {
        PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
        Pump();
    }

    testsupport::TempProgramFolder dir;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    testsupport::BeepCounter beeps;
    windowtest::FakeDisplays displays;
    GameTestApp* app = nullptr;
    HWND hwnd = nullptr;
};

// An 8-bit fade picture: entry 0 black (tile (0,32)), entry 1 green.
void WriteFade(const std::string& relative) {
    // Only the tile for level 128 is black; every other tile is entry 1. A test can therefore tell
    // the opaque tile from the see-through ones by the level alone.
    SvDIB fade;
    fade.Create(256, 96, 8);
    fade.SetPaletteColor(0, RGB(0, 0, 0));
    fade.SetPaletteColor(1, RGB(0, 255, 0));
    fade.FillRect(1, 0, 0, 256, 96);
    fade.FillRect(0, 0, 32, 32, 64);
    fade.SaveBMP(ExePath(relative.c_str()), false);
}

TEST_F(GameApp, CreationChoosesTheFolderAndPreparesTheFade) {
    dir.Write("Orv.cfg", "SELECT = ABC\r\n");
    // Any file will do here: it makes the folder that Orv.cfg names exist, and the fade picture is
    // saved into it next.
    dir.Write("material/ABC/readme.txt", "x");
    WriteFade("material\\ABC\\fade.bmp");
    Start();
    EXPECT_EQ("material\\ABC\\", app->GetMaterialFolder());
    EXPECT_STREQ("ABC", app->GetSystemConstants().GetString("SELECT"));
    EXPECT_EQ(GetProgramDirectory() + "material\\ABC\\x.dat", app->MaterialPath("x.dat"));
    EXPECT_TRUE(app->hooks.Contains(app));
    EXPECT_NE(nullptr, app->GetCursorHandle());
    EXPECT_EQ(app->GetCursorHandle(), platform::CurrentCursor());

    // Black moved to entry 1 and stays opaque; the key is on.
    SvDIB& fade = app->GetFadePicture();
    EXPECT_TRUE(fade.IsColorKeyEnabled());
    // The two entries have changed places. Index 0, the transparent one, is now green, and the
    // tiles painted with green vanish while black covers.
    EXPECT_EQ(RGB(0, 255, 0), fade.GetPaletteColor(0));
    EXPECT_EQ(RGB(0, 0, 0), fade.GetPaletteColor(1));
    app->back.FillRect(RGB(255, 255, 255), 0, 0, 640, 480);
    app->DrawFade(&app->back, 128);
    EXPECT_EQ(RGB(0, 0, 0), app->back.GetPixel(100, 100));
    app->back.FillRect(RGB(255, 255, 255), 0, 0, 640, 480);
    // Level 100 falls on a green tile, so the white below must show through.
    app->DrawFade(&app->back, 100);
    EXPECT_EQ(RGB(255, 255, 255), app->back.GetPixel(100, 100));
}

// An install the player may not change: Orv.cfg and the data folder without
// write permission still select the data.
TEST_F(GameApp, AReadOnlyInstallStillSelectsItsData) {
    dir.Write("Orv.cfg", "SELECT = ABC\r\n");
    dir.Write("material/ABC/readme.txt", "x");
    WriteFade("material\\ABC\\fade.bmp");
    ASSERT_EQ(0, chmod((dir.Path() + "Orv.cfg").c_str(), 0444));
    ASSERT_EQ(0, chmod((dir.Path() + "material/ABC/fade.bmp").c_str(), 0444));
    // The folder is locked only after its files are written; 0555 still lets it be listed and
    // entered.
    ASSERT_EQ(0, chmod((dir.Path() + "material/ABC").c_str(), 0555));
    Start();
    EXPECT_EQ("material\\ABC\\", app->GetMaterialFolder());
    EXPECT_STREQ("ABC", app->GetSystemConstants().GetString("SELECT"));
    EXPECT_NE(nullptr, app->GetFadePicture().GetBits());
    // Write permission comes back so that the temporary folder can be emptied. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached.
    chmod((dir.Path() + "material/ABC").c_str(), 0755);
}

TEST_F(GameApp, WithoutOrvCfgOrFadeTheDefaults) {
    Start();
    EXPECT_EQ("material\\DEF\\", app->GetMaterialFolder());
    EXPECT_EQ(0, app->GetSystemConstants().GetCount());
    // A missing fade picture is no error: it stays without pixels, and DrawFade then leaves the
    // surface as it was.
    EXPECT_EQ(nullptr, app->GetFadePicture().GetBits());
    app->back.FillRect(RGB(1, 2, 3), 0, 0, 640, 480);
    app->DrawFade(&app->back, 64);
    EXPECT_EQ(RGB(1, 2, 3), app->back.GetPixel(0, 0));
    EXPECT_FALSE(app->IsRestartRequested());
    EXPECT_EQ(nullptr, app->GetGameState());
    EXPECT_FALSE(app->GetDebugSwitch());
}

TEST_F(GameApp, RealmsAndMapChips) {
    dir.Write("material/DEF/m-map1.dat", "1 2\r\n");
    dir.Write("material/DEF/RE1F.dat", "SCRIPT_A = one\r\nDOOR = 1\r\n");
    dir.Write("material/DEF/m-map2.dat", "3\r\n");
    dir.Write("material/DEF/RE2F.dat", "DOOR = 2\r\n");
    dir.Write("material/DEF/m-map3.dat", "4\r\n");  // no realm file 3
    Start();

    // Loads the map m-map1.dat and the realm table RE1F.dat from the material folder. The map is
    // required, the table is not, as realms 3 and 9 show below.
    app->LoadRealm(1);
    EXPECT_EQ(2, app->GetChipMap().GetChip(1, 0));
    ASSERT_EQ(1u, app->logs.size());
    EXPECT_EQ("【m-map1.dat】をロードします", app->logs[0]);
    app->LoadRealm(2);
    EXPECT_EQ(3, app->GetChipMap().GetChip(0, 0));
    EXPECT_EQ("one", app->GetRealmTable()["SCRIPT_A"]);  // never cleared
    // Realm 2 overwrites the key both files share and leaves the others, so the table is a merge
    // of all realms loaded so far.
    EXPECT_EQ("2", app->GetRealmTable()["DOOR"]);
    app->LoadRealm(3);
    EXPECT_EQ(4, app->GetChipMap().GetChip(0, 0));
    // Realm 3 brings a map but no table file, so the two keys SCRIPT_A and DOOR remain.
    EXPECT_EQ(2u, app->GetRealmTable().size());

    // A missing map throws and keeps the old cells.
    try {
        // The exception is a plain const char*, so a handler for std::exception would not catch
        // it.
        app->LoadRealm(9);
        ADD_FAILURE() << "no throw";
    } catch (const char* message) {
        EXPECT_STREQ("Load Realm failed", message);
    }
    EXPECT_EQ(4, app->GetChipMap().GetChip(0, 0));

    try {
        app->LoadMapChip("mapchip.bmp");
        ADD_FAILURE() << "no throw";
    } catch (const char* message) {
        EXPECT_STREQ("LoadMapChip Failed", message);
    }
    EXPECT_EQ(nullptr, app->GetChipMap().GetChipImage());

    SvDIB chips;
    chips.Create(256, 32, 24);
    // Chips are 32 pixels wide, so chip 4 starts at x = 4 * 32 = 128. Cell (0,0) still holds 4
    // from realm 3, which puts this colour in the top left cell of the drawn map.
    chips.FillRect(RGB(10, 20, 30), 128, 0, 160, 32);  // chip 4
    chips.SaveBMP(app->MaterialPath("mapchip.bmp"), false);
    app->LoadMapChip("mapchip.bmp");
    // The map refers to the application's own picture by pointer, not to a copy.
    EXPECT_EQ(&app->GetMapChipPicture(), app->GetChipMap().GetChipImage());
    app->DrawMap(&app->back, 0, 0);
    EXPECT_EQ(RGB(10, 20, 30), app->back.GetPixel(16, 16));
}

TEST_F(GameApp, DrawTextSetsTheFontAndColour) {
    Start();
    // 20 is the font height, followed by the three colour parts; the two values of 900 end up as
    // escapement and orientation.
    EXPECT_EQ(5, app->DrawText(&app->back, 3, 4, 20, 250, 251, 255, "ABCDE", 900, 900));
    ASSERT_EQ(1u, app->texts.size());
    const TextCall& t = app->texts[0];
    EXPECT_EQ(3, t.x);
    EXPECT_EQ(4, t.y);
    EXPECT_EQ("ABCDE", t.text);
    EXPECT_EQ(RGB(250, 251, 255), t.colour);
    EXPECT_EQ(20, t.height);
    EXPECT_EQ(900, t.escapement);
    EXPECT_EQ(900, t.orientation);
    EXPECT_EQ(0, app->font.GetLogFont()->lfWidth);
}

TEST_F(GameApp, CursorHidesAfterRestingUnlessSomethingHoldsIt) {
    Start();
    // Taken as a baseline, because only the change of the show count matters: hiding must lower it
    // by exactly one and showing must raise it by one again.
    const int startCount = platform::CursorShowCount();
    MoveTo(100, 100);
    EXPECT_EQ(hwnd, app->GetCursorTimerWindow());
    // The limit is 2250 ms of rest: at 2249 the cursor is still shown, one millisecond later it is
    // hidden and the timer has stopped itself.
    Wait(2249);
    EXPECT_TRUE(app->IsCursorShown());
    Wait(1);
    EXPECT_FALSE(app->IsCursorShown());
    EXPECT_EQ(startCount - 1, platform::CursorShowCount());
    EXPECT_EQ(nullptr, app->GetCursorTimerWindow());

    // A move to the same place changes nothing; a real move shows it again.
    PostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    Pump();
    EXPECT_FALSE(app->IsCursorShown());
    MoveTo(101, 100);
    EXPECT_TRUE(app->IsCursorShown());
    EXPECT_EQ(startCount, platform::CursorShowCount());

    // Each condition keeps it visible, and the timer stops all the same.
    struct Case {
        const char* label;
        std::function<void()> arrange, undo;
    };
    POINT outside{5000, 5000};
    const std::vector<Case> cases = {
        {"a modal loop is open", [&] { app->modal = 1; }, [&] { app->modal = 0; }},
        {"the bar overlays the picture", [&] { app->overlay = true; }, [&] { app->overlay = false; }},
        {"the pointer is elsewhere", [&] { SetCursorPos(outside.x, outside.y); }, [] {}},
        {"the pointer at the client's corner", [&] {
             // The client's own (0,0) lies inside the client area, yet resting there does not hide
             // the cursor.
             POINT p{0, 0};
             ClientToScreen(hwnd, &p);
             SetCursorPos(p.x, p.y);
         }, [] {}},
    };
    int x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case moves to a new x (200, 201, ...), since a move to the same place would not
        // start the timer again. The condition is arranged after the move, while the timer is
        // already running.
        MoveTo(x++, 120);
        c.arrange();
        Wait(2250);
        EXPECT_TRUE(app->IsCursorShown());
        EXPECT_EQ(nullptr, app->GetCursorTimerWindow());
        c.undo();
    }

    // Entering a menu shows a hidden cursor and stops the timer.
    MoveTo(300, 300);
    Wait(2250);
    ASSERT_FALSE(app->IsCursorShown());
    MoveTo(301, 300);
    // The timer's own hiding would also end the timer. Moving first and hiding by hand gives a
    // hidden cursor with a running timer, so the menu has to put both right.
    app->ShowCursor(false);
    SendMessage(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    EXPECT_TRUE(app->IsCursorShown());
    EXPECT_EQ(nullptr, app->GetCursorTimerWindow());
    SendMessage(hwnd, WM_EXITMENULOOP, FALSE, 0);

    // Other timers are not the game's.
    EXPECT_EQ(0, app->OnWindowMessage(hwnd, WM_TIMER, 7, 0));
}

TEST_F(GameApp, PauseWritesTheNextCaptureWithItsTimeStamp) {
    // Numbers 000 to 004 are taken, which makes 005 the next free one.
    for (int n = 0; n < 5; ++n) dir.Write("capture00" + std::to_string(n) + ".bmp", "old");
    // The third field is the day of the week and does not appear in the stamp; the rest gives
    // 2025/6/7 8:9:10.11, without leading zeros.
    SYSTEMTIME t{2025, 6, 0, 7, 8, 9, 10, 11};
    platform::SetFixedLocalTime(&t);
    Start();
    Key(VK_PAUSE);
    platform::SetFixedLocalTime(nullptr);
    EXPECT_EQ(0, beeps.Count());
    ASSERT_TRUE(dir.Exists("capture005.bmp"));
    // 54 bytes are the two BMP headers (14 + 40). A row of 640 * 3 = 1920 bytes is a multiple of 4
    // and needs no padding.
    EXPECT_EQ(54u + 640u * 480u * 3u, std::filesystem::file_size(dir.Path() + "capture005.bmp"));
    EXPECT_FALSE(dir.Exists("capture005.bmp32"));  // Shift is not held
    ASSERT_EQ(2u, app->texts.size());
    EXPECT_EQ("2025/6/7 8:9:10.11", app->texts[0].text);
    // The stamp is drawn twice: black at (11,461) first, then nearly white at (10,460) on top,
    // which leaves a shadow one pixel to the lower right.
    EXPECT_EQ(11, app->texts[0].x);
    EXPECT_EQ(461, app->texts[0].y);
    EXPECT_EQ(RGB(0, 0, 0), app->texts[0].colour);
    EXPECT_EQ(16, app->texts[0].height);
    EXPECT_EQ(10, app->texts[1].x);
    EXPECT_EQ(460, app->texts[1].y);
    EXPECT_EQ(RGB(250, 251, 255), app->texts[1].colour);
}

TEST_F(GameApp, The32BitTwinOfA32BitBackSurface) {
    Start(32);
    EXPECT_EQ("capture000.bmp", app->Screenshot(true));
    // The ordinary capture has 3 bytes per pixel even from a 32-bit surface; only the twin keeps
    // all 4.
    EXPECT_EQ(54u + 640u * 480u * 3u, std::filesystem::file_size(dir.Path() + "capture000.bmp"));
    ASSERT_TRUE(dir.Exists("capture000.bmp32"));
    EXPECT_EQ(54u + 640u * 480u * 4u, std::filesystem::file_size(dir.Path() + "capture000.bmp32"));
    EXPECT_EQ("capture001.bmp", app->Screenshot(false));
    EXPECT_FALSE(dir.Exists("capture001.bmp32"));
    EXPECT_EQ(0, beeps.Count());
}

TEST_F(GameApp, AllCapturesTakenBeeps) {
    // Takes every three-digit number, 000 to 999. The key must then beep without drawing a stamp
    // and without overwriting the last file.
    for (int n = 0; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "capture%03d.bmp", n);
        dir.Write(name, "old");
    }
    Start();
    Key(VK_PAUSE);
    EXPECT_EQ(1, beeps.Count());
    EXPECT_TRUE(app->texts.empty());
    EXPECT_EQ("old", dir.Read("capture999.bmp"));
}

// Files of the system, except that nothing opens for writing.
class NoWrites : public platform::IFileSystem {
public:
    // Installs itself for its own lifetime; the destructor's null ends the replacement, so the
    // scope of the object is the time the disk refuses writes.
    NoWrites() { platform::SetFileSystem(this); }
    ~NoWrites() override { platform::SetFileSystem(nullptr); }
    std::unique_ptr<platform::IFile> Open(std::string_view name, DWORD access, DWORD disposition) override {
        if (access & GENERIC_WRITE) return nullptr;
        return platform::SystemFiles().Open(name, access, disposition);
    }
};

TEST_F(GameApp, UnwritableCaptureBeeps) {
    Start();
    {
        NoWrites disk;
        // A failed capture returns an empty name and beeps once. No file may be left behind, or
        // the next try would skip to 001.
        EXPECT_EQ("", app->Screenshot(false));
    }
    EXPECT_EQ(1, beeps.Count());
    EXPECT_FALSE(dir.Exists("capture000.bmp"));
    // Once the disk takes files again, the same name is used.
    EXPECT_EQ("capture000.bmp", app->Screenshot(false));
}

TEST_F(GameApp, F11AndF12SwitchWithoutTouchingTheSettings) {
    dir.Write("Setting.ini", "[System]\r\nbFullScreen=0\r\n");
    Start();
    Key(VK_F11);
    EXPECT_TRUE(app->screen.IsFullScreen());
    Key(VK_F12);
    EXPECT_FALSE(app->screen.IsFullScreen());
    // Compared byte for byte: the keys change the mode for now only and must not write it back to
    // the settings.
    EXPECT_EQ("[System]\r\nbFullScreen=0\r\n", dir.Read("Setting.ini"));
    // Other keys are not consumed.
    EXPECT_EQ(0, app->OnWindowMessage(hwnd, WM_KEYDOWN, 'A', 0));
}

TEST_F(GameApp, ResetAsksAndOkRequestsARestart) {
    Start();
    // Answers are set before the command, because the box opens and closes while the command is
    // being pumped.
    dialogs.Answer(IDCANCEL);
    Command(40039);
    EXPECT_FALSE(app->IsRestartRequested());
    dialogs.Answer(IDOK);
    Command(40039);
    EXPECT_TRUE(app->IsRestartRequested());
    ASSERT_EQ(2u, dialogs.Boxes().size());
    EXPECT_EQ("リセットしますか？", dialogs.Boxes()[1].text);
    EXPECT_EQ(MB_OKCANCEL | MB_ICONQUESTION, dialogs.Boxes()[1].flags);
    EXPECT_EQ(0, app->modal);
}

TEST_F(GameApp, VersionBoxCountsTheModalDepthAndResetsTheTimer) {
    Start();
    // Start may already have reset the timer, so only the difference counts.
    const int resets = app->timerResets;
    Command(40040);
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_EQ("バージョン情報", dialogs.Boxes()[0].caption);
    // Only the button type is compared; other flags, such as an icon, are left open.
    EXPECT_EQ(MB_OK, dialogs.Boxes()[0].flags & MB_TYPEMASK);
    EXPECT_EQ(0, app->modal);
    EXPECT_EQ(resets + 1, app->timerResets);
    EXPECT_EQ(0, app->OnWindowMessage(hwnd, WM_COMMAND, 40001, 0));
}

TEST_F(GameApp, DestructionRemovesTheHookDetachesAndStopsTheTimer) {
    Start();
    MoveTo(50, 50);
    ASSERT_NE(nullptr, app->GetCursorTimerWindow());
    // Lives outside the application, so it can still be read after the delete. It starts as false,
    // so the destructor has to set it.
    bool inOrder = false;
    app->destroyedFlag = &inOrder;
    delete app;
    app = nullptr;
    EXPECT_TRUE(inOrder);
    // The timer is gone: nothing is due any more.
    EXPECT_EQ(UINT32_MAX, platform::NextTimerDelayMs());
}

}  // namespace
