// The window menu's commands through the window procedure, and what they
// leave in Setting.ini.
#include "SysAppFixture.h"
#include "platform/window/ScreenSaver.h"
#include "resources/ResourceIds.h"

namespace sysapptest {
namespace {

using namespace resources;
using CommandsTest = SysAppTest;

// The rate at the start is 35 divided by the skip plus one, cut to a whole number: 35 / 3 is 11.
// Stepping the skip down doubles the current rate and adds one, so 11 becomes 23 and then 47, not
// the 35 that a start without a skip gives. The rate depends on the path taken, while the file
// holds just the skip.
TEST_F(CommandsTest, FrameRateAndSkipTable) {
    Start("[System]\r\nDrawSkip=2\r\n");
    EXPECT_EQ(11, app->GetFrameTimer().GetFPS());
    EXPECT_EQ(2, app->GetDrawSkip());
    Command(ID_DRAW_HALF);
    EXPECT_EQ(23, app->GetFrameTimer().GetFPS());
    EXPECT_EQ(1, app->GetDrawSkip());
    EXPECT_EQ("[System]\r\nDrawSkip=1\r\n", Ini());
    Command(ID_DRAW_NORMAL);
    EXPECT_EQ(47, app->GetFrameTimer().GetFPS());
    EXPECT_EQ(0, app->GetDrawSkip());
    EXPECT_EQ("[System]\r\nDrawSkip=0\r\n", Ini());
}

TEST_F(CommandsTest, HalvingTruncatesAndComesBackFromAnOddRate) {
    Start("");
    struct Step {
        UINT command;
        int fps, skip;
    };
    // 35 / 2 is cut to 17, and 17 * 2 + 1 is 35 again. Each command is sent twice because the
    // second one finds its skip already set and must leave the rate alone; halving once more would
    // give 8.
    const Step steps[] = {{ID_DRAW_HALF, 17, 1}, {ID_DRAW_HALF, 17, 1}, {ID_DRAW_NORMAL, 35, 0}, {ID_DRAW_NORMAL, 35, 0}};
    for (const Step& s : steps) {
        Command(s.command);
        EXPECT_EQ(s.fps, app->GetFrameTimer().GetFPS()) << s.command;
        EXPECT_EQ(s.skip, app->GetDrawSkip()) << s.command;
    }
    // An even rate does not return to itself.
    Command(40003);  // 30 fps from the hidden menu, not stored
    // 30 halves to 15 with nothing cut off, but the way back still adds one, so 31 comes out.
    Command(ID_DRAW_HALF);
    EXPECT_EQ(15, app->GetFrameTimer().GetFPS());
    Command(ID_DRAW_NORMAL);
    EXPECT_EQ(31, app->GetFrameTimer().GetFPS());
    EXPECT_EQ("[System]\r\nDrawSkip=0\r\n", Ini());
}

TEST_F(CommandsTest, DrawSkipOutOfRangeIsKeptToZeroToThirtyFour) {
    struct Case {
        const char* value;
        int skip, fps;
    };
    // The limited skip feeds the rate, 35 / (skip + 1). 34 is the largest that leaves a whole
    // frame, 35 / 35 = 1; a skip of 35 would give 35 / 36 = 0. The largest int is the value whose
    // plus one would overflow, and 4 is an ordinary case, 35 / 5 = 7.
    const Case cases[] = {{"-1", 0, 35}, {"2147483647", 34, 1}, {"-2147483648", 0, 35}, {"100000", 34, 1}, {"34", 34, 1},
                          {"4", 4, 7}};
    for (const Case& c : cases) {
        Start(std::string("[System]\r\nDrawSkip=") + c.value + "\r\n");
        EXPECT_EQ(c.skip, app->GetDrawSkip()) << c.value;
        EXPECT_EQ(c.fps, app->GetFrameTimer().GetFPS()) << c.value;
        // DrawSkip is read at the start, so the running application has to end before the next
        // value can be tried.
        Stop();
    }
}

TEST_F(CommandsTest, FrameRatesOfTheHiddenMenuAreServedAndNotStored) {
    Start("");
    const std::pair<UINT, int> rates[] = {{40005, 60}, {40004, 45}, {40003, 30}, {40027, 20},
                                          {40002, 15}, {40006, 10}, {40007, 5},  {40028, 1}};
    for (auto [id, fps] : rates) {
        EXPECT_EQ(0, SendMessage(hwnd, WM_COMMAND, id, 0));
        EXPECT_EQ(fps, app->GetFrameTimer().GetFPS()) << id;
    }
    // Starting with an empty text leaves no settings file, so its absence here shows that none of
    // the eight rates was written.
    EXPECT_FALSE(folder.Exists("Setting.ini"));
}

TEST_F(CommandsTest, VSyncNeedsDirectDrawInModeOne) {
    // VSyncMode is left out, so the default mode applies, and that one needs the DirectDraw
    // object.
    Start("[System]\r\nVSync=0\r\n");
    Command(ID_VSYNC);
    // Ends the test if no box came, since the next lines index the first one.
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_EQ(CSystemApp::kVSyncNeedsDDrawText, dialogs.Boxes()[0].text);
    EXPECT_EQ(MB_OK | MB_ICONINFORMATION, dialogs.Boxes()[0].flags);
    EXPECT_EQ(0, app->GetVSync());
    EXPECT_EQ("[System]\r\nVSync=0\r\n", Ini());
    // With the DirectDraw object it goes on, and off again.
    ASSERT_TRUE(app->InitDDraw());
    Command(ID_VSYNC);
    EXPECT_EQ(1, app->GetVSync());
    EXPECT_EQ("[System]\r\nVSync=1\r\n", Ini());
    Command(ID_VSYNC);
    EXPECT_EQ(0, app->GetVSync());
    // Still the one box from the refusal: the two switches made with DirectDraw present asked
    // nothing.
    EXPECT_EQ(1u, dialogs.Boxes().size());
}

TEST_F(CommandsTest, VSyncModeZeroGoesOnWithoutDirectDraw) {
    Start("[System]\r\nVSyncMode=0\r\n");
    Command(ID_VSYNC);
    EXPECT_EQ(1, app->GetVSync());
    EXPECT_TRUE(dialogs.Boxes().empty());
    Command(ID_VSYNC_WINDOW);
    Command(ID_VSYNC_IDD2);
    // VSyncMode keeps its old line with the new value, while VSync and VSyncA follow in the order
    // they were first written. ID_VSYNC_IDD2 moves the mode from 0 to 1 and leaves VSync on.
    EXPECT_EQ("[System]\r\nVSyncMode=1\r\nVSync=1\r\nVSyncA=1\r\n", Ini());
}

TEST_F(CommandsTest, ScreenModeSwitchesWriteOnlyOnSuccess) {
    Start("");
    // With the mode test refused, the switch has to fail before anything is stored.
    displays.failTests = true;
    Command(ID_FULLSCREEN);
    EXPECT_FALSE(app->GetScreenMode().IsFullScreen());
    Command(ID_WINDOWMODE);  // not full screen: nothing to restore
    EXPECT_FALSE(folder.Exists("Setting.ini"));

    displays.failTests = false;
    Command(ID_FULLSCREEN);
    EXPECT_TRUE(app->GetScreenMode().IsFullScreen());
    EXPECT_EQ("[System]\r\nbFullScreen=1\r\n", Ini());
    RECT client;
    app->GetClientSize(&client);
    EXPECT_EQ(640, client.right - client.left) << "the logical picture, not the screen";
    EXPECT_EQ(480, client.bottom - client.top);
    Command(ID_FULLSCREEN);  // already full screen: fails, nothing changes
    Command(ID_WINDOWMODE);
    EXPECT_FALSE(app->GetScreenMode().IsFullScreen());
    // The refused second switch left nothing behind: one command leads back to the window, and the
    // value goes from 1 to 0 on the same line.
    EXPECT_EQ("[System]\r\nbFullScreen=0\r\n", Ini());
}

TEST_F(CommandsTest, DirectDrawSwitchWritesNothingWhenItCannotStart) {
    Start("");
    device.failCreate = true;
    Command(ID_DIRECTDRAW);
    EXPECT_FALSE(app->IsDDrawOn());
    EXPECT_FALSE(folder.Exists("Setting.ini"));
    device.failCreate = false;
    // The command is a toggle on the state actually reached, so after the failure it tries to
    // start again, and the next use turns DirectDraw off.
    Command(ID_DIRECTDRAW);
    EXPECT_TRUE(app->IsDDrawOn());
    EXPECT_EQ("[DirectDraw]\r\nDDraw=1\r\n", Ini());
    Command(ID_DIRECTDRAW);
    EXPECT_FALSE(app->IsDDrawOn());
    EXPECT_EQ("[DirectDraw]\r\nDDraw=0\r\n", Ini());
    // DirectSound never starts: nothing is written.
    Command(ID_DIRECTSOUND);
    EXPECT_FALSE(app->IsDSoundOn());
    EXPECT_EQ("[DirectDraw]\r\nDDraw=0\r\n", Ini());
}

TEST_F(CommandsTest, JoypadIsStoredAsChosenWhateverWasFound) {
    Start("");
    Command(ID_JOYPAD_ON);
    // No stick is plugged in, so it stays disabled, yet the file keeps the choice of 1. A later
    // start that finds a stick can then enable it.
    EXPECT_FALSE(app->GetKeyStick().IsEnabled());
    EXPECT_EQ("[System]\r\nbJoyPad=1\r\n", Ini());
    Command(ID_JOYPAD_OFF);
    EXPECT_EQ("[System]\r\nbJoyPad=0\r\n", Ini());
    joysticks.plugged = true;
    // Choosing the item again is what makes the application look for a stick, so a stick plugged
    // in later is picked up here.
    Command(ID_JOYPAD_ON);
    EXPECT_TRUE(app->GetKeyStick().IsEnabled());
    Command(ID_JOYPAD_OFF);
    EXPECT_FALSE(app->GetKeyStick().IsEnabled());
}

TEST_F(CommandsTest, JoypadFromTheFileIsDetectedAtStart) {
    // Set ahead of Start, because detection runs while the application starts.
    joysticks.plugged = true;
    // The lower-case names and the blanks around the equals sign still match: the lookup ignores
    // case and trims.
    Start("[system]\r\nbjoypad = 1\r\n");
    EXPECT_TRUE(app->GetKeyStick().IsEnabled());
}

TEST_F(CommandsTest, ScreenSaverBlockAsksFirst) {
    Start("");
    // Cancel leaves the screen saver allowed, and that outcome is stored too: the file gets a 1
    // although the state did not change.
    dialogs.Answer(IDCANCEL);
    Command(ID_SAVER_BLOCK);
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_EQ(CSystemApp::kScreenSaverQuestion, dialogs.Boxes()[0].text);
    EXPECT_EQ(MB_OKCANCEL | MB_ICONEXCLAMATION, dialogs.Boxes()[0].flags);
    EXPECT_TRUE(app->IsScreenSaverOK());
    // The application's flag and the platform's state are checked as a pair, since one without the
    // other would block or allow nothing.
    EXPECT_TRUE(platform::ScreenSaverAllowed());
    EXPECT_EQ("[System]\r\nbScreenSaverOK=1\r\n", Ini());
    dialogs.Answer(IDOK);
    Command(ID_SAVER_BLOCK);
    EXPECT_FALSE(app->IsScreenSaverOK());
    EXPECT_FALSE(platform::ScreenSaverAllowed());
    EXPECT_EQ("[System]\r\nbScreenSaverOK=0\r\n", Ini());
    // Blocked, the system's screen-saver command is swallowed.
    EXPECT_EQ(0, SendMessage(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0));
    Command(ID_SAVER_ALLOW);
    EXPECT_TRUE(app->IsScreenSaverOK());
    EXPECT_TRUE(platform::ScreenSaverAllowed());
    EXPECT_EQ("[System]\r\nbScreenSaverOK=1\r\n", Ini());
}

TEST_F(CommandsTest, BlockedScreenSaverFromTheFileIsAppliedAtStartAndGivenBackAtTheEnd) {
    Start("[System]\r\nbScreenSaverOK=0\r\n");
    EXPECT_FALSE(platform::ScreenSaverAllowed());
    // The platform's state is not held in the application object, so stopping has to restore it;
    // otherwise the screen saver would stay blocked after the application is gone.
    Stop();
    EXPECT_TRUE(platform::ScreenSaverAllowed());
}

TEST_F(CommandsTest, CdAudioIsStoredOnlyWhenTheSwitchWorks) {
    Start("");
    // Whether the CD device opens depends on the machine, so the state is compared around the
    // command and both outcomes are accepted. If it was closed before and is open afterwards, the
    // file must hold 1.
    bool before = app->GetBGM().IsCDOpen();
    Command(ID_CDDA);
    if (app->GetBGM().IsCDOpen() == before) {
        EXPECT_FALSE(folder.Exists("Setting.ini")) << "no drive: nothing written";
    } else {
        EXPECT_EQ(std::string("[System]\r\nbCD-DA=") + (before ? "0" : "1") + "\r\n", Ini());
    }
}

TEST_F(CommandsTest, ScreenSaverStartInFullScreenReturnsToWindowMode) {
    Start("[System]\r\nbFullScreen=1\r\n");
    ASSERT_TRUE(app->GetScreenMode().IsFullScreen());
    // An lParam of 2 asks for the display to be shut off. The file does not block the screen
    // saver, so the request is not swallowed.
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    EXPECT_FALSE(app->GetScreenMode().IsFullScreen());
}

TEST_F(CommandsTest, MenuModesAreAppliedAndStored) {
    Start("");
    Command(ID_MENU_NORMAL);
    EXPECT_EQ(1, app->GetScreenMode().GetMenuMode());
    EXPECT_NE(nullptr, GetMenu(hwnd));
    Command(ID_MENU_POPUP);
    EXPECT_EQ(3, app->GetScreenMode().GetMenuMode());
    EXPECT_EQ("[System]\r\nMenuMode=3\r\n", Ini());
    // The client area keeps its size through every change.
    RECT r;
    app->GetClientSize(&r);
    EXPECT_EQ(640, r.right - r.left);
    EXPECT_EQ(480, r.bottom - r.top);
}

TEST_F(CommandsTest, ExitAsksThroughTheModalBox) {
    Start("");
    dialogs.Answer(IDCANCEL);
    Command(ID_EXIT);
    // The queue is emptied before the checks, so that a close or a quit that had been posted would
    // show in them.
    SvApp::PumpMessages();
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_EQ("終了しますか？", dialogs.Boxes()[0].text);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(SvApp::IsQuitting());
}

TEST_F(CommandsTest, CommandsOfOtherLayersAreNotHandled) {
    Start("");
    // 40039 and 40040 belong to the game application; unknown ids fall through.
    for (UINT id : {ID_RESET, ID_VERSION, 40023u, 12345u}) EXPECT_FALSE(app->OnMessage(WM_COMMAND, id, 0)) << id;
}

TEST_F(CommandsTest, ChangesKeepEveryOtherLineOfTheFile) {
    const std::string before =
        "; settings of the game\r\n"
        "[System]\r\n"
        "MenuMode = 1\r\n"
        "CanselSleepMode=0\r\n"
        "\r\n"
        "[C++Exception]\r\n"
        "Break=0\r\n"
        "[Other]\r\n"
        "name=日本語の値\r\n";
    Start(before);
    EXPECT_EQ(1, app->GetScreenMode().GetMenuMode());
    // Answers the question that ID_SAVER_BLOCK raises below; Cancel is stored as bScreenSaverOK=1.
    dialogs.Answer(IDCANCEL);
    Command(ID_MENU_AUTOHIDE);
    Command(ID_JOYPAD_ON);
    Command(ID_SAVER_BLOCK);
    // Has to come before ID_VSYNC, which is refused in the default mode while there is no
    // DirectDraw object.
    Command(ID_DIRECTDRAW);
    Command(ID_VSYNC);
    // MenuMode is rewritten on its own line and loses the blanks around the equals sign. New keys
    // go after the last line of [System] that has text, ahead of the blank line, and a section
    // that is not there yet is added at the end of the file.
    EXPECT_EQ(
        "; settings of the game\r\n"
        "[System]\r\n"
        "MenuMode=2\r\n"
        "CanselSleepMode=0\r\n"
        "bJoyPad=1\r\n"
        "bScreenSaverOK=1\r\n"
        "VSync=1\r\n"
        "\r\n"
        "[C++Exception]\r\n"
        "Break=0\r\n"
        "[Other]\r\n"
        "name=日本語の値\r\n"
        "[DirectDraw]\r\n"
        "DDraw=1\r\n",
        Ini());
}

TEST_F(CommandsTest, AFileThatCannotBeWrittenKeepsTheSetting) {
    Start("");
    // A folder in the file's place: the write fails and reports it.
    folder.Write("Setting.ini/x", "");
    // This first failure raises the run's box, so the menu commands below find it already shown.
    EXPECT_FALSE(app->GetIniFile().WriteInt("MenuMode", 1));
    Command(ID_MENU_NORMAL);  // the mode changes, the file stays as it was
    EXPECT_EQ(1, app->GetScreenMode().GetMenuMode());
    EXPECT_EQ("", folder.Read("Setting.ini/x"));
    // One box for the run names the file; later failures are silent.
    Command(ID_MENU_POPUP);
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_NE(std::string::npos, dialogs.Boxes()[0].text.find(std::string(app->GetIniFile().GetPath())));
    EXPECT_EQ(MB_OK | MB_ICONEXCLAMATION, dialogs.Boxes()[0].flags);
}

TEST_F(CommandsTest, MenuMarksFollowTheState) {
    Start("[System]\r\nDrawSkip=1\r\nVSync=0\r\nVSyncA=1\r\n");
    HMENU menu = app->GetScreenMode().GetMenu();
    ASSERT_TRUE(IsMenu(menu));
    HMENU system = GetSubMenu(menu, 0);
    // The marks are set when a popup is about to open, so that message is sent by hand before the
    // states are read.
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), 0);
    // A search by command also goes through the submenus, so the top handle is enough for deeply
    // nested items.
    auto state = [&](UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); };
    EXPECT_TRUE(state(ID_MENU_AUTOHIDE) & MF_CHECKED);
    EXPECT_FALSE(state(ID_MENU_NORMAL) & MF_CHECKED);
    EXPECT_TRUE(state(ID_JOYPAD_OFF) & MF_CHECKED);
    EXPECT_TRUE(state(ID_WINDOWMODE) & MF_CHECKED);
    EXPECT_TRUE(state(ID_SAVER_ALLOW) & MF_CHECKED);
    EXPECT_FALSE(state(ID_DIRECTDRAW) & MF_CHECKED);
    EXPECT_TRUE(state(ID_DRAW_HALF) & MF_CHECKED);
    EXPECT_FALSE(state(ID_VSYNC) & MF_CHECKED);
    EXPECT_TRUE(state(ID_VSYNC_WINDOW) & MF_CHECKED);
    // The check shows the stored VSyncA, while the gray comes from VSync being off, so the item
    // can carry both.
    EXPECT_TRUE(state(ID_VSYNC_WINDOW) & MF_GRAYED);
    EXPECT_TRUE(state(ID_VSYNC_IDD2) & MF_CHECKED);
    // Grayed in the resource, and nothing enables them.
    for (UINT id : {ID_DIRECTSOUND, ID_CDDA, ID_VSYNC_CONIO}) EXPECT_TRUE(state(id) & MF_GRAYED) << id;

    // Needed for ID_VSYNC to be accepted. It also starts DirectDraw without its menu command, so
    // the mark checked below follows the live object.
    ASSERT_TRUE(app->InitDDraw());
    Command(ID_VSYNC);
    Command(ID_DRAW_NORMAL);
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), 0);
    EXPECT_TRUE(state(ID_DIRECTDRAW) & MF_CHECKED);
    EXPECT_TRUE(state(ID_VSYNC) & MF_CHECKED);
    EXPECT_FALSE(state(ID_VSYNC_WINDOW) & MF_GRAYED);
    EXPECT_TRUE(state(ID_DRAW_NORMAL) & MF_CHECKED);
    EXPECT_FALSE(state(ID_DRAW_HALF) & MF_CHECKED);
}

