// The fixed patterns of the transition effects, read back pixel by pixel:
// coverage that only grows with the level, the shapes at chosen levels
// worked out by hand, and the edge cases of the fades, mirrors, waves,
// torn edges, blinds, discs and ordered dissolves.
#include "Canvas.h"
#include "engine/SvCosTable.h"

using namespace transitions_test;

namespace {

// The entries whose shape only grows with the level and never moves a
// pixel: squares, combs, discs, grid squares, blinds, ordered dissolves.
std::vector<int> GrowingEntries() {
    std::vector<int> e;
    for (int i = 12; i <= 20; ++i) e.push_back(i);
    for (int i = 28; i <= 53; ++i) e.push_back(i);
    return e;
}

TEST(TransitionPatterns, CoverageGrowsWithTheLevel) {
    // The small picture, and one of odd sizes whose halves round.
    const int sizes[][2] = {{16, 8}, {17, 9}};
    for (const auto& size : sizes)
        for (int e : GrowingEntries()) {
            Canvas c(size[0], size[1], size[0] + 8, size[1] + 8, 4, 4);
            std::vector<bool> before(static_cast<size_t>(size[0]) * size[1], false);
            for (int level = 1; level <= 256; ++level) {
                c.Draw(e, level);
                ASSERT_EQ(c.Strays(), 0) << "entry " << e << " at " << level << "\n" << c.Picture();
                const std::vector<bool> now = c.Coverage();
                for (size_t k = 0; k < now.size(); ++k)
                    ASSERT_TRUE(now[k] || !before[k]) << "entry " << e << " at " << level << " lost pixel " << k << "\n" << c.Picture();
                before = now;
            }
            EXPECT_TRUE(c.Full());
        }
}

// Per row of the 16 x 8 picture, the shown columns [from, to).
struct Span { int from, to; };
using Spans = std::vector<Span>;

struct ShapeCase {
    int entry, level;
    std::function<bool(int i, int j)> shows;
};

std::function<bool(int, int)> Rect(int l, int t, int r, int b) {
    return [=](int i, int j) { return i >= l && i < r && j >= t && j < b; };
}
std::function<bool(int, int)> Rows(Spans spans) {
    return [=](int i, int j) { return i >= spans[j].from && i < spans[j].to; };
}

// Worked out by hand from each entry's rule, for the 16 x 8 picture.
const ShapeCase kShapes[] = {
    // Squares: m = 16; at 128 the side is 8 and the half 4, at 64 4 and 2.
    {12, 128, Rect(4, 0, 12, 8)},
    {12, 64, Rect(6, 2, 10, 6)},
    {13, 64, Rect(0, 0, 4, 4)},
    {14, 64, Rect(12, 0, 16, 4)},
    {15, 64, Rect(0, 4, 4, 8)},
    {16, 64, Rect(12, 4, 16, 8)},
    {16, 128, Rect(8, 0, 16, 8)},
    // Combs: the right-hand rows (columns from the bottom) one ahead.
    {17, 128, [](int i, int j) { return j % 2 == 0 ? i < 8 : i >= 7; }},
    {18, 128, [](int i, int j) { return i % 2 == 0 ? j < 4 : j >= 3; }},
    // Double combs past the middle: rows 0 and 2 of four full, 1 and 3
    // half way (a2 = 8 columns, 4 rows).
    {19, 192, [](int i, int j) { return j % 4 == 1 ? i < 8 : j % 4 == 3 ? i >= 7 : true; }},
    {19, 64, [](int i, int j) { return j % 4 == 0 ? i < 8 : j % 4 == 2 ? i >= 7 : false; }},
    {20, 192, [](int i, int j) { return i % 4 == 1 ? j < 4 : i % 4 == 3 ? j >= 3 : true; }},
    // Half disc from the top: D = 22, S = 11; chords 10, 10, 10, 9, 7.
    {28, 128, Rows({{3, 13}, {3, 13}, {3, 13}, {4, 13}, {5, 12}, {0, 0}, {0, 0}, {0, 0}})},
    // From the left: D = 32, S = 16, R = 8, rows -4 to 11 about row 4; the
    // rows above the picture (half chords 0, 3, 5, 6) land in row 0.
    {30, 128, Rows({{0, 6}, {0, 7}, {0, 7}, {0, 7}, {0, 8}, {0, 7}, {0, 7}, {0, 7}})},
    {31, 128, Rows({{10, 16}, {9, 16}, {9, 16}, {9, 16}, {8, 16}, {9, 16}, {9, 16}, {9, 16}})},
    // Disc: S = 12, R = 6, rows -2 to 9; chords 0, 6, 8, 10, 11, 11, 12, 11, 11, 10.
    {32, 128, Rows({{4, 12}, {3, 13}, {3, 14}, {3, 14}, {2, 14}, {3, 14}, {3, 14}, {3, 13}})},
    // Grid squares of side 2, 4 and 8 at 128.
    {33, 128, [](int i, int j) { return i % 4 < 2 && j % 4 < 2; }},
    {34, 128, [](int i, int j) { return i % 8 < 4 && j % 8 < 4; }},
    {35, 128, [](int i, int j) { return i % 16 < 8 && j % 16 < 8; }},
    // Blinds at 128: level >> 5 = 4, level >> 4 = 8.
    {36, 128, [](int i, int) { return (i & 7) <= 4; }},
    {37, 128, [](int i, int) { return (i & 7) >= 3; }},
    {38, 128, [](int i, int) { return (i & 15) <= 8; }},
    {39, 128, [](int i, int) { return (i & 15) >= 7; }},
    {40, 128, [](int, int j) { return (j & 7) <= 4; }},
    {41, 128, [](int, int j) { return (j & 7) >= 3; }},
    {42, 128, [](int, int j) { return (j & 15) <= 8; }},
    {43, 128, [](int, int j) { return (j & 15) >= 7; }},
    // Slanted blinds at 128: 4 of every 8 from column -(j mod 7), 8 of 16
    // from -(j mod 15).
    {44, 128, [](int i, int j) { return (i + j % 7) % 8 < 4; }},
    {45, 128, [](int i, int j) { return (i + j % 15) % 16 < 8; }},
    // At 255 the squares and segments still leave a gap: 3 of 4, 7 of 8,
    // 15 of 16.
    {33, 255, [](int i, int j) { return i % 4 < 3 && j % 4 < 3; }},
    {34, 255, [](int i, int j) { return i % 8 < 7 && j % 8 < 7; }},
    {35, 255, [](int i, int j) { return i % 16 < 15 && j % 16 < 15; }},
    {44, 255, [](int i, int j) { return (i + j % 7) % 8 < 7; }},
    {45, 255, [](int i, int j) { return (i + j % 15) % 16 < 15; }},
    // Entry 17 at level 1 on a picture narrower than 256: nothing in the
    // even rows, the last column in the odd ones.
    {17, 1, [](int i, int j) { return j % 2 == 1 && i == 15; }},
    {18, 1, [](int i, int j) { return i % 2 == 1 && j == 7; }},
};

TEST(TransitionPatterns, ShapesAtChosenLevels) {
    for (const ShapeCase& s : kShapes) {
        Canvas c(16, 8, 24, 12, 3, 2);
        c.Draw(s.entry, s.level);
        std::string expected;
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 16; ++i) expected += s.shows(i, j) ? '#' : '.';
            expected += '\n';
        }
        EXPECT_EQ(c.Picture(), expected) << "entry " << s.entry << " at " << s.level;
        EXPECT_EQ(c.Strays(), 0) << "entry " << s.entry << " at " << s.level;
    }
}

