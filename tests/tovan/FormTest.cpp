// tovan's form on its real game window over the platform fakes, on the
// sample data laid out in a temporary program folder: start-up, the title's
// attract and menu, the prologue's pager, the music and quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "components/SysUtils.h"
#include "components/TApplication.h"
#include "platform/files/ProgramFolder.h"
#include "platform/sound/Mci.h"
#include "platform/window/AppState.h"
#include "platform/window/KeyState.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeDisplays.h"
#include "support/FakeMidiDevice.h"
#include "support/SampleLayout.h"
#include "support/SdlInput.h"
#include "support/SoundRecorder.h"
#include "support/TempProgramFolder.h"
#include "support/TextRecorder.h"
#include "tovan/TForm1.h"

namespace {

using testsupport::PushKey;

class Form : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok());
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
        platform::SetAppActive(true);
        testsupport::LayOutSample(folder.Path());
    }
    void TearDown() override {
        app.reset();
        platform::SetProgramFileNameOverride("");
        platform::CloseAllMciDevices();
        platform::ResetMessageLayer();
        platform::ResetWindowLayer();
        platform::ResetKeyState();
    }
    // The application and its form, as the program makes them.
    TForm1& Start() {
        app = std::make_unique<TApplication>();
        form = app->CreateForm<TForm1>();
        return *form;
    }
    // Start-up and the title set-up, as the window's first tick runs them.
    TForm1& StartTitle() {
        Start();
        form->GW1_0_Create(nullptr);
        form->GW1_1_TitleInit(nullptr);
        return *form;
    }
    // One frame of the title as the window's frame loop runs it.
    void Frame() {
        form->GW1->PollInput();
        form->GW1_2_TitleJob(nullptr);
        form->GW1->FlipScreen();
        form->GW1->ComposeFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A key pressed for one frame and released in the next.
    void Press(SDL_Scancode key) {
        PushKey(key, true);
        Frame();
        PushKey(key, false);
        Frame();
    }
    // From the first frame to the menu, by the attract's own end.
    void ToMenu() {
        Frames(402);
        ASSERT_EQ(form->SubState, 1);
    }
    std::string Material(const std::string& name) const { return "material/" + name; }

    testsupport::SdlVideoSession sdl;
    testsupport::FakeClock clock;
    testsupport::FakeMidiDevice midi;
    testsupport::FakeDisplays displays;
    testsupport::SoundRecorder sounds;
    testsupport::DialogRecorder dialogs;
    testsupport::TextRecorder text;
    testsupport::TempProgramFolder folder;
    std::unique_ptr<TApplication> app;
    TForm1* form = nullptr;
};

TEST_F(Form, AJoystickLineInLowerCaseStartsWithTheKeyboardAndGameQuitSavesItBack) {
    folder.Write(Material("device.dat"), "joystick\r\nCLEARED\r\n");
    StartTitle();
    EXPECT_FALSE(form->UseJoystick);
    EXPECT_EQ(form->GA1->InputMode(), imKeyBoard);
    ToMenu();
    for (int i = 0; i < 4; ++i) Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(form->MenuItem, 4);
    Press(SDL_SCANCODE_Z);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(folder.Read(Material("device.dat")), "KEYBOARD\r\nCLEARED\r\n");
}

TEST_F(Form, WithoutDeviceDatGameQuitWritesTwoLines) {
    // The sample lays a device.dat out; this player has none.
    std::filesystem::remove(folder.Path() + Material("device.dat"));
    StartTitle();
    ASSERT_FALSE(folder.Exists(Material("device.dat")));
    ToMenu();
    for (int i = 0; i < 4; ++i) Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(folder.Read(Material("device.dat")), "KEYBOARD\r\n\r\n");
}

TEST_F(Form, AJoystickLineStartsWithTheJoystick) {
    folder.Write(Material("device.dat"), "JOYSTICK\r\n\r\n");
    StartTitle();
    EXPECT_TRUE(form->UseJoystick);
    EXPECT_EQ(form->GA1->InputMode(), imJoyStick1);
}

TEST_F(Form, DownSixTimesStopsAtGameQuitWithCursorSounds) {
    StartTitle();
    ToMenu();
    sounds.Clear();
    for (int i = 0; i < 6; ++i) Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(form->MenuItem, 4);
    EXPECT_EQ(sounds.Names().size(), 4u);
    for (const std::string& s : sounds.Names()) EXPECT_EQ(ExtractFileName(s), "ki.wav");
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(form->MenuItem, 3);
}

