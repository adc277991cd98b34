// The sprite loader: sheets cut into cells, numbered series, the packed
// runs, the dither and what it makes of cut and corrupted files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "TovanPictures.h"
#include "support/TempProgramFolder.h"
#include "tovan/TSPRT.h"

using tovantest::BmpBytes;
using tovantest::Picture;

namespace {

// Draws a packed picture into a canvas with its anchor at (x, y), as the
// game window does: runs only, everything between them left as it was.
struct Canvas {
    int width, height;
    std::vector<int> pixels;  // -1 where nothing was drawn
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, -1) {}
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Walks each row as a list of runs: two words give the pixels to skip and the pixels stored,
    // then the palette bytes follow. The ASSERT lines return from this method only, so a malformed
    // run stops the drawing while the calling test goes on and compares what is there.
    void Draw(const std::int32_t* words, int x, int y) {
        const TPackedPicture p{words};
        for (int row = 0; row < p.Height(); ++row) {
            const std::int32_t* run = p.Row(row);
            int column = 0;
            while (column < p.Width()) {
                const int skip = run[0], count = run[1];
                ASSERT_GE(skip, 0);
                ASSERT_GE(count, 0);
                ASSERT_LE(column + skip + count, p.Width());
                column += skip;
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(run + 2);
                for (int i = 0; i < count; ++i, ++column) {
                    EXPECT_NE(bytes[i], 0) << "0 is never stored in a run";
                    // The box's top-left pixel lands at (x - AnchorX, y - AnchorY). The index is
                    // not checked here, so the caller has to choose a canvas and a position that
                    // hold the whole box.
                    pixels[static_cast<std::size_t>(y - p.AnchorY() + row) * width + (x - p.AnchorX() + column)] =
                        bytes[i];
                }
                // The bytes are padded to whole 32-bit words, so the next run starts after the two
                // count words and count / 4 rounded up: 5 bytes take 2 words, 8 also take 2, 9
                // take 3.
                run += 2 + (count + 3) / 4;
                // A pair of zeros moves the column nowhere, so without this exit the loop would go
                // on reading past the end of the row.
                if (skip == 0 && count == 0) break;
            }
        }
    }
};

// Tests write their pictures into the folder and load them by base name: the loader adds ".bmp"
// for a sheet, and three digits and ".bmp" for a series. The folder is declared first, so it is
// made before the loader and destroyed after it.
class SpriteLoader : public ::testing::Test {
protected:
    testsupport::TempProgramFolder folder;
    TPalette palette = BuildWindowPalette();
    TSPRT loader;

    void WriteBmp(const std::string& name, const Picture& p) { folder.Write(name, BmpBytes(p)); }
};

// A picture whose pixels are 0 (the transparent top-left colour) except
// the given ones.
Picture WithOpaque(int w, int h, std::initializer_list<std::pair<int, int>> points, std::uint8_t colour = 200) {
    // Colour 0 at (0, 0) marks the background as transparent, so the points must leave out the
    // corner: painting it would make the given colour the transparent one and 0 an opaque one.
    Picture p(w, h, 0);
    for (auto [x, y] : points) p.At(x, y) = colour;
    return p;
}

}  // namespace

TEST_F(SpriteLoader, A40By40SheetGivesFourCellsWhoseRightAndBottomCellsHoldOnlyThePictureOverhang) {
    Picture p(40, 40, 255);
    p.At(0, 0) = 0;  // the transparent colour
    WriteBmp("sheet.bmp", p);
    auto set = loader.LoadSpriteSheet("sheet", palette, 0);
    ASSERT_EQ(set->Count, 4);
    const TPackedPicture first{set->Picture(1)}, right{set->Picture(2)}, below{set->Picture(3)},
        corner{set->Picture(4)};
    EXPECT_EQ(first.Width(), 32);
    EXPECT_EQ(first.Height(), 32);
    EXPECT_EQ(first.AnchorX(), 16);  // cell pixel (16, 16)
    EXPECT_EQ(right.Width(), 8);
    EXPECT_EQ(right.Height(), 32);
    // The anchor is measured from the left edge of the box to the cell's pixel (16, 16), so it
    // stays 16 in a picture only 8 wide and lies outside it.
    EXPECT_EQ(right.AnchorX(), 16);
    EXPECT_EQ(below.Width(), 32);
    EXPECT_EQ(below.Height(), 8);
    EXPECT_EQ(corner.Width(), 8);
    EXPECT_EQ(corner.Height(), 8);
}