TEST_F(CommandsTest, HandEditedValuesOutsideTheChoicesChangeNothingUnsafe) {
    Start("[System]\r\nMenuMode=9\r\nVSyncMode=7\r\nVSync=1\r\nVSyncA=1\r\nbJoyPad=x\r\n");
    // The bounds leave open which of the three modes a 9 ends in.
    EXPECT_GE(app->GetScreenMode().GetMenuMode(), 1);
    EXPECT_LE(app->GetScreenMode().GetMenuMode(), 3);
    // A value without digits reads as 0, which means no joypad.
    EXPECT_FALSE(app->GetKeyStick().IsEnabled());
    // With the object present, a wait in mode 1 would reach WaitForVerticalBlank, so the zero
    // count at the end is due to the unknown mode.
    ASSERT_TRUE(app->InitDDraw());
    HMENU menu = app->GetScreenMode().GetMenu();
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(menu, 0)), 0);
    EXPECT_FALSE(GetMenuState(menu, ID_VSYNC_IDD2, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, ID_VSYNC_CONIO, MF_BYCOMMAND) & MF_CHECKED);
    app->WaitVSync();  // an unknown mode only sleeps
    EXPECT_EQ(0, device.Count("WaitForVerticalBlank"));
}

TEST_F(CommandsTest, MenuLoopsCountAsModalAndResetTheTimer) {
    Start("");
    SendMessage(hwnd, WM_ENTERMENULOOP, 0, 0);
    EXPECT_EQ(1, app->GetModalDepth());
    // Leaving the loop has to reset the timer; otherwise these five seconds could make the next
    // frame late and Present would return false.
    clock.AdvanceMs(5000);
    SendMessage(hwnd, WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(0, app->GetModalDepth());
    // The time in the menu is not caught up: the next frame is on time.
    EXPECT_TRUE(app->Present(false));
}

TEST_F(CommandsTest, MessageBoxCountsTheDepthAndResetsTheTimerErrorBoxDoesNeither) {
    Start("");
    struct DepthProbe : platform::IDialogService {
        CSystemApp* app = nullptr;
        testsupport::FakeClock* clock = nullptr;
        std::vector<int> depths;
        int Show(HWND, const std::string&, const std::string& caption, UINT) override {
            // Read while the box is open, because the depth is back at 0 once MessageBox returns.
            depths.push_back(app->GetModalDepth());
            captions.push_back(caption);
            // Stands for the time the user takes to answer, long enough to make the next frame
            // late unless the timer is reset.
            clock->AdvanceMs(3000);
            return IDOK;
        }
        std::vector<std::string> captions;
    } probe;
    probe.app = app;
    probe.clock = &clock;
    // Takes the place of the fixture's recorder, which has to be put back before probe goes out of
    // scope, or the service would point at a dead object.
    platform::SetDialogService(&probe);
    EXPECT_EQ(IDOK, app->MessageBox("質問", MB_OKCANCEL));
    EXPECT_EQ(0, app->GetModalDepth());
    EXPECT_TRUE(app->Present(false)) << "the box's time is not caught up";

    EXPECT_EQ(IDOK, ErrorBox("停止", MB_OK | MB_ICONSTOP));
    // The 3000 ms still count here, so the frame is late and Present reports that it was not
    // shown.
    EXPECT_FALSE(app->Present(false)) << "after ErrorBox the frame runs late";
    platform::SetDialogService(&dialogs);
    ASSERT_EQ(2u, probe.depths.size());
    EXPECT_EQ(1, probe.depths[0]);
    EXPECT_EQ(0, probe.depths[1]);
    EXPECT_EQ("Ombrel", probe.captions[1]);
}

}  // namespace
}  // namespace sysapptest
