// The title menu on the sample, through the real scene manager with its real
// selection list and scripted keys: moving, loading, the display switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/CSceneSelectMap.h"
#include "app/MainLoopHost.h"
#include "app/RunScenes.h"
#include "app/SceneId.h"
#include "engine/SvMessageHook.h"
#include "platform/window/Messages.h"
#include "resources/ResourceIds.h"
#include "scenes/Scene_TitleMenu.h"
#include "support/GameAppFixture.h"
#include "support/SdlInput.h"
#include "support/SoundRecorder.h"
#include "support/TextRecorder.h"
#include "sysapp/SysAppFixture.h"
#include "platform/files/Encoding.h"

namespace {

class StubScene : public CScene {
public:
    void OnInit() override {}
    void Update() override {}
    void Check() override {}
    void OnDraw(SvDIB*) override {}
};

// Records the window commands the application is given.
class CommandRecorder : public SvMessageHook {
public:
    LRESULT OnWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM) override {
        if (msg == WM_COMMAND) commands.push_back(static_cast<unsigned>(wParam));
        return 0;
    }
    std::vector<unsigned> commands;
};

std::string BaseName(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Whether the item text was drawn at its place in both pictures' colours.
bool ItemDrawnInBothPictures(const testsupport::TextRecorder& texts, int item, const std::string& text) {
    bool menu = false, highlight = false;
    for (const auto& d : texts.All()) {
        if (d.text != text || d.x != 350 || d.y != 90 + 35 * item || std::abs(d.height) != 28) continue;
        if (d.red() == 150 && d.green() == 150 && d.blue() == 160) menu = true;
        if (d.red() == 250 && d.green() == 250 && d.blue() == 250) highlight = true;
    }
    return menu && highlight;
}

// The main loop's view of the application; `each` runs after every present
// with the number of presents so far. A run that never ends by itself is
// ended by a restart request after 3000 presents.
class Loop : public MainLoopHost {
public:
    Loop(CMyApp& app, std::function<void(int)> each) : m_app(app), m_each(std::move(each)) {}
    bool PumpMessages() override { return SvApp::PumpMessages(); }
    bool IsRestartRequested() override { return m_app.IsRestartRequested(); }
    void RequestRestart(bool restart) override { m_app.RequestRestart(restart); }
    int GetDrawSkip() override { return m_app.GetDrawSkip(); }
    SvDIB* GetBackSurface() override { return &m_app.GetBackSurface(); }
    bool Present(bool pauseWhileInactive) override {
        const bool draw = m_app.Present(pauseWhileInactive);
        ++presents;
        if (m_each) m_each(presents);
        if (presents >= 3000) m_app.RequestRestart(true);
        return draw;
    }
    int ErrorBox(const char* text, UINT flags) override { return ::ErrorBox(text, flags); }
    void Log(const char* text) override { m_app.CSystemApp::Log(text); }

    int presents = 0;

private:
    CMyApp& m_app;
    std::function<void(int)> m_each;
};

// The scene loop starts with the opening: this one changes to the title.
class OpeningToTitle : public CScene {
public:
    void OnInit() override { GetManager()->ChangeScene(SCENE_TITLEMENU); }
    void Update() override {}
    void Check() override {}
    void OnDraw(SvDIB*) override {}
};

// Key presses by present number: down after present `at`, up after the next.
std::function<void(int)> PressAt(std::vector<std::pair<int, SDL_Scancode>> keys, std::function<void(int)> more = {}) {
    return [keys, more](int present) {
        for (const auto& [at, key] : keys) {
            if (present == at) testsupport::PushKey(key, true);
            if (present == at + 1) testsupport::PushKey(key, false);
        }
        if (more) more(present);
    };
}

class TitleMenu : public testsupport::GameAppFixture {
protected:
    void SetUp() override {
        Scene_TitleMenu::SetLastMenuItem(0);
        CMySceneFactory::Register(SCENE_PROLOGUE, []() -> CScene* { return new StubScene; });
        CMySceneFactory::Register(SCENE_GAMEMAIN, []() -> CScene* { return new StubScene; });
    }
    void TearDown() override { Scene_TitleMenu::SetLastMenuItem(0); }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const std::string& n : m_sounds.Names()) out.push_back(BaseName(n));
        return out;
    }
    // The title's live list is the current scene, its child.
    void ExpectOneLiveList() {
        SvScene* current = Manager().GetScene();
        auto* list = dynamic_cast<CSceneSelectMap*>(current);
        ASSERT_NE(list, nullptr);
        auto* title = dynamic_cast<Scene_TitleMenu*>(list->GetParent());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetSelectList(), list);
        EXPECT_EQ(title->GetParent(), nullptr);
    }
    void Choose() {
        FrameWithKey(SDL_SCANCODE_Z);
        RunFrames(10);
    }
    // Return requests so far (each ends a list or a called scene).
    int Returns() const {
        int n = 0;
        for (const Request& r : Requests())
            if (r.kind == SvSceneManager::REQ_RETURN) ++n;
        return n;
    }

    testsupport::SoundRecorder m_sounds;
};