TEST_F(SpriteLoader, AWhollyTransparentCellIsAnEmptyRecordThatKeepsItsNumber) {
    // Cells 1 and 3 hold pixels, cell 2 none.
    WriteBmp("sheet.bmp", WithOpaque(96, 32, {{5, 5}, {70, 9}}));
    auto set = loader.LoadSpriteSheet("sheet", palette, 0);
    ASSERT_EQ(set->Count, 3);
    EXPECT_NE(set->Picture(1), nullptr);
    EXPECT_EQ(set->Picture(2), nullptr);
    EXPECT_NE(set->Picture(3), nullptr);
    // Column 70 is column 6 of the cell that starts at 64. The box begins at that pixel, so the
    // anchor is 16 - 6 = 10.
    EXPECT_EQ(TPackedPicture{set->Picture(3)}.AnchorX(), 16 - (70 - 64));
}

TEST_F(SpriteLoader, RunsGiveBackEveryOpaquePixelAtItsPlace) {
    // Gaps inside rows, an empty row inside the box, a pixel on the last
    // column, runs of every length up to 9 (4-byte boundaries).
    Picture p(32, 32, 0);
    for (int y = 3; y < 20; ++y) {
        if (y == 10) continue;
        for (int x = 1; x < 31; ++x)
            if ((x * 7 + y * 3) % 11 > 3) p.At(x, y) = static_cast<std::uint8_t>(40 + (x + y) % 200);
    }
    p.At(31, 25) = 255;
    WriteBmp("runs.bmp", p);
    auto set = loader.LoadSpriteSheet("runs", palette, 0);
    ASSERT_EQ(set->Count, 1);
    Canvas canvas(32, 32);
    // The anchor goes to the cell's own (16, 16), so canvas and source coordinates agree: the box
    // starts at column 1, its anchor is 15, and 16 - 15 gives column 1 again.
    canvas.Draw(set->Picture(1), 16, 16);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (p.At(x, y) == 0) {
                EXPECT_EQ(canvas.At(x, y), -1) << x << "," << y;
            } else {
                const std::uint8_t index = NearestPaletteIndex(palette, p.At(x, y), p.At(x, y), p.At(x, y));
                EXPECT_EQ(canvas.At(x, y), index ? index : SubstituteBlack(palette)) << x << "," << y;
            }
        }
}

TEST_F(SpriteLoader, BlackIsDrawnWithTheSubstituteBlackSinceZeroIsTransparent) {
    Picture p = WithOpaque(32, 32, {{4, 4}}, 1);  // colour 1 is (1, 1, 1): nearest is index 0
    WriteBmp("black.bmp", p);
    auto set = loader.LoadSpriteSheet("black", palette, 0);
    Canvas canvas(32, 32);
    canvas.Draw(set->Picture(1), 16, 16);
    EXPECT_NE(SubstituteBlack(palette), 0);
    EXPECT_EQ(canvas.At(4, 4), SubstituteBlack(palette));
}

TEST_F(SpriteLoader, ASeriesEndsAtTheFirstMissingNumber) {
    WriteBmp("ser001.bmp", WithOpaque(8, 8, {{1, 1}}));
    WriteBmp("ser002.bmp", WithOpaque(8, 8, {{2, 2}}));
    WriteBmp("ser004.bmp", WithOpaque(8, 8, {{3, 3}}));
    auto set = loader.LoadSpriteSeries("ser", palette, 0);
    EXPECT_EQ(set->Count, 2);
}

TEST_F(SpriteLoader, ASeriesEndsAfterNumber999) {
    // Three digits: number 1000 would read "000" and 1001 the first file again.
    const std::string bytes = BmpBytes(WithOpaque(4, 4, {{1, 1}}));
    // long000.bmp is written as well: a loader that went on past 999 and wrapped to "000" would
    // find it and count more than 999 pictures.
    for (int n = 0; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "long%03d.bmp", n);
        folder.Write(name, bytes);
    }
    auto set = loader.LoadSpriteSeries("long", palette, 0);
    EXPECT_EQ(set->Count, 999);
}

