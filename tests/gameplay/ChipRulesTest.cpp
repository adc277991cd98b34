// The chip rules of the playing scene: the chip of a world pixel, the pixel
// centre of a script's chip index, and the chip types of maptype.dat, on
// whole, cut and odd files.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/GetProgramDirectory.h"
#include "gameplay/ChipRules.h"
#include "support/TempProgramFolder.h"

namespace {

using gameplay::ChipCentre;
using gameplay::ChipIndex;
using gameplay::ChipTypeOf;
using gameplay::LoadChipTypes;

TEST(ChipRules, APixelLiesInTheChipItsKeyNames) {
    struct Case {
        int pixel;
        int chip;
    };
    // Truncating division: -31..-1 stay in chip 0; below that the column
    // wraps around the 256 chips instead of going negative.
    const Case cases[] = {{0, 0},       {31, 0},      {32, 1},       {8191, 255}, {8192, 0},  {8224, 1},
                          {-1, 0},      {-31, 0},     {-32, 255},    {-63, 255},  {-64, 254}, {-8192, 0},
                          {-8193, 0},   {-8224, 255}, {INT_MAX, 255}, {INT_MIN, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.chip, ChipIndex(c.pixel)) << "pixel " << c.pixel;
}

TEST(ChipRules, ChipCentresWrapIn32Bits) {
    EXPECT_EQ(16, ChipCentre(0));
    EXPECT_EQ(176, ChipCentre(5));
    EXPECT_EQ(-16, ChipCentre(-1));
    // 0x08000000 * 32 + 16 overflows: the 32-bit result.
    EXPECT_EQ(INT_MIN + 16, ChipCentre(0x04000000));
    EXPECT_EQ(16, ChipCentre(INT_MIN));
}

class ChipTypes : public ::testing::Test {
protected:
    std::vector<std::uint8_t> Load(const std::string& bytes) {
        folder.Write("maptype.dat", bytes);
        std::vector<std::uint8_t> table = {7, 7, 7};  // replaced, not added to
        LoadChipTypes((GetProgramDirectory() + "maptype.dat").c_str(), table);
        return table;
    }
    testsupport::TempProgramFolder folder;
};

TEST_F(ChipTypes, EveryByteIsAChipNumberLineBreaksToo) {
    const std::vector<std::uint8_t> table = Load("0111\r\n2");
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 1, 1, 221, 218, 2}), table);
    // Chips the file does not cover, below or past it, are open.
    EXPECT_EQ(0, ChipTypeOf(table, -1));
    EXPECT_EQ(0, ChipTypeOf(table, 7));
    EXPECT_EQ(0, ChipTypeOf(table, INT_MIN));
    EXPECT_EQ(0, ChipTypeOf(table, INT_MAX));
    EXPECT_EQ(2, ChipTypeOf(table, 6));
}

TEST_F(ChipTypes, MissingEmptyAndBinaryFiles) {
    std::vector<std::uint8_t> table = {1};
    LoadChipTypes((GetProgramDirectory() + "absent.dat").c_str(), table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(0, ChipTypeOf(table, 0));
    EXPECT_TRUE(Load("").empty());
    // Zero bytes and high bytes are chip numbers like any other.
    const std::vector<std::uint8_t> odd = Load(std::string("9\0\xFF", 3));
    EXPECT_EQ((std::vector<std::uint8_t>{9, 208, 207}), odd);
}

TEST_F(ChipTypes, ALargeFileCoversEveryChipNumber) {
    // Chip numbers are signed 16-bit: 32768 entries cover all of them.
    const std::vector<std::uint8_t> table = Load(std::string(32768, '5'));
    ASSERT_EQ(32768u, table.size());
    EXPECT_EQ(5, ChipTypeOf(table, 32767));
    EXPECT_EQ(0, ChipTypeOf(table, -32768));
}

}  // namespace