TEST(TransitionPatterns, HalfDiscsFromTheBottomAndTopMatch) {
    // Row h - k of the disc from the bottom is row k of the one from the
    // top; row h (k = 0) lies below the picture.
    for (int level = 1; level <= 255; ++level) {
        Canvas top(16, 20), bottom(16, 20);
        top.Draw(28, level);
        bottom.Draw(29, level);
        for (int k = 1; k < 20; ++k)
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(bottom.Shows(i, 20 - k), top.Shows(i, k)) << "level " << level << " row " << k;
    }
}

TEST(TransitionPatterns, BlindsAndOrderedDissolvesEnd) {
    Canvas c(16, 8);
    for (int e = 36; e <= 43; ++e) {
        c.Draw(e, 255);
        EXPECT_TRUE(c.Full()) << e;
    }
    // Growing squares and slanted blinds still have gaps at 255.
    for (int e : {33, 34, 35, 44, 45}) {
        c.Draw(e, 255);
        EXPECT_FALSE(c.Full()) << e;
    }
}

TEST(TransitionPatterns, OrderedDissolves) {
    const int orderA[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
    const int orderB[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};
    // A picture of several 4 x 4 blocks of 8-pixel cells, cut at the
    // right and bottom.
    Canvas c(75, 70, 80, 80, 2, 3);
    for (int e = 46; e <= 53; ++e) {
        const int n = 1 << ((e - 46) / 2);
        const int* order = (e - 46) % 2 == 0 ? orderA : orderB;
        for (int level : {15, 16, 128, 239, 240}) {
            c.Draw(e, level);
            bool asOrdered = true;
            for (int j = 0; j < c.h; ++j)
                for (int i = 0; i < c.w; ++i) {
                    const int cell = ((i / n) & 3) + 4 * ((j / n) & 3);
                    asOrdered = asOrdered && c.Shows(i, j) == (order[cell] <= level >> 4);
                }
            EXPECT_TRUE(asOrdered) << "entry " << e << " at " << level;
            EXPECT_EQ(c.Strays(), 0);
        }
        // Level 15: the cells of order value 0 only, one in 16; 240: all.
        c.Draw(e, 15);
        const int zeroAt = (e - 46) % 2 == 0 ? 0 : 5;
        EXPECT_TRUE(c.Shows(n * (zeroAt % 4), n * (zeroAt / 4)));
        EXPECT_FALSE(c.Shows(n * (zeroAt % 4 + 1), n * (zeroAt / 4)));
        c.Draw(e, 240);
        EXPECT_TRUE(c.Full()) << e;
    }
}

TEST(TransitionPatterns, DiscFromTheCentreCoversTheScreenFrom183) {
    Canvas c(640, 480);
    c.Draw(32, 182);
    EXPECT_FALSE(c.Full());
    EXPECT_FALSE(c.Shows(0, 0));
    EXPECT_TRUE(c.Shows(320, 240));
    c.Draw(32, 183);
    EXPECT_TRUE(c.Full());
    EXPECT_EQ(c.Strays(), 0);
}

TEST(TransitionPatterns, FadeDrawsAtHalfTheLevelAndKeepsTheOpacity) {
    for (int e : {0, 54})
        for (LONG own : {128L, 60L, 200L, -5L}) {
            Canvas c(16, 8, 20, 12, 2, 2);
            c.picture.SetOpacity(own);
            // Level 1: opacity 0, nothing visible.
            c.Draw(e, 1);
            EXPECT_TRUE(c.Untouched()) << e;
            EXPECT_EQ(c.picture.GetOpacity(), own);
            // Level 255: opacity 127, which draws as opaque.
            c.Draw(e, 255);
            EXPECT_TRUE(c.Full()) << e;
            EXPECT_EQ(c.Strays(), 0);
            EXPECT_EQ(c.picture.GetOpacity(), own);
            // Level 128: opacity 64, half of the picture over the sentinel.
            c.Draw(e, 128);
            const DWORD p = Unique(16, 5, 3), s = 0xFF;
            const DWORD blue = ((s * 64 + ((p >> 16) & 0xFF) * 64) >> 7), green = ((s * 64 + ((p >> 8) & 0xFF) * 64) >> 7),
                        red = ((s * 64 + (p & 0xFF) * 64) >> 7);
            EXPECT_EQ(c.At(2 + 5, 2 + 3) & 0xFFFFFF, RGB(red, green, blue)) << e;
            EXPECT_EQ(c.picture.GetOpacity(), own);
        }
}

TEST(TransitionPatterns, MirrorsUntil256) {
    Canvas c(16, 8, 20, 12, 2, 3);
    for (int level : {1, 128, 255}) {
        c.Draw(1, level);
        bool mirrored = true;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 16; ++i) mirrored = mirrored && c.ShowsAt(i, j, 15 - i, j);
        EXPECT_TRUE(mirrored) << "left-right at " << level;
        c.Draw(2, level);
        mirrored = true;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 16; ++i) mirrored = mirrored && c.ShowsAt(i, j, i, 7 - j);
        EXPECT_TRUE(mirrored) << "top-bottom at " << level;
    }
    for (int e : {1, 2}) {
        c.Draw(e, 256);
        EXPECT_TRUE(c.Full());
    }
}