TEST_F(SpriteLoader, ASeriesPictureAnchorsAtHalfItsPaddedRowAndHalfItsHeight) {
    // Rows of 30 bytes are padded to a multiple of 4, here 32, so the anchor is 16 and not 15. A
    // sheet cell is anchored at its fixed pixel (16, 16) instead.
    Picture p(30, 10, 9);
    p.At(0, 0) = 0;  // transparent; every other pixel opaque
    WriteBmp("wide001.bmp", p);
    auto set = loader.LoadSpriteSeries("wide", palette, 0);
    ASSERT_EQ(set->Count, 1);
    const TPackedPicture picture{set->Picture(1)};
    EXPECT_EQ(picture.AnchorX(), 16);  // padded row 32 div 2, box from column 0
    EXPECT_EQ(picture.AnchorY(), 5);
    EXPECT_EQ(picture.Width(), 30);  // the padding is no part of the picture
}

TEST_F(SpriteLoader, ASeriesFileWithoutAnOpaquePixelIsAnEmptyRecord) {
    WriteBmp("e001.bmp", WithOpaque(8, 8, {{1, 1}}));
    WriteBmp("e002.bmp", Picture(8, 8, 3));
    auto set = loader.LoadSpriteSeries("e", palette, 0);
    ASSERT_EQ(set->Count, 2);
    EXPECT_EQ(set->Picture(2), nullptr);
}

TEST_F(SpriteLoader, TheFirstFilesColoursServeTheWholeSeriesAndEachFileHasItsOwnTransparentColour) {
    Picture a = WithOpaque(8, 8, {{1, 1}}, 7);
    a.colours[7] = {255, 255, 255};
    Picture b(8, 8, 7);  // here 7 is the transparent colour, 0 the opaque one
    b.At(3, 3) = 0;
    b.colours[7] = {0, 0, 0};
    b.colours[0] = {255, 255, 255};
    a.colours[0] = {255, 0, 0};  // the first file says colour 0 is red
    WriteBmp("c001.bmp", a);
    WriteBmp("c002.bmp", b);
    auto set = loader.LoadSpriteSeries("c", palette, 0);
    ASSERT_EQ(set->Count, 2);
    Canvas canvas(8, 8);
    canvas.Draw(set->Picture(2), 4, 4);  // anchor (4, 4), box from (3, 3)
    // The pixel holds colour 0, which is white in its own file but red in the first one, and red
    // is expected. Its box is one pixel with anchor 4 - 3 = 1, so it lands at 4 - 1 = 3.
    EXPECT_EQ(canvas.At(3, 3), NearestPaletteIndex(palette, 255, 0, 0));
    int drawn = 0;
    for (int v : canvas.pixels) drawn += v >= 0;
    EXPECT_EQ(drawn, 1);
}

TEST_F(SpriteLoader, AFlatColourAlternatesTheDitherTablesFromTableZeroAtTheTopLeft) {
    // BMP rows are stored bottom-up, so a pattern counted in file order would start the top row
    // differently for heights 32 and 33. Equal results for both show that it counts from the top.
    for (int height : {32, 33}) {
        Picture p(34, height, 100);
        p.At(0, 0) = 0;
        WriteBmp("flat.bmp", p);
        auto set = loader.LoadSpriteSheet("flat", palette, 16);
        // Level 16 moves grey 100 up to 116 or down to 84. Pixels whose column plus row is even
        // take the raised colour: (1, 1) and (2, 0) do, (1, 0) does not.
        const std::uint8_t raised = NearestPaletteIndex(palette, 116, 116, 116);
        const std::uint8_t lowered = NearestPaletteIndex(palette, 84, 84, 84);
        ASSERT_NE(raised, lowered);
        Canvas canvas(64, 64);
        canvas.Draw(set->Picture(1), 16, 16);
        EXPECT_EQ(canvas.At(1, 0), lowered) << height;
        EXPECT_EQ(canvas.At(1, 1), raised) << height;
        EXPECT_EQ(canvas.At(2, 0), raised) << height;
        // The next cell counts on from the picture's corner, not its own.
        Canvas right(64, 64);
        right.Draw(set->Picture(2), 16, 16);
        EXPECT_EQ(right.At(0, 0), raised) << height;  // picture column 32, row 0
        EXPECT_EQ(right.At(1, 0), lowered) << height;
    }
}

