// Cell groups, cell animation and the game font's definition files, read
// from a temporary program folder with small BMP pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GetProgramDirectory.h"
#include "engine/SvCellAnimation.h"
#include "engine/SvCellGroup.h"
#include "engine/SvGameFont.h"
#include "support/DialogRecorder.h"
#include "support/TempProgramFolder.h"

namespace {

// Appends the low 16 bits of v, low byte first, as BMP headers store them; higher bits are
// dropped.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// Goes through Put16 with the low word first, so the four bytes come out little-endian: 0xFF0000
// is written as 00 00 FF 00.
void Put32(std::string& s, unsigned v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A w x h BMP whose left half is red and right half blue (24 bits), or
// whose pixels are index 1 (8 bits).
std::string Bmp(int w, int h, int bits) {
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15
    // + 3) & ~3 gives 16.
    const int stride = ((w * bits / 8) + 3) & ~3;
    // An 8-bit picture carries 256 colour entries of four bytes between the headers and the
    // pixels; a 24-bit one has none.
    const int table = bits == 8 ? 1024 : 0;
    std::string s = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header. The pixel offset two fields
    // further on needs the same sum without the pixels.
    Put32(s, 54 + table + stride * h);
    Put32(s, 0);
    Put32(s, 54 + table);
    Put32(s, 40);
    Put32(s, static_cast<unsigned>(w));
    // A positive height means the rows are stored bottom up. Every row is the same here, so the
    // order does not show.
    Put32(s, static_cast<unsigned>(h));
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(bits));
    Put32(s, 0);
    Put32(s, static_cast<unsigned>(stride * h));
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, 0);
    // The last two fields are the used and important colours; a used count of 0 stands for the
    // full 256 entries at 8 bits, which matches the table written next.
    Put32(s, 0);
    for (int i = 0; i < table / 4; ++i) Put32(s, i == 1 ? 0xFF0000u : 0u);  // entry 1 red
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            if (bits == 8) {
                row += '\x01';
            } else if (x < w / 2) {
                // The explicit length is needed: built from the bare literal, the string would end
                // at its first zero byte and the row would come out short.
                row += std::string("\x00\x00\xFF", 3);  // red (blue, green, red bytes)
            } else {
                row += std::string("\xFF\x00\x00", 3);  // blue
            }
        }
        row.resize(static_cast<std::size_t>(stride), '\0');
        s += row;
    }
    return s;
}

// Gives each test its own program folder with a 64 x 32 two-colour sheet and a 16 x 16 palette
// picture, and collects the message boxes the loaders raise so that their text can be compared.
class CellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("a.bmp", Bmp(64, 32, 24));
        dir.Write("p8.bmp", Bmp(16, 16, 8));
    }
    // Writes def.txt with a [Cell] area of these lines (CR LF) and loads it.
    bool LoadCells(const std::string& lines, SvCellGroup& group) {
        dir.Write("def.txt", "[Cell]\r\n" + lines);
        return group.Load("def.txt");
    }
    // Only the latest box counts; with none raised the text is empty, which matches no expected
    // message.
    std::string Box() const { return boxes.Boxes().empty() ? "" : boxes.Boxes().back().text; }
    static std::string Expected(const std::string& message, int line, const char* area = "Cell") {
        return message + "\n\n  Area:\"" + area + "\"\n  Line:" + std::to_string(line);
    }
    testsupport::TempProgramFolder dir;
    testsupport::DialogRecorder boxes;
};

