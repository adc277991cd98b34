// The tile background: its sheet, the map drawing with scroll and
// wrap-around, its two messages, and the packed map files.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "TovanPictures.h"
#include "support/DialogRecorder.h"
#include "support/TempProgramFolder.h"
#include "tovan/TBGMap.h"
#include "tovan/TfoBG.h"

using tovantest::BmpBytes;
using tovantest::Packed;
using tovantest::Picture;

namespace {

// Writes small BMP sheets into a temporary folder, loads them into the background object and
// compares the tiles and the drawn bytes with values worked out from the same palette. Drawing
// tests load a sheet first, then fill the map with tile numbers and draw into a plain byte buffer,
// mostly preset to 0xEE so that untouched pixels show. The dialog recorder keeps the message
// boxes, which lets a test prove that a load stayed silent. The packed number and map file tests
// need none of this and work on byte strings alone.
class TileLoader : public ::testing::Test {
protected:
    testsupport::TempProgramFolder folder;
    testsupport::DialogRecorder dialogs;
    // Colours the pictures and also gives the expected indices, so no test depends on a particular
    // palette entry.
    TPalette palette = BuildWindowPalette();
    TfoBG bg;
    // On the heap because 256 by 256 cells are a lot for one object. Tests that draw fill it
    // first.
    std::unique_ptr<TBGMap> map = std::make_unique<TBGMap>();

    // A sheet of `tiles` tiles side by side; tile k's pixel (x, y) is the
    // grey of colour index 8k + x % 8 unless `pixel` says otherwise.
    void LoadSheet(int tiles) {
        // Sheet column x holds index x, so tile 1 starts at index 32 and tile 2 at 64. The rows
        // are all alike.
        Picture p(32 * tiles, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32 * tiles; ++x) p.At(x, y) = static_cast<std::uint8_t>(x);
        // Greys that are palette colours, so that the dither keeps them.
        for (int i = 0; i < 256; ++i) p.colours[i] = {palette[i].Red, palette[i].Green, palette[i].Blue};
        folder.Write("tiles.bmp", BmpBytes(p, false));
        // A dither strength of 0 adds and takes away nothing, so a pixel in a palette colour keeps
        // that colour.
        bg.LoadTileSheet("tiles.bmp", palette, 0);
    }
};

}  // namespace

TEST_F(TileLoader, TilesAreCutRowByRowAndPartialTilesDropped) {
    // 70 by 65 holds two whole tiles across and two down. The 6 columns and the single row left
    // over must not make tiles.
    Picture p(70, 65);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 70; ++x) p.At(x, y) = static_cast<std::uint8_t>((x / 32) + 2 * (y / 32));
    // Picture index k gets the colour of palette entry 10k, which tells the four tiles apart: tile
    // 3, at the lower right, has the colour of entry 30.
    for (int i = 0; i < 6; ++i) p.colours[i] = {palette[i * 10].Red, palette[i * 10].Green, palette[i * 10].Blue};
    folder.Write("cut.bmp", BmpBytes(p, false));
    bg.LoadTileSheet("cut.bmp", palette, 0);
    ASSERT_EQ(bg.TileCount(), 4);
    // The expected index comes from a nearest-colour search, not from k * 10 itself, since an
    // equal colour may stand at another entry.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(bg.Tile(k)[0], NearestPaletteIndex(palette, palette[k * 10].Red, palette[k * 10].Green, palette[k * 10].Blue)) << k;
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(TileLoader, AFlatColourAlternatesTheTablesFromTableZeroAtTheTopLeftWhateverTheHeight) {
    // BMP rows are stored bottom first, so the top row is file row 31 at height 32 but file row 32
    // at height 33. A pattern counted from the file's first row would flip between the two.
    for (int height : {32, 33, 65}) {
        Picture p(32, height, 100);
        folder.Write("flat.bmp", BmpBytes(p, false));
        bg.LoadTileSheet("flat.bmp", palette, 16);
        ASSERT_GE(bg.TileCount(), 1);
        // Grey 100 with strength 16 becomes 100 + 16 = 116 or 100 - 16 = 84, in a checkerboard:
        // offsets 0 and 33 are raised, 1 and 32 lowered.
        const std::uint8_t raised = NearestPaletteIndex(palette, 116, 116, 116);
        const std::uint8_t lowered = NearestPaletteIndex(palette, 84, 84, 84);
        EXPECT_EQ(bg.Tile(0)[0], raised) << height;
        EXPECT_EQ(bg.Tile(0)[1], lowered) << height;
        EXPECT_EQ(bg.Tile(0)[32], lowered) << height;
        EXPECT_EQ(bg.Tile(0)[33], raised) << height;
    }
}

