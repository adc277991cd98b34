// The key rule of the playing scene's pictures on generated BMP files: the
// top-left pixel's colour becomes palette entry 0, the key, and the enemy
// pictures' second key colour (41, 140, 90).
#include <gtest/gtest.h>

#include <string>

#include "GameFiles.h"
#include "engine/GetProgramDirectory.h"
#include "engine/SvDIB.h"
#include "gameplay/KeyRule.h"

namespace {

using gametest::DrawnPixel;
using gametest::kMarker;
using gametest::Rgb;
using gametest::ToColorref;

class KeyRule : public ::testing::Test {
protected:
    void Load(const std::string& bytes) {
        folder.Write("pic.bmp", bytes);
        ASSERT_NE(nullptr, picture.Load((GetProgramDirectory() + "pic.bmp").c_str()));
        ASSERT_EQ(8, picture.GetBitCount());
    }
    testsupport::TempProgramFolder folder;
    SvDIB picture;
};

TEST_F(KeyRule, TheCornerColourTakesEntryZeroAndIsKeyed) {
    const auto palette = gametest::DistinctPalette();
    Load(gametest::CornerPicture(palette));
    gameplay::ApplyKeyRule(picture);
    EXPECT_TRUE(picture.IsColorKeyEnabled());
    EXPECT_EQ(ToColorref(palette[3]), picture.GetPaletteColor(0));
    EXPECT_EQ(ToColorref(palette[0]), picture.GetPaletteColor(3));
    // The corner's pixels are hidden; the others keep their colours.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(kMarker, DrawnPixel(picture, x, y)) << x << "," << y;
    EXPECT_EQ(ToColorref(palette[6]), DrawnPixel(picture, 2, 0));  // index 4 + 2
    EXPECT_EQ(ToColorref(palette[5]), DrawnPixel(picture, 1, 3));
    // No other entry moved.
    EXPECT_EQ(ToColorref(palette[6]), picture.GetPaletteColor(6));
}

TEST_F(KeyRule, ACornerAlreadyAtEntryZeroChangesNothing) {
    const auto palette = gametest::DistinctPalette();
    Load(gametest::MakeBmp8(4, 4, palette, [](int x, int) { return x; }));
    gameplay::ApplyKeyRule(picture);
    EXPECT_EQ(ToColorref(palette[0]), picture.GetPaletteColor(0));
    EXPECT_EQ(kMarker, DrawnPixel(picture, 0, 3));
    EXPECT_EQ(ToColorref(palette[1]), DrawnPixel(picture, 1, 3));
}

TEST_F(KeyRule, EnemyPicturesThenKeyTheirSecondColour) {
    auto palette = gametest::DistinctPalette();
    palette[5] = Rgb{41, 140, 90};
    // Corner index 3; the column x = 3 is the second key colour.
    Load(gametest::MakeBmp8(4, 4, palette, [](int x, int y) { return x == 3 ? 5 : (x < 2 && y < 2 ? 3 : 1); }));
    gameplay::ApplyEnemyKeyRule(picture);
    EXPECT_EQ(RGB(41, 140, 90), picture.GetPaletteColor(0));
    EXPECT_EQ(ToColorref(palette[3]), picture.GetPaletteColor(5));
    // The corner colour, now at entry 5, is drawn; (41, 140, 90) is the key.
    EXPECT_EQ(ToColorref(palette[3]), DrawnPixel(picture, 0, 0));
    for (int y = 0; y < 4; ++y) EXPECT_EQ(kMarker, DrawnPixel(picture, 3, y));
    EXPECT_EQ(ToColorref(palette[1]), DrawnPixel(picture, 2, 2));
}

TEST_F(KeyRule, EnemyPicturesWithoutTheSecondColourKeepTheFirstKey) {
    const auto palette = gametest::DistinctPalette();
    Load(gametest::CornerPicture(palette));
    gameplay::ApplyEnemyKeyRule(picture);
    EXPECT_EQ(ToColorref(palette[3]), picture.GetPaletteColor(0));
    EXPECT_EQ(kMarker, DrawnPixel(picture, 0, 0));
}

TEST_F(KeyRule, DeepPicturesOnlyTurnTheKeyOn) {
    // A 24-bit picture has no palette to exchange: its pixels stay.
    SvDIB deep;
    deep.Create(4, 4, 24);
    deep.FillRect(RGB(41, 140, 90), 0, 0, 4, 4);
    deep.SetPixel(0, 0, RGB(1, 2, 3));
    gameplay::ApplyEnemyKeyRule(deep);
    EXPECT_TRUE(deep.IsColorKeyEnabled());
    EXPECT_EQ(RGB(1, 2, 3), deep.GetPixel(0, 0));
    EXPECT_EQ(RGB(41, 140, 90), deep.GetPixel(1, 1));
    // An empty picture does not trip the rule either.
    SvDIB empty;
    gameplay::ApplyEnemyKeyRule(empty);
    EXPECT_TRUE(empty.IsColorKeyEnabled());
}

}  // namespace