TEST_F(SpriteLoader, DitherLevelZeroIsThePlainNearestColour) {
    Picture p(8, 8, 100);
    p.At(0, 0) = 0;
    WriteBmp("plain.bmp", p);
    auto set = loader.LoadSpriteSheet("plain", palette, 0);
    Canvas canvas(32, 32);
    canvas.Draw(set->Picture(1), 16, 16);
    const std::uint8_t nearest = NearestPaletteIndex(palette, 100, 100, 100);
    EXPECT_EQ(canvas.At(1, 0), nearest);
    EXPECT_EQ(canvas.At(1, 1), nearest);
}

TEST_F(SpriteLoader, PicturesOfOtherDepthsCompressionOrSizesAndCutFilesGiveNoPicture) {
    const std::string good = BmpBytes(WithOpaque(10, 10, {{2, 2}}));
    // Each edited case starts from its own copy of the good file, so it differs in one thing only.
    // Offsets 18, 22, 28 and 30 are the BMP header's width, height, bit depth and compression.
    auto edit = [&](auto change) {
        std::string s = good;
        change(s);
        return s;
    };
    const std::map<std::string, std::string> cases = {
        {"4 bits", edit([](std::string& s) { s[28] = 4; })},
        {"24 bits", edit([](std::string& s) { s[28] = 24; })},
        {"run-length compressed", edit([](std::string& s) { s[30] = 1; })},
        {"width 0", edit([](std::string& s) { tovantest::Put32(s, 18, 0); })},
        {"negative width", edit([](std::string& s) { tovantest::Put32(s, 18, -10); })},
        {"top-down rows", edit([](std::string& s) { tovantest::Put32(s, 22, -10); })},
        {"width 16385", edit([](std::string& s) { tovantest::Put32(s, 18, 16385); })},
        {"huge height", edit([](std::string& s) { tovantest::Put32(s, 22, 0x7FFFFFFF); })},
        {"last padded row cut by one byte", good.substr(0, good.size() - 1)},
        {"palette cut", good.substr(0, 54 + 500)},
        {"header only", good.substr(0, 14)},
        {"empty", std::string()},
    };
    for (const auto& [what, bytes] : cases) {
        folder.Write("bad.bmp", bytes);
        EXPECT_EQ(loader.LoadSpriteSheet("bad", palette, 16)->Count, 0) << what;
        folder.Write("bad001.bmp", bytes);
        EXPECT_EQ(loader.LoadSpriteSeries("bad", palette, 16)->Count, 0) << what;
        // A bad file further on ends the series like a missing one.
        folder.Write("mix001.bmp", good);
        folder.Write("mix002.bmp", bytes);
        folder.Write("mix003.bmp", good);
        EXPECT_EQ(loader.LoadSpriteSeries("mix", palette, 16)->Count, 1) << what;
    }
}

TEST_F(SpriteLoader, EveryCutAndEveryFlippedByteOfASheetIsSafe) {
    Picture p(40, 36, 0);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 40; ++x) p.At(x, y) = static_cast<std::uint8_t>((x * 13 + y * 7) % 5 ? x + y : 0);
    const std::string good = BmpBytes(p);
    // Steps of 37 bytes sample the lengths from 0 to below the full size. Each shortened file must
    // be refused, because at the least its last pixel row is incomplete.
    for (std::size_t cut = 0; cut < good.size(); cut += 37) {
        TBmpPicture picture;
        EXPECT_FALSE(ParseBmp8(reinterpret_cast<const std::uint8_t*>(good.data()), cut, TBmpRowLayout::Padded, picture));
    }
    // The fixed seed and wrapping unsigned arithmetic give the same 300 files on each run. Offsets
    // 0 to 59 cover the 54 header bytes and the first 6 of the colour table.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            const std::size_t at = (seed >> 8) % 60;  // the headers
            bytes[at] = static_cast<char>(seed >> 24);
        }
        TBmpPicture picture;
        if (ParseBmp8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), TBmpRowLayout::Padded,
                      picture)) {
            auto set = loader.CutSpriteSheet(picture, palette, 16);
            for (int n = 1; n <= set->Count; ++n)
                if (set->Picture(n)) {
                    // A box starts at most 16 pixels before the anchor and ends at most 15 after
                    // it, so with the anchor at 18 it stays within columns and rows 2 to 33 and
                    // fits in 40.
                    Canvas canvas(40, 40);
                    canvas.Draw(set->Picture(n), 18, 18);
                }
        }
    }
}