TEST_F(TileLoader, ScrollXMinusOneShowsTileColumn255CutToItsLastPixelColumn) {
    LoadSheet(2);
    map->fill(0);
    // The whole of column 255 gets tile 1, so the strip at the left edge is known in each row
    // drawn.
    for (int r = 0; r < 256; ++r) (*map)[BGMapCell(255, r)] = 1;
    std::vector<std::uint8_t> screen(64 * 40, 0xEE);
    // Screen column 0 shows map pixel -1, which wraps to 8191: column 255, pixel 31. Column 63
    // shows map pixel 62, which is pixel 30 of column 1. False means that no cell had a bad tile
    // number.
    EXPECT_FALSE(bg.DrawTileMap(*map, screen.data(), -1, 0, 64, 40, 0, 0, 64));
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(screen[y * 64 + 0], bg.Tile(1)[(y % 32) * 32 + 31]) << y;
        EXPECT_EQ(screen[y * 64 + 1], bg.Tile(0)[(y % 32) * 32 + 0]) << y;
        EXPECT_EQ(screen[y * 64 + 63], bg.Tile(0)[(y % 32) * 32 + 30]) << y;
    }
}

TEST_F(TileLoader, ScrollsWrapAroundTheMapBothWays) {
    LoadSheet(3);
    map->fill(0);
    (*map)[BGMapCell(0, 0)] = 2;
    std::vector<std::uint8_t> screen(32 * 32, 0);
    // 256 tiles on is the same place; a whole negative turn too.
    for (int scroll : {0, 8192, -8192, 16384}) {
        // Cleared before each scroll, or pixels from the previous draw could satisfy the checks.
        std::fill(screen.begin(), screen.end(), 0);
        bg.DrawTileMap(*map, screen.data(), scroll, scroll, 32, 32, 0, 0, 32);
        EXPECT_EQ(screen[0], bg.Tile(2)[0]) << scroll;
        EXPECT_EQ(screen[31 * 32 + 31], bg.Tile(2)[1023]) << scroll;
    }
    // Scroll y -33: row 254 at the top, cut by one pixel.
    (*map)[BGMapCell(0, 254)] = 1;
    bg.DrawTileMap(*map, screen.data(), 0, -33, 32, 32, 0, 0, 32);
    EXPECT_EQ(screen[0], bg.Tile(1)[1 * 32]);
}

TEST_F(TileLoader, ATileOutsideTheSheetIsReportedAndTheOthersAreDrawn) {
    LoadSheet(2);
    map->fill(1);
    (*map)[BGMapCell(1, 0)] = 2;   // one past the sheet
    (*map)[BGMapCell(0, 1)] = -1;  // below it
    std::vector<std::uint8_t> screen(64 * 64, 0xEE);
    // At scroll 0 the 64 by 64 area covers exactly the four cells (0, 0) to (1, 1), two good and
    // two bad. One bad cell is enough for true, and it does not stop the drawing.
    EXPECT_TRUE(bg.DrawTileMap(*map, screen.data(), 0, 0, 64, 64, 0, 0, 64));
    EXPECT_EQ(screen[0], bg.Tile(1)[0]);
    EXPECT_EQ(screen[32], 0xEE);             // cell (1, 0) left as it was
    EXPECT_EQ(screen[32 * 64], 0xEE);        // cell (0, 1)
    EXPECT_EQ(screen[32 * 64 + 32], bg.Tile(1)[0]);
}

