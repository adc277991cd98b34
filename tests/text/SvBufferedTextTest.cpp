// The buffered text renderer on the text recorder, which fills each glyph
// cell (7 pixels a byte, as high as the font asked for), so that
// supersampled output can be read back exactly: the boxes and coverage of
// one character, the draw modes, the line layout with its alignment,
// spacing, character boxes and prepared lines, and the bounds of what is
// allocated and read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SvBufferedTextEx.h"
#include "engine/SvDIB.h"
#include "platform/graphics/GdiTextDC.h"
#include "support/TempProgramFolder.h"
#include "support/TextRecorder.h"

// Found by the test macros beside the box type.
static std::ostream& operator<<(std::ostream& os, const SvBufferedText::CharBox& b) {
    return os << "(" << b.x << "," << b.y << " " << b.width << "x" << b.height << ")";
}

namespace {

using Box = SvBufferedText::CharBox;

constexpr COLORREF kMarker = 0x5A123456;  // what untouched target pixels hold
constexpr COLORREF kText = 0xAB336699;    // red 0x99, green 0x66, blue 0x33; the top byte is not a colour

class BufferedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.byteWidth = 7;
        recorder.fillCells = true;
        text.GetFont()->SetSize(-14, 0);  // character width (14 + 1) / 2 = 7
        text.SetColor(kText);
        text.SetShadowMode(0);
        Target(80, 60);
    }
    void Target(int w, int h) {
        target.Create(w, h, 32);
        target.FillRect(kMarker, 0, 0, w, h);
    }
    COLORREF At(int x, int y) const { return target.GetPixel(x, y); }
    static COLORREF Covered(unsigned coverage) { return (coverage << 24) | RGB(0x99, 0x66, 0x33); }
    // Flows the whole string into the rectangle from (x, y).
    int Flow(const std::string& s, RECT rc, int& length, int& x, int& y, int align = 0, bool resume = false) {
        length = static_cast<int>(s.size());
        return text.DrawText(&target, s.c_str(), length, &rc, x, y, align, resume);
    }
    std::vector<int> BoxYs() const {
        std::vector<int> ys;
        for (const Box& b : text.GetCharBoxes()) ys.push_back(b.y);
        return ys;
    }

    testsupport::TextRecorder recorder;
    SvBufferedTextEx text;
    SvDIB target;
};