TEST_F(TitleMenu, MovesDownTwiceAndRefusesTheMissingSecondSave) {
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    ExpectOneLiveList();
    FrameWithKey(SDL_SCANCODE_DOWN);
    RunFrames(2);
    FrameWithKey(SDL_SCANCODE_DOWN);
    RunFrames(2);
    Choose();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ki.wav", "ki.wav", "pi.wav", "kick.wav"}));
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 2);
    ExpectOneLiveList();
    auto* list = dynamic_cast<CSceneSelectMap*>(Manager().GetScene());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCurrentId(), 2);
}

TEST_F(TitleMenu, LoadsTheFirstSaveThroughTheParameterWords) {
    Folder().Write("material/DEF/save1.dat", "x");
    Scene_TitleMenu::SetLastMenuItem(1);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    Choose();
    EXPECT_EQ(Manager().GetSceneId(), SCENE_GAMEMAIN);
    const SvSceneManager::Param* params = Manager().GetParams();
    EXPECT_EQ(params[0], 4);
    EXPECT_EQ(params[1], 2);
    EXPECT_EQ(params[2], 1);
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 1);
}

TEST_F(TitleMenu, DisplayChangePostsFullScreen) {
    CommandRecorder commands;
    App().AddMessageHook(&commands);
    Scene_TitleMenu::SetLastMenuItem(3);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    Choose();
    App().RemoveMessageHook(&commands);
    ASSERT_FALSE(commands.commands.empty());
    EXPECT_EQ(commands.commands.front(), 40015u);
    ExpectOneLiveList();
}

TEST_F(TitleMenu, AfterTheCalledSceneReturnsOneListStartsOnTheLastItem) {
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    Choose();
    ASSERT_EQ(Manager().GetSceneId(), SCENE_PROLOGUE);
    Manager().ReturnScene();
    RunFrames(3);
    ExpectOneLiveList();
    auto* list = dynamic_cast<CSceneSelectMap*>(Manager().GetScene());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCurrentId(), 0);
}

TEST(TitleMenuTexts, ItemsCreditsAndNoDebugRowAreDrawnInBothPictures) {
    testsupport::TextRecorder texts;
    testsupport::GameAppFixture app;
    Scene_TitleMenu::SetLastMenuItem(0);
    ASSERT_FALSE(app.Start(SCENE_TITLEMENU));
    app.RunFrames(2);
    const std::vector<std::string> items = {"GAME START", "LOAD: [1]", "LOAD: [2]", "DISPLAY CHG", "USE: [KEYB] JY",
                                            "GAME QUIT"};
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        SCOPED_TRACE(items[i]);
        const std::uint8_t* menuBits = nullptr;
        const std::uint8_t* highlightBits = nullptr;
        for (const auto& d : texts.All()) {
            if (d.text != items[i] || d.x != 350 || d.y != 90 + 35 * i || std::abs(d.height) != 28) continue;
            if (d.red() == 150 && d.green() == 150 && d.blue() == 160) menuBits = d.bits;
            if (d.red() == 250 && d.green() == 250 && d.blue() == 250) highlightBits = d.bits;
        }
        EXPECT_NE(menuBits, nullptr);
        EXPECT_NE(highlightBits, nullptr);
        EXPECT_NE(menuBits, highlightBits);
    }
    // The port line, twice one pixel apart (bold).
    const std::string port = "－移植版－";
    std::vector<int> portX;
    bool debugRow = false;
    for (const auto& d : texts.All()) {
        if (d.text == port && d.y == 450) portX.push_back(d.x);
        if (d.text == "DEBUG PLAY") debugRow = true;
    }
    ASSERT_GE(portX.size(), 2u);
    EXPECT_EQ(portX[0], 475);
    EXPECT_EQ(portX[1], 476);
    EXPECT_FALSE(debugRow);
}

// No joystick in the fixture: the switch asks for it, nothing changes, and
// device.dat keeps its second line byte for byte (127 bytes stay whole).
TEST_F(TitleMenu, DeviceSwitchWithoutJoystickKeepsKeyboardAndTheSecondLine) {
    const std::string second(127, 'c');
    Folder().Write("material/DEF/device.dat", "KEYBOARD\r\n" + second + "\r\n");
    CommandRecorder commands;
    App().AddMessageHook(&commands);
    Scene_TitleMenu::SetLastMenuItem(4);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    Choose();
    Choose();
    App().RemoveMessageHook(&commands);
    EXPECT_EQ(commands.commands, (std::vector<unsigned>{40013u, 40013u}));
    EXPECT_EQ(Folder().Read("material/DEF/device.dat"), "KEYBOARD\r\n" + second + "\r\n");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pi.wav", "pi.wav"}));
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 4);
    ExpectOneLiveList();
}