TEST_F(TileLoader, TheAreaIsCutAtItsEdgesAndPlacedAtItsOrigin) {
    LoadSheet(1);
    map->fill(0);
    std::vector<std::uint8_t> screen(50 * 50, 0xEE);
    // The arguments after the buffer are scroll 5, 7, size 20 by 10, origin 3, 4 and a row length
    // of 50. Screen pixel (3, 4) therefore shows tile pixel (5, 7).
    bg.DrawTileMap(*map, screen.data(), 5, 7, 20, 10, 3, 4, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            // The far edges are exclusive: columns 3 to 22 and rows 4 to 13 are drawn, the rest
            // must keep 0xEE.
            const bool inside = x >= 3 && x < 23 && y >= 4 && y < 14;
            if (inside)
                EXPECT_EQ(screen[y * 50 + x], bg.Tile(0)[((y - 4 + 7) % 32) * 32 + (x - 3 + 5) % 32]) << x << "," << y;
            else
                EXPECT_EQ(screen[y * 50 + x], 0xEE) << x << "," << y;
        }
}

TEST_F(TileLoader, AMissingFileAndAnotherExtensionAreReportedInAWarning) {
    // A valid sheet goes in first, so that a count of 0 after the failed load means it was
    // dropped.
    LoadSheet(1);
    bg.LoadTileSheet("nothing.bmp", palette, 0);
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "ファイルを見つけることが出来ませんでした\r\nnothing.bmp");
    EXPECT_EQ(dialogs.Boxes()[0].flags & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(bg.TileCount(), 0);  // the old sheet is gone

    // The file exists, so this message can only come from its extension.
    folder.Write("tiles.png", "x");
    bg.LoadTileSheet("tiles.png", palette, 0);
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[1].text, "サポートしているのは *.BMP だけです。");
}

TEST_F(TileLoader, InvalidSheetsGiveNoTilesAndNoMessage) {
    Picture p(64, 32, 5);
    // Rows of exactly 64 bytes with nothing after them, so taking off one byte already cuts into
    // the pixels.
    const std::string good = BmpBytes(p, false);
    std::map<std::string, std::string> cases = {
        {"one row byte short", good.substr(0, good.size() - 1)},
        {"8 bits claimed, 1 bit", [&] { std::string s = good; s[28] = 1; return s; }()},
        {"negative height", [&] { std::string s = good; tovantest::Put32(s, 22, -32); return s; }()},
        {"compressed", [&] { std::string s = good; s[30] = 2; return s; }()},
        {"no rows", good.substr(0, 1078)},
    };
    for (const auto& [what, bytes] : cases) {
        // Each case starts from a loaded tile, so a count of 0 comes from the bad file and not
        // from the case before.
        LoadSheet(1);
        folder.Write("bad.bmp", bytes);
        bg.LoadTileSheet("bad.bmp", palette, 16);
        EXPECT_EQ(bg.TileCount(), 0) << what;
        // Drawing with no sheet reports every cell and writes nothing.
        map->fill(0);
        std::vector<std::uint8_t> screen(32 * 32, 0xEE);
        EXPECT_TRUE(bg.DrawTileMap(*map, screen.data(), 0, 0, 32, 32, 0, 0, 32)) << what;
        EXPECT_EQ(screen[0], 0xEE);
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
    // The sheet's exact rows are enough; a padded file's rows are more.
    folder.Write("odd.bmp", BmpBytes(Picture(33, 32, 5), false));
    // Rows of 33 bytes, not padded to 36, still load. The 33rd column is a partial tile and is
    // dropped.
    bg.LoadTileSheet("odd.bmp", palette, 0);
    EXPECT_EQ(bg.TileCount(), 1);
}

TEST(PackedNumber, ReadsSevenBitsAByteLeastSignificantFirst) {
    // Strings with zero bytes are given their length, or they would end at the first zero. Worked
    // through, 05 81 is 5 + (1 << 7) = 133 and 00 00 84 is 4 << 14 = 65536.
    const std::map<std::string, std::uint32_t> cases = {
        {"\x85", 5},
        {std::string("\x05\x81"), 133},
        {std::string("\x00\x00\x84", 3), 65536},
        {Packed(70000), 70000},
        {Packed(0xFFFFFFFFu), 0xFFFFFFFFu},
        // A number ends at its fifth byte whatever its high bit.
        {std::string("\x01\x00\x00\x00\x00\x85", 6), 1},
        // The fifth byte's upper bits fall outside 32 bits.
        {std::string("\x7F\x7F\x7F\x7F\x7F", 5), 0xFFFFFFFFu},
    };
    for (const auto& [bytes, expected] : cases) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const std::uint8_t* cursor = p;
        std::uint32_t value = 0;
        EXPECT_TRUE(ReadPackedNumber(cursor, p + bytes.size(), value));
        EXPECT_EQ(value, expected);
        // The cursor stops just past the number. In the six-byte case it stops after five, leaving
        // 85 for the next read.
        EXPECT_EQ(cursor - p, std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(bytes.size()), 5)) << expected;
    }
    // Neither byte has the high bit and there are fewer than five, so the number is incomplete:
    // the read fails with the cursor at the end.
    const std::string cut("\x05\x05", 2);
    const auto* p = reinterpret_cast<const std::uint8_t*>(cut.data());
    const std::uint8_t* cursor = p;
    std::uint32_t value = 0;
    EXPECT_FALSE(ReadPackedNumber(cursor, p + 2, value));
    EXPECT_EQ(cursor, p + 2);
}