TEST_F(BufferedTextTest, SupersampledBoxesAndCoverage) {
    // Box: GetCharWidth x bytes + 1 wide (a one-byte character half again
    // as wide), the line height + 1 high. At s x s samples the recorder's
    // 7-pixel cell covers 7 / s target pixels.
    struct Case {
        int scale;
        const char* chars;
        int boxWidth;
        std::vector<unsigned> columns;  // coverage of the box's columns, glyph rows
    } cases[] = {
        {1, "A", 12, {255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0}},
        {2, "A", 12, {255, 255, 255, 127, 0, 0, 0, 0, 0, 0, 0, 0}},
        {4, "A", 12, {255, 191, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, "あ", 15, {255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    text.SetDrawMode(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars + std::to_string(c.scale));
        Target(40, 30);
        const int n = static_cast<int>(std::string(c.chars).size());
        if (c.scale == 1) text.DrawAA1(&target, nullptr, 3, 2, c.chars, n);
        if (c.scale == 2) text.DrawAA2(&target, 3, 2, c.chars, n);
        if (c.scale == 4) text.DrawAA4(&target, 3, 2, c.chars, n);
        for (int col = 0; col < c.boxWidth; ++col) {
            for (int row = 0; row < 14; ++row) ASSERT_EQ(At(3 + col, 2 + row), Covered(c.columns[col])) << col << "," << row;
            EXPECT_EQ(At(3 + col, 2 + 14), Covered(0)) << col;  // the box's last row: below the glyph
            EXPECT_EQ(At(3 + col, 2 + 15), kMarker);
            EXPECT_EQ(At(3 + col, 1), kMarker);
        }
        EXPECT_EQ(At(3 + c.boxWidth, 2), kMarker);
        EXPECT_EQ(At(2, 2), kMarker);
    }
}

TEST_F(BufferedTextTest, WorkFontIsScaledAndBoldDrawnTwice) {
    text.SetDrawMode(2);
    text.GetFont()->SetSize(-14, 5);
    text.SetBold(true);
    for (int scale : {1, 2, 4}) {
        recorder.Clear();
        if (scale == 1) text.DrawAA1(&target, nullptr, 0, 0, "A", 1);
        if (scale == 2) text.DrawAA2(&target, 0, 0, "A", 1);
        if (scale == 4) text.DrawAA4(&target, 0, 0, "A", 1);
        ASSERT_EQ(recorder.All().size(), 2u) << scale;
        EXPECT_EQ(recorder.All()[0].height, -14 * scale);
        EXPECT_EQ(recorder.All()[0].colour, 0xFFFFFFu);
        EXPECT_EQ(recorder.All()[0].x, 0);
        EXPECT_EQ(recorder.All()[1].x, scale == 1 ? 1 : scale / 2);
    }
    // The renderer's own font keeps its size and quality.
    EXPECT_EQ(text.GetFont()->GetLogFont()->lfHeight, -14);
    EXPECT_EQ(text.GetFont()->GetLogFont()->lfQuality, 0);
}

TEST_F(BufferedTextTest, DrawModeZeroScalesEachChannel) {
    text.SetDrawMode(0);
    text.DrawAA2(&target, 0, 0, "A", 1);
    // channel x (c + 1) / 256, opaque.
    EXPECT_EQ(At(0, 0), 0xFF000000 | RGB(0x99, 0x66, 0x33));
    EXPECT_EQ(At(3, 0), 0xFF000000 | RGB(0x99 * 128 / 256, 0x66 * 128 / 256, 0x33 * 128 / 256));
    EXPECT_EQ(At(4, 0), 0xFF000000u);
    text.SetColor(0xFFFFFF);
    text.DrawAA2(&target, 20, 0, "A", 1);
    EXPECT_EQ(At(23, 0), 0xFF000000 | RGB(127, 127, 127));

    // DrawAA1 in draw mode 0: the plain GDI output on an opaque black box
    // of GetCharWidth x bytes + 1 by line height + 1.
    Target(40, 30);
    text.SetColor(kText);
    HDC dc = target.GetDC(false);
    SelectObject(dc, text.GetFont()->GetHandle());
    text.DrawAA1(&target, dc, 2, 2, "A", 1);
    EXPECT_EQ(At(2, 2), 0xFF000000 | RGB(0x99, 0x66, 0x33));
    EXPECT_EQ(At(9, 2), 0xFF000000u);
    EXPECT_EQ(At(9, 16), 0xFF000000u);
    EXPECT_EQ(At(10, 2), kMarker);
    EXPECT_EQ(At(2, 17), kMarker);
}

TEST_F(BufferedTextTest, BoxesOffTheTargetAreClippedNotShifted) {
    text.SetDrawMode(2);
    // Half off the left and top edges: the glyph still lies where it was
    // asked to, only its visible part is sampled.
    text.DrawAA2(&target, -2, -3, "A", 1);
    EXPECT_EQ(At(0, 0), Covered(255));
    EXPECT_EQ(At(1, 10), Covered(127));
    EXPECT_EQ(At(2, 0), Covered(0));
    EXPECT_EQ(At(0, 11), Covered(0));   // row 14 of the box
    EXPECT_EQ(At(0, 12), kMarker);
    EXPECT_EQ(At(10, 0), kMarker);      // the box ends at -2 + 12
    // Wholly outside: nothing.
    Target(40, 30);
    for (int x : {-12, 41}) text.DrawAA2(&target, x, 0, "A", 1);
    text.DrawAA2(&target, 0, -15, "A", 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(At(x, y), kMarker);
}

TEST_F(BufferedTextTest, LinesAreCopiedStraightWithAlphaOff) {
    int length, x = 4, y = 3;
    EXPECT_EQ(Flow("AB", RECT{0, 0, 80, 60}, length, x, y), 0);  // GDI characters count 0
    EXPECT_FALSE(text.GetLineBuffer().GetBitmap()->HasAlpha());
    EXPECT_EQ(text.GetDrawMode(), 0);
    // Copied as drawn in draw mode 2: coverage alpha, also 0 over the
    // opaque target.
    EXPECT_EQ(At(4, 3), Covered(255));
    EXPECT_EQ(At(7, 3), Covered(127));   // "A" is 3.5 pixels wide at 2 x 2
    EXPECT_EQ(At(8, 3), Covered(0));
    EXPECT_EQ(At(11, 3), Covered(255));  // "B" at 4 + 7
    EXPECT_EQ(At(4, 17), kMarker);       // records are 14 high
    EXPECT_EQ(At(18, 3), kMarker);       // ... and 7 wide
    EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{4, 3, 7, 14}, {11, 3, 7, 14}}));
    EXPECT_EQ(x, 18);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(length, 0);

    // The line bitmap is made once and then only grown.
    const HBITMAP first = text.GetLineBuffer().GetBitmap()->GetBitmapHandle();
    for (int i = 0; i < 3; ++i) {
        x = y = 0;
        Flow("CDE", RECT{0, 0, 80, 60}, length, x, y);
    }
    EXPECT_EQ(text.GetLineBuffer().GetBitmap()->GetBitmapHandle(), first);
}

TEST_F(BufferedTextTest, CharacterSpacingAndOneByteLeadBytes) {
    text.SetCharSpacing(3);
    int length, x = 0, y = 0;
    Flow("Aあ", RECT{0, 0, 80, 60}, length, x, y);
    EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{0, 0, 7, 14}, {10, 0, 14, 14}}));
    EXPECT_EQ(x, 10 + 14 + 6);
    // A lead byte before the terminator is a character of one byte.
    const char lone[] = "A\x82";
    length = 3;
    x = 0;
    RECT rc{0, 0, 80, 60};
    text.DrawText(&target, lone, length, &rc, x, y);
    EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{0, 0, 7, 14}, {10, 0, 7, 14}}));
    EXPECT_EQ(x, 20);
    EXPECT_EQ(length, 0);
}

