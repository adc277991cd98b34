// The staff roll on the game application over the platform fakes, through
// the real scene manager: the pages of edscr.dat and the built-in page, the
// phases of a page (texts seen by the text recorder, the fade in the back
// surface's pixels), the side offset, the End key, the frame rate and the
// ways it fails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/SceneId.h"
#include "engine/SvDIB.h"
#include "scenes/Scene_StaffRoll.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;
using DrawnText = testsupport::TextRecorder::Drawn;

class StubScene : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

// Five page lines: three pages, the line the built-in page replaces, and a
// last line that is read but never shown.
const std::string kFivePages =
    "0,0,Alpha,-, x,Beta\r\n"
    "1,9,Second page\r\n"
    "2,0,Third page\r\n"
    "5,0,Replaced\r\n"
    "4,0,Never shown\r\n";

GameAppFixture::Content StaffRollFolder(const std::string& pages) {
    GameAppFixture::Content c = GameAppFixture::SampleData();
    c.files.push_back({"material/DEF/edscr.dat", pages});
    return c;
}

// A copy of a picture: same size, depth, palette and pixels.
std::unique_ptr<SvDIB> Copy(SvDIB& from) {
    auto to = std::make_unique<SvDIB>();
    to->Create(from.GetWidth(), from.GetHeight(), from.GetBitCount());
    if (from.GetBitCount() <= 8)
        for (int i = 0; i < (1 << from.GetBitCount()); ++i) to->SetPaletteColor(i, from.GetPaletteColor(i));
    std::memcpy(to->GetBits(), from.GetBits(), static_cast<size_t>(from.GetStride()) * from.GetHeight());
    return to;
}

bool SamePixels(SvDIB& a, SvDIB& b) {
    return a.GetStride() == b.GetStride() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetBits(), b.GetBits(), static_cast<size_t>(a.GetStride()) * a.GetHeight()) == 0;
}

class StaffRoll : public GameAppFixture {
protected:
    explicit StaffRoll(const std::string& pages = kFivePages) : GameAppFixture(StaffRollFolder(pages)) {
        CMySceneFactory::Register(SCENE_EPILOGUE, []() -> CScene* { return new StubScene; });
    }
    Scene_StaffRoll& Roll() {
        auto* s = dynamic_cast<Scene_StaffRoll*>(Manager().GetScene());
        if (!s) throw std::runtime_error("no staff roll");
        return *s;
    }
    // Runs until frame `frame` has been drawn; the texts of that frame
    // that are not empty.
    std::vector<DrawnText> TextsOfFrame(int frame) {
        while (FrameNumber() < frame - 1) Frame();
        text.Clear();
        Frame();
        std::vector<DrawnText> out;
        for (const DrawnText& d : text.All())
            if (!d.text.empty()) out.push_back(d);
        return out;
    }
    static std::vector<std::string> Strings(const std::vector<DrawnText>& texts) {
        std::vector<std::string> out;
        for (const DrawnText& d : texts) out.push_back(d.text);
        return out;
    }
    int Fps() { return App().GetFrameTimer().GetFPS(); }

    testsupport::TextRecorder text;
};

TEST_F(StaffRoll, FivePageLinesShowFourPagesThenTheEpilogue) {
    testsupport::LogRecorder log;
    Start(SCENE_STAFFROLL);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "Scene_StaffRoll OnInit()...");
    ASSERT_EQ(Midi().Starts().size(), 1u);
    EXPECT_EQ(std::filesystem::path(Midi().Starts()[0].source).filename(), "Ombrel_8.mid");

    using V = std::vector<std::string>;
    // Each page stands still from its frame 41 to 180; page k starts on
    // frame 240 (k - 1), the first one right after the start.
    EXPECT_EQ(Strings(TextsOfFrame(100)), (V{"Alpha", " x", "Beta"}));
    EXPECT_EQ(Strings(TextsOfFrame(240 + 100)), V{"Second page"});
    EXPECT_EQ(Strings(TextsOfFrame(480 + 100)), V{"Third page"});
    EXPECT_EQ(Strings(TextsOfFrame(720 + 100)), (V{"Program", "Sora Kirishima", "(移植版システム)", "(Ren Asagiri)"}));
    EXPECT_EQ(Roll().GetBackground(), 3) << "the built-in page's band";
    EXPECT_TRUE(Changes().empty());

    // The 960th Check reads the fifth line, the last: the epilogue is asked
    // for before anything of it is drawn.
    text.Clear();
    EXPECT_EQ(RunUntilChange(2000), 960);
    EXPECT_EQ(Roll().GetPage(), 5);
    for (const DrawnText& d : text.All()) EXPECT_NE(d.text, "Never shown");
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0].id, SCENE_EPILOGUE);
    Frame();
    EXPECT_EQ(Manager().GetSceneId(), SCENE_EPILOGUE);
}