TEST(BGMapFile, RunsFillTheMapColumnByColumnAndAreCutAtItsEnd) {
    auto map = std::make_unique<TBGMap>();
    for (std::uint32_t run : {65536u, 70000u}) {
        map->fill(-5);
        // The data is pairs of value and run length. The joined string is a temporary that lives
        // until the call returns, so its pointer holds that long.
        FillBGMap(*map, reinterpret_cast<const std::uint8_t*>((Packed(7) + Packed(run)).data()), Packed(7).size() + Packed(run).size());
        EXPECT_EQ(std::count(map->begin(), map->end(), 7), kBGMapCells) << run;
    }
    map->fill(-5);
    // 256 cells of 3 fill column 0 down to row 255, then two cells of 4 start column 1.
    const std::string data = Packed(3) + Packed(256) + Packed(4) + Packed(2);
    FillBGMap(*map, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    EXPECT_EQ((*map)[BGMapCell(0, 255)], 3);
    EXPECT_EQ((*map)[BGMapCell(1, 0)], 4);
    EXPECT_EQ((*map)[BGMapCell(1, 1)], 4);
    EXPECT_EQ((*map)[BGMapCell(1, 2)], -5);  // past the data: kept
}

TEST(BGMapFile, BadRunsAndCutDataFillOnlyWhatIsWhole) {
    struct Case {
        const char* what;
        std::string data;
        int filled;  // cells holding 9 from cell 0 on
        int value;   // value of cell 0 when nothing is filled
    };
    const Case cases[] = {
        {"negative run", Packed(9) + Packed(0xFFFFFFFFu) + Packed(9) + Packed(2), 2, 9},
        {"zero run", Packed(9) + Packed(0) + Packed(9) + Packed(1), 1, 9},
        {"incomplete final pair", Packed(9) + Packed(3) + Packed(8), 3, 9},
        {"number cut inside", Packed(9) + Packed(3) + std::string("\x01\x01", 2), 3, 9},
        {"value alone", Packed(9), 0, -5},
        {"nothing", std::string(), 0, -5},
    };
    auto map = std::make_unique<TBGMap>();
    for (const Case& c : cases) {
        // Reset for each case, so -5 marks a cell that this case did not write.
        map->fill(-5);
        FillBGMap(*map, reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size());
        for (int k = 0; k < c.filled; ++k) EXPECT_EQ((*map)[k], 9) << c.what << " " << k;
        // The cell after the last filled one must still be -5. With nothing filled this is cell 0,
        // checked against the case's own value. A bad run uses up its pair without moving the
        // position, so the next pair still starts at cell 0.
        EXPECT_EQ((*map)[c.filled], c.filled ? -5 : c.value) << c.what;
    }
    // Bytes without an end bit make numbers of five bytes each.
    map->fill(-5);
    // The first five bytes make the value 270549121 and the other five an equal run, far longer
    // than the map, so the last cell is filled too.
    const std::string endless(10, '\x01');
    FillBGMap(*map, reinterpret_cast<const std::uint8_t*>(endless.data()), endless.size());
    EXPECT_EQ((*map)[0], 1 + (1 << 7) + (1 << 14) + (1 << 21) + (1 << 28));
    EXPECT_EQ((*map)[kBGMapCells - 1], (*map)[0]);
    // A value of 32 unsigned bits is stored as the signed cell it makes.
    const std::string big = Packed(0xFFFFFFFEu) + Packed(1);
    FillBGMap(*map, reinterpret_cast<const std::uint8_t*>(big.data()), big.size());
    EXPECT_EQ((*map)[0], -2);
}