TEST_F(BufferedTextTest, LinesAdvanceByTheirHeightAndStopBeforeTheBottom) {
    // Three characters a line; lines 14 apart, the spacing of 2 counted
    // only when testing whether the next line fits above the bottom.
    struct Case { int bottom; std::vector<int> ys; int left; } cases[] = {
        {29, {0, 0, 0}, 3},  // 0 + 14 + 2 + 14 = 30 is not below 29: "DEF" stays prepared
        {30, {0, 0, 0}, 3},
        {31, {0, 0, 0, 14, 14, 14}, 0},
        {44, {0, 0, 0, 14, 14, 14}, 0},  // 14 + 14 + 2 + 14 = 44: "GHI" stays prepared
        {45, {0, 0, 0, 14, 14, 14, 28, 28, 28}, 0},
    };
    for (const Case& c : cases) {
        int length, x = 0, y = 0;
        Flow("ABCDEFGHI", RECT{0, 0, 21, c.bottom}, length, x, y);
        EXPECT_EQ(BoxYs(), c.ys) << c.bottom;
        EXPECT_EQ(length, c.left) << c.bottom;
    }
    // The first line is drawn wherever it starts.
    int length, x = 0, y = 50;
    Flow("AB", RECT{0, 0, 21, 10}, length, x, y);
    EXPECT_EQ(BoxYs(), (std::vector<int>{50, 50}));
}

TEST_F(BufferedTextTest, LinesAfterTheFirstHaveTheRectanglesWholeWidth) {
    // From x 14 the first line has room for one character; the next starts
    // at the left edge with room for three.
    int length, x = 14, y = 0;
    Flow("ABCDE", RECT{0, 0, 21, 60}, length, x, y);
    EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{14, 0, 7, 14}, {0, 14, 7, 14}, {7, 14, 7, 14},
                                                     {14, 14, 7, 14}, {0, 28, 7, 14}}));
}

TEST_F(BufferedTextTest, APreparedLineIsDrawnFirstWhenContinuing) {
    const std::string s = "ABCDEFGHIJKL";
    const RECT rc{0, 0, 21, 44};
    int length, x = 0, y = 0;
    Flow(s, rc, length, x, y);
    EXPECT_EQ(length, 3);  // "GHI" is prepared, "JKL" left
    EXPECT_EQ(text.GetCharBoxCount(), 6);
    recorder.Clear();
    x = 0;
    y = 0;
    const int used = static_cast<int>(s.size()) - length;
    text.DrawText(&target, s.c_str() + used, length, &rc, x, y, 0, true);
    EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{0, 0, 7, 14}, {7, 0, 7, 14}, {14, 0, 7, 14},
                                                     {0, 14, 7, 14}, {7, 14, 7, 14}, {14, 14, 7, 14}}));
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"J", "K", "L"}));  // "GHI" was drawn before
    EXPECT_EQ(length, 0);
}

TEST_F(BufferedTextTest, APreparedLastLineIsNotLost) {
    const std::string s = "ABCDEFGHI";
    const RECT rc{0, 0, 21, 44};
    int length, x = 0, y = 0;
    Flow(s, rc, length, x, y);
    EXPECT_EQ(length, 0);  // the prepared line was the last
    Target(80, 60);
    x = 30;
    y = 20;
    const char* rest = s.c_str() + s.size();
    text.DrawText(&target, rest, length, &rc, x, y, 0, true);
    EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{30, 20, 7, 14}, {37, 20, 7, 14}, {44, 20, 7, 14}}));
    EXPECT_EQ(At(30, 20), Covered(255));
    EXPECT_EQ(x, 51);
    // Drawn once: a further call with continue has nothing to draw.
    Target(80, 60);
    x = 0;
    y = 0;
    EXPECT_EQ(text.DrawText(&target, rest, length, &rc, x, y, 0, true), 0);
    EXPECT_EQ(At(0, 0), kMarker);
    EXPECT_EQ(x, 0);
}

