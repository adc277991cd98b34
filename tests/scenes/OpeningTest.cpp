// The opening on the game application over the platform fakes, through the
// real scene manager: the texts it draws (seen by the text recorder), the
// keys it reads (system key events), its frame rate on the real frame timer
// and its tune on the silent MIDI device.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvRandom.h"
#include "scenes/Scene_Opening.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;
using DrawnText = testsupport::TextRecorder::Drawn;

const std::string kTitle = "Project- OMBREL";

class StubScene : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

std::vector<std::string> Phrases(const std::vector<DrawnText>& texts) {
    std::vector<std::string> out;
    for (const DrawnText& t : texts)
        if (t.text != kTitle) out.push_back(t.text);
    return out;
}

// The opening with a stub in place of the title menu, on a program folder
// of its own (the sample, or a Setting.ini alone).
class OpeningRun : public GameAppFixture {
public:
    explicit OpeningRun(const Content& content = EmptyFolder()) : GameAppFixture(content) {
        CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* { return new StubScene; });
    }
    // One drawn frame; the texts drawn in it.
    std::vector<DrawnText> Texts() {
        text.Clear();
        Frame();
        return text.All();
    }
    int Fps() { return App().GetFrameTimer().GetFPS(); }

    testsupport::TextRecorder text;
};

GameAppFixture::Content WithDrawSkip(int drawSkip) {
    GameAppFixture::Content c = GameAppFixture::EmptyFolder();
    c.files.push_back({"Setting.ini", "[System]\r\nDrawSkip=" + std::to_string(drawSkip) + "\r\n"});
    return c;
}

class Opening : public OpeningRun {
protected:
    // The whole opening without input: the texts of every frame, by counter
    // (frame k, from 1, draws with the counter at -22 + k).
    void RunAll() {
        Start(SCENE_OPENING);
        for (int k = 1; k <= 422; ++k) byCounter[-22 + k] = Texts();
    }
    std::map<int, std::vector<DrawnText>> byCounter;
};

TEST(OpeningOnSample, StartsTheTuneAndResetsTheTimerAndInput) {
    OpeningRun run(GameAppFixture::SampleData());
    testsupport::LogRecorder log;
    SvAppTimeEx& timer = run.App().GetFrameTimer();
    run.Clock().AdvanceMs(1000);
    ASSERT_NE(timer.GetTarget(), timer.Now());
    run.Start(SCENE_OPENING);
    ASSERT_EQ(run.Midi().Starts().size(), 1u);
    EXPECT_EQ(std::filesystem::path(run.Midi().Starts()[0].source).filename(), "Ombrel_6.mid");
    // Looped: when the piece ends it starts again.
    run.Midi().Finish();
    testsupport::PumpMessages();
    EXPECT_EQ(run.Midi().Starts().size(), 2u);
    EXPECT_EQ(timer.GetTarget(), timer.Now()) << "the timer was reset";
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "Scene_Opening OnInit()...");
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
        EXPECT_EQ(found->bits, Back().GetBits()) << "drawn into the back surface";
        EXPECT_EQ((std::vector<int>{found->x, found->y, found->height, found->red(), found->green(), found->blue()}),
                  (std::vector<int>{k.x, k.y, k.size, k.red, k.green, k.blue}));
        EXPECT_EQ(found->escapement, 0);
        EXPECT_EQ(found->orientation, 0);
    }
}

TEST_F(Opening, TitleFlickersInBlueWithRandomGreenAndRed) {
    Clock().SetTickOffset(123456);
    SvRandom expected;
    expected.Seed(GetTickCount());  // the scene seeds from the same tick count
    RunAll();
    std::set<int> reds, greens;
    for (auto& [c, texts] : byCounter) {
        const DrawnText& t = texts.front();
        ASSERT_EQ(t.text, kTitle);
        EXPECT_EQ(t.x, 190);
        EXPECT_EQ(t.y, 190);
        EXPECT_EQ(t.height, 34);
        EXPECT_EQ(t.blue(), 255);
        // Green takes the first number of the frame, red the second.
        EXPECT_EQ(t.green(), 255 - static_cast<int>(expected.Random(100))) << c;
        EXPECT_EQ(t.red(), 255 - static_cast<int>(expected.Random(100))) << c;
        EXPECT_GE(t.green(), 156);
        EXPECT_GE(t.red(), 156);
        EXPECT_LE(t.green(), 255);
        EXPECT_LE(t.red(), 255);
        reds.insert(t.red());
        greens.insert(t.green());
    }
    EXPECT_GT(reds.size(), 50u);
    EXPECT_GT(greens.size(), 50u);
}

