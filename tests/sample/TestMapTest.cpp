// The map-load test's sample data: the map reads back with the game's own
// loader, its layers and holes are what the scene needs to show, and every
// chip looks different from every other.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/GetProgramDirectory.h"
#include "sample/tool/BmpWriter.h"
#include "sample/tool/TestMap.h"
#include "scenes/CSMEMap.h"
#include "support/TempProgramFolder.h"

namespace {

TEST(SampleTestMap, ReadsBackWithTheGamesLoader) {
    testsupport::TempProgramFolder dir;
    const sample::Bytes bytes = sample::MakeTestMap();
    dir.Write("Test.sme", std::string(bytes.begin(), bytes.end()));
    CSMEMap map;
    ASSERT_EQ(0, map.Load((GetProgramDirectory() + "Test.sme").c_str()));
    EXPECT_EQ(sample::kTestMapWidth, map.Width());
    EXPECT_EQ(sample::kTestMapHeight, map.Height());
    ASSERT_EQ(sample::kTestMapLayers, map.GetLayerCount());
    // A width that does not divide 2^24 shows a wrong wrap far left.
    EXPECT_NE(0, (1 << 24) % sample::kTestMapWidth);

    int holes = 0, things = 0;
    for (int layer = 0; layer < 2; ++layer) {
        const CSMEMap::Layer* l = map.GetLayer(layer);
        ASSERT_TRUE(l);
        for (int y = 0; y < sample::kTestMapHeight; ++y)
            for (int x = 0; x < sample::kTestMapWidth; ++x) {
                const std::uint32_t cell = l->cells[static_cast<std::size_t>(y * sample::kTestMapWidth + x)];
                ASSERT_EQ(sample::TestMapCell(layer, x, y), cell);
                const int picture = static_cast<int>((cell >> 16) & 0xFF);
                if (layer == 0) {
                    // The ground is whole: chips of row 0 of picture 1.
                    ASSERT_EQ(1, picture);
                    ASSERT_EQ(0u, (cell >> 8) & 0xFF);
                } else if (picture == 0) {
                    ++holes;  // names the empty entry: the ground shows
                } else {
                    ASSERT_EQ(1, picture);
                    ASSERT_EQ(1u, (cell >> 8) & 0xFF);
                    ++things;
                }
                ASSERT_LT(cell & 0xFF, static_cast<std::uint32_t>(sample::kMapChipColumns));
            }
    }
    EXPECT_GT(holes, things);
    EXPECT_GT(things, 20);
}

TEST(SampleTestMap, EveryChipDiffers) {
    const sample::Picture chips = sample::MakeMapChips();
    ASSERT_EQ(sample::kMapChipColumns * 32, chips.Width());
    ASSERT_EQ(sample::kMapChipRows * 32, chips.Height());
    std::set<std::vector<std::uint8_t>> seen;
    for (int row = 0; row < sample::kMapChipRows; ++row)
        for (int column = 0; column < sample::kMapChipColumns; ++column) {
            std::vector<std::uint8_t> pixels;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) pixels.push_back(chips.At(column * 32 + x, row * 32 + y));
            EXPECT_TRUE(seen.insert(pixels).second) << column << ", " << row;
        }
}

}  // namespace
