// The transition effects drawn by chance, on the seeded C-library
// generator: the row jitter, the block noise, the random cell dissolves
// and the soft iris, read back cell by cell and counted.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Canvas.h"
#include "platform/system/CrtRandom.h"

using namespace transitions_test;

namespace {

// The shift of row r of the picture on the target, or nullopt when the
// row is not one whole shifted copy (as far as the target shows it).
std::optional<int> RowShift(const Canvas& c, int r) {
    // The first drawn pixel tells the shift; the rest must agree.
    for (int tx = 0; tx < c.TargetWidth(); ++tx) {
        if (c.IsSentinel(tx, c.y + r)) continue;
        const DWORD v = c.At(tx, c.y + r);
        const int i = static_cast<int>(v) - 1 - r * c.w;
        if (i < 0 || i >= c.w) return std::nullopt;
        const int shift = tx - c.x - i;
        for (int t = 0; t < c.TargetWidth(); ++t) {
            const int k = t - c.x - shift;
            const bool inPicture = k >= 0 && k < c.w;
            if (inPicture ? c.At(t, c.y + r) != Unique(c.w, k, r) : !c.IsSentinel(t, c.y + r)) return std::nullopt;
        }
        return shift;
    }
    return std::nullopt;
}

TEST(TransitionRandom, RowJitter) {
    Canvas c(640, 480);
    // Levels 253 to 255: the spread is 0 and the rows stand still.
    for (int level : {253, 254, 255}) {
        c.Draw(5, level);
        EXPECT_TRUE(c.Full()) << level;
        EXPECT_EQ(c.Strays(), 0) << level;
    }
    // Otherwise one number a row, shifting by rand % t - t / 2 with
    // t = (256 - level) / 4.
    for (int level : {1, 128, 248}) {
        const int t = (256 - level) / 4;
        platform::CrtSrand(99);
        c.Draw(5, level);
        platform::CrtSrand(99);
        bool someMoved = false;
        for (int r = 0; r < 480; ++r) {
            const int expected = platform::CrtRand() % t - t / 2;
            ASSERT_EQ(RowShift(c, r), std::optional<int>(expected)) << "level " << level << " row " << r;
            someMoved = someMoved || expected != 0;
        }
        EXPECT_TRUE(someMoved);
    }
    // The still rows draw their numbers all the same: the sequence goes on
    // from the same place.
    platform::CrtSrand(5);
    c.Draw(5, 255);
    const int after = platform::CrtRand();
    platform::CrtSrand(5);
    for (int r = 0; r < 480; ++r) platform::CrtRand();
    EXPECT_EQ(platform::CrtRand(), after);
}

TEST(TransitionRandom, BlockNoiseFillsEveryCellFromNearby) {
    // Odd sizes, so that the last column and row of cells are cut.
    Canvas c(642, 481);
    struct Level { int level, spread; };
    for (const Level& l : {Level{1, 10}, Level{127, 10}, Level{128, 6}, Level{199, 6}, Level{200, 4}, Level{229, 4},
                           Level{230, 2}, Level{255, 2}}) {
        platform::CrtSrand(static_cast<unsigned>(l.level));
        c.Draw(6, l.level);
        int moved = 0, cells = 0, largest = 0;
        for (int cy = 0; cy < c.h; cy += 2)
            for (int cx = 0; cx < c.w; cx += 4) {
                ++cells;
                // The cell's first pixel tells where it was filled from.
                const int v = static_cast<int>(c.At(cx, cy)) - 1;
                const int ox = v % c.w - cx, oy = v / c.w - cy;
                ASSERT_TRUE(ox >= 0 && oy >= 0 && ox < l.spread && oy < l.spread)
                    << "level " << l.level << " cell " << cx << "," << cy << " from " << ox << "," << oy;
                const int cw = std::min(4, c.w - cx), ch = std::min(2, c.h - cy);
                for (int j = 0; j < ch; ++j)
                    for (int i = 0; i < cw; ++i)
                        ASSERT_TRUE(c.ShowsAt(cx + ox + i, cy + oy + j, cx + i, cy + j)) << l.level << " " << cx << "," << cy;
                moved += ox != 0 || oy != 0;
                largest = std::max({largest, ox, oy});
            }
        // The numbers in their order: a byte a cell, then for a moved cell
        // its column offset and its row offset (the top row of cells, away
        // from the right edge).
        platform::CrtSrand(static_cast<unsigned>(l.level));
        for (int cx = 0; cx < 600; cx += 4) {
            int ox = 0, oy = 0;
            if (l.level < (platform::CrtRand() & 255)) {
                ox = platform::CrtRand() % l.spread;
                oy = platform::CrtRand() % l.spread;
            }
            ASSERT_EQ(c.At(cx, 0), Unique(c.w, cx + ox, oy)) << "level " << l.level << " cell " << cx;
        }
        if (l.level == 255) {
            EXPECT_EQ(moved, 0);
            EXPECT_TRUE(c.Full());
        } else {
            // A cell moves when level < its byte and a move was drawn.
            const double expected = (255.0 - l.level) / 256.0 * (1.0 - 1.0 / (l.spread * l.spread));
            EXPECT_NEAR(static_cast<double>(moved) / cells, expected, 0.02) << l.level;
            if (l.level < 200) {
                EXPECT_EQ(largest, l.spread - 1) << l.level;
            }
        }
    }
}

// The share of 4 x 2 cells shown in place, in a row of cells or a column
// of them; every cell all or nothing.
struct CellCount {
    int shown = 0, cells = 0;
    double Share() const { return static_cast<double>(shown) / cells; }
};

void CountCells(const Canvas& c, std::vector<CellCount>& rows, std::vector<CellCount>& columns, CellCount& all) {
    rows.assign((c.h + 1) / 2, {});
    columns.assign((c.w + 3) / 4, {});
    all = {};
    for (int cy = 0; cy < c.h; cy += 2)
        for (int cx = 0; cx < c.w; cx += 4) {
            const bool shown = c.Shows(cx, cy);
            const int cw = std::min(4, c.w - cx), ch = std::min(2, c.h - cy);
            for (int j = 0; j < ch; ++j)
                for (int i = 0; i < cw; ++i) ASSERT_EQ(c.Shows(cx + i, cy + j), shown) << cx << "," << cy;
            for (CellCount* k : {&rows[cy / 2], &columns[cx / 4], &all}) {
                k->shown += shown;
                k->cells += 1;
            }
        }
}

TEST(TransitionRandom, CellDissolvesAtHalfWay) {
    Canvas c(640, 480);
    std::vector<CellCount> rows, columns;
    CellCount all;
    platform::CrtSrand(2024);

    // Entry 7: a byte of at most 128, 129 of 256.
    c.Draw(7, 128);
    CountCells(c, rows, columns, all);
    EXPECT_EQ(c.Strays(), 0);
    EXPECT_NEAR(all.Share(), 129.0 / 256, 0.01);

    // Entries 8 to 11: the first row or column of cells wholly, the last
    // almost none (a byte of 0 only), half in between.
    struct Dir { int entry; bool byRow, firstFull; };
    for (const Dir& d : {Dir{8, true, true}, Dir{9, true, false}, Dir{10, false, true}, Dir{11, false, false}}) {
        c.Draw(d.entry, 128);
        CountCells(c, rows, columns, all);
        EXPECT_EQ(c.Strays(), 0);
        const std::vector<CellCount>& lines = d.byRow ? rows : columns;
        const CellCount& full = d.firstFull ? lines.front() : lines.back();
        const CellCount& none = d.firstFull ? lines.back() : lines.front();
        EXPECT_EQ(full.shown, full.cells) << d.entry;
        EXPECT_LE(none.Share(), 0.04) << d.entry;
        EXPECT_NEAR(all.Share(), 0.5, 0.02) << d.entry;
        const CellCount& middle = lines[lines.size() / 2];
        EXPECT_NEAR(middle.Share(), 0.5, 0.1) << d.entry;
    }
    // Level 1 of entry 8 shows no cell at the bottom of the picture, 255
    // all but a few at the top.
    c.Draw(8, 1);
    CountCells(c, rows, columns, all);
    EXPECT_EQ(rows.back().shown, 0);
    c.Draw(8, 255);
    CountCells(c, rows, columns, all);
    EXPECT_EQ(rows.back().shown, rows.back().cells);
}

TEST(TransitionRandom, AFreshPatternEveryCallAndTheSameForTheSameSeed) {
    for (int e : {5, 6, 7, 8, 9, 10, 11, 21}) {
        Canvas c(64, 32);
        platform::CrtSrand(11);
        c.Draw(e, 128);
        const std::string first = c.Bytes();
        c.Draw(e, 128);
        EXPECT_NE(c.Bytes(), first) << e;
        platform::CrtSrand(11);
        c.Draw(e, 128);
        EXPECT_EQ(c.Bytes(), first) << e;
    }
}

TEST(TransitionRandom, SoftIris) {
    Canvas c(640, 480);
    platform::CrtSrand(3);
    // Level 128: radius 560 (in doubled coordinates); cells nearer than
    // 560 - 255 always show, cells beyond 560 never.
    c.Draw(21, 128);
    EXPECT_EQ(c.Strays(), 0);
    int sure = 0, never = 0;
    for (int cy = 0; cy < 480; cy += 2)
        for (int cx = 0; cx < 640; cx += 2) {
            const double d = std::hypot(2.0 * cx - 640, 2.0 * cy - 480);
            const bool shown = c.Shows(cx, cy);
            for (int k = 0; k < 4; ++k) ASSERT_EQ(c.Shows(cx + k % 2, cy + k / 2), shown);
            if (d <= 560 - 255) sure += !shown;
            if (d > 560) never += shown;
        }
    EXPECT_EQ(sure, 0);
    EXPECT_EQ(never, 0);
    EXPECT_TRUE(c.Shows(320, 240));
    EXPECT_FALSE(c.Shows(0, 0));
}

}  // namespace
