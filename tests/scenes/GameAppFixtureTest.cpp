// The game application fixture and the two recorders: a scene of the test's
// own reaches the application through GetMyApp, draws text, plays a sound,
// reads scripted keys, and its results show in the back surface and the
// recorders.
#include "support/GameAppFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "platform/sound/Sound.h"
#include "support/SoundRecorder.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;

// Writes its frame count as text, plays a sound when button A is newly
// pressed and returns when button B is.
class ProbeScene : public CScene {
public:
    void OnInit() override { GetMyApp().GetKeyStick().Update(); }
    void Update() override {
        const int keys = GetMyApp().GetKeyStick().Update();
        if (keys & SvJoyStick::kButtonA) sndPlaySound("pi.wav", SND_ASYNC);
        if (keys & SvJoyStick::kButtonB) ReturnScene();
        ++frames;
    }
    void OnDraw(SvDIB* target) override {
        ClearTarget(target);
        GetMyApp().DrawText(target, 10, 20, 24, 255, 0, 0, frames % 2 ? "odd" : "even", 0, 0);
    }
    int frames = 0;
};

TEST_F(GameAppFixture, ASceneOnTheApplicationDrawsPlaysAndReadsKeys) {
    testsupport::TextRecorder text;
    text.fillCells = true;
    testsupport::SoundRecorder sound;
    CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* { return new ProbeScene; });
    EXPECT_EQ(&GetMyApp(), &App());
    ASSERT_FALSE(Start(SCENE_TITLEMENU));
    EXPECT_EQ(Manager().GetSceneId(), SCENE_TITLEMENU);

    EXPECT_FALSE(RunFrames(3));
    ASSERT_EQ(text.All().size(), 3u);
    const auto& last = text.All().back();
    EXPECT_EQ(last.text, "odd");
    EXPECT_EQ(last.x, 10);
    EXPECT_EQ(last.y, 20);
    EXPECT_EQ(last.height, 24);
    EXPECT_EQ(last.colour, RGB(255, 0, 0));
    EXPECT_EQ(last.bits, Back().GetBits());
    // The cells were filled in the text colour: 3 bytes of 8 pixels, 24 high.
    EXPECT_EQ(Back().GetPixel(10, 20) & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(Back().GetPixel(33, 43) & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(Back().GetPixel(34, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(Back().GetPixel(10, 44) & 0xFFFFFF, 0u);
    EXPECT_TRUE(sound.Calls().empty());

    // Z is button A, X button B.
    EXPECT_FALSE(FrameWithKey(SDL_SCANCODE_Z));
    ASSERT_EQ(sound.Calls().size(), 1u);
    EXPECT_EQ(sound.Calls()[0], (testsupport::SoundRecorder::Call{"pi.wav", false, SND_ASYNC}));
    EXPECT_FALSE(RunFrames(2, {{FrameNumber() + 2, SDL_SCANCODE_X, true}}));
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].kind, SvSceneManager::REQ_RETURN);
    EXPECT_EQ(Requests()[0].frame, 6);
    EXPECT_TRUE(Frame()) << "nothing below it: the return ends the run";
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST(GameAppFixtureUse, AsAPlainObjectOnAFolderOfItsOwn) {
    testsupport::GameAppFixture::Content content = GameAppFixture::EmptyFolder();
    content.files.push_back({"Setting.ini", "[System]\r\nDrawSkip=2\r\n"});
    {
        GameAppFixture app(content);
        EXPECT_TRUE(app.Folder().Exists("Setting.ini"));
        EXPECT_FALSE(app.Folder().Exists("cg"));
        EXPECT_EQ(app.App().GetDrawSkip(), 2);
        // The window was created and its creation chose the material folder.
        EXPECT_NE(app.App().GetHandle(), nullptr);
        EXPECT_EQ(app.App().GetMaterialFolder(), "material\\DEF\\");
    }
    EXPECT_THROW(GetMyApp(), const char*) << "the fixture clears the pointer";
}

TEST(GameAppFixtureUse, LaysOutTheSample) {
    GameAppFixture app;
    EXPECT_TRUE(app.Folder().Exists("cg/TitleKs1a.mag"));
    EXPECT_TRUE(app.Folder().Exists("material/Ombrel_6.mid"));
}

TEST(GameAppFixtureUse, CopiesAFixtureFolderTheTestNames) {
    testsupport::TempProgramFolder source;  // stands for a folder of test data
    source.Write("material/DEF/note.txt", "abc");
    source.Write("Orv.cfg", "SELECT = DEF\r\n");
    const std::string from = source.Path();
    {
        GameAppFixture app(GameAppFixture::FixtureFolder(from));
        EXPECT_EQ(app.Folder().Read("material/DEF/note.txt"), "abc");
        EXPECT_NE(app.Folder().Path(), from);
        EXPECT_FALSE(app.Folder().Exists("cg"));
    }
    EXPECT_THROW(GameAppFixture(GameAppFixture::FixtureFolder("/nonexistent/ombrel")), std::runtime_error);
}

}  // namespace