TEST_F(CellFixture, DefinitionLinesFillCells) {
    SvCellGroup g;
    ASSERT_TRUE(LoadCells("#bmp 0, a.bmp ; the sheet\r\n"
                          "// a comment line\r\n"
                          "\r\n"
                          "#cell 80, 0, 0, 0, 16, 16, 4, 1\r\n"
                          "#cell 0, 0, 8, 4, 16, 8, 0, -3\r\n"
                          "#offset 80, 81, -2, 5\r\n"
                          "#offset 3, 1, 9, 9\r\n",
                          g));
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_NE(g.GetBitmap(0), nullptr);
    EXPECT_FALSE(g.GetBitmap(0)->IsColorKeyEnabled());  // no #defsprite: keys off
    // Four columns of 16 pixels from x 0 use up the 64-pixel sheet, so cell 83 spans 48 to 64.
    for (int c = 80; c <= 83; ++c) {
        const SvCell& e = g.GetCell(c);
        EXPECT_EQ(e.picture, g.GetBitmap(0));
        EXPECT_EQ(e.left, (c - 80) * 16);
        EXPECT_EQ(e.right, (c - 80) * 16 + 16);
        EXPECT_EQ(e.bottom, 16);
    }
    // Both ends of an #offset range are included: 80 and 81 are moved, 82 is not.
    EXPECT_EQ(g.GetCell(80).xOffset, -2);
    EXPECT_EQ(g.GetCell(81).yOffset, 5);
    EXPECT_EQ(g.GetCell(82).xOffset, 0);
    // The numbers are position and size, not corners: top 4 plus height 8 gives bottom 12. Cell 1
    // staying empty shows that only one cell was filled.
    EXPECT_EQ(g.GetCell(0).left, 8);  // columns 0 and rows -3 count as 1
    EXPECT_EQ(g.GetCell(0).bottom, 12);
    EXPECT_EQ(g.GetCell(1).picture, nullptr);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(g.GetCell(c).xOffset, 0);  // empty #offset range

    SvCellGroup keyed;
    ASSERT_TRUE(LoadCells("#bmp 0, a.bmp\r\n#defsprite 1\r\n", keyed));
    EXPECT_TRUE(keyed.GetBitmap(0)->IsColorKeyEnabled());
}

// Some lines break more than one rule, and the message shows which check comes first. "#cell 84,
// 9" has both numbers out of range but reports the cell number; the #cell line with five numbers
// names a picture that was never loaded but reports the missing number.
TEST_F(CellFixture, ErrorsInCheckOrderWithLineNumbers) {
    const std::string folder = GetProgramDirectory();
    struct Case { std::string lines; std::string message; int line; } cases[] = {
        {"#bmp 5, a.bmp\r\n", "bmpNo over/under flow", 2},
        {"#bmp -1, a.bmp\r\n", "bmpNo over/under flow", 2},
        {"\r\n#bmp 0, none.bmp\r\n", "画像ロードエラー\n\n\"" + folder + "none.bmp\"", 3},
        {"#mask 1, a.bmp\r\n", "画像[1]は未初期化", 2},
        {"#bmp 0, a.bmp\r\n#mask 0, none.bmp\r\n", "画像ロードエラー\n\n\"" + folder + "none.bmp\"", 3},
        {"#cell 84, 9, 0, 0, 16, 16\r\n", "cellNo over/under flow", 2},
        {"#cell 0, 5, 0, 0, 16, 16\r\n", "bmpNo over/under flow", 2},
        {"#cell 0, 0, 0, 0, 16\r\n", "param too few", 2},
        {"#cell 0, 1, 0, 0, 16, 16\r\n", "BMP[ 1 ] が無効", 2},
        {"#bmp 0, a.bmp\r\n#cell 80, 0, 0, 0, 16, 16, 5, 1\r\n", "cellRect over area", 3},
        {"#offset 0, 1\r\n", "param too few", 2},
        {"#offset 82, 90, 1, 1\r\n", "cellRect over area", 2},
        {"#thru 5, 0xFF0000, 0\r\n", "bmpNo over/under flow", 2},
        {"#thru 2, 0xFF0000, 0\r\n", "画像[2]は未初期化", 2},
        {"cell 0\r\n", "unknown command", 2},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        SvCellGroup g;
        EXPECT_FALSE(LoadCells(c.lines, g)) << c.lines;
        // Exactly one box: loading stops at the first error and does not report it again further
        // up.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.lines;
        EXPECT_EQ(Box(), Expected(c.message, c.line)) << c.lines;
        EXPECT_EQ(boxes.Boxes().back().caption, "cell Data");
        EXPECT_EQ(boxes.Boxes().back().flags, MB_OK | MB_ICONHAND);
    }
}

