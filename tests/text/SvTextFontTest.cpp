// The text flow of SvTextFont on a fake rasterizer with fixed metrics (each
// byte 8 pixels wide, cells 16 high) that records every draw, and once on
// the real FreeType service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SvDIB.h"
#include "engine/SvGameFontEx.h"
#include "engine/SvTextFont.h"
#include "platform/graphics/TextRasterizer.h"

namespace {

struct Draw {
    int x, y;
    COLORREF color;
    std::string text;
    bool operator==(const Draw&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Draw& d) {
    return os << "(" << d.x << "," << d.y << " #" << std::hex << d.color << std::dec << " " << d.text.size() << "B)";
}

class FakeRasterizer : public platform::ITextRasterizer {
public:
    static constexpr int kByteWidth = 8;
    static constexpr int kHeight = 16;
    FakeRasterizer() { platform::SetTextRasterizer(this); }
    ~FakeRasterizer() override { platform::SetTextRasterizer(nullptr); }

    bool TextOut(const platform::PixelTarget&, const platform::TextState& st, int x, int y, const char* text,
                 int length) override {
        draws.push_back({x, y, st.textColor & 0xFFFFFF, std::string(text, static_cast<std::size_t>(length))});
        return true;
    }
    bool Measure(HFONT, const char* text, int length, int maxExtent, int* fit, int*, SIZE* size) override {
        ++measures;
        int fitted = 0;
        int i = 0;
        while (i < length) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < length ? 2 : 1;
            if ((i + n) * kByteWidth <= maxExtent) fitted = i + n;
            i += n;
        }
        if (fit) *fit = fitted;
        if (size) *size = SIZE{length * kByteWidth, kHeight};
        return true;
    }
    std::vector<Draw> draws;
    int measures = 0;
};

class SvTextFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        target.Create(200, 120, 32);
        target.GetDC(true);
        font.SetSize(-16, 0);
        text.SetFont(&font);
        text.SetShadowMode(0);
        text.SetColor(0x112233);
    }
    // Runs DrawText over the whole string in the rectangle from its corner.
    int Flow(const std::string& s, RECT rc, int& length, int& x, int& y) {
        length = static_cast<int>(s.size());
        x = rc.left;
        y = rc.top;
        return text.DrawText(&target, s.data(), length, &rc, x, y);
    }
    std::vector<int> Xs() const {
        std::vector<int> xs;
        for (const Draw& d : fake.draws) xs.push_back(d.x);
        return xs;
    }
    FakeRasterizer fake;
    SvDIB target;
    SvFont font;
    SvTextFont text;
};

TEST_F(SvTextFontTest, WrapsByCharacterAndKeepsWhatDidNotFit) {
    int length, x, y;
    // Room 40: five 8-pixel characters a line; lines 16 + 2 apart; the
    // third line would end at 52 > 50, so "K" onwards stays.
    Flow("ABCDEFGHIJKL", RECT{0, 0, 40, 50}, length, x, y);
    ASSERT_EQ(fake.draws.size(), 10u);
    EXPECT_EQ(fake.draws[0], (Draw{0, 0, 0x112233, "A"}));
    EXPECT_EQ(fake.draws[4], (Draw{32, 0, 0x112233, "E"}));
    EXPECT_EQ(fake.draws[5], (Draw{0, 18, 0x112233, "F"}));
    EXPECT_EQ(fake.draws[9], (Draw{32, 18, 0x112233, "J"}));
    EXPECT_EQ(length, 2);  // "KL" left for the caller
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 18);
}

TEST_F(SvTextFontTest, ExactFitHeightRule) {
    struct Case { int bottom; std::size_t draws; } cases[] = {
        {15, 0},   // the first line does not fit
        {16, 2},   // the first line's bottom equals the bottom: written, no second line
        {34, 2},   // a second line would end exactly at the bottom: not started
        {35, 4},   // ends above it: started
    };
    for (const Case& c : cases) {
        fake.draws.clear();
        int length, x, y;
        Flow("ABCD", RECT{0, 0, 16, c.bottom}, length, x, y);
        EXPECT_EQ(fake.draws.size(), c.draws) << c.bottom;
    }
}

