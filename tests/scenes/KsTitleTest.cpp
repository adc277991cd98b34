// The maker logo on the game application over the platform fakes, through
// the real scene manager: its pictures, its pace on the frame timer (a fake
// clock that moves only while something waits on it) and its trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "sample/tool/MakerLogo.h"
#include "scenes/Scene_KsTitle.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"

namespace {

using testsupport::GameAppFixture;

Scene_KsTitle& Logo(GameAppFixture& run) {
    auto* s = dynamic_cast<Scene_KsTitle*>(run.Manager().GetScene());
    if (!s) throw std::runtime_error("no maker logo");
    return *s;
}

std::vector<int> Returns(const GameAppFixture& run) {
    std::vector<int> out;
    for (const auto& r : run.Requests())
        if (r.kind == SvSceneManager::REQ_RETURN) out.push_back(r.frame);
    return out;
}

// The main window, for the timer that makes it active again.
HWND g_window = nullptr;

class KsTitle : public GameAppFixture {
protected:
    KsTitle() : GameAppFixture(EmptyFolder()) {}
};

TEST_F(KsTitle, FadesInLightsUpFadesOutAndReturns) {
    testsupport::LogRecorder log;
    SvAppTimeEx& timer = App().GetFrameTimer();
    // Time passed before the logo: its start resets the frame timer, so
    // none of it is caught up.
    Clock().AdvanceMs(1000);
    ASSERT_NE(timer.GetTarget(), timer.Now());
    Start(SCENE_KSTITLE);
    EXPECT_EQ(timer.GetTarget(), timer.Now()) << "the timer was reset";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "Scene_KsTitle OnInit()...");
    Scene_KsTitle& logo = Logo(*this);
    EXPECT_EQ(logo.GetPictureA().GetOpacity(), 0);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 0);
    EXPECT_EQ(logo.GetX(), 1600);
    EXPECT_EQ(logo.GetY(), 2100);

    // Every frame's Check waits 20 ms from the previous frame's end on the
    // frame timer: the clock moves by exactly that much per frame.
    std::vector<std::uint32_t> steps;
    auto frame = [&] {
        const std::uint32_t before = Clock().MonotonicMs();
        Frame();
        steps.push_back(Clock().MonotonicMs() - before);
    };
    while (FrameNumber() < 64) frame();
    EXPECT_EQ(logo.GetPictureA().GetOpacity(), 128);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 0);
    EXPECT_EQ(logo.GetY(), 2036);
    EXPECT_EQ(logo.GetPhase(), 0);

    while (FrameNumber() < 100) frame();
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 108);
    EXPECT_EQ(logo.GetPhase(), 0);
    frame();
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 111);
    EXPECT_EQ(logo.GetPhase(), 1);
    EXPECT_EQ(logo.GetY(), 2036);
    EXPECT_EQ(logo.GetX(), 1600);

    // B starts fading once the phase is above 55.
    while (FrameNumber() < 155) frame();
    EXPECT_EQ(logo.GetPhase(), 55);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 111);
    frame();
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 108);

    while (FrameNumber() < 195) frame();
    EXPECT_TRUE(Returns(*this).empty());
    frame();
    EXPECT_EQ(Returns(*this), std::vector<int>{196});
    // Past 0: the setter does not clamp, the copy does.
    EXPECT_EQ(logo.GetPictureA().GetOpacity(), 128 - 2 * 95);
    EXPECT_EQ(logo.GetPictureB().GetOpacity(), 111 - 3 * 41);
    EXPECT_EQ(log.lines.back(), "Scene_KsTitle Exit.");

    ASSERT_EQ(steps.size(), 196u);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], 20u) << "frame " << i + 1;
    EXPECT_TRUE(Frame()) << "nothing below it: the return ends the run";
}

TEST_F(KsTitle, KeepsItsPaceWhileTheApplicationIsInactive) {
    // The logo's wait does not pause for an inactive application: with the
    // application inactive for a whole second (a timer makes it active
    // again), every frame still takes its 20 ms and no more.
    Start(SCENE_KSTITLE);
    Frame();
    g_window = App().GetHandle();
    SendMessage(g_window, WM_ACTIVATEAPP, FALSE, 0);
    SetTimer(nullptr, 7, 1000, [](HWND, UINT, UINT_PTR, DWORD) {
        KillTimer(nullptr, 7);
        SendMessage(g_window, WM_ACTIVATEAPP, TRUE, 0);
    });
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t before = Clock().MonotonicMs();
        Frame();
        EXPECT_EQ(Clock().MonotonicMs() - before, 20u) << i;
    }
    KillTimer(nullptr, 7);
}

TEST(KsTitleOnSample, ShowsTheSampleLogoFromTheProgramFolderWhereverItWasStarted) {
    GameAppFixture run;
    // The working directory is elsewhere: the names are found from the
    // program folder.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    run.Start(SCENE_KSTITLE);
    std::filesystem::current_path(before);

    Scene_KsTitle& logo = Logo(run);
    for (SvDIB* p : {&logo.GetPictureA(), &logo.GetPictureB()}) {
        EXPECT_EQ(p->GetWidth(), sample::kLogoWidth);
        EXPECT_EQ(p->GetHeight(), sample::kLogoHeight);
        EXPECT_EQ(p->GetBitCount(), 8);
    }
    // Frame 64: A fully shown at (160, 203), B not yet.
    while (run.FrameNumber() < 64) run.Frame();
    const sample::Picture a = sample::MakeMakerLogo(false);
    int compared = 0;
    for (int y = 0; y < a.Height(); y += 3)
        for (int x = 0; x < a.Width(); x += 3) {
            const sample::Rgb c = a.Palette()[a.Pixels()[static_cast<size_t>(y) * a.Width() + x]];
            ASSERT_EQ(run.Back().GetPixel(160 + x, 203 + y) & 0xFFFFFF, RGB(c.r, c.g, c.b)) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 1000);
    // Outside the logo the target was cleared.
    EXPECT_EQ(run.Back().GetPixel(10, 10) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(run.Back().GetPixel(159, 210) & 0xFFFFFF, RGB(0, 0, 0));
}

TEST_F(KsTitle, MissingPicturesDrawNothingAndTheLogoStillEnds) {
    Start(SCENE_KSTITLE);
    while (FrameNumber() < 196) Frame();
    EXPECT_EQ(Returns(*this), std::vector<int>{196});
    EXPECT_EQ(Back().GetPixel(170, 215) & 0xFFFFFF, RGB(0, 0, 0));
}

}  // namespace
