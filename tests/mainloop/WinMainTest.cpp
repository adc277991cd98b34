// The program entry on the real application object, headless: fakes for
// the display modes, the joystick, the presentation device, the clock and
// the boxes, with Setting.ini in a temporary program folder.
#include "app/RunProgram.h"
#include "app/WinMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/files/ProgramFolder.h"

#include "ScriptedHost.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "platform/window/AppState.h"
#include "platform/files/ProfileFile.h"
#include "sysapp/SysAppFixture.h"
#include "support/HeadlessApp.h"

namespace mainloop_test {
namespace {

// Runs WinMain itself, which creates and destroys its own application object. The fakes are
// members, so they exist before SetUp and outlive TearDown.
class WinMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetQuitRequested(false);
        testsupport::ResetAppLayers();
        testsupport::SetLargeDesktop();
        platform::SetPresentDevice(&device);
        ResetScenes();
        Trace().clear();
    }
    void TearDown() override {
        ResetScenes();
        // Taken out here because the device is a member and is destroyed right after TearDown.
        platform::SetPresentDevice(nullptr);
        testsupport::ResetAppLayers();
        platform::SetQuitRequested(false);
    }
    // Gives -1 when the entry is missing, so a marker that was never written differs from both 0
    // and 1.
    int Break() const { return platform::GetProfileInt(SettingsPath(), "C++Exception", "Break", -1); }

    testsupport::TempProgramFolder folder;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    testsupport::FakePresentDevice device;
    sysapptest::FakeDisplays displays;
    sysapptest::FakeJoysticks joysticks;
};

// The headless window layer reports no focus: the first scene makes the
// application the active one, as the desktop does for a shown window.
void Activate() { SendMessage(g_pMyApp->GetHandle(), WM_ACTIVATEAPP, TRUE, 0); }

// Activation comes first, so it has taken place even when the test's own onInit throws. By then
// the application and its window exist, which Activate needs.
void RegisterOpening(std::function<void(ScriptedScene&)> onInit, std::function<void(ScriptedScene&, int)> onUpdate) {
    RegisterScene(SCENE_OPENING, {[onInit](ScriptedScene& s) {
                                      Activate();
                                      if (onInit) onInit(s);
                                  },
                                  onUpdate});
}

// The scene returns in update number frames, which must be at least 1, as n never equals 0. The
// limit is shared: a second call also changes it for a scene registered earlier.
void RegisterReturningAfter(int frames) {
    static int limit;
    limit = frames;
    RegisterOpening(nullptr, [](ScriptedScene& s, int n) {
        if (n == limit) s.ReturnScene();
    });
}

TEST_F(WinMainTest, RunsTheScenesAndEndsInOrder) {
    // Break=1 is what a run that did not end in order leaves behind. CanselSleepMode=1 lets the
    // scenes run all the same; without it the program goes the way of
    // SleepModeServesTheWindowUntilClosed.
    folder.Write("Setting.ini", "[System]\r\nCanselSleepMode=1\r\n[C++Exception]\r\nBreak=1\r\n");
    RegisterReturningAfter(5);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    EXPECT_EQ(Break(), 0);
    EXPECT_GE(device.Count("CreateDevice"), 1);  // DirectDraw by default
    // The fifth update returns, which leaves four drawn frames.
    EXPECT_GE(device.presents, 4);                // drawn frames are shown
    EXPECT_EQ(g_pMyApp, nullptr);
}

TEST_F(WinMainTest, WithDDrawZeroDirectDrawIsNeverOpened) {
    folder.Write("Setting.ini", "[DirectDraw]\r\nDDraw=0\r\n");
    RegisterReturningAfter(3);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    // Stricter than counting CreateDevice: the device must not have received a single recorded
    // call.
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(Break(), 0);
}

TEST_F(WinMainTest, NothingIsPresentedWhileTheStageScriptRuns) {
    static std::vector<int> seen;
    static bool called;
    seen.clear();
    called = false;
    static testsupport::FakePresentDevice* presentDevice;
    presentDevice = &device;
    // The opening scene is visited twice, and n starts at 1 each time. On the first visit update 2
    // calls the stage script; on the second the flag is set and update 2 returns, which ends the
    // program.
    RegisterOpening(nullptr, [](ScriptedScene& s, int n) {
        if (!called && n == 2) {
            called = true;
            s.GetManager()->CallScene(SCENE_STAGESCRIPT);
        } else if (called && n == 2) {
            s.ReturnScene();
        }
    });
    RegisterScene(SCENE_STAGESCRIPT, {nullptr, [](ScriptedScene& s, int n) {
                                          // Notes the present count at each of the 20 updates.
                                          // Equal first and last values mean that nothing was
                                          // presented in between.
                                          seen.push_back(presentDevice->presents);
                                          if (n == 20) s.ReturnScene();
                                      }});
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_EQ(seen.front(), seen.back());
}