TEST_F(SvTextFontTest, LineFeedAndNul) {
    int length, x, y;
    EXPECT_EQ(Flow("AB\nCD", RECT{0, 0, 100, 100}, length, x, y), 0);
    ASSERT_EQ(fake.draws.size(), 4u);
    EXPECT_EQ(fake.draws[2], (Draw{0, 18, 0x112233, "C"}));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text.GetLastWidth(), 8);

    fake.draws.clear();
    Flow(std::string("AB\0CD", 5), RECT{0, 0, 100, 100}, length, x, y);
    EXPECT_EQ(fake.draws.size(), 2u);
    EXPECT_EQ(length, 0);

    // Null and empty texts.
    RECT rc{0, 0, 100, 100};
    length = 5;
    EXPECT_EQ(text.DrawText(&target, nullptr, length, &rc, x, y), 0);
    EXPECT_EQ(length, 0);
}

TEST_F(SvTextFontTest, CharacterWidthAndSpacing) {
    text.SetCharWidth(10);
    text.SetCharSpacing(3);
    int length, x, y;
    Flow("あA", RECT{0, 0, 200, 100}, length, x, y);
    ASSERT_EQ(fake.draws.size(), 2u);
    EXPECT_EQ(fake.draws[0], (Draw{0, 0, 0x112233, "あ"}));
    EXPECT_EQ(fake.draws[1].x, 26);  // 2 x 10 + 2 x 3
    EXPECT_EQ(x, 26 + 13);
    EXPECT_EQ(text.GetLastWidth(), 10);
    EXPECT_EQ(text.GetCharWidth(), 10);
    text.SetCharWidth(0);
    EXPECT_EQ(text.GetCharWidth(), 8);  // the font's (|-16| + 1) / 2
}

TEST_F(SvTextFontTest, ShadowModesAndBold) {
    text.SetBackColor(0x010203);
    struct Case { int mode; int offset; bool bold; std::vector<Draw> want; } cases[] = {
        {2, 3, true, {{14, 21, 0x010203, "A"}, {11, 20, 0x112233, "A"}, {10, 20, 0x112233, "A"}}},
        {1, 1, false, {{11, 21, 0x010203, "A"}, {10, 20, 0x112233, "A"}}},
        {2, 3, false, {{13, 21, 0x010203, "A"}, {10, 20, 0x112233, "A"}}},
        {1, 2, true, {{13, 22, 0x010203, "A"}, {11, 20, 0x112233, "A"}, {10, 20, 0x112233, "A"}}},
        {0, 3, true, {{11, 20, 0x112233, "A"}, {10, 20, 0x112233, "A"}}},
        {2, -3, false, {{7, 18, 0x010203, "A"}, {10, 20, 0x112233, "A"}}},  // -3 >> 1 is -2
    };
    for (const Case& c : cases) {
        fake.draws.clear();
        text.SetShadowMode(c.mode);
        text.SetShadowOffset(c.offset);
        text.SetBold(c.bold);
        int length = 1, x = 10, y = 20;
        RECT rc{0, 0, 200, 100};
        text.DrawText(&target, "A", length, &rc, x, y);
        EXPECT_EQ(fake.draws, c.want) << c.mode << "/" << c.offset << "/" << c.bold;
    }
    // TextOut is plain: one draw, no shadow, no bold.
    fake.draws.clear();
    EXPECT_EQ(text.TextOut(&target, 5, 6, "AB", 2), 2);
    EXPECT_EQ(fake.draws, (std::vector<Draw>{{5, 6, 0x112233, "AB"}}));
}