TEST_F(StaffRoll, BuiltInPagePlacesAndSizes) {
    Start(SCENE_STAFFROLL);
    const std::vector<DrawnText> texts = TextsOfFrame(720 + 100);
    ASSERT_EQ(texts.size(), 4u);
    // Page counter 4: even, no side offset.
    EXPECT_EQ(texts[0].text, "Program");
    EXPECT_EQ(texts[0].x, 421);
    EXPECT_EQ(texts[0].y, 130);
    EXPECT_EQ(texts[0].height, 28);
    EXPECT_EQ(texts[1].y, 130 + 30 * 3) << "the program credit on line 4";
    EXPECT_EQ(texts[1].height, 28);
    EXPECT_EQ(texts[2].y, 130 + 30 * 6);
    EXPECT_EQ(texts[2].height, 17);
    EXPECT_EQ(texts[2].x, 470 - static_cast<int>(texts[2].text.size()) * 17 / 4);
    EXPECT_EQ(texts[3].y, 130 + 30 * 7);
    EXPECT_EQ(texts[3].height, 23);
    EXPECT_EQ(texts[3].x, 470 - static_cast<int>(texts[3].text.size()) * 23 / 4);
    // The next page (the fifth line, read on frame 960) has the default
    // sizes again.
    Scene_StaffRoll& roll = Roll();
    RunFrames(960 - FrameNumber());
    ASSERT_EQ(roll.GetPage(), 5);
    EXPECT_EQ(roll.GetSize(6), 28);
    EXPECT_EQ(roll.GetSize(7), 28);
}

TEST_F(StaffRoll, PhasesOfAPage) {
    struct Case {
        int c;
        int fade;  // -1: no fade
        int sizeAdd, grey, blue, escapement;
        bool text;
    };
    // Line 0 of the second page ("Second page", size 28): c counts the
    // page's frames.
    const Case cases[] = {
        {0, 195, 160, 0, 0, 3315, true},      {1, 195, 156, 6, 3, 3237, true},
        {40, 0, 0, 240, 120, 195, true},      {41, -1, 0, 255, 255, 0, true},
        {180, -1, 0, 255, 255, 0, true},      {181, 0, 0, 234, 234, -273, true},
        {220, 195, 156, 0, 0, -3315, true},   {221, 225, 0, 0, 0, 0, false},
        {239, 225, 0, 0, 0, 0, false},
    };
    Start(SCENE_STAFFROLL);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.c);
        RunFrames(240 + k.c - 1 - FrameNumber());
        // What the frame must leave: the back surface as it was, with the
        // map and the phase's fade drawn over it.
        std::unique_ptr<SvDIB> expected = Copy(Back());
        App().DrawMap(expected.get(), 0, 640);
        if (k.fade >= 0) App().DrawFade(expected.get(), k.fade);
        text.Clear();
        Frame();
        ASSERT_EQ(Roll().GetFrame(), k.c);
        ASSERT_EQ(Roll().GetPage(), 2);
        EXPECT_TRUE(SamePixels(*expected, Back()));
        std::vector<DrawnText> drawn;
        for (const DrawnText& d : text.All())
            if (!d.text.empty()) drawn.push_back(d);
        if (!k.text) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, "Second page");
        EXPECT_EQ(drawn[0].height, 28 + k.sizeAdd);
        EXPECT_EQ(drawn[0].red(), k.grey);
        EXPECT_EQ(drawn[0].green(), k.grey);
        EXPECT_EQ(drawn[0].blue(), k.blue);
        EXPECT_EQ(drawn[0].escapement, k.escapement);
        EXPECT_EQ(drawn[0].orientation, 0);
        // The place does not move with the phase.
        EXPECT_EQ(drawn[0].x, 470 - 11 * 28 / 4);
        EXPECT_EQ(drawn[0].y, 130);
    }
}

TEST(StaffRollFields, DashesBlanksAndMissingFields) {
    GameAppFixture run(StaffRollFolder("7,3,A,-, x,-b,,C\r\n"
                                       "0,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14\r\n"
                                       "0,0\r\n"));
    run.Start(SCENE_STAFFROLL);
    auto& roll = dynamic_cast<Scene_StaffRoll&>(*run.Manager().GetScene());
    EXPECT_EQ(roll.GetBackground(), 7);
    const char* const first[12] = {"A", "", " x", "", "", "C", "", "", "", "", "", ""};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(roll.GetLine(i), first[i]) << i;

    testsupport::TextRecorder text;
    run.Frame();
    // The first page stands on the left half: x 470 - (n x s) / 4 - 320.
    bool blankSeen = false;
    for (const DrawnText& d : text.All()) {
        const int n = static_cast<int>(d.text.size());
        EXPECT_EQ(d.x, 470 - n * 28 / 4 - 320) << d.text;
        if (d.text == " x") blankSeen = true;
    }
    EXPECT_TRUE(blankSeen) << "a field with a leading blank keeps it";

    // Twelve fields and no more.
    run.RunFrames(239);
    ASSERT_EQ(roll.GetPage(), 2);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(roll.GetLine(i), std::to_string(i + 1)) << i;
}