TEST_F(CellFixture, AnErrorKeepsWhatWasSetAndSkipsTheKeys) {
    SvCellGroup g;
    // Five columns from cell 80 would need cell 84, one past the last, so the fifth step fails
    // after 80 to 83 are already filled. #defsprite was read before the error, yet the key stays
    // off, so reading that line alone does not switch it on.
    EXPECT_FALSE(LoadCells("#bmp 0, a.bmp\r\n#defsprite 1\r\n#cell 80, 0, 0, 0, 16, 16, 5, 1\r\n#cell 0, 0, 0, 0, 8, 8\r\n", g));
    EXPECT_EQ(Box(), Expected("cellRect over area", 4));
    ASSERT_NE(g.GetBitmap(0), nullptr);
    EXPECT_EQ(g.GetCell(83).picture, g.GetBitmap(0));  // filled up to 83
    EXPECT_EQ(g.GetCell(0).picture, nullptr);          // the line after the error never ran
    EXPECT_FALSE(g.GetBitmap(0)->IsColorKeyEnabled());

    SvCellGroup offsets;
    // The range is applied cell by cell: 82 and 83 are set before 84 is refused, and the failure
    // does not undo them.
    EXPECT_FALSE(LoadCells("#offset 82, 90, 4, 4\r\n", offsets));
    EXPECT_EQ(offsets.GetCell(83).xOffset, 4);
}

TEST_F(CellFixture, MissingFileOrAreaReportsLineZero) {
    const std::string folder = GetProgramDirectory();
    SvCellGroup g;
    EXPECT_FALSE(g.Load("nothing.txt"));
    EXPECT_EQ(Box(), Expected("File Load Err.\n\n\"" + folder + "nothing.txt\"", 0));
    // The file can be read but has no [Cell] area, which gives a different message from a missing
    // file.
    dir.Write("other.txt", "[Other]\r\n#bmp 0, a.bmp\r\n");
    EXPECT_FALSE(g.Load("other.txt"));
    EXPECT_EQ(Box(), Expected("セクション不明\n[Cell]\n\n\"" + folder + "other.txt\"", 0));
}

TEST_F(CellFixture, ThruSetsAlphaOfOneColour) {
    SvCellGroup g;
    // The colour in #thru has red in its high byte, the reverse of COLORREF: 0xFF0000 matches the
    // pixel that GetPixel returns as RGB(255, 0, 0), or 0x0000FF.
    ASSERT_TRUE(LoadCells("#bmp 0, a.bmp\r\n#bmp 1, p8.bmp\r\n#thru 0, 0xFF0000, 0\r\n#thru 1, 0xFF0000, 0\r\n", g));
    SvDIB* rgb = g.GetBitmap(0);
    EXPECT_EQ(rgb->GetBitCount(), 32);
    EXPECT_TRUE(rgb->HasAlpha());
    EXPECT_EQ(rgb->GetPixel(0, 0), RGB(255, 0, 0));                // red: alpha 0
    EXPECT_EQ(rgb->GetPixel(40, 0), RGB(0, 0, 255) | 0xFF000000u);  // blue stays opaque
    SvDIB* indexed = g.GetBitmap(1);
    EXPECT_EQ(indexed->GetBitCount(), 8);  // 8 bits and alpha 0: nothing happens
    EXPECT_FALSE(indexed->HasAlpha());

    SvCellGroup clamped;
    // An alpha of 300 is limited to 255. As it is not 0, the 8-bit picture is now converted to 32
    // bits, unlike in the case above.
    ASSERT_TRUE(LoadCells("#bmp 0, p8.bmp\r\n#thru 0, 0xFF0000, 300\r\n", clamped));
    EXPECT_EQ(clamped.GetBitmap(0)->GetBitCount(), 32);
    EXPECT_EQ(clamped.GetBitmap(0)->GetPixel(0, 0) >> 24, 255u);
}

TEST_F(CellFixture, DrawsCellsAndIgnoresNumbersOutsideTheGroup) {
    SvCellGroup g;
    ASSERT_TRUE(LoadCells("#bmp 0, a.bmp\r\n#cell 0, 0, 32, 0, 8, 8\r\n#offset 0, 0, 2, 3\r\n", g));
    SvDIB dest;
    dest.Create(40, 40, 24);
    g.Draw(&dest, 0, 10, 10);
    // The offset is added to the position: 10 + 2 and 10 + 3 put the 8 x 8 cell at (12, 13) to
    // (19, 20). The next two checks look just outside its left edge and its lower right corner.
    EXPECT_EQ(dest.GetPixel(12, 13), RGB(0, 0, 255));
    EXPECT_EQ(dest.GetPixel(11, 13), 0u);
    EXPECT_EQ(dest.GetPixel(20, 21), 0u);
    // -1 and 84 are the nearest numbers outside 0 to 83. GetCell answers them with an empty cell
    // instead of failing, so callers need no range check.
    for (int n : {-1, 84, 255, 65535}) {
        EXPECT_EQ(g.GetCell(n).picture, nullptr);
        EXPECT_EQ(g.GetCell(n).right - g.GetCell(n).left, 0);
        g.Draw(&dest, n, 0, 0);  // nothing
    }
    EXPECT_EQ(dest.GetPixel(0, 0), 0u);
}