TEST_F(Form, LoadOfAMissingSlotRefusesAndStaysOnTheMenu) {
    folder.Write(Material("save1.dat"), "x\r\n");
    StartTitle();
    ToMenu();
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(form->SaveSlot, 2);
    Frame();  // the slot change latched the confirm: a new press chooses
    sounds.Clear();
    Press(SDL_SCANCODE_Z);
    std::vector<std::string> names;
    for (const std::string& s : sounds.Names()) names.push_back(ExtractFileName(s));
    EXPECT_EQ(names, (std::vector<std::string>{"pi.wav", "kick.wav"}));
    EXPECT_EQ(form->SubState, 1);
    EXPECT_EQ(form->GW1->Phase(), 0);
    // Slot 1 exists: the play starts.
    Press(SDL_SCANCODE_LEFT);
    Frame();
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(form->GW1->Phase(), 3);
}

TEST_F(Form, DisplayChangeTwiceChangesOnceAndRestoresOnceAndDestroyRestores) {
    platform::ScreenState desktop;
    desktop.width = 1280;
    desktop.height = 1024;
    desktop.bits = 32;
    platform::SetDesktop(desktop);
    platform::SetScreen(desktop);
    StartTitle();
    ToMenu();
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(form->MenuItem, 2);
    Press(SDL_SCANCODE_Z);
    EXPECT_TRUE(form->FullScreen);
    ASSERT_EQ(displays.changes.size(), 1u);
    EXPECT_EQ(displays.changes[0].width, 640);
    Press(SDL_SCANCODE_Z);
    EXPECT_FALSE(form->FullScreen);
    EXPECT_EQ(displays.changes.size(), 2u);
    // One change more, then the form goes: the mode comes back.
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(displays.changes.size(), 3u);
    app.reset();
    EXPECT_EQ(displays.changes.size(), 4u);
    platform::SetScreen(platform::GetDesktop());
}

TEST_F(Form, TheAttractReachesTheMenuAfterFrame400OrOnInputAfterFrame20) {
    StartTitle();
    Frames(400);
    EXPECT_EQ(form->SubState, 0);
    Frame();
    EXPECT_EQ(form->SubState, 1);

    form->GW1_1_TitleInit(nullptr);
    form->SubState = 0;
    form->StepCount = 0;
    PushKey(SDL_SCANCODE_Z, true);
    Frames(20);
    EXPECT_EQ(form->SubState, 0);
    Frame();
    EXPECT_EQ(form->SubState, 1);
    // The same press does not choose GAME START.
    Frames(3);
    PushKey(SDL_SCANCODE_Z, false);
    Frame();
    EXPECT_EQ(form->SubState, 1);
    EXPECT_TRUE(form->MessageLines.Count() == 0);
}

TEST_F(Form, ThePagerCompletesAPageThenTurnsItAndAHeldDirectionTurnsOnlyOnce) {
    StartTitle();
    ToMenu();
    PushKey(SDL_SCANCODE_Z, true);  // GAME START
    Frame();
    ASSERT_EQ(form->SubState, 2);
    ASSERT_EQ(form->MessageLines.Count(), 3);
    PushKey(SDL_SCANCODE_Z, false);
    Frame();  // the first page
    EXPECT_EQ(form->MessageLines.Count(), 2);
    Press(SDL_SCANCODE_Z);  // completes the page
    EXPECT_NE(form->GW1->FMessageAllShown, 0);
    EXPECT_EQ(form->MessageLines.Count(), 2);
    Frames(2);
    Press(SDL_SCANCODE_Z);  // turns it
    EXPECT_EQ(form->MessageLines.Count(), 1);

    // A direction held after the page is complete turns it, once: held
    // across the page change it does not turn the next one.
    Frames(3);
    form->GW1->ShowAllMessage();
    Frames(3);
    PushKey(SDL_SCANCODE_RIGHT, true);
    Frame();
    EXPECT_EQ(form->MessageLines.Count(), 0);
    Frames(3);
    form->GW1->ShowAllMessage();
    Frames(10);
    EXPECT_EQ(form->PagerDone, 0);
    EXPECT_EQ(form->GW1->Phase(), 0);
    PushKey(SDL_SCANCODE_RIGHT, false);
    Frames(3);
    PushKey(SDL_SCANCODE_Z, true);
    Frame();
    // The last page turned: the play starts.
    EXPECT_EQ(form->GW1->Phase(), 3);
}