TEST(StaffRollFields, FirstPageOnTheLeftSecondOnTheRight) {
    GameAppFixture run(StaffRollFolder("0,0,Left\r\n0,0,Right\r\n0,0,End\r\n"));
    CMySceneFactory::Register(SCENE_EPILOGUE, []() -> CScene* { return new StubScene; });
    testsupport::TextRecorder text;
    run.Start(SCENE_STAFFROLL);
    auto xOf = [&](const std::string& line) {
        for (const DrawnText& d : text.All())
            if (d.text == line) return d.x;
        return -9999;
    };
    run.RunFrames(100);
    EXPECT_EQ(xOf("Left"), 470 - 4 * 28 / 4 - 320);
    text.Clear();
    run.RunFrames(240);
    EXPECT_EQ(xOf("Right"), 470 - 5 * 28 / 4);
}

TEST_F(StaffRoll, EndSkipsAndTheRateComesBack) {
    const int before = Fps();
    ASSERT_NE(before, 16);
    Start(SCENE_STAFFROLL);
    EXPECT_EQ(Fps(), 16);
    RunFrames(50, {{30, SDL_SCANCODE_END, true}});
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0].frame, 30);
    EXPECT_EQ(Changes()[0].id, SCENE_EPILOGUE);
    EXPECT_EQ(Manager().GetSceneId(), SCENE_EPILOGUE);
    EXPECT_EQ(Fps(), before);
}

TEST_F(StaffRoll, TheRateComesBackAtTheEndOfTheFile) {
    const int before = Fps();
    Start(SCENE_STAFFROLL);
    EXPECT_EQ(RunUntilChange(2000), 960);
    EXPECT_EQ(Fps(), 16);
    Frame();
    EXPECT_EQ(Fps(), before);
}

TEST(StaffRollFailures, WithoutEdscrTheEpilogueFollowsAtOnce) {
    GameAppFixture run(GameAppFixture::SampleData());
    std::filesystem::remove(run.Folder().Path() + "material/DEF/edscr.dat");
    CMySceneFactory::Register(SCENE_EPILOGUE, []() -> CScene* { return new StubScene; });
    const int before = run.App().GetFrameTimer().GetFPS();
    testsupport::TextRecorder text;
    run.Start(SCENE_STAFFROLL);
    ASSERT_EQ(run.Changes().size(), 1u);
    EXPECT_EQ(run.Changes()[0].frame, 0);
    EXPECT_EQ(run.Changes()[0].id, SCENE_EPILOGUE);
    EXPECT_EQ(run.App().GetFrameTimer().GetFPS(), before);
    run.Frame();
    EXPECT_EQ(run.Manager().GetSceneId(), SCENE_EPILOGUE);
    EXPECT_TRUE(text.All().empty()) << "nothing of the staff roll is drawn";
    EXPECT_EQ(run.App().GetFrameTimer().GetFPS(), before);
}

TEST(StaffRollFailures, WithoutRealmNineItThrows) {
    GameAppFixture run(StaffRollFolder(kFivePages));
    std::filesystem::remove(run.Folder().Path() + "material/DEF/m-map9.dat");
    const int before = run.App().GetFrameTimer().GetFPS();
    try {
        run.Start(SCENE_STAFFROLL);
        ADD_FAILURE() << "no throw";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Load Realm failed");
    }
    run.EndScenes();
    EXPECT_EQ(run.App().GetFrameTimer().GetFPS(), before);
}

TEST(StaffRollFailures, AHugeBandWrapsAround) {
    GameAppFixture run(StaffRollFolder("2147483647,0,Far\r\n-2147483648,0,Below\r\n0,0,End\r\n"));
    run.Start(SCENE_STAFFROLL);
    auto& roll = dynamic_cast<Scene_StaffRoll&>(*run.Manager().GetScene());
    EXPECT_EQ(roll.GetBackground(), 2147483647);
    run.RunFrames(49);  // frame 50 stands still: no fade
    std::unique_ptr<SvDIB> expected = Copy(run.Back());
    // 2147483647 x 640 in 32-bit registers.
    run.App().DrawMap(expected.get(), -320, -640);
    run.Frame();
    EXPECT_TRUE(SamePixels(*expected, run.Back()));
    run.RunFrames(240);
    EXPECT_EQ(roll.GetBackground(), -2147483647 - 1);
}

}  // namespace