TEST(SvCellAnimationTest, AdvanceRules) {
    // Two rows of 32 frames, each byte a cell number. 255 and 254 are not cells but tell Advance
    // what to do on reaching that frame.
    std::vector<unsigned char> table(64, 5);
    table[4] = 255;       // row 0: frame 4 goes back to 0
    table[32 + 4] = 254;  // row 1: frame 4 holds frame 3
    SvCellAnimation a;
    a.SetPattern(table.data(), 2);
    a.SetFrame(3);
    a.Advance(1);
    EXPECT_EQ(a.GetFrame(), 0);
    a.SetRow(1);
    a.SetFrame(3);
    a.Advance(1);
    EXPECT_EQ(a.GetFrame(), 3);
    a.SetRow(0);
    // Changing the table after SetPattern takes effect, so the animation reads the caller's array
    // and that array must outlive it. The 40 steps would run past the row's 32 frames but end at
    // 31.
    table[4] = 5;  // a row without 255 stops at its last frame
    a.Advance(40);
    EXPECT_EQ(a.GetFrame(), 31);
    EXPECT_EQ(a.Current(), 5);
    a.SetRow(7);   // no such row: nothing to draw
    EXPECT_EQ(a.Current(), 255);
    SvCellGroup cells;
    SvDIB dest;
    dest.Create(8, 8, 24);
    a.SetCellGroup(&cells);
    a.Draw(&dest, 0, 0);
}

// Adds a [GameFont] area to the cell definitions. Cells 0 and 1 lie in the red half of the sheet,
// 2 and 3 in the blue half, so the colour of a drawn pixel tells which half its cell came from.
class GameFontFixture : public CellFixture {
protected:
    // A definition file with one glyph sheet (cells 0-3 of 16 x 16) and the
    // given GameFont lines.
    bool LoadFont(const std::string& fontLines, SvGameFont& font) {
        dir.Write("font.txt", "[Cell]\r\n#bmp 0, a.bmp\r\n#cell 0, 0, 0, 0, 16, 16, 4, 1\r\n[GameFont]\r\n" + fontLines);
        return font.Load("font.txt");
    }
};

TEST_F(GameFontFixture, LoadErrorsWithLineNumbers) {
    struct Case { std::string lines; std::string message; int line; } cases[] = {
        {"#glyph \"A\" = 1\r\n", "unknown command", 2},
        {"\r\n#font \"ABC\" = 1\r\n", "Not 1/2 bytes code", 3},
        {"#font \"\" = 1\r\n", "Not 1/2 bytes code", 2},
        {"#font A = 1\r\n", "Not 1/2 bytes code", 2},  // unquoted: the rest of the line
        {"#font \"A\" 1\r\n", "Syntax Err '='", 2},
        {"#font \"A\"\r\n", "Syntax Err '='", 2},
        {"#font \"" + std::string(600, 'x') + "\" = 1\r\n", "Not 1/2 bytes code", 2},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        SvGameFont font;
        EXPECT_FALSE(LoadFont(c.lines, font));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(Box(), Expected(c.message, c.line, "GameFont"));
    }
    boxes.Clear();
    dir.Write("cells.txt", "[Cell]\r\n#bmp 0, a.bmp\r\n");
    SvGameFont font;
    // The cells load without error, so the failure comes from the font's own step, whose message
    // gives the file name as passed, without the program folder.
    EXPECT_FALSE(font.Load("cells.txt"));
    EXPECT_EQ(Box(), Expected("セクション不明\n[GameFont]\n\n\"cells.txt\"", 0, "GameFont"));
    EXPECT_FALSE(font.Load("none.txt"));  // the cell loader's own box
    EXPECT_EQ(Box(), Expected("File Load Err.\n\n\"" + GetProgramDirectory() + "none.txt\"", 0));
}

