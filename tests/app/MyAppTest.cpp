// The whole application object on a headless window: the system part
// reading Setting.ini and the game's part on top of it. Screenshots on a
// fake 32-bit screen, F11/F12 without a settings write, the reset question,
// and the order of destruction.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CMyApp.h"
#include "engine/GetProgramDirectory.h"
#include "platform/system/SystemTime.h"
#include "support/BeepCounter.h"
#include "support/HeadlessApp.h"
#include "sysapp/SysAppFixture.h"

namespace {

// Runs a real CMyApp on a headless window and checks what its key, command and mouse handlers
// leave behind. A test first writes the files the application is to read, then calls Start, which
// is kept out of SetUp for that reason. Messages go in through SendMessage, which returns only
// after they are handled, so results can be checked on the next line. Start must come before Key,
// since it sets hwnd.
class MyAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetAppLayers();
        testsupport::SetLargeDesktop();
        platform::SetPresentDevice(&device);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the application still has its
        // folder, clock and device while it shuts down. Deleting null does nothing, which covers a
        // test that has already deleted it.
        delete app;
        app = nullptr;
        // The device is a member of the fixture; the platform must let go of its address before it
        // dies.
        platform::SetPresentDevice(nullptr);
        testsupport::ResetAppLayers();
    }
    void Start() {
        app = new CMyApp;
        app->CreateMainWindow(0, 0x00CA0000, "Ombrel", nullptr);
        hwnd = app->GetHandle();
        testsupport::ShowActive(*app);
    }
    void Key(int vk) { SendMessage(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 0); }

    testsupport::TempProgramFolder folder;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    testsupport::FakePresentDevice device;
    testsupport::BeepCounter beeps;
    sysapptest::FakeDisplays displays;
    sysapptest::FakeJoysticks joysticks;
    CMyApp* app = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(MyAppTest, CreationReadsSettingsThenTheGamesFiles) {
    folder.Write("Setting.ini", "[System]\r\nMenuMode=1\r\n");
    folder.Write("Orv.cfg", "SELECT = \"ABC\"\r\n");
    folder.Write("material/ABC/m-map1.dat", "5 6\r\n");
    Start();
    EXPECT_EQ(1, app->GetScreenMode().GetMenuMode());
    EXPECT_EQ("material\\ABC\\", app->GetMaterialFolder());
    EXPECT_TRUE(app->GetHookList().Contains(app));
    EXPECT_EQ(32, app->GetBackSurface().GetBitCount());
    app->LoadRealm(1);
    // Column 1 of row 0 is the second number in "5 6".
    EXPECT_EQ(6, app->GetChipMap().GetChip(1, 0));
}

TEST_F(MyAppTest, PauseOnA32BitScreenWritesTheTwinWithShift) {
    // Names 000 to 004 are taken, so the first free one is capture005.bmp.
    for (int n = 0; n < 5; ++n) folder.Write("capture00" + std::to_string(n) + ".bmp", "old");
    Start();
    ASSERT_EQ(32, app->GetBackSurface().GetBitCount());
    Key(VK_PAUSE);  // Shift up: the 24-bit file only
    EXPECT_TRUE(folder.Exists("capture005.bmp"));
    EXPECT_FALSE(folder.Exists("capture005.bmp32"));
    EXPECT_EQ("capture006.bmp", app->Screenshot(true));
    // 54 bytes of bitmap headers (14 + 40) plus 1,228,800 bytes of pixels give 1,228,854.
    EXPECT_EQ(54u + 640u * 480u * 4u, std::filesystem::file_size(folder.Path() + "capture006.bmp32"));
    EXPECT_EQ(0, beeps.Count());
}

TEST_F(MyAppTest, TheTimeStampIsDrawnIntoTheBackSurface) {
    Start();
    SvDIB& back = app->GetBackSurface();
    // A flat dark ground of 40, so that a green value above 200 can come only from the stamp.
    back.FillRect(RGB(40, 40, 40), 0, 0, 640, 480);
    app->Screenshot(false);
    // Somewhere in the stamp's rows the light text shows.
    bool light = false;
    for (int y = 460; y < 480 && !light; ++y)
        for (int x = 10; x < 200 && !light; ++x) light = GetGValue(back.GetPixel(x, y)) > 200;
    EXPECT_TRUE(light);
}

TEST_F(MyAppTest, F11AndF12DoNotWriteTheSettings) {
    const std::string ini = "[System]\r\nbFullScreen=0\r\n";
    folder.Write("Setting.ini", ini);
    Start();
    Key(VK_F11);
    EXPECT_TRUE(app->GetScreenMode().IsFullScreen());
    Key(VK_F12);
    EXPECT_FALSE(app->GetScreenMode().IsFullScreen());
    // Compares the whole text, so an added key or changed line end would show too.
    EXPECT_EQ(ini, folder.Read("Setting.ini"));
}

TEST_F(MyAppTest, ResetOkRequestsARestart) {
    Start();
    // Set beforehand, because the question is asked and answered inside SendMessage.
    dialogs.Answer(IDOK);
    SendMessage(hwnd, WM_COMMAND, 40039, 0);
    EXPECT_TRUE(app->IsRestartRequested());
    EXPECT_EQ(0, app->GetModalDepth());
}

TEST_F(MyAppTest, VersionCommandShowsTheBox) {
    Start();
    SendMessage(hwnd, WM_COMMAND, 40040, 0);
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_EQ("バージョン情報", dialogs.Boxes()[0].caption);
    // The dialog's lines, a rule as a blank line.
    EXPECT_NE(std::string::npos, dialogs.Boxes()[0].text.find("Ombrel"));
    EXPECT_NE(std::string::npos, dialogs.Boxes()[0].text.find("\n\n"));
    EXPECT_EQ(0, app->GetModalDepth());
}

TEST_F(MyAppTest, DestructionLeavesNoTimerAndNoBinding) {
    Start();
    SendMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    // Without a running timer the last check would prove nothing.
    ASSERT_EQ(hwnd, app->GetCursorTimerWindow());
    delete app;
    // Keeps TearDown from deleting it twice.
    app = nullptr;
    EXPECT_EQ(UINT32_MAX, platform::NextTimerDelayMs());
}

}  // namespace
