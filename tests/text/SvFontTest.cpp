// SvFont, GetCharLength and IDBuffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/GetCharLength.h"
#include "engine/IDBuffer.h"
#include "engine/SvFont.h"

namespace {

// Pins down the default values, quality mapping, size rules and name cutting of a font, then
// lead-byte detection and a fixed-capacity lookup table. Each test builds its own object, so none
// depends on another. Within a test, order matters: one font is reused from case to case, and the
// table fills call by call.
TEST(SvFontTest, DefaultsMakeAFont) {
    SvFont font;
    const LOGFONTA* lf = font.GetLogFont();
    EXPECT_EQ(lf->lfHeight, -14);
    EXPECT_EQ(lf->lfWidth, 0);
    EXPECT_EQ(lf->lfEscapement, 0);
    EXPECT_EQ(lf->lfOrientation, 450);
    EXPECT_EQ(lf->lfWeight, 400);
    EXPECT_EQ(lf->lfCharSet, 128);
    EXPECT_EQ(lf->lfQuality, 0);
    EXPECT_EQ(lf->lfPitchAndFamily, 1);
    EXPECT_STREQ(font.GetFaceName(), "ＭＳ 明朝");
    EXPECT_NE(font.GetHandle(), nullptr);
    EXPECT_EQ(font.GetWidth(), 7);
    EXPECT_EQ(font.GetHeight(), 14);

    LOGFONTA other;
    other.lfHeight = 99;
    font.SetQuality(3);
    font.SetDefaultLogFont(&other);  // the quality field fills the given font
    EXPECT_EQ(other.lfHeight, -14);
    EXPECT_EQ(other.lfQuality, 4);
}

TEST(SvFontTest, SetQualityMapsIndexes) {
    SvFont font;
    // The return value is the previously stored quality, not the previous index: after index 3
    // stores 4, the next call returns 4. Indexes 5 and -1 return -1 and leave the stored 3 alone,
    // so reordering rows changes the expected results.
    struct Case { int index; int previous; int stored; } cases[] = {
        {0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 2, 4}, {4, 4, 3}, {5, -1, 3}, {-1, -1, 3}, {0, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.SetQuality(c.index), c.previous) << c.index;
        EXPECT_EQ(font.GetQuality(), c.stored) << c.index;
        EXPECT_EQ(font.GetLogFont()->lfQuality, c.stored) << c.index;
    }
}

TEST(SvFontTest, WidthAndHeight) {
    SvFont font;
    // A width of 0 is derived as (|height| + 1) / 2, so -15 gives 8; otherwise |width| is used.
    // INT32_MIN has no positive int counterpart, hence the height capped at 0x7FFFFFFF.
    struct Case { int height, width, w, h; } cases[] = {
        {-15, 0, 8, 15}, {-14, 0, 7, 14}, {18, 0, 9, 18}, {-15, 5, 5, 15}, {-15, -6, 6, 15}, {0, 0, 0, 0},
        {INT32_MIN, 0, 0x40000000, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        font.SetSize(c.height, c.width);
        EXPECT_EQ(font.GetLogFont()->lfHeight, c.height);
        EXPECT_EQ(font.GetWidth(), c.w) << c.height << "," << c.width;
        EXPECT_EQ(font.GetHeight(), c.h) << c.height << "," << c.width;
    }
}

TEST(SvFontTest, SetFaceCutsLongNamesAtACharacter) {
    SvFont font;
    font.SetFace("ＭＳ ゴシック", -12, 6);
    EXPECT_STREQ(font.GetFaceName(), "ＭＳ ゴシック");
    EXPECT_EQ(font.GetLogFont()->lfHeight, -12);
    EXPECT_EQ(font.GetLogFont()->lfWidth, 6);
    const std::string ascii(40, 'a');
    font.SetFace(ascii.c_str(), -12, 0);
    EXPECT_EQ(std::string(font.GetFaceName()), std::string(31, 'a'));
    const std::string mixed = "a" + std::string("あいうえおかきくけこさしすせそた");  // 1 + 32 bytes
    font.SetFace(mixed.c_str(), -12, 0);
    EXPECT_EQ(std::string(font.GetFaceName()), mixed.substr(0, 31));  // a + 15 whole characters
}

TEST(GetCharLengthTest, LeadBytesStartTwoByteCharacters) {
    for (int b = 0; b < 256; ++b) {
        // The terminator follows even a lead byte, so a result of 2 doesn't promise that a second
        // byte exists.
        const char s[2] = {static_cast<char>(b), 0};
        const int want = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
        EXPECT_EQ(GetCharLength(s), want) << b;
    }
}

TEST(IDBufferTest, CapacityLessOneAndFirstWins) {
    IDBuffer<unsigned short, unsigned char> table;
    table.Init(4);
    table.Add(10, 1);
    table.Add(10, 2);
    table.Add(11, 3);
    unsigned char v = 0;
    EXPECT_TRUE(table.Find(10, v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(table.Find(12, v));
    try {
        // The duplicate 10 took a slot too: 10, 10 and 11 fill the three usable places of 4, so
        // this add throws.
        table.Add(12, 4);
        FAIL() << "no overflow";
    } catch (const char* message) {
        EXPECT_STREQ(message, "IDBuffer<T,T> overflow");
    }
    // Calling Init again drops the old entries.
    table.Init(2);
    EXPECT_FALSE(table.Find(10, v));
    EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