TEST_F(GameFontFixture, TablesFirstWinsAndOverflow) {
    SvGameFont font;
    // The repeated "A" is accepted without an error; the later line just has no effect.
    ASSERT_TRUE(LoadFont("#font \"A\" = 1\r\n#font \"A\" = 2\r\n#font \"Ａ\" = 0x102\r\n", font));
    SvDIB dest;
    dest.Create(100, 40, 24);
    int x = 0, y = 0, room = 100, length = 3;
    const char* p = "AＡ";
    EXPECT_EQ(font.OutChar(&dest, x, y, room, p, length), 1);  // cell 1, not 2
    EXPECT_EQ(dest.GetPixel(0, 0), RGB(255, 0, 0));             // cell 1 lies in the red half
    EXPECT_EQ(x, 16);
    EXPECT_EQ(font.GetLastWidth(), 16);
    // 0x102 keeps its low 16 bits: 258 names no cell, an empty one 0 wide.
    EXPECT_EQ(font.OutChar(&dest, x, y, room, p, length), 2);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(length, 0);

    std::string lines;
    std::string chars;
    // Starting at 0x23 leaves out the quote, which would end the quoted character early, and "!",
    // which is kept for the overflow below. That makes 90 different characters, enough for 79
    // entries.
    for (char c = 0x23; c < 0x7F; ++c)
        if (c != ';' && c != '/') chars += c;  // a comment would cut the line
    for (int i = 0; i < 79; ++i) lines += "#font \"" + chars.substr(static_cast<std::size_t>(i), 1) + "\" = 1\r\n";
    SvGameFont full;
    EXPECT_TRUE(LoadFont(lines, full));
    SvGameFont over;
    try {
        // One new character on top of the 79 that fit. A full table is reported by a thrown
        // message, not by a box and a false result.
        LoadFont(lines + "#font \"!\" = 1\r\n", over);
        FAIL() << "no overflow";
    } catch (const char* message) {
        EXPECT_STREQ(message, "IDBuffer<T,T> overflow");
    }
    std::string pairs;
    // Sixty different two-byte characters, with second bytes 0xA0 to 0xDB, are more than the table
    // for pairs holds.
    for (int i = 0; i < 60; ++i) {
        const char pair[3] = {'\x82', static_cast<char>(0xA0 + i), 0};
        pairs += std::string("#font \"") + pair + "\" = 2\r\n";
    }
    SvGameFont overDouble;
    EXPECT_THROW(LoadFont(pairs, overDouble), const char*);
}

TEST_F(GameFontFixture, GlyphCellsFlowWithTheText) {
    SvGameFont font;
    SvFont gdi;  // lines 14 + 2 apart
    font.SetFont(&gdi);
    ASSERT_TRUE(LoadFont("#font \"Ａ\" = 3\r\n", font));
    SvDIB dest;
    dest.Create(100, 60, 24);
    // A glyph is drawn even when wider than the room; the line ends after it.
    RECT rc{0, 0, 20, 60};
    const char* text = "ＡＡ";
    int length = 4, x = 10, y = 0;
    // The first glyph starts at 10 with only 10 pixels of room and is still drawn. The second goes
    // to the left edge of the next line, 14 + 2 lower, which leaves x at 16 and y at 16.
    EXPECT_EQ(font.DrawText(&dest, text, length, &rc, x, y), 4);
    EXPECT_EQ(dest.GetPixel(10, 0), RGB(0, 0, 255));  // cell 3 lies in the blue half
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(length, 0);
}