TEST_F(WinMainTest, TheCloseBoxAsksAndEndsInOrder) {
    dialogs.Answer(IDCANCEL);
    RegisterOpening(nullptr, [](ScriptedScene&, int n) {
        // The close posted in update 2 is refused and the scene goes on to update 4, whose close
        // gets the default answer and ends the run.
        if (n == 2 || n == 4) PostMessage(g_pMyApp->GetHandle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "終了しますか？");
    EXPECT_EQ(dialogs.Boxes()[0].caption.rfind("Ombrel", 0), 0u);
    EXPECT_EQ(Break(), 0);
}

// A stop by message text still counts as an orderly end: WinMain returns 0 and the marker is back
// at 0.
TEST_F(WinMainTest, AMessageTextFromASceneGivesTheStopBoxWithTheCaption) {
    RegisterOpening([](ScriptedScene&) { throw static_cast<const char*>("Load Realm failed"); }, nullptr);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text,
              "－以下の理由によりシステムが停止されました－\n\n    Load Realm failed\n\n    OKを押すと終了します");
    EXPECT_EQ(dialogs.Boxes()[0].caption, kMainWindowCaption);
    EXPECT_EQ(Break(), 0);
}

// A std::runtime_error is not turned into the stop box but leads to a question, and Cancel lets it
// leave WinMain. The marker then stays at 1, although the application object has been destroyed.
TEST_F(WinMainTest, AnExceptionPassedOnWithCancelLeavesNoPointerToTheGoneApplication) {
    RegisterOpening([](ScriptedScene&) { throw std::runtime_error("fault"); }, nullptr);
    dialogs.Answer(IDCANCEL);
    EXPECT_THROW(WinMain(nullptr, nullptr, nullptr, SW_SHOW), std::runtime_error);
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, kUnknownExceptionQuestion);
    EXPECT_EQ(g_pMyApp, nullptr);
    EXPECT_THROW(GetMyApp(), const char*);
    EXPECT_EQ(Break(), 1);
}

TEST_F(WinMainTest, SleepModeServesTheWindowUntilClosed) {
    folder.Write("Setting.ini", "[C++Exception]\r\nBreak=1\r\n");
    // Answers the question asked at the start because of Break=1. The close question comes second
    // and gets the default answer.
    dialogs.Answer(IDYES);
    RegisterReturningAfter(1);
    // The close request arrives while the program waits for messages.
    SetTimer(nullptr, 1, 100, [](HWND, UINT, UINT_PTR, DWORD) { PostMessage(g_pMyApp->GetHandle(), WM_CLOSE, 0, 0); });
    // The timer has no window, so its callback runs when the waiting program dispatches messages.
    // It reads g_pMyApp only then, as the application does not exist yet when the timer is set.
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    EXPECT_TRUE(Trace().empty());  // no scene ran
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[1].text, "終了しますか？");
    EXPECT_EQ(device.Count("CreateDevice"), 0);
    EXPECT_EQ(Break(), 0);
}

}  // namespace
}  // namespace mainloop_test

namespace mainloop_test {
namespace {

TEST_F(WinMainTest, AFolderWithoutAShiftJisNameStopsAtStart) {
    // A folder name that Shift-JIS cannot write.
    const std::string odd = folder.Path() + "\xF0\x9F\x8C\x82/";
    std::filesystem::create_directories(odd);
    // The folder ends in a slash because the file name is appended to it directly.
    platform::SetProgramFolderOverride(odd);
    RegisterReturningAfter(1);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 1);
    // Put back before the ASSERT below, which would leave the test early on a failure.
    platform::SetProgramFolderOverride(folder.Path());
    EXPECT_TRUE(Trace().empty());
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text.rfind("プログラムのフォルダ名を Shift-JIS で表せないため", 0), 0u);
    // The program stops before it writes any settings to that folder.
    EXPECT_FALSE(std::filesystem::exists(odd + "Setting.ini"));
}

// The local application has to live through the call, since it is what holds the window class.
// WinMain reports the failure in a box and returns 1, as for the unusable folder name, and no
// scene is made.
TEST_F(WinMainTest, AnApplicationThatCannotBeBuiltEndsWithABox) {
    // The window class is taken while another application object lives.
    CMyApp other;
    RegisterReturningAfter(1);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOW), 1);
    EXPECT_TRUE(Trace().empty());
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "ウィンドウクラスを登録できません");
}

}  // namespace
}  // namespace mainloop_test