class GlyphLineTest : public BufferedTextTest {
protected:
    void SetUp() override {
        BufferedTextTest::SetUp();
        dir.Write("g.bmp", GreenBmp(16, 16));
        dir.Write("font.txt", "[Cell]\r\n#bmp 0, g.bmp\r\n#cell 0, 0, 0, 0, 16, 16, 1, 1\r\n[GameFont]\r\n"
                              "#font \"Ｇ\" = 0\r\n");
        ASSERT_TRUE(text.Load("font.txt"));
        text.GetFont()->SetSize(-12, 0);
    }
    // A 24-bit picture, all green.
    static std::string GreenBmp(int w, int h) {
        auto put = [](std::string& s, unsigned v, int n) {
            for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        const int stride = (w * 3 + 3) & ~3;
        std::string s = "BM";
        put(s, static_cast<unsigned>(54 + stride * h), 4);
        put(s, 0, 4);
        put(s, 54, 4);
        put(s, 40, 4);
        put(s, static_cast<unsigned>(w), 4);
        put(s, static_cast<unsigned>(h), 4);
        put(s, 1, 2);
        put(s, 24, 2);
        for (int i = 0; i < 6; ++i) put(s, 0, 4);
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) row += std::string("\x00\xFF\x00", 3);
            row.resize(static_cast<std::size_t>(stride), '\0');
            s += row;
        }
        return s;
    }
    testsupport::TempProgramFolder dir;
};

TEST_F(GlyphLineTest, CharactersAlignInsideTheTallestOne) {
    // A 16-pixel glyph cell beside 12-pixel characters: the line is 16
    // high, and the characters sit (16 - 12) x alignment% lower.
    struct Case { int align; int dy; } cases[] = {{0, 0}, {50, 2}, {100, 4}};
    for (const Case& c : cases) {
        Target(80, 60);
        int length, x = 0, y = 10;
        EXPECT_EQ(Flow("AＧB", RECT{0, 0, 80, 60}, length, x, y, c.align), 2);  // the glyph's bytes
        EXPECT_EQ(target.GetPixel(7, 10) & 0xFFFFFF, RGB(0, 255, 0)) << c.align;  // the glyph at the top
        EXPECT_EQ(target.GetPixel(7, 25) & 0xFFFFFF, RGB(0, 255, 0));
        EXPECT_EQ(At(0, 10 + c.dy), Covered(255)) << c.align;
        EXPECT_EQ(At(0, 10 + c.dy + 11), Covered(255));
        EXPECT_EQ(At(0, 10 + c.dy + 12), kMarker);
        if (c.dy > 0) {
            EXPECT_EQ(At(0, 10 + c.dy - 1), kMarker);
        }
        EXPECT_EQ(At(23, 10 + c.dy), Covered(255));  // "B" after the 16-pixel glyph
        EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{0, 10, 7, 16}, {7, 10, 16, 16}, {23, 10, 7, 16}}));
    }
}

TEST_F(GlyphLineTest, CharactersStandWhereTheLayoutPutThem) {
    // Character spacing follows GDI characters only, as in the layout.
    text.SetCharSpacing(3);
    int length, x = 0, y = 10;
    Flow("AＧB", RECT{0, 0, 80, 60}, length, x, y);
    EXPECT_EQ(text.GetCharBoxes(), (std::vector<Box>{{0, 10, 7, 16}, {10, 10, 16, 16}, {26, 10, 7, 16}}));
    EXPECT_EQ(x, 36);
    EXPECT_EQ(target.GetPixel(10, 10) & 0xFFFFFF, RGB(0, 255, 0));
}

// A renderer that moves one pixel further after each two-byte character,
// as the escape-code renderers of the story and font-test scenes do.
class WiderAfterPairs : public SvBufferedTextEx {
public:
    int OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) override {
        const int before = length;
        const int result = SvBufferedTextEx::OutChar(target, x, y, room, text, length);
        if (before - length >= 2) ++x;
        return result;
    }
};