// A line too long for the device line loses its tail, not the second line.
TEST_F(TitleMenu, DeviceSwitchCutsAnOverlongFirstLine) {
    Folder().Write("material/DEF/device.dat", std::string(200, 'a') + "\r\nCLEAR\r\n");
    Scene_TitleMenu::SetLastMenuItem(4);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    Choose();
    EXPECT_EQ(Folder().Read("material/DEF/device.dat"), "KEYBOARD\r\nCLEAR\r\n");
}

// A joystick item of the window menu while the title shows ends the list:
// USE is highlighted, one "pi.wav", device.dat untouched.
TEST_F(TitleMenu, WindowMenuJoystickCommandRebuildsTheMenuOnUse) {
    Folder().Write("material/DEF/device.dat", "KEYBOARD\r\nX\r\n");
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    ASSERT_EQ(Returns(), 0);
    SendMessage(App().GetHandle(), WM_COMMAND, 40013, 0);
    RunFrames(3);
    // The one return is the listener's: it ended the list.
    EXPECT_EQ(Returns(), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pi.wav"}));
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 4);
    ExpectOneLiveList();
    auto* list = dynamic_cast<CSceneSelectMap*>(Manager().GetScene());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCurrentId(), 4);
    EXPECT_EQ(Folder().Read("material/DEF/device.dat"), "KEYBOARD\r\nX\r\n");
}

// GAME QUIT closes the window; the title's pass of that frame must not read
// the list the return just deleted.
TEST_F(TitleMenu, GameQuitClosesTheWindow) {
    Scene_TitleMenu::SetLastMenuItem(5);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    FrameWithKey(SDL_SCANCODE_Z);
    RunFrames(10);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pi.wav"}));
}

// A device line of 127 bytes of every kind that a line may hold.
std::string FullDeviceLine() {
    std::string line;
    for (int i = 0; i < 127; ++i) line += static_cast<char>(i % 5 == 4 ? '\x82' : 0x20 + (i * 7) % 95);
    return line;
}

class TitleMenuWithJoystick : public TitleMenu {
protected:
    sysapptest::FakeJoysticks joysticks;
};

// With a joystick plugged in, USE switches to it and back: two commands,
// one "pi.wav" each, never the listener's result, and device.dat as it was
// byte for byte; item 4 shows the device each time.
TEST_F(TitleMenuWithJoystick, UseTwiceSwitchesToTheJoystickAndBackAndKeepsDeviceDat) {
    joysticks.plugged = true;
    const std::string second = FullDeviceLine();
    ASSERT_EQ(second.size(), 127u);
    const std::string original = "KEYBOARD\r\n" + second + "\r\n";
    Folder().Write("material/DEF/device.dat", original);
    CommandRecorder commands;
    App().AddMessageHook(&commands);
    testsupport::TextRecorder texts;
    Scene_TitleMenu::SetLastMenuItem(4);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    EXPECT_TRUE(ItemDrawnInBothPictures(texts, 4, "USE: [KEYB] JY"));

    texts.Clear();
    Choose();
    EXPECT_TRUE(App().GetKeyStick().IsEnabled());
    EXPECT_EQ(Folder().Read("material/DEF/device.dat"), "JOYSTICK\r\n" + second + "\r\n");
    EXPECT_TRUE(ItemDrawnInBothPictures(texts, 4, "USE: KB [JOY1]"));
    EXPECT_FALSE(ItemDrawnInBothPictures(texts, 4, "USE: [KEYB] JY"));

    texts.Clear();
    Choose();
    App().RemoveMessageHook(&commands);
    EXPECT_FALSE(App().GetKeyStick().IsEnabled());
    EXPECT_EQ(Folder().Read("material/DEF/device.dat"), original);
    EXPECT_TRUE(ItemDrawnInBothPictures(texts, 4, "USE: [KEYB] JY"));

    EXPECT_EQ(commands.commands, (std::vector<unsigned>{40013u, 40014u}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pi.wav", "pi.wav"}));
    // Only the two lists' own returns: the listener let the title's own
    // commands pass (its return would end a third list).
    EXPECT_EQ(Returns(), 2);
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 4);
    EXPECT_NE(Manager().GetParams()[0], Scene_TitleMenu::kListenerResult);
    ExpectOneLiveList();
}

// A missing device.dat gets both lines, the second empty.
TEST_F(TitleMenuWithJoystick, UseWithoutDeviceDatWritesTheDeviceAndAnEmptySecondLine) {
    joysticks.plugged = true;
    Scene_TitleMenu::SetLastMenuItem(4);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    Choose();
    EXPECT_EQ(Folder().Read("material/DEF/device.dat"), "JOYSTICK\r\n\r\n");
}

TEST_F(TitleMenu, DisplayChangeInFullScreenPostsWindowMode) {
    SendMessage(App().GetHandle(), WM_COMMAND, resources::ID_FULLSCREEN, 0);
    ASSERT_TRUE(App().GetScreenMode().IsFullScreen());
    CommandRecorder commands;
    App().AddMessageHook(&commands);
    Scene_TitleMenu::SetLastMenuItem(3);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    Choose();
    App().RemoveMessageHook(&commands);
    EXPECT_EQ(commands.commands, (std::vector<unsigned>{40016u}));
    // Posted: carried out at a later pump, after the menu was built again.
    EXPECT_FALSE(App().GetScreenMode().IsFullScreen());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pi.wav"}));
    ExpectOneLiveList();
}

// With the debug switch the list has a seventh row, "DEBUG PLAY", drawn in
// the menu colour in both pictures; choosing it ends the program.
TEST_F(TitleMenu, DebugSwitchAddsDebugPlayWhichEndsTheProgram) {
    App().SetDebugSwitch(true);
    testsupport::TextRecorder texts;
    Scene_TitleMenu::SetLastMenuItem(5);
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    RunFrames(3);
    int debugRows = 0;
    for (const auto& d : texts.All())
        if (d.text == "DEBUG PLAY" && d.x == 350 && d.y == 300 && std::abs(d.height) == 28 && d.red() == 150 &&
            d.green() == 150 && d.blue() == 160)
            ++debugRows;
    EXPECT_EQ(debugRows, 2);
    FrameWithKey(SDL_SCANCODE_DOWN);
    RunFrames(2);
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 6);
    FrameWithKey(SDL_SCANCODE_Z);
    EXPECT_TRUE(RunFrames(20));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ki.wav", "pi.wav"}));
}