// Whether row r of the picture shows on the target moved by `shift`, as far
// as the target shows it, and nothing else in that row.
bool RowShifted(const Canvas& c, int r, int shift) {
    for (int tx = 0; tx < c.TargetWidth(); ++tx) {
        const int i = tx - c.x - shift;
        const bool inPicture = i >= 0 && i < c.w;
        if (inPicture ? c.At(tx, c.y + r) != Unique(c.w, i, r) : !c.IsSentinel(tx, c.y + r)) return false;
    }
    return true;
}

TEST(TransitionPatterns, CosineWaves) {
    // At level 127 the wave moves rows by the 16.16 cosine times 256 (24,
    // 25) or 128 (26, 27): a quarter circle is 128 rows, or 16 rows at
    // eight steps a row.
    struct Row { int entry, row, shift; };
    const Row rows[] = {
        {24, 0, 256}, {24, 128, 0}, {24, 256, -256}, {24, 384, 0}, {24, 64, 181},
        {25, 0, -256}, {25, 128, 0}, {25, 256, 256},
        {26, 0, 128}, {26, 16, 0}, {26, 32, -128}, {26, 64, 128},
        {27, 0, -128}, {27, 32, 128},
    };
    Canvas c(640, 480);
    for (const Row& r : rows) {
        c.Draw(r.entry, 127);
        EXPECT_TRUE(RowShifted(c, r.row, r.shift)) << "entry " << r.entry << " row " << r.row;
    }
    // Every row follows the table; at 255 the wave has calmed down.
    SvCosTable table;
    for (int e = 24; e <= 27; ++e) {
        c.Draw(e, 200);
        for (int r = 0; r < 480; ++r) {
            const int index = (e >= 26 ? 8 * r : r) + (e % 2 == 1 ? 256 : 0);
            const int amplitude = e >= 26 ? 55 : 110;
            ASSERT_TRUE(RowShifted(c, r, table.Cos(index) * amplitude >> 16)) << "entry " << e << " row " << r;
        }
        c.Draw(e, 255);
        EXPECT_TRUE(c.Full()) << e;
    }
}