TEST_F(SvTextFontTest, FirstLineNearTheRightEdgeStillWraps) {
    RECT rc{0, 0, 40, 100};
    int length = 2, x = 35, y = 0;
    text.DrawText(&target, "AB", length, &rc, x, y);
    ASSERT_EQ(fake.draws.size(), 2u);
    EXPECT_EQ(fake.draws[0], (Draw{0, 18, 0x112233, "A"}));
    // Even a start beyond the right edge (no room at all) wraps.
    fake.draws.clear();
    length = 1, x = 60, y = 0;
    text.DrawText(&target, "A", length, &rc, x, y);
    EXPECT_EQ(fake.draws, (std::vector<Draw>{{0, 18, 0x112233, "A"}}));
}

TEST_F(SvTextFontTest, NoEndlessLoopWithoutLineAdvance) {
    // A character wider than the rectangle and a line advance of 0 or less:
    // no line can ever take it.
    struct Case { int height; int spacing; } cases[] = {{0, 0}, {16, -16}, {16, -40}};
    for (const Case& c : cases) {
        text.SetLineHeight(c.height);
        font.SetSize(c.height == 0 ? 0 : -16, 0);
        text.SetLineSpacing(c.spacing);
        RECT rc{0, 0, 4, 100};
        int length = 2, x = 0, y = 0;
        text.DrawText(&target, "AB", length, &rc, x, y);
        EXPECT_EQ(length, 2);
        EXPECT_LT(fake.measures, 100);
        fake.measures = 0;
    }
}

TEST_F(SvTextFontTest, LeadByteAtTheEndStandsAlone) {
    int length = 2, x = 0, y = 0;
    RECT rc{0, 0, 200, 100};
    const char s[] = "A\x82";
    text.DrawText(&target, s, length, &rc, x, y);
    ASSERT_EQ(fake.draws.size(), 2u);
    EXPECT_EQ(fake.draws[1].text, "\x82");
    EXPECT_EQ(length, 0);
}

// The typewriter reveals texts by growing lengths: a pair whose first byte
// lies within the length is drawn whole, never as a lone lead byte.
TEST_F(SvTextFontTest, PairCutByTheLengthIsDrawnWhole) {
    RECT rc{0, 0, 200, 100};
    const char s[] = "A\x82\xA0" "B";
    for (int limit : {2, 3}) {
        SCOPED_TRACE(limit);
        fake.draws.clear();
        int length = limit, x = 0, y = 0;
        text.DrawText(&target, s, length, &rc, x, y);
        ASSERT_EQ(fake.draws.size(), 2u);
        EXPECT_EQ(fake.draws[1].text, "\x82\xA0");
        EXPECT_EQ(x, 3 * FakeRasterizer::kByteWidth);
        EXPECT_EQ(length, 0);
    }
}

TEST(SvTextFontReal, DrawsInkIntoThePicture) {
    SvDIB target;
    target.Create(120, 40, 32);
    SvGameFontEx text;
    EXPECT_STREQ(text.GetOwnFont()->GetFaceName(), "ＭＳ ゴシック");
    EXPECT_EQ(text.GetFont(), text.GetOwnFont());
    text.SetColor(RGB(255, 255, 255));
    target.GetDC(true);  // transparent
    RECT rc{0, 0, 120, 40};
    int length = 4, x = 2, y = 2;
    text.DrawText(&target, "あA", length, &rc, x, y);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text.GetLastWidth(), 7);
    EXPECT_EQ(x, 2 + 14 + 7);
    int white = 0;
    for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 120; ++px)
            if ((target.GetPixel(px, py) & 0xFFFFFF) == RGB(255, 255, 255)) ++white;
    EXPECT_GT(white, 20);
    EXPECT_EQ(target.GetPixel(100, 30) & 0xFFFFFF, 0u);

    // A DC made opaque fills the cell box with its background colour (white).
    SvDIB opaque;
    opaque.Create(60, 30, 24);
    opaque.GetDC(false);
    text.SetColor(0);
    text.TextOut(&opaque, 0, 0, "A", 1);
    EXPECT_EQ(opaque.GetPixel(0, 0), RGB(255, 255, 255));
}

}  // namespace
