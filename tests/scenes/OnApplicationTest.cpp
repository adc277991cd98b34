// The front-end scenes on the real application object and the laid-out
// sample: real text drawing into the back surface, the real key device fed
// by system key events, the real frame timer on a fake clock, the real
// music player on a silent MIDI device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SampleLayout.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "engine/SvSceneManager.h"
#include "platform/AppState.h"
#include "platform/KeyState.h"
#include "platform/Paths.h"
#include "scenes/CMyAppSceneHost.h"
#include "scenes/RegisterScenes.h"
#include "support/FakeMidiDevice.h"
#include "support/SdlInput.h"
#include "sysapp/SysAppFixture.h"

namespace {

// Scene 2 until the title menu exists: it notes that it was reached and
// ends the run.
struct Reached {
    static inline int frame = 0;
    static inline int count = 0;
};

class TitleMenuStub : public CScene {
public:
    void OnInit() override { ++Reached::count; }
    void Check() override { GetManager()->Quit(); }
    void OnDraw(SvDIB*) override {}
};

class OnApplication : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok()) << SDL_GetError();
        platform::ResetMessageLayer();
        platform::ResetWindowLayer();
        SvApp::ResetProgramState();
        platform::SetDesktop(platform::ScreenState{1280, 1024, 32, false});
        platform::SetScreen(platform::ScreenState{1280, 1024, 32, false});
        platform::SetPresentDevice(&device);
        platform::ResetKeyState();
        scenetest::LayOutSample(folder.Path());
        Reached::frame = Reached::count = 0;
        CMySceneFactory::ClearRegistrations();
        RegisterFrontEndScenes();
        CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* { return new TitleMenuStub; });

        app = std::make_unique<CMyApp>();
        app->CreateMainWindow(0, 0x00CA0000, "Ombrel", nullptr);
        ShowWindow(app->GetHandle(), SW_SHOW);
        SendMessage(app->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
        SvApp::PumpMessages();
        app->GetBGM().SetDirectory((platform::ProgramDirectory() + "material\\").c_str());
        SetSceneApplication(app.get());
    }
    void TearDown() override {
        SetSceneApplication(nullptr);
        app.reset();
        CMySceneFactory::ClearRegistrations();
        platform::SetPresentDevice(nullptr);
        platform::ResetMessageLayer();
        platform::ResetWindowLayer();
        SvApp::ResetProgramState();
        platform::ResetKeyState();
    }

    // The main loop's passes until the run ends or `limit` passes; `each`
    // runs after every present with the pass number.
    int Run(int limit, const std::function<void(int)>& each = nullptr) {
        CMySceneFactory factory;
        SvSceneManager manager(&factory);
        manager.ChangeSceneNow(SCENE_OPENING);
        bool draw = true;
        int pass = 0;
        while (pass < limit) {
            ++pass;
            if (SvApp::PumpMessages()) break;
            bool quit = false;
            for (int i = 1; i <= app->GetDrawSkip() && !quit; ++i) quit = manager.Frame(nullptr);
            if (quit || manager.Frame(draw ? &app->GetBackSurface() : nullptr)) break;
            if (manager.GetSceneId() == SCENE_TITLEMENU && !Reached::frame) Reached::frame = pass;
            draw = app->Present(true);
            if (each) each(pass);
        }
        return pass;
    }

    testsupport::SdlVideoSession sdl;
    testsupport::TempProgramFolder folder;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    testsupport::FakePresentDevice device;
    testsupport::FakeMidiDevice midi;
    sysapptest::FakeDisplays displays;
    sysapptest::FakeJoysticks joysticks;
    std::unique_ptr<CMyApp> app;
};

// Pixels of the title line's colour (blue 255, green and red at least 156)
// inside the box the title takes, and whether anything lies outside it.
struct TitleLook {
    int titlePixels = 0;
    int litOutside = 0;
};

TitleLook LookAtTitle(SvDIB& back) {
    TitleLook look;
    for (int y = 0; y < 480; y += 1)
        for (int x = 0; x < 640; x += 1) {
            const COLORREF c = back.GetPixel(x, y);
            const bool inBox = x >= 190 && x < 500 && y >= 185 && y < 240;
            if (inBox) {
                if (GetBValue(c) == 255 && GetGValue(c) >= 156 && GetRValue(c) >= 156) ++look.titlePixels;
            } else if ((c & 0xFFFFFF) != 0) {
                ++look.litOutside;
            }
        }
    return look;
}

TEST_F(OnApplication, TheOpeningRunsOnTheSampleAndChangesToTheTitleMenu) {
    TitleLook atTen;
    int fpsDuring = 0;
    const int passes = Run(1000, [&](int pass) {
        if (pass == 10) {
            atTen = LookAtTitle(app->GetBackSurface());
            fpsDuring = app->GetFrameTimer().GetFPS();
        }
    });
    // 423 frames of the opening, the change at the next one, then the stub
    // ends the run in its first frame.
    EXPECT_EQ(Reached::count, 1);
    EXPECT_EQ(Reached::frame, 424);
    EXPECT_EQ(passes, 425);
    EXPECT_GT(atTen.titlePixels, 200) << "the title line is drawn: " << atTen.titlePixels;
    EXPECT_EQ(atTen.litOutside, 0) << "nothing but the title before the first phrase";
    EXPECT_EQ(fpsDuring, 30);
    EXPECT_EQ(app->GetFrameTimer().GetFPS(), 35);
    ASSERT_EQ(midi.Starts().size(), 1u);
    EXPECT_NE(midi.Starts()[0].source.find("Ombrel_6.mid"), std::string::npos);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(OnApplication, AButtonPressedDuringTheOpeningSkipsIt) {
    Run(1000, [&](int pass) {
        if (pass == 40) testsupport::PushKey(SDL_SCANCODE_Z, true);
        if (pass == 41) testsupport::PushKey(SDL_SCANCODE_Z, false);
    });
    EXPECT_EQ(Reached::frame, 42);
}

TEST_F(OnApplication, AKeyHeldWhenTheOpeningStartsDoesNotSkipIt) {
    testsupport::PushKey(SDL_SCANCODE_RETURN, true);
    Run(1000);
    EXPECT_EQ(Reached::frame, 424);
}

TEST_F(OnApplication, ACursorKeyDoesNotSkipIt) {
    Run(1000, [&](int pass) {
        if (pass == 40) testsupport::PushKey(SDL_SCANCODE_LEFT, true);
    });
    EXPECT_EQ(Reached::frame, 424);
}

}  // namespace
