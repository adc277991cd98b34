// The chip map's file rules, its wrap-around drawing and the fade overlay,
// with solid-colour chips and tiles so that the tile drawn at a place shows
// in the pixel at its centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CChipMap.h"
#include "app/GameDrawing.h"
#include "engine/GetProgramDirectory.h"
#include "engine/SvDIB.h"
#include "support/TempProgramFolder.h"

namespace {

std::string Path(const char* name) { return GetProgramDirectory() + name; }

struct LoadCase {
    const char* label;
    std::string text;
    std::vector<std::vector<int>> cells;  // {row, column, value}
};

TEST(CChipMap, FileRules) {
    std::string full;  // 256 lines of 256 numbers
    for (int r = 0; r < 256; ++r) {
        std::string line;
        for (int c = 0; c < 256; ++c) line += (c ? " " : "") + std::to_string((r * 256 + c) % 1000);
        full += line + "\r\n";
    }
    std::string tenLines;
    for (int r = 0; r < 10; ++r) tenLines += "7 7\r\n";
    // 2100 bytes of "1 1 1 ...": 2047 of them fill row 0, the other 53
    // bytes are row 1.
    std::string longLine;
    while (longLine.size() < 2100) longLine += "1 ";
    longLine.resize(2100);

    const std::vector<LoadCase> cases = {
        {"a whole map", full, {{0, 0, 0}, {0, 255, 255}, {1, 0, 256}, {255, 255, 65535 % 1000}}},
        {"short lines", "1 2 3\r\n4\r\n", {{0, 0, 1}, {0, 2, 3}, {0, 3, 0}, {0, 255, 0}, {1, 0, 4}, {1, 1, 0}, {2, 0, 0}}},
        {"a byte that starts no number", "12 x 5\r\n9 9\r\n", {{0, 0, 12}, {0, 1, 0}, {0, 2, 0}, {1, 0, 9}, {1, 1, 9}}},
        {"hex, sign and tabs", "0x1F\t-3 +4 0x7fff\r\n", {{0, 0, 31}, {0, 1, -3}, {0, 2, 4}, {0, 3, 32767}}},
        {"low 16 bits", "65535 32768 70000 -32769\r\n", {{0, 0, -1}, {0, 1, -32768}, {0, 2, 4464}, {0, 3, 32767}}},
        {"a lone sign reads 0 and the reader goes on", "- 5\r\n", {{0, 0, 0}, {0, 1, 5}}},
        {"a 2100-byte line", longLine + "\r\n3\r\n",
         {{0, 0, 1}, {0, 255, 1}, {1, 0, 1}, {2, 0, 3}}},
        {"a 10-line file", tenLines, {{0, 0, 7}, {9, 1, 7}, {9, 2, 0}, {10, 0, 0}, {255, 0, 0}}},
        {"no line end at all", "5 6", {{0, 0, 5}, {0, 1, 6}, {1, 0, 0}}},
        {"LF-only lines are one line", "5\n6\r\n", {{0, 0, 5}, {0, 1, 0}, {1, 0, 0}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempProgramFolder dir;
        dir.Write("m-map1.dat", c.text);
        CChipMap map;
        map.SetChip(0, 0, 99);  // overwritten by every load
        ASSERT_EQ(0, map.Load(Path("m-map1.dat").c_str()));
        for (const auto& cell : c.cells) EXPECT_EQ(cell[2], map.GetChip(cell[1], cell[0])) << cell[0] << "," << cell[1];
    }
}

TEST(CChipMap, ALongLineGoesOnAsTheNextRow) {
    testsupport::TempProgramFolder dir;
    // 2047 bytes fill row 0; "42 43" behind them is row 1.
    std::string line(2046, ' ');
    line = "8" + line + "42 43\r\n";
    dir.Write("m-map1.dat", line);
    CChipMap map;
    ASSERT_EQ(0, map.Load(Path("m-map1.dat").c_str()));
    EXPECT_EQ(8, map.GetChip(0, 0));
    EXPECT_EQ(0, map.GetChip(1, 0));
    EXPECT_EQ(42, map.GetChip(0, 1));
    EXPECT_EQ(43, map.GetChip(1, 1));
}

TEST(CChipMap, AShorterMapClearsEveryCellTheLongerOneSet) {
    testsupport::TempProgramFolder dir;
    std::string full;
    for (int r = 0; r < 256; ++r) {
        for (int c = 0; c < 256; ++c) full += "5 ";
        full += "\r\n";
    }
    dir.Write("m-map1.dat", full);
    CChipMap map;
    ASSERT_EQ(0, map.Load(Path("m-map1.dat").c_str()));
    ASSERT_EQ(5, map.GetChip(255, 255));
    // A short row, a row cut by a byte that starts no number, an empty row,
    // and then no more lines.
    dir.Write("m-map1.dat", "1 2\r\n3 x 4\r\n\r\n");
    ASSERT_EQ(0, map.Load(Path("m-map1.dat").c_str()));
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) {
            const int expected = r == 0 && c < 2 ? c + 1 : r == 1 && c == 0 ? 3 : 0;
            ASSERT_EQ(expected, map.GetChip(c, r)) << r << "," << c;
        }
}

TEST(CChipMap, FailedLoadKeepsTheCells) {
    testsupport::TempProgramFolder dir;
    CChipMap map;
    EXPECT_EQ(32, map.ChipWidth());
    EXPECT_EQ(32, map.ChipHeight());
    EXPECT_EQ(0, map.Width());
    map.SetChip(3, 4, 17);
    EXPECT_EQ(-1, map.Load(Path("m-map9.dat").c_str()));
    EXPECT_EQ(-1, map.Load(nullptr));
    EXPECT_EQ(17, map.GetChip(3, 4));
    // Coordinates wrap instead of leaving the cells.
    EXPECT_EQ(17, map.GetChip(3 + 256, 4 - 256));
    map.SetChip(-1, 256, 5);
    EXPECT_EQ(5, map.GetChip(255, 0));
}

// Chip n is solid colour ChipColour(n).
COLORREF ChipColour(int n) { return RGB(n & 0xFF, 40 + (n >> 8), 200); }

void MakeChips(SvDIB& chips, int count) {
    ASSERT_TRUE(chips.Create(256, (count + 7) / 8 * 32, 24));
    for (int n = 0; n < count; ++n) {
        const int x = (n & 7) * 32, y = (n >> 3) * 32;
        chips.FillRect(ChipColour(n), x, y, x + 32, y + 32);
    }
}

TEST(CChipMap, DrawWrapsAround) {
    SvDIB chips;
    MakeChips(chips, 64);
    SvDIB target;
    ASSERT_TRUE(target.Create(640, 480, 24));

    CChipMap map;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) map.SetChip(c, r, (r * 3 + c) % 64);
    map.SetChip(255, 0, 50);
    map.SetChip(0, 0, 1);

    // Without a chip picture nothing is drawn.
    target.FillRect(RGB(9, 9, 9), 0, 0, 640, 480);
    DrawMapOn(map, &target, 0, 0);
    EXPECT_EQ(RGB(9, 9, 9), target.GetPixel(16, 16));

    map.SetChipImage(&chips);
    DrawMapOn(map, &target, -32, 0);
    EXPECT_EQ(ChipColour(50), target.GetPixel(16, 16));  // column 255 at the left edge
    EXPECT_EQ(ChipColour(1), target.GetPixel(48, 16));
    EXPECT_EQ(ChipColour((1 * 3 + 255) % 64), target.GetPixel(16, 48));

    // Half-chip offsets and a negative row: map pixel (8, -16) at the corner.
    DrawMapOn(map, &target, 8, -16);
    EXPECT_EQ(ChipColour((255 * 3 + 0) % 64), target.GetPixel(0, 0));
    EXPECT_EQ(ChipColour((255 * 3 + 1) % 64), target.GetPixel(30, 0));
    EXPECT_EQ(ChipColour(1), target.GetPixel(0, 16));
    EXPECT_EQ(ChipColour((14 * 3 + 20) % 64), target.GetPixel(639, 479));  // map pixel (647, 463)

    // Far positions wrap like any other.
    DrawMapOn(map, &target, 256 * 32 * 5, -256 * 32 * 3);
    EXPECT_EQ(ChipColour(1), target.GetPixel(16, 16));

    // A smaller window at an offset, clipped at the target's edges.
    target.FillRect(RGB(9, 9, 9), 0, 0, 640, 480);
    map.Draw(&target, 600, 100, 0, 0, 64, 32);
    EXPECT_EQ(RGB(9, 9, 9), target.GetPixel(599, 116));
    EXPECT_EQ(ChipColour(1), target.GetPixel(616, 116));
    EXPECT_EQ(ChipColour((3 + 0) % 64), target.GetPixel(616, 148));  // the one row more
}

// A fade picture of 256 by 96 whose tile (x, y) is solid TileColour(x, y).
COLORREF TileColour(int x, int y) { return RGB(10 + x / 32, 100 + y / 32, 50); }

void MakeFade(SvDIB& fade) {
    ASSERT_TRUE(fade.Create(256, 96, 24));
    for (int y = 0; y < 96; y += 32)
        for (int x = 0; x < 256; x += 32) fade.FillRect(TileColour(x, y), x, y, x + 32, y + 32);
}

TEST(DrawFade, LevelsPickTheirTiles) {
    struct Case {
        int level, x, y;
    };
    const std::vector<Case> cases = {{128, 0, 32}, {0, 0, 64}, {64, 128, 32}, {210, 64, 0},
                                     {113, 0, 32}, {16, 224, 32}, {1, 224, 32}, {129, 224, 0}};
    SvDIB fade;
    MakeFade(fade);
    SvDIB target;
    ASSERT_TRUE(target.Create(640, 480, 24));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        int x, y;
        FadeTileOrigin(c.level, x, y);
        EXPECT_EQ(c.x, x);
        EXPECT_EQ(c.y, y);
        target.FillRect(0, 0, 0, 640, 480);
        DrawFadeOn(&fade, &target, c.level);
        for (int ty = 16; ty < 480; ty += 32)
            for (int tx = 16; tx < 640; tx += 32) ASSERT_EQ(TileColour(c.x, c.y), target.GetPixel(tx, ty)) << tx << "," << ty;
        EXPECT_EQ(TileColour(c.x, c.y), target.GetPixel(639, 479));
    }
}

