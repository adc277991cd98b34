// The opening through the real scene manager with a DrawText spy, scripted
// input and a recording frame timer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SceneRun.h"
#include "engine/SvRandom.h"
#include "scenes/Scene_Opening.h"
#include "support/FakeClock.h"

namespace {

using scenetest::DrawnText;
using scenetest::SceneRun;

const std::string kTitle = "Project- OMBREL";

// Frame k (from 1) draws with the counter at -22 + k.
constexpr int FrameOf(int counter) { return counter + 22; }

std::vector<std::string> Phrases(const std::vector<DrawnText>& texts) {
    std::vector<std::string> out;
    for (const DrawnText& t : texts)
        if (t.text != kTitle) out.push_back(t.text);
    return out;
}

class Opening : public ::testing::Test {
protected:
    // The whole opening without input: the texts of every frame, by counter.
    void RunAll() {
        run.Start(SCENE_OPENING);
        for (int k = 1; k <= 422; ++k) byCounter[-22 + k] = run.Frame();
    }
    testsupport::FakeClock clock;
    SceneRun run;
    std::map<int, std::vector<DrawnText>> byCounter;
};

TEST_F(Opening, StartsTheTuneAndResetsTheTimerAndInput) {
    run.Start(SCENE_OPENING);
    EXPECT_EQ(run.host.music, std::vector<std::string>{"Ombrel_6.mid"});
    EXPECT_TRUE(run.host.musicLoops);
    EXPECT_EQ(run.host.resets, 1);
    ASSERT_FALSE(run.host.log.empty());
    EXPECT_EQ(run.host.log.front(), "Scene_Opening OnInit()...");
}

TEST_F(Opening, PhraseWindows) {
    RunAll();
    using V = std::vector<std::string>;
    EXPECT_EQ(Phrases(byCounter[-21]), V{});
    EXPECT_EQ(Phrases(byCounter[19]), V{});
    EXPECT_EQ(Phrases(byCounter[20]), V{"深い闇"});
    EXPECT_EQ(Phrases(byCounter[89]), (V{"深い闇", "見知らぬ洞窟", "「お使いに行っただけなのに」", "恐怖"}));
    EXPECT_EQ(Phrases(byCounter[90]), (V{"見知らぬ洞窟", "「お使いに行っただけなのに」", "恐怖"}));
    EXPECT_EQ(Phrases(byCounter[279]), V{"孤独"});
    for (int c = -21; c <= 400; ++c) {
        ASSERT_FALSE(byCounter[c].empty()) << c;
        EXPECT_EQ(byCounter[c].front().text, kTitle) << "the title comes first, at " << c;
        if (c < 20 || c >= 280) {
            EXPECT_EQ(Phrases(byCounter[c]), V{}) << c;
        }
    }
    // Every phrase shows for exactly its window.
    std::map<std::string, std::pair<int, int>> seen;
    for (auto& [c, texts] : byCounter)
        for (const std::string& p : Phrases(texts)) {
            auto it = seen.find(p);
            if (it == seen.end()) {
                seen[p] = {c, c + 1};
            } else {
                EXPECT_EQ(it->second.second, c) << p << " has a gap";
                it->second.second = c + 1;
            }
        }
    const std::map<std::string, std::pair<int, int>> windows = {
        {"深い闇", {20, 90}},          {"見知らぬ洞窟", {30, 120}},     {"「お使いに行っただけなのに」", {50, 140}},
        {"恐怖", {70, 160}},           {"見捨てられた都市", {100, 190}}, {"襲いかかる悪霊", {130, 210}},
        {"静寂", {150, 220}},          {"出口……どこ…？", {170, 260}},    {"孤独", {190, 280}},
    };
    EXPECT_EQ(seen, windows);
}

TEST_F(Opening, PhrasePlacesSizesAndColours) {
    RunAll();
    struct Case {
        int counter;
        const char* text;
        int x, y, size, red, green, blue;
    };
    // Worked out by hand from the table's formulas (d frames left, e shown).
    const Case cases[] = {
        {20, "深い闇", 200, 170, 170, 255, 255, 255},
        {31, "見知らぬ洞窟", -78, 189, 248, 253, 253, 253},
        {139, "「お使いに行っただけなのに」", 82, 228, 51, 254, 253, 253},
        {100, "恐怖", 60, 120, 170, 225, 225, 195},
        {150, "見捨てられた都市", -80, 300, 90, 155, 205, 155},
        {170, "襲いかかる悪霊", 170, 180, 63, 175, 175, 175},
        {219, "静寂", 194, 129, 60, 62, 72, 117},
        {200, "出口……どこ…？", -390, 110, 110, 195, 135, 135},
        {279, "孤独", 62, 239, 32, 166, 166, 77},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.counter) + " " + k.text);
        const DrawnText* found = nullptr;
        for (const DrawnText& t : byCounter[k.counter])
            if (t.text == k.text) found = &t;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->target, &run.surface);
        EXPECT_EQ((std::vector<int>{found->x, found->y, found->size, found->red, found->green, found->blue}),
                  (std::vector<int>{k.x, k.y, k.size, k.red, k.green, k.blue}));
        EXPECT_EQ(found->escapement, 0);
        EXPECT_EQ(found->orientation, 0);
    }
}

