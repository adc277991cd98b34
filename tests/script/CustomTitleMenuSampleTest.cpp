// The custom title menu on the laid-out sample: its title.dat draws every
// area without an error box, its logo's plate goes see-through, and the
// item chosen with the keys comes back in slot 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CustomTitleMenuFixture.h"
#include "app/CMyApp.h"
#include "app/GamePaths.h"
#include "engine/SvDIB.h"

namespace {

class CustomTitleMenuOnSample : public titlemenutest::MenuFixture {
protected:
    CustomTitleMenuOnSample() : MenuFixture(SampleData()) {}
};

TEST_F(CustomTitleMenuOnSample, DrawsItsAreasAndReturnsTheChosenItem) {
    ASSERT_FALSE(Start(SCENE_CUSTOMTITLEMENU));
    ASSERT_NE(nullptr, Menu());
    RunFrames(3);
    EXPECT_TRUE(Dialogs().Boxes().empty());
    EXPECT_EQ(-1, Menu()->GetItemId());

    SvDIB& base = Menu()->GetBaseSurface();
    EXPECT_EQ(RGB(0x10, 0x18, 0x30), At(base, 320, 20));   // CLS
    EXPECT_EQ(RGB(30, 40, 80), At(base, 320, 450));        // the lower band
    EXPECT_EQ(RGB(200, 120, 40), At(base, 200, 50));       // the logo's rim
    EXPECT_EQ(RGB(0x10, 0x18, 0x30), At(base, 172, 56));   // its plate, see-through
    EXPECT_NE(nullptr, Menu()->FindCachedPicture(ExePath("title\\logo.bmp")));

    FrameWithKey(SDL_SCANCODE_DOWN);  // no item yet: the last one
    EXPECT_EQ(30, Menu()->GetItemId());
    Frame();
    FrameWithKey(SDL_SCANCODE_UP);
    EXPECT_EQ(20, Menu()->GetItemId());
    EXPECT_NE(nullptr, Menu()->FindCachedPicture(ExePath("title\\mark.bmp")));
    EXPECT_EQ(2, Variable("changes"));
    ASSERT_EQ(2u, sounds.Names().size());
    EXPECT_EQ(std::string(ExePath("title\\move.wav")), sounds.Names()[0]);
    Frame();
    FrameWithKey(SDL_SCANCODE_Z);
    // The menu was the first scene: its end ends the run.
    EXPECT_TRUE(RunFrames(10));
    EXPECT_EQ(20, Param0());
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

// Runs the menu on the text for a few frames. The two stops a file may
// cause (a line too long, an item of id -1) are thrown, never a crash.
void RunOn(CustomTitleMenuOnSample& fixture, const std::string& text);

TEST_F(CustomTitleMenuOnSample, CutAndCorruptedFilesNeverCrash) {
    const std::string whole = Folder().Read("title.dat");
    ASSERT_FALSE(whole.empty());
    for (std::size_t length = 0; length <= whole.size(); length += 29) {
        SCOPED_TRACE(length);
        RunOn(*this, whole.substr(0, length));
    }
    std::uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 80; ++round) {
        std::string text = whole;
        const int flips = 1 + static_cast<int>(next() % 8);
        for (int i = 0; i < flips; ++i) text[next() % text.size()] = static_cast<char>(next() >> 13);
        SCOPED_TRACE(round);
        RunOn(*this, text);
    }
}

TEST_F(CustomTitleMenuOnSample, ExtremeOperandsNeverCrash) {
    const std::vector<std::string> lines = {
        "[OnInit]",
        "TEXTFAST 0,0,2147483647,255,255,255,\"big\"",
        "TEXTFAST 0,0,-2147483648,,,,\"small\",-2147483648",
        "TEXTFAST 2147483647,2147483647,16,,,,\"x\"",
        "TEXTFAST +2147483647,+2147483647,,,,,\"unclosed",
        "LINE -2147483648,-2147483648,2147483647,2147483647,1,2,3",
        "LINERECT -2147483648,5,-2147483648,-2147483648,1,2,3",
        "FILLRECT -2147483648,0,2147483647,-2147483648,9,9,9",
        "CG 2147483647,-2147483648,\"title\\logo.bmp\",7,2147483647,-2147483648",
        "CG -2147483648,2147483647,\"title\\mark.bmp\",-2147483648,-2147483648,0",
        "CG 0,0,\"\"",
        "CG 0,0,\"title\"",
        "FPS -2147483648",
        "FRAMEMERGE -2147483648",
        "var x = 2147483647*2147483647/0+5%0",
        "let x = -2147483648/-1",
        "let x = ((((((((",
        "let = 3",
        "var",
        "let",
        "IDMAP 2147483647,2147483647,2147483647,-2147483648,-2147483648",
        "IDMAP -2147483648,0,0,0,0",
        "VARCAPTION " + std::string(5000, 'n'),
        "CAPTION " + std::string(5000, 'c'),
        "SE",
        "SE \"..\\..\\nothing.wav\"",
        "CLS -1",
        "TEXTFAST 0,0,16,1,1,1,\"a" + std::string(1, '\0') + "b\"",
        "[OnDraw]",
        "TEXTFAST rnd,rnd,rnd%500,rnd,rnd,rnd,\"r\",rnd",
        "CG rnd-8388608,rnd-8388608,\"title\\logo.bmp\",rnd%2,rnd%300,rnd",
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    RunOn(*this, text);
    EXPECT_FALSE(Dialogs().Boxes().empty());
}

void RunOn(CustomTitleMenuOnSample& fixture, const std::string& text) {
    fixture.EndScenes();
    fixture.ResetState();
    fixture.Folder().Write("title.dat", text);
    try {
        if (!fixture.Start(SCENE_CUSTOMTITLEMENU)) fixture.RunFrames(3);
    } catch (const char*) {
    } catch (int) {
    }
    fixture.App().GetFrameTimer().SetFPS(35);
}

}  // namespace
