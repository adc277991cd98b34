// The title menu on the sample, through the real scene manager with its real
// selection list and scripted keys: moving, loading, the display switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/CSceneSelectMap.h"
#include "app/SceneId.h"
#include "engine/SvMessageHook.h"
#include "platform/window/Messages.h"
#include "scenes/Scene_TitleMenu.h"
#include "support/GameAppFixture.h"
#include "support/SoundRecorder.h"
#include "support/TextRecorder.h"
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
    SendMessage(App().GetHandle(), WM_COMMAND, 40013, 0);
    RunFrames(3);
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

}  // namespace
