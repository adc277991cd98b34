// A scene made while no application object exists (a test or a tool that
// runs scenes without the program entry, or a scene left running after the
// application went) ends with the clear message text, not a crash: the
// main loop shows it in its stop box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/CMySceneFactory.h"
#include "app/GetMyApp.h"
#include "app/RunScenes.h"
#include "app/SceneId.h"
#include "app/WinMain.h"
#include "engine/SvSceneManager.h"
#include "scenes/RegisterFrontEndScenes.h"

namespace {

const char* const kNoApplication = "CMyApp: no application";

class NoApplication : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g_pMyApp, nullptr);
        CMySceneFactory::ClearRegistrations();
        RegisterFrontEndScenes();
    }
    void TearDown() override { CMySceneFactory::ClearRegistrations(); }
};

TEST_F(NoApplication, GetMyAppThrowsTheText) {
    try {
        GetMyApp();
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, kNoApplication);
    }
}

TEST_F(NoApplication, TheFrontEndScenesThrowTheTextWhenTheyStart) {
    for (int id : {SCENE_KSTITLE, SCENE_OPENING}) {
        SCOPED_TRACE(id);
        CMySceneFactory factory;
        SvSceneManager manager(&factory);
        try {
            manager.ChangeSceneNow(id);
            ADD_FAILURE() << "no exception";
        } catch (const char* text) {
            EXPECT_STREQ(text, kNoApplication);
        }
        // The manager still owns the half-started scene and deletes it.
    }
}

// The main loop's view with nothing behind it but the stop box.
class StopBoxOnly : public MainLoopHost {
public:
    bool PumpMessages() override { return false; }
    bool IsRestartRequested() override { return false; }
    void RequestRestart(bool restart) override { restartCleared = !restart; }
    int GetDrawSkip() override { return 0; }
    SvDIB* GetBackSurface() override { return nullptr; }
    bool Present(bool) override { return true; }
    int ErrorBox(const char* text, UINT) override {
        boxes.push_back(text);
        return IDOK;
    }
    void Log(const char*) override {}
    std::vector<std::string> boxes;
    bool restartCleared = false;
};

TEST_F(NoApplication, TheMainLoopStopsWithTheTextInItsStopBox) {
    StopBoxOnly loop;
    RunScenes(loop);
    ASSERT_EQ(loop.boxes.size(), 1u);
    EXPECT_NE(loop.boxes[0].find(kNoApplication), std::string::npos) << loop.boxes[0];
    EXPECT_TRUE(loop.restartCleared);
}

}  // namespace
