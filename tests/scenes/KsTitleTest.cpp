// The maker logo through the real scene manager with a recording frame wait,
// and on the sample's own logo pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/SampleLayout.h"
#include "SceneRun.h"
#include "sample/tool/MakerLogo.h"
#include "scenes/Scene_KsTitle.h"
#include "support/TempProgramFolder.h"

namespace {

using scenetest::SceneRun;

Scene_KsTitle& Logo(SceneRun& run) {
    auto* s = dynamic_cast<Scene_KsTitle*>(run.manager->GetScene());
    if (!s) throw std::runtime_error("no maker logo");
    return *s;
}

TEST(KsTitle, FadesInLightsUpFadesOutAndReturns) {
    SceneRun run;
    run.Start(SCENE_KSTITLE);
    EXPECT_EQ(run.host.resets, 1);
    EXPECT_EQ(run.host.log.front(), "Scene_KsTitle OnInit()...");
    Scene_KsTitle& logo = Logo(run);
    EXPECT_EQ(logo.GetPictureA().GetOpacity(), 0);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 0);
    EXPECT_EQ(logo.GetX(), 1600);
    EXPECT_EQ(logo.GetY(), 2100);

    while (run.manager->frame < 64) run.Frame();
    EXPECT_EQ(logo.GetPictureA().GetOpacity(), 128);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 0);
    EXPECT_EQ(logo.GetY(), 2036);
    EXPECT_EQ(logo.GetPhase(), 0);

    while (run.manager->frame < 100) run.Frame();
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 108);
    EXPECT_EQ(logo.GetPhase(), 0);
    run.Frame();
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 111);
    EXPECT_EQ(logo.GetPhase(), 1);
    EXPECT_EQ(logo.GetY(), 2036);
    EXPECT_EQ(logo.GetX(), 1600);

    // B starts fading once the phase is above 55.
    while (run.manager->frame < 155) run.Frame();
    EXPECT_EQ(logo.GetPhase(), 55);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 111);
    run.Frame();
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 108);

    while (run.manager->frame < 195) run.Frame();
    EXPECT_TRUE(run.manager->returns.empty());
    run.Frame();
    EXPECT_EQ(run.manager->returns, std::vector<int>{196});
    // Past 0: the setter does not clamp, the copy does.
    EXPECT_EQ(logo.GetPictureA().GetOpacity(), 128 - 2 * 95);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 111 - 3 * 41);
    EXPECT_EQ(run.host.log.back(), "Scene_KsTitle Exit.");

    // Every Check waited once for 20 ms, without pausing while inactive and
    // resetting after a pause.
    ASSERT_EQ(run.host.waits.size(), 196u);
    for (const auto& w : run.host.waits) {
        EXPECT_EQ(w.ms, 20u);
        EXPECT_FALSE(w.pause);
        EXPECT_TRUE(w.reset);
    }
    bool quit = false;
    run.Frame(&quit);
    EXPECT_TRUE(quit) << "nothing below it: the return ends the run";
}

TEST(KsTitle, ShowsTheSampleLogoFromTheProgramFolderWhereverItWasStarted) {
    testsupport::TempProgramFolder folder;
    testsupport::LayOutSample(folder.Path());
    // The working directory is elsewhere: the names are found from the
    // program folder.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    SceneRun run;
    run.Start(SCENE_KSTITLE);
    std::filesystem::current_path(before);

    Scene_KsTitle& logo = Logo(run);
    for (SvDIB* p : {&logo.GetPictureA(), &logo.GetPictureB()}) {
        EXPECT_EQ(p->GetWidth(), sample::kLogoWidth);
        EXPECT_EQ(p->GetHeight(), sample::kLogoHeight);
        EXPECT_EQ(p->GetBitCount(), 8);
    }
    // Frame 64: A fully shown at (160, 203), B not yet.
    while (run.manager->frame < 64) run.Frame();
    const sample::Picture a = sample::MakeMakerLogo(false);
    int compared = 0;
    for (int y = 0; y < a.Height(); y += 3)
        for (int x = 0; x < a.Width(); x += 3) {
            const sample::Rgb c = a.Palette()[a.Pixels()[static_cast<size_t>(y) * a.Width() + x]];
            ASSERT_EQ(run.surface.GetPixel(160 + x, 203 + y), RGB(c.r, c.g, c.b)) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 1000);
    // Outside the logo the target was cleared.
    EXPECT_EQ(run.surface.GetPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(run.surface.GetPixel(159, 210), RGB(0, 0, 0));
}

TEST(KsTitle, MissingPicturesDrawNothingAndTheLogoStillEnds) {
    testsupport::TempProgramFolder empty;
    SceneRun run;
    run.Start(SCENE_KSTITLE);
    while (run.manager->frame < 196) run.Frame();
    EXPECT_EQ(run.manager->returns, std::vector<int>{196});
    EXPECT_EQ(run.surface.GetPixel(170, 215), RGB(0, 0, 0));
}

}  // namespace