TEST(FormSplit, FieldsKeepEmptyOnesAndAtMost301) {
    TForm1 form;
    form.SplitFields("a,,b", ",");
    EXPECT_EQ(form.SplitLast, 2);
    EXPECT_EQ(form.SplitBuffer[0], "a");
    EXPECT_EQ(form.SplitBuffer[1], "");
    EXPECT_EQ(form.SplitBuffer[2], "b");
    form.SplitFields("x", ",");
    EXPECT_EQ(form.SplitLast, 0);
    EXPECT_EQ(form.SplitBuffer[1], "");
    std::string many = "0";
    for (int i = 1; i < 302; ++i) many += "," + std::to_string(i);
    form.SplitFields(many, ",");
    EXPECT_EQ(form.SplitLast, 0);  // left as it was
    EXPECT_EQ(form.SplitBuffer[300], "300");
    form.SplitFields("", ",");
    EXPECT_EQ(form.SplitLast, 0);
    EXPECT_EQ(form.SplitBuffer[0], "");
}

TEST(FormDebug, TheDebugRuleTakesOnlyTovanExeInAnyCase) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"tovan.exe", true},           {"TOVAN.EXE", true},   {"C:\\game\\Tovan.Exe", true},
        {"/opt/ombrel/tovan", false},  {"tovan", false},      {"tovan.exe.bak", false},
        {"xtovan.exe", false},
    };
    for (const auto& [name, on] : cases) EXPECT_EQ(TForm1::DebugSwitchFor(name), on) << name;
}

TEST_F(Form, AnInjectedTovanExeAddsDebugPlay) {
    platform::SetProgramFileNameOverride("TOVAN.EXE");
    StartTitle();
    EXPECT_TRUE(form->DebugSwitch);
    ToMenu();
    for (int i = 0; i < 6; ++i) Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(form->MenuItem, 5);
    Press(SDL_SCANCODE_Z);
    EXPECT_TRUE(form->DebugPlay);
    EXPECT_EQ(form->MapPicture, "debug");
    EXPECT_EQ(form->GW1->Phase(), 3);
}

TEST_F(Form, AMissingTuneSetsTheWarningCaptionAndTheMusicGoesOn) {
    StartTitle();
    ASSERT_EQ(midi.Starts().size(), 1u);
    form->PlayMusic("nothing.mid", true);
    EXPECT_EQ(form->Caption(), "Warning: 指定した曲ファイルは存在しません-nothing.mid");
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(midi.Starts().size(), 1u);
    // The same tune again: nothing happens.
    form->PlayMusic("Ombrel_6.mid", true);
    EXPECT_EQ(midi.Starts().size(), 1u);
    // The title tune loops.
    midi.Finish();
    testsupport::PumpMessages();
    EXPECT_EQ(midi.Starts().size(), 2u);
}

