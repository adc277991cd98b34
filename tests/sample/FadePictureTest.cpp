// "fade.bmp" read back from its bytes the way the game uses it: loaded, the
// palette entries 0 and 1 swapped (black opaque, entry 1 the transparent
// colour key), then one 32 by 32 tile per fade level chosen as the fade
// overlay chooses it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sample/tool/BmpWriter.h"
#include "sample/tool/FadePicture.h"

namespace {

using sample::Bytes;

std::uint32_t U16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

class FadeBmp : public ::testing::Test {
protected:
    Bytes f = sample::WriteBmp8(sample::MakeFadePicture());

    // Palette index of picture pixel (x, y), rows stored bottom-up.
    int Index(int x, int y) const {
        const std::uint32_t off = U32(f, 10), stride = 256;
        return f.at(off + (95 - y) * stride + x);
    }
    // The tile origin the fade overlay takes for a level.
    static void Tile(int level, int& x, int& y) {
        const int v = (128 - level) >> 4;  // arithmetic shift, also for levels above 128
        x = (v & 7) * 32;
        y = ((v >> 3) + 1) * 32;
    }
    // Whether the tile pixel is drawn black once the load has swapped the
    // two entries: the pixels of entry 0 (black) become entry 1 (opaque).
    bool Covered(int level, int dx, int dy) const {
        int x, y;
        Tile(level, x, y);
        return Index(x + dx, y + dy) == 0;
    }
    int Cover(int level) const {
        int n = 0;
        for (int dy = 0; dy < 32; ++dy)
            for (int dx = 0; dx < 32; ++dx) n += Covered(level, dx, dy);
        return n;
    }
};

TEST_F(FadeBmp, IsAn8BitPictureOf256By96WithBlackAtEntry0) {
    ASSERT_EQ(std::string(f.begin(), f.begin() + 2), "BM");
    EXPECT_EQ(U32(f, 2), f.size());
    EXPECT_EQ(U32(f, 14), 40u);
    EXPECT_EQ(U32(f, 18), 256u);
    EXPECT_EQ(U32(f, 22), 96u);  // positive: bottom-up
    EXPECT_EQ(U16(f, 28), 8u);
    EXPECT_EQ(U32(f, 30), 0u);   // uncompressed
    EXPECT_EQ(U32(f, 34), 256u * 96);
    EXPECT_EQ(U32(f, 10), 14u + 40 + 1024);
    EXPECT_EQ(U32(f, 54), 0u);   // entry 0: black, which the load keys on
    EXPECT_NE(U32(f, 58), 0u);   // entry 1: a colour that is not black
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_LE(Index(x, y), 1) << x << "," << y;
}

TEST_F(FadeBmp, TheLevelsTheGameUsesPickTheRightTiles) {
    // Full cover at 128, nothing at 0, the lightest tile at level 1, and
    // the row at y 0 for the levels above 128 that scenes use up to 225.
    EXPECT_EQ(Cover(128), 1024);
    EXPECT_EQ(Cover(0), 0);
    EXPECT_EQ(Cover(1), 128);
    EXPECT_EQ(Cover(64), 512);
    EXPECT_EQ(Cover(225), 1024 - 2 * 16);
    EXPECT_GT(Cover(129), 512);  // dark
    EXPECT_EQ(Cover(241), 1024 - 1);  // all but the picture's corner, tovan's key
}

TEST_F(FadeBmp, EachDarkerLevelCoversWhatTheLighterCovers) {
    // Levels 0 to 128, and separately the levels above 128: the tiles nest,
    // so a fade only ever adds black dots and never flickers.
    auto checkNested = [&](int from, int to) {
        for (int level = from; level < to; ++level)
            for (int dy = 0; dy < 32; ++dy)
                for (int dx = 0; dx < 32; ++dx)
                    if (Covered(level, dx, dy)) {
                        ASSERT_TRUE(Covered(level + 1, dx, dy)) << level;
                    }
    };
    checkNested(0, 128);
    // (The tile of the levels from 241, which no scene asks for, leaves
    // the picture's corner clear: tovan keys that pixel.)
    checkNested(129, 240);
}

TEST_F(FadeBmp, TilesRepeatWithoutSeams) {
    // The overlay lays one tile at every multiple of 32: the pattern of each
    // tile continues across its edges (it repeats every 8 pixels).
    for (int level : {1, 17, 64, 100, 129, 200})
        for (int dy = 0; dy < 32; ++dy)
            for (int dx = 0; dx < 32; ++dx)
                ASSERT_EQ(Covered(level, dx, dy), Covered(level, dx % 8, dy % 8)) << level;
}

}  // namespace
