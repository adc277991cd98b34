// The custom title menu on the laid-out sample: its title.dat draws every
// area without an error box, its logo's plate goes see-through, and the
// item chosen with the keys comes back in slot 0.
#include <gtest/gtest.h>

#include <string>

#include "CustomTitleMenuFixture.h"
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

}  // namespace