TEST_F(GameFontFixture, CellPairCutByTheLengthIsWhole) {
    SvGameFont font;
    SvFont gdi;
    font.SetFont(&gdi);
    ASSERT_TRUE(LoadFont("#font \"Ａ\" = 3\r\n", font));
    SvDIB dest;
    dest.Create(100, 60, 24);
    // Only the lead byte lies within the length: the glyph cell still shows.
    RECT rc{0, 0, 100, 60};
    int length = 1, x = 0, y = 0;
    // Both bytes of the pair are counted in the result, yet the remaining length stops at 0 and
    // does not become -1.
    EXPECT_EQ(font.DrawText(&dest, "ＡＡ", length, &rc, x, y), 2);
    EXPECT_EQ(dest.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(x, 16);
    EXPECT_EQ(length, 0);
}

// Rectangles from a definition file stay within their 64 x 32 picture,
// however far outside it the numbers point.
TEST_F(CellFixture, CellRectanglesStayWithinThePicture) {
    // Each edge is limited to the picture on its own, and a right or bottom edge never falls
    // before its left or top. In the third line left becomes 0 and right is -2147483647 +
    // 2147483647 = 0, so the cell is empty; in the fourth, 48 + 32 = 80 is cut to 64.
    struct Case { const char* line; RECT rect; } cases[] = {
        {"#cell 0, 0, 2147483647, 0, 2147483647, 16", {64, 0, 64, 16}},
        {"#cell 0, 0, 0, 2147483647, 16, 2147483647", {0, 32, 16, 32}},
        {"#cell 0, 0, -2147483647, -5, 2147483647, 2147483647", {0, 0, 0, 32}},
        {"#cell 0, 0, 48, 24, 32, 16", {48, 24, 64, 32}},
        {"#cell 0, 0, 8, 8, -4, -4", {8, 8, 8, 8}},
        {"#cell 0, 0, 8, 4, 16, 8", {8, 4, 24, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SvCellGroup g;
        ASSERT_TRUE(LoadCells(std::string("#bmp 0, a.bmp\r\n") + c.line + "\r\n", g));
        const SvCell& e = g.GetCell(0);
        EXPECT_EQ(c.rect.left, e.left);
        EXPECT_EQ(c.rect.top, e.top);
        EXPECT_EQ(c.rect.right, e.right);
        EXPECT_EQ(c.rect.bottom, e.bottom);
        SvDIB dest;
        dest.Create(8, 8, 24);
        // The result is not compared: drawing empty and cut rectangles only has to finish.
        g.Draw(&dest, 0, 0, 0);
    }
}

TEST_F(GameFontFixture, AHugeCellIsAnEmptyGlyph) {
    dir.Write("huge.txt", "[Cell]\r\n#bmp 0, a.bmp\r\n#cell 0, 0, 2147483647, 0, 2147483647, 16\r\n"
                          "[GameFont]\r\n#font \"A\" = 0\r\n");
    SvGameFont font;
    ASSERT_TRUE(font.Load("huge.txt"));
    SvDIB dest;
    dest.Create(40, 20, 24);
    // x is 47 below the largest int, so a width taken unlimited from the file would overflow when
    // added. The limited cell is 0 wide: the byte is consumed, but x and room stay as they were.
    int x = 2147483600, y = 0, room = 100, length = 1;
    const char* p = "A";
    EXPECT_EQ(1, font.OutChar(&dest, x, y, room, p, length));
    EXPECT_EQ(2147483600, x);
    EXPECT_EQ(0, font.GetLastWidth());
    EXPECT_EQ(100, room);
}

// Has no expected values: a run passes if every damaged file can be loaded and drawn from without
// a crash or a foreign exception.
TEST_F(GameFontFixture, CutAndCorruptedFilesNeverCrash) {
    const std::string whole =
        "[Cell]\r\n#bmp 0, \"a.bmp\"\r\n#mask 0, a.bmp\r\n#cell 0, 0, 0, 0, 16, 16, 4, 2\r\n#offset 0, 7, -1, 1\r\n"
        "#thru 0, 0xFF0000, 128\r\n#defsprite 1\r\n[GameFont]\r\n#font \"Ａ\" = 3\r\n#font \"B\" = 0x7\r\n";
    auto tryLoad = [&](const std::string& bytes) {
        dir.Write("cut.txt", bytes);
        SvGameFont font;
        try {
            // The result is ignored on purpose, since many of these files must fail; the text is
            // then drawn with whatever was loaded before the error.
            font.Load("cut.txt");
        } catch (const char*) {  // a full table is the only thing that leaves Load
        }
        SvDIB dest;
        dest.Create(40, 20, 32);
        RECT rc{0, 0, 40, 20};
        int length = 3, x = 0, y = 0;
        font.DrawText(&dest, "ＡB", length, &rc, x, y);
    };
    // Includes length 0, an empty file, and the full length, the undamaged one.
    for (std::size_t n = 0; n <= whole.size(); ++n) tryLoad(whole.substr(0, n));
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Each byte is replaced in turn by one that can upset the parsing: a zero that ends a
        // string, a lead byte that takes the next byte with it, a quote, a line break that splits
        // the line, and a digit that changes a number.
        for (char c : {'\0', '\x82', '"', '\n', '9'}) {
            std::string bad = whole;
            bad[i] = c;
            tryLoad(bad);
        }
    }
}

}  // namespace