// GAME QUIT with the debug switch raises 211 out of the scene loop, after
// every scene was deleted, for the program entry to report.
TEST_F(TitleMenu, DebugSwitchMakesGameQuitRaise211OutOfTheSceneLoop) {
    App().SetDebugSwitch(true);
    CMySceneFactory::Register(SCENE_OPENING, []() -> CScene* { return new OpeningToTitle; });
    Scene_TitleMenu::SetLastMenuItem(5);
    Loop loop(App(), PressAt({{5, SDL_SCANCODE_Z}}));
    int raised = 0;
    try {
        RunScenes(loop);
    } catch (int value) {
        raised = value;
    }
    EXPECT_EQ(raised, 211);
    EXPECT_LT(loop.presents, 100);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pi.wav"}));
}

// GAME QUIT through the real scene loop with one logic frame before each
// drawn one: the window closes and the loop ends at its next pump.
TEST_F(TitleMenu, GameQuitEndsTheSceneLoopWithDrawSkip) {
    SendMessage(App().GetHandle(), WM_COMMAND, resources::ID_DRAW_HALF, 0);
    ASSERT_EQ(App().GetDrawSkip(), 1);
    CMySceneFactory::Register(SCENE_OPENING, []() -> CScene* { return new OpeningToTitle; });
    Scene_TitleMenu::SetLastMenuItem(5);
    Loop loop(App(), PressAt({{5, SDL_SCANCODE_Z}}));
    RunScenes(loop);
    EXPECT_LT(loop.presents, 100);
    EXPECT_FALSE(App().IsRestartRequested());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pi.wav"}));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

// The last item outlives the scene loop: a restarted loop's title starts
// on it (no "ki.wav" for a cursor put back on GAME START).
TEST_F(TitleMenu, LastItemSurvivesARestartOfTheSceneLoop) {
    CMySceneFactory::Register(SCENE_OPENING, []() -> CScene* { return new OpeningToTitle; });
    {
        Loop first(App(), PressAt({{5, SDL_SCANCODE_DOWN}, {8, SDL_SCANCODE_DOWN}, {11, SDL_SCANCODE_Z}},
                                  [this](int present) {
                                      if (present == 40) App().RequestRestart(true);
                                  }));
        RunScenes(first);
        EXPECT_EQ(first.presents, 40);
    }
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ki.wav", "ki.wav", "pi.wav", "kick.wav"}));
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 2);
    App().RequestRestart(false);
    Loop second(App(), [this](int present) {
        if (present == 20) App().RequestRestart(true);
    });
    RunScenes(second);
    EXPECT_EQ(second.presents, 20);
    EXPECT_EQ(Scene_TitleMenu::GetLastMenuItem(), 2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ki.wav", "ki.wav", "pi.wav", "kick.wav"}));
}

}  // namespace