TEST(TransitionPatterns, TornEdges) {
    // 16 x 8 at 128: four rows wiped, then single rows moved by -16 / 9,
    // 16 / 9, -32 / 9, 32 / 9 (-1, 1, -3, 3); the next two lie outside.
    Canvas c(16, 8, 24, 10, 4, 1);
    c.Draw(22, 128);
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(RowShifted(c, r, 0)) << r;
    const int down[] = {-1, 1, -3, 3};
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(RowShifted(c, 4 + k, down[k])) << k;
    c.Draw(23, 128);
    for (int r = 4; r < 8; ++r) EXPECT_TRUE(RowShifted(c, r, 0)) << r;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(RowShifted(c, 3 - k, down[k])) << k;
    // Near the end only the last row is torn.
    c.Draw(22, 255);
    for (int r = 0; r < 7; ++r) EXPECT_TRUE(RowShifted(c, r, 0)) << r;
    EXPECT_TRUE(RowShifted(c, 7, -1));
    // On a 90-pixel wide picture the two last offsets are a third: -30, 30.
    Canvas wide(90, 20, 160, 20, 35, 0);
    wide.Draw(22, 1);
    const int offsets[] = {-10, 10, -20, 20, -30, 30};
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(RowShifted(wide, k, offsets[k])) << k;
    for (int r = 6; r < 20; ++r) EXPECT_TRUE(RowShifted(wide, r, 1000)) << r;  // nothing
}

}  // namespace