TEST_F(BufferedTextTest, ARenderersOwnAdvanceReachesTheTarget) {
    WiderAfterPairs wider;
    wider.GetFont()->SetSize(-14, 0);
    const RECT rc{0, 0, 80, 60};
    int length = 3, x = 0, y = 0;
    wider.DrawText(&target, "あA", length, &rc, x, y);
    EXPECT_EQ(wider.GetCharBoxes(), (std::vector<Box>{{0, 0, 14, 14}, {15, 0, 7, 14}}));
    EXPECT_EQ(x, 22);
}

TEST_F(BufferedTextTest, FiveHundredCharactersALine) {
    recorder.byteWidth = 1;
    Target(600, 20);
    const RECT rc{0, 0, 600, 20};
    int length, x = 0, y = 0;
    Flow(std::string(500, 'A'), rc, length, x, y);
    EXPECT_EQ(text.GetCharBoxCount(), 500);
    EXPECT_EQ(length, 0);
    x = y = 0;
    try {
        Flow(std::string(501, 'A'), rc, length, x, y);
        FAIL() << "no overflow";
    } catch (const char* message) {
        EXPECT_STREQ(message, "SvTextLineOutBuffer::LineTextOut TLen Overflow");
    }
    EXPECT_EQ(text.GetDrawMode(), 0);
    // The next call works as before.
    x = y = 0;
    Flow("AB", rc, length, x, y);
    EXPECT_EQ(text.GetCharBoxCount(), 2);
}

TEST_F(BufferedTextTest, DirectDrawingSkipsWhatIsOffTheTarget) {
    // Three characters a line, seven lines from 50 above the 30-pixel
    // target: the first line's laid-out bitmap (three line heights, 42)
    // ends above it, the seventh line starts below it.
    Target(80, 30);
    const RECT rc{0, 0, 21, 1000};
    int x = 0, y = -50;
    text.DrawTextDirect(&target, "ABCDEFGHIJKLMNOPQRSTU", &rc, x, y, 0, 21);
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                                                          "P", "Q", "R"}));
    EXPECT_EQ(y, 34);
    EXPECT_EQ(At(0, 0), Covered(255));  // "J" at y -8
    EXPECT_EQ(text.GetDrawMode(), 0);
    // Far left of the target: the characters wholly left of it are skipped.
    recorder.Clear();
    x = -21;
    y = 0;
    const RECT wide{-21, 0, 80, 30};
    text.DrawTextDirect(&target, "ABCDE", &wide, x, y, 0, 5);
    // "A" at -21 and "B" at -14 end left of 1 (x + 7 x 2 < 1); "C" at -7 does not.
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"C", "D", "E"}));
}

TEST_F(BufferedTextTest, LinesThatTakeNothingAndDoNotAdvanceEnd) {
    // A font of height 0 and no line spacing: lines do not advance, and
    // none takes a character in a rectangle narrower than one.
    text.GetFont()->SetSize(0, 0);
    text.SetLineSpacing(0);
    int length, x = 0, y = 0;
    Flow("ABC", RECT{0, 0, 3, 60}, length, x, y);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(text.GetCharBoxCount(), 0);
}

TEST_F(BufferedTextTest, HugeSizesNeitherOverrunNorAllocateWithoutBound) {
    // Height 5000 at 4 x 4: the glyph box does not fit a work bitmap, so
    // the character is skipped; at 2 x 2 it is drawn, as far as the
    // target reaches.
    text.GetFont()->SetSize(-5000, 0);
    Target(64, 48);
    text.SetQuality(2);
    int length, x = 0, y = 0;
    Flow("AB", RECT{0, 0, 64, 48}, length, x, y);
    EXPECT_EQ(At(0, 0), 0u);  // the line's blank pixels: nothing was drawn into it
    text.SetQuality(1);
    x = y = 0;
    Flow("AB", RECT{0, 0, 64, 48}, length, x, y);
    EXPECT_EQ(At(0, 0), Covered(255));
    EXPECT_EQ(At(3, 47), Covered(127));
    // The default rectangle: the target's edges.
    text.GetFont()->SetSize(-14, 0);
    text.SetQuality(2);
    x = -10;
    y = -5;
    const RECT whole{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
    const std::string s(40, 'W');
    length = static_cast<int>(s.size());
    text.DrawText(&target, s.c_str(), length, &whole, x, y);
    // 10 from -10, then 9 a line; the fourth line would end below 48 and stays prepared.
    EXPECT_EQ(length, 40 - 10 - 9 - 9 - 9);
    x = y = 0;
    text.DrawTextDirect(&target, s.c_str(), &whole, x, y, 100, 40);
}

}  // namespace