TEST_F(Opening, ChangesToTheTitleMenuAtFrame423WithoutInput) {
    testsupport::LogRecorder log;
    Start(SCENE_OPENING);
    EXPECT_EQ(RunUntilChange(1000), 423);
    EXPECT_EQ(Changes().front().id, SCENE_TITLEMENU);
    EXPECT_EQ(Manager().GetSceneId(), SCENE_OPENING);
    EXPECT_TRUE(Texts().empty()) << "the frame with the request draws nothing";
    Frame();
    EXPECT_EQ(Manager().GetSceneId(), SCENE_TITLEMENU);
    EXPECT_EQ(log.lines.back(), "Scene_Opening Exit.");
}

TEST(OpeningKeys, ButtonsSkipDirectionsDoNot) {
    struct Case {
        const char* name;
        std::vector<SDL_Scancode> keys;
        int expectedFrame;
    };
    const Case cases[] = {
        {"right", {SDL_SCANCODE_RIGHT}, 423},
        {"all four directions", {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}, 423},
        {"A", {SDL_SCANCODE_Z}, 10},
        {"A by Enter", {SDL_SCANCODE_RETURN}, 10},
        {"B", {SDL_SCANCODE_X}, 10},
        {"Shift", {SDL_SCANCODE_LSHIFT}, 10},
        {"Ctrl", {SDL_SCANCODE_LCTRL}, 10},
        {"up and A", {SDL_SCANCODE_UP, SDL_SCANCODE_Z}, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OpeningRun r;
        r.Start(SCENE_OPENING);
        while (r.FrameNumber() < 9) r.Frame();
        for (SDL_Scancode key : k.keys) r.KeyDown(key);
        EXPECT_EQ(r.RunUntilChange(1000), k.expectedFrame);
        ASSERT_FALSE(r.Changes().empty());
        EXPECT_EQ(r.Changes().front().id, SCENE_TITLEMENU);
        EXPECT_EQ(r.Changes().size(), 1u);
    }
}

TEST_F(Opening, AButtonHeldSinceBeforeTheOpeningDoesNotSkipIt) {
    KeyDown(SDL_SCANCODE_Z);
    App().GetKeyStick().Update();  // pressed while an earlier scene ran
    Start(SCENE_OPENING);
    while (FrameNumber() < 30) Frame();
    EXPECT_TRUE(Changes().empty());
    // Let go and press again: that press skips.
    KeyUp(SDL_SCANCODE_Z);
    Frame();
    KeyDown(SDL_SCANCODE_Z);
    EXPECT_EQ(RunUntilChange(1000), 32);
}

TEST(OpeningRate, ThirtyFramesASecondWhileItRunsAndThePreviousRateAfter) {
    struct Case {
        int drawSkip;
        int rate;
    };
    for (const Case& k : {Case{0, 30}, Case{1, 15}, Case{2, 10}}) {
        SCOPED_TRACE(k.drawSkip);
        for (bool byKey : {false, true}) {
            OpeningRun r(WithDrawSkip(k.drawSkip));
            const int before = r.Fps();
            EXPECT_EQ(before, 35 / (k.drawSkip + 1));
            r.Start(SCENE_OPENING);
            EXPECT_EQ(r.Fps(), k.rate);
            if (byKey) {
                r.Frame();
                r.KeyDown(SDL_SCANCODE_Z);
            }
            r.RunUntilChange(1000);
            EXPECT_EQ(r.Fps(), before);
            r.Frame();  // the title menu starts
            EXPECT_EQ(r.Fps(), before);
        }
    }
}

TEST_F(Opening, DestroyedEarlyTheOpeningStillGivesBackTheRate) {
    // A reset or restart during the opening deletes it mid-way.
    App().GetFrameTimer().SetFPS(17);
    Start(SCENE_OPENING);
    for (int k = 0; k < 50; ++k) Frame();
    EXPECT_EQ(Fps(), 30);
    EndScenes();
    EXPECT_EQ(Fps(), 17);
}

TEST_F(Opening, ALaterSceneKeepsTheRateItSets) {
    // The rate is given back once: deleting the opening after it ended does
    // not overwrite what the next scene chose.
    CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* {
        struct Menu : StubScene {
            void OnInit() override { GetMyApp().GetFrameTimer().SetFPS(60); }
        };
        return new Menu;
    });
    Start(SCENE_OPENING);
    RunUntilChange(1000);
    Frame();
    EXPECT_EQ(Fps(), 60);
    EndScenes();
    EXPECT_EQ(Fps(), 60);
}

}  // namespace