TEST(DrawFade, EmptyOrOutOfRangeDrawsNothing) {
    SvDIB target;
    ASSERT_TRUE(target.Create(640, 480, 24));
    target.FillRect(RGB(9, 9, 9), 0, 0, 640, 480);
    SvDIB empty;
    DrawFadeOn(&empty, &target, 64);
    DrawFadeOn(nullptr, &target, 64);
    SvDIB fade;
    MakeFade(fade);
    DrawFadeOn(&fade, &target, 100000);
    DrawFadeOn(&fade, &target, -100000);
    EXPECT_EQ(RGB(9, 9, 9), target.GetPixel(16, 16));
}

TEST(DrawFade, BlackStaysOpaqueThroughThePaletteSwap) {
    testsupport::TempProgramFolder dir;
    // An 8-bit fade picture: entry 0 black, entry 1 the colour meant to be
    // transparent. Tile (0,32) is black, tile (32,32) of entry 1.
    {
        SvDIB src;
        ASSERT_TRUE(src.Create(256, 96, 8));
        src.SetPaletteColor(0, RGB(0, 0, 0));
        src.SetPaletteColor(1, RGB(255, 0, 255));
        src.FillRect(1, 0, 0, 256, 96);
        src.FillRect(0, 0, 32, 32, 64);
        src.SaveBMP((GetProgramDirectory() + "fade8.bmp").c_str(), false);
    }
    SvDIB fade8;
    ASSERT_TRUE(fade8.Load((GetProgramDirectory() + "fade8.bmp").c_str()));
    PrepareFadePicture(fade8);
    EXPECT_TRUE(fade8.IsColorKeyEnabled());

    SvDIB target;
    ASSERT_TRUE(target.Create(640, 480, 24));
    target.FillRect(RGB(255, 255, 255), 0, 0, 640, 480);
    DrawFadeOn(&fade8, &target, 128);  // the black tile
    EXPECT_EQ(RGB(0, 0, 0), target.GetPixel(16, 16));
    target.FillRect(RGB(255, 255, 255), 0, 0, 640, 480);
    DrawFadeOn(&fade8, &target, 112);  // the tile of entry 1: see-through
    EXPECT_EQ(RGB(255, 255, 255), target.GetPixel(16, 16));

    // A 24-bit fade picture: the same exchange runs on its bytes, so its
    // black becomes the nearest colour that is not the key and stays opaque.
    {
        SvDIB src;
        ASSERT_TRUE(src.Create(256, 96, 24));
        src.FillRect(RGB(200, 100, 50), 0, 0, 256, 96);
        src.FillRect(RGB(0, 0, 0), 0, 32, 32, 64);
        src.SaveBMP((GetProgramDirectory() + "fade24.bmp").c_str(), false);
    }
    SvDIB fade24;
    ASSERT_TRUE(fade24.Load((GetProgramDirectory() + "fade24.bmp").c_str()));
    PrepareFadePicture(fade24);
    target.FillRect(RGB(255, 255, 255), 0, 0, 640, 480);
    DrawFadeOn(&fade24, &target, 128);
    const COLORREF black = target.GetPixel(16, 16);
    EXPECT_NE(RGB(255, 255, 255), black);
    EXPECT_LE(GetRValue(black) + GetGValue(black) + GetBValue(black), 3);
}

}  // namespace