TEST_F(Form, StartValuesOfInitialDat) {
    struct Case {
        const char* file;  // nullptr: no initial.dat
        int stage, realm, scrollX, scrollY;
        std::size_t warnings;
    };
    const Case cases[] = {
        {nullptr, 1001, 10, 9 - 300 + 17 * 32, 8 * 32 - 302, 0},
        {"STAGE=5\r\nREALM=2\r\nX=3\r\nY=4\r\n", 5, 2, 9 - 300 + 3 * 32, 4 * 32 - 302, 0},
        {"stage=5\r\nrealm=2\r\nX=zz\r\n", 5, 2, 9 - 300 + 17 * 32, 8 * 32 - 302, 0},
        {"STAGE=first\r\nREALM=2\r\n", 1001, 2, 9 - 300 + 17 * 32, 8 * 32 - 302, 1},
        {"X=1\r\n", 1001, 10, 9 - 300 + 32, 8 * 32 - 302, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(none)");
        dialogs.Clear();
        testsupport::TempProgramFolder own;
        testsupport::LayOutSample(own.Path());
        std::filesystem::remove(own.Path() + "material/initial.dat");
        if (c.file) own.Write("material/initial.dat", c.file);
        StartTitle();
        EXPECT_EQ(form->Stage, c.stage);
        EXPECT_EQ(form->Realm, c.realm);
        EXPECT_EQ(form->ScrollX, c.scrollX);
        EXPECT_EQ(form->ScrollY, c.scrollY);
        EXPECT_EQ(dialogs.Boxes().size(), c.warnings);
        // The set-up went on to its end.
        EXPECT_TRUE(form->Timer1->Enabled());
        EXPECT_EQ(form->GW1->FloatLayer(0).Map ? 1 : 0, 1);
        app.reset();
    }
}

TEST_F(Form, ChipTypesComeFromMaptypeDatAndNumbersOutsideTheTableAreType0) {
    folder.Write(Material("maptype.dat"), "0129x\r\n");
    StartTitle();
    EXPECT_EQ(form->ChipType(0), 0);
    EXPECT_EQ(form->ChipType(1), 1);
    EXPECT_EQ(form->ChipType(2), 2);
    EXPECT_EQ(form->ChipType(3), 9);
    EXPECT_EQ(form->ChipType(4), 1);  // not a digit
    EXPECT_EQ(form->ChipType(-1), 0);
    EXPECT_EQ(form->ChipType(256), 0);
    EXPECT_EQ(form->ChipType(257), 0);
}

TEST_F(Form, OnTheLaidOutSampleTheTitleFindsItsFilesAndReachesItsMenu) {
    // Every file the title names, also those whose absence shows nothing.
    std::vector<std::string> files = {
        "initial.dat", "maptype.dat", "m-map10.dat", "fadedata.dat", "Ombrel_6.mid", "SYOUSOU.mid",
        "edmes0.dat",  "ki.wav",      "pi.wav",      "kick.wav",     "mapchip.bmp",  "fade.bmp",
        "selb001.bmp", "OBT001.bmp",  "KSM001.bmp",
    };
    for (int d = 0; d <= 8; ++d)
        for (int p = 1; p <= 3; ++p) files.push_back("PLT" + std::to_string(d) + "00" + std::to_string(p) + ".bmp");
    for (const std::string& f : files) EXPECT_TRUE(folder.Exists(Material(f))) << f;
    Start();
    form->Show();
    // The window's own ticks, over the fake clock.
    for (int i = 0; i < 200 && form->SubState != 1; ++i) form->GW1->Timer()->Timer();
    ASSERT_EQ(form->SubState, 1);
    for (int i = 0; i < 3; ++i) form->GW1->Timer()->Timer();
    EXPECT_FALSE(form->GW1->Stopped());
    EXPECT_TRUE(dialogs.Boxes().empty()) << (dialogs.Boxes().empty() ? "" : dialogs.Boxes()[0].text);
    // The selection bar over GAME START: the additive blend brightens the
    // picture there; when the bar moves on, the place is darker again.
    const std::uint8_t* s = form->GW1->Screen();
    const auto& palette = form->GW1->PaletteTable();
    auto bright = [&](int x, int y) {
        const auto& c = palette[s[static_cast<std::size_t>(y) * 640 + x]];
        return c.Red + c.Green + c.Blue;
    };
    const int withBar = bright(530, 105);
    form->MenuItem = 1;
    for (int i = 0; i < 3; ++i) form->GW1->Timer()->Timer();
    EXPECT_GT(withBar, bright(530, 105));
    EXPECT_GT(bright(530, 140), bright(530, 105));
}

}  // namespace

namespace {

TEST_F(Form, AProgramFolderWithCapitalsFindsThePicturesOfTheMenu) {
    // The window keeps picture names in lower case; the folders above the
    // material folder must still be found as they are spelled.
    const std::string own = folder.Path() + "Ombrel Game/";
    testsupport::LayOutSample(own);
    platform::SetProgramFolderOverride(own);
    Start();
    form->Show();
    for (int i = 0; i < 200 && form->SubState != 1; ++i) form->GW1->Timer()->Timer();
    ASSERT_EQ(form->SubState, 1);
    form->GW1->Timer()->Timer();
    EXPECT_FALSE(form->GW1->Stopped());
    EXPECT_TRUE(dialogs.Boxes().empty()) << (dialogs.Boxes().empty() ? "" : dialogs.Boxes()[0].text);
    app.reset();
    platform::SetProgramFolderOverride(folder.Path());
}

}  // namespace
