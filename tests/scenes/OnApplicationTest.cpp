// The front-end scenes on the real application object and the laid-out
// sample: real text drawing into the back surface, the real key device fed
// by system key events, the real frame timer on a fake clock, the real
// music player on a silent MIDI device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/RunScenes.h"
#include "platform/window/AppState.h"
#include "platform/window/KeyState.h"
#include "platform/files/Paths.h"
#include "support/GameAppFixture.h"
#include "support/SdlInput.h"

namespace {

// Scene 2 until the title menu exists: it notes in which pass of the main
// loop it was started and ends the run.
struct Reached {
    static inline int presents = 0;
    static inline int frame = 0;
    static inline int count = 0;
};

class TitleMenuStub : public CScene {
public:
    void OnInit() override {
        ++Reached::count;
        Reached::frame = Reached::presents + 1;
    }
    void Check() override { GetManager()->Quit(); }
    void OnDraw(SvDIB*) override {}
};

// The main loop's view of the application object, counting presents.
class Loop : public MainLoopHost {
public:
    Loop(CMyApp& app, const std::function<void(int)>& each) : m_app(app), m_each(each) {}
    bool PumpMessages() override { return SvApp::PumpMessages(); }
    bool IsRestartRequested() override { return m_app.IsRestartRequested(); }
    void RequestRestart(bool restart) override { m_app.RequestRestart(restart); }
    int GetDrawSkip() override { return m_app.GetDrawSkip(); }
    SvDIB* GetBackSurface() override { return &m_app.GetBackSurface(); }
    bool Present(bool pauseWhileInactive) override {
        const bool draw = m_app.Present(pauseWhileInactive);
        ++Reached::presents;
        if (m_each) m_each(Reached::presents);
        // A run that never reaches its end fails instead of hanging.
        if (Reached::presents > 2000) m_app.RequestRestart(true);
        return draw;
    }
    int ErrorBox(const char* text, UINT flags) override { return ::ErrorBox(text, flags); }
    void Log(const char* text) override { m_app.CSystemApp::Log(text); }

private:
    CMyApp& m_app;
    std::function<void(int)> m_each;
};

class OnApplication : public testsupport::GameAppFixture {
protected:
    void SetUp() override {
        Reached::frame = Reached::count = Reached::presents = 0;
        CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* { return new TitleMenuStub; });
        app = &App();
    }

    // The main loop on the application; `each` runs after every present
    // with the number of presents so far. Returns the number of presents.
    int Run(const std::function<void(int)>& each = nullptr) {
        Loop loop(*app, each);
        RunScenes(loop);
        return Reached::presents;
    }

    CMyApp* app = nullptr;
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
    const int passes = Run([&](int pass) {
        if (pass == 10) {
            atTen = LookAtTitle(app->GetBackSurface());
            fpsDuring = app->GetFrameTimer().GetFPS();
        }
    });
    // 423 frames of the opening, the title menu from the next one, which
    // ends the run in its first frame.
    EXPECT_EQ(Reached::count, 1);
    EXPECT_EQ(Reached::frame, 424);
    EXPECT_EQ(passes, 424);
    EXPECT_GT(atTen.titlePixels, 200) << "the title line is drawn: " << atTen.titlePixels;
    EXPECT_EQ(atTen.litOutside, 0) << "nothing but the title before the first phrase";
    EXPECT_EQ(fpsDuring, 30);
    EXPECT_EQ(app->GetFrameTimer().GetFPS(), 35);
    ASSERT_EQ(Midi().Starts().size(), 1u);
    EXPECT_NE(Midi().Starts()[0].source.find("Ombrel_6.mid"), std::string::npos);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(OnApplication, AButtonPressedDuringTheOpeningSkipsIt) {
    Run([&](int pass) {
        if (pass == 40) testsupport::PushKey(SDL_SCANCODE_Z, true);
        if (pass == 41) testsupport::PushKey(SDL_SCANCODE_Z, false);
    });
    EXPECT_EQ(Reached::frame, 42);
}

TEST_F(OnApplication, AKeyHeldWhenTheOpeningStartsDoesNotSkipIt) {
    testsupport::PushKey(SDL_SCANCODE_RETURN, true);
    Run();
    EXPECT_EQ(Reached::frame, 424);
}

TEST_F(OnApplication, ACursorKeyDoesNotSkipIt) {
    Run([&](int pass) {
        if (pass == 40) testsupport::PushKey(SDL_SCANCODE_LEFT, true);
    });
    EXPECT_EQ(Reached::frame, 424);
}

// Scene 1 in place of the opening: calls the maker logo and ends the run
// when it returns.
class LogoCaller : public CScene {
public:
    void OnInit() override { GetManager()->CallScene(SCENE_KSTITLE); }
    void OnResume(int ended) override {
        resumedFrom = ended;
        GetManager()->Quit();
    }
    void OnDraw(SvDIB*) override {}
    static inline int resumedFrom = -1;
};

TEST_F(OnApplication, TheMakerLogoShowsTheSamplePicturesAndReturns) {
    CMySceneFactory::Register(SCENE_OPENING, []() -> CScene* { return new LogoCaller; });
    LogoCaller::resumedFrom = -1;
    int lit = 0;
    const std::uint32_t startMs = Clock().MonotonicMs();
    const int presents = Run([&](int n) {
        if (n != 100) return;
        // A fully shown, B lighting up: the logo lies around (160, 203).
        for (int y = 203; y < 203 + 72; ++y)
            for (int x = 160; x < 161 + 320; ++x) lit += (app->GetBackSurface().GetPixel(x, y) & 0xFFFFFF) != 0;
    });
    EXPECT_EQ(LogoCaller::resumedFrom, SCENE_KSTITLE);
    // 196 frames of the logo; its own 20 ms waits and the loop's presents
    // pace it, so the run takes at least 196 x 20 ms of the clock.
    EXPECT_GE(presents, 196);
    EXPECT_GE(Clock().MonotonicMs() - startMs, 196u * 20u);
    EXPECT_GT(lit, 1000);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

}  // namespace