TEST_F(Opening, TitleFlickersInBlueWithRandomGreenAndRed) {
    clock.SetTickOffset(123456);
    SvRandom expected;
    expected.Seed(GetTickCount());  // the scene seeds from the same tick count
    RunAll();
    std::set<int> reds, greens;
    for (auto& [c, texts] : byCounter) {
        const DrawnText& t = texts.front();
        ASSERT_EQ(t.text, kTitle);
        EXPECT_EQ(t.x, 190);
        EXPECT_EQ(t.y, 190);
        EXPECT_EQ(t.size, 34);
        EXPECT_EQ(t.blue, 255);
        // Green takes the first number of the frame, red the second.
        EXPECT_EQ(t.green, 255 - static_cast<int>(expected.Random(100))) << c;
        EXPECT_EQ(t.red, 255 - static_cast<int>(expected.Random(100))) << c;
        EXPECT_GE(t.green, 156);
        EXPECT_GE(t.red, 156);
        EXPECT_LE(t.green, 255);
        EXPECT_LE(t.red, 255);
        reds.insert(t.red);
        greens.insert(t.green);
    }
    EXPECT_GT(reds.size(), 50u);
    EXPECT_GT(greens.size(), 50u);
}

TEST_F(Opening, ChangesToTheTitleMenuAtFrame423WithoutInput) {
    run.Start(SCENE_OPENING);
    EXPECT_EQ(run.RunUntilChange(1000), 423);
    EXPECT_EQ(run.manager->changes.front().id, SCENE_TITLEMENU);
    EXPECT_EQ(run.manager->GetSceneId(), SCENE_OPENING);
    EXPECT_TRUE(run.Frame().empty()) << "the frame with the request draws nothing";
    run.Frame();
    EXPECT_EQ(run.manager->GetSceneId(), SCENE_TITLEMENU);
    EXPECT_EQ(run.host.log.back(), "Scene_Opening Exit.");
}

TEST_F(Opening, ButtonsSkipDirectionsDoNot) {
    struct Case {
        const char* name;
        int bits;
        int expectedFrame;
    };
    const Case cases[] = {
        {"right", SvJoyStick::kRight, 423},
        {"all four directions", SvJoyStick::kRight | SvJoyStick::kLeft | SvJoyStick::kDown | SvJoyStick::kUp, 423},
        {"A", SvJoyStick::kButtonA, 10},
        {"B", SvJoyStick::kButtonB, 10},
        {"Shift", SvJoyStick::kButton3, 10},
        {"Ctrl", SvJoyStick::kButton4, 10},
        {"up and A", SvJoyStick::kUp | SvJoyStick::kButtonA, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneRun r;
        r.Start(SCENE_OPENING);
        while (r.manager->frame < 9) r.Frame();
        r.host.stick.held = k.bits;
        EXPECT_EQ(r.RunUntilChange(1000), k.expectedFrame);
        ASSERT_FALSE(r.manager->changes.empty());
        EXPECT_EQ(r.manager->changes.front().id, SCENE_TITLEMENU);
        EXPECT_EQ(r.manager->changes.size(), 1u);
    }
}

TEST_F(Opening, AButtonHeldSinceBeforeTheOpeningDoesNotSkipIt) {
    run.host.stick.held = SvJoyStick::kButtonA;
    run.host.stick.Update();  // pressed while an earlier scene ran
    run.Start(SCENE_OPENING);
    while (run.manager->frame < 30) run.Frame();
    EXPECT_TRUE(run.manager->changes.empty());
    // Let go and press again: that press skips.
    run.host.stick.held = 0;
    run.Frame();
    run.host.stick.held = SvJoyStick::kButtonA;
    EXPECT_EQ(run.RunUntilChange(1000), 32);
}

TEST_F(Opening, ThirtyFramesASecondWhileItRunsAndThePreviousRateAfter) {
    struct Case {
        int drawSkip;
        int rate;
    };
    for (const Case& k : {Case{0, 30}, Case{1, 15}, Case{2, 10}}) {
        SCOPED_TRACE(k.drawSkip);
        for (bool byKey : {false, true}) {
            SceneRun r;
            r.host.drawSkip = k.drawSkip;
            r.host.fps = 35 / (k.drawSkip + 1);
            const int before = r.host.fps;
            r.Start(SCENE_OPENING);
            EXPECT_EQ(r.host.fps, k.rate);
            if (byKey) {
                r.Frame();
                r.host.stick.held = SvJoyStick::kButtonA;
            }
            r.RunUntilChange(1000);
            EXPECT_EQ(r.host.fps, before);
            r.Frame();  // the title menu starts
            EXPECT_EQ(r.host.fps, before);
        }
    }
}

TEST_F(Opening, DestroyedEarlyTheOpeningStillGivesBackTheRate) {
    // A reset or restart during the opening deletes it mid-way.
    run.host.fps = 17;
    run.Start(SCENE_OPENING);
    for (int k = 0; k < 50; ++k) run.Frame();
    EXPECT_EQ(run.host.fps, 30);
    run.manager.reset();
    EXPECT_EQ(run.host.fps, 17);
}

TEST_F(Opening, ALaterSceneKeepsTheRateItSets) {
    // The rate is given back once: deleting the opening after it ended does
    // not overwrite what the next scene chose.
    CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* {
        struct Menu : scenetest::StubScene {
            void OnInit() override { GetSceneHost().SetFPS(60); }
        };
        return new Menu;
    });
    run.Start(SCENE_OPENING);
    run.RunUntilChange(1000);
    run.Frame();
    EXPECT_EQ(run.host.fps, 60);
    run.manager.reset();
    EXPECT_EQ(run.host.fps, 60);
}

}  // namespace
