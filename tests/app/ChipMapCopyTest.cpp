// The chip map draws an 8-bit chip picture onto 24- and 32-bit targets from
// a copy in the target's depth: the map must come out byte for byte as the
// chips copied one by one from the picture itself, also after the
// picture's pixels, colour table, size or key change, and at any window
// position (clipped chips, negative chip numbers, wrap-around).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/CChipMap.h"
#include "app/GameDrawing.h"
#include "engine/SvDIB.h"

namespace {

unsigned g_seed = 11;
unsigned Next() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

void MakeChips8(SvDIB& chips, int height) {
    ASSERT_TRUE(chips.Create(256, height, 8));
    for (int i = 0; i < 256; ++i) chips.SetPaletteColor(i, RGB(Next() & 0xFF, Next() & 0xFF, Next() & 0xFF));
    BYTE* bits = static_cast<BYTE*>(chips.GetBits());
    for (int i = 0; i < chips.GetStride() * height; ++i) bits[i] = static_cast<BYTE>(Next());
}

// The map as the chips copied one by one from the picture itself.
void Reference(CChipMap& map, SvDIB& chips, SvDIB& target, int mapX, int mapY) {
    const int offsetX = ((mapX % 32) + 32) % 32, offsetY = ((mapY % 32) + 32) % 32;
    const int firstColumn = (mapX - offsetX) / 32, firstRow = (mapY - offsetY) / 32;
    for (int dy = 0, row = firstRow; dy <= 480; dy += 32, ++row)
        for (int dx = 0, column = firstColumn; dx <= 640; dx += 32, ++column) {
            const int chip = map.GetChip(column, row);
            const RECT source{(chip & 7) * 32, (chip >> 3) * 32, (chip & 7) * 32 + 32, (chip >> 3) * 32 + 32};
            chips.DrawTo(&target, &source, dx - offsetX, dy - offsetY);
        }
}

bool SameBytes(SvDIB& a, SvDIB& b) {
    return std::memcmp(a.GetBits(), b.GetBits(), static_cast<size_t>(a.GetStride()) * a.GetHeight()) == 0;
}

// Both targets start from the same random bytes (alpha included).
void Scramble(SvDIB& a, SvDIB& b) {
    BYTE* p = static_cast<BYTE*>(a.GetBits());
    const size_t n = static_cast<size_t>(a.GetStride()) * a.GetHeight();
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<BYTE>(Next());
    std::memcpy(b.GetBits(), p, n);
}

TEST(CChipMapCopy, EightBitChipsComeOutAsCopiedChipByChip) {
    for (int depth : {24, 32, 16, 8}) {
        SCOPED_TRACE(depth);
        SvDIB chips;
        MakeChips8(chips, 96);  // chips 0 to 23; numbers beyond draw clipped or nothing
        CChipMap map;
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 256; ++c) map.SetChip(c, r, static_cast<int>(Next() % 40) - 4);
        map.SetChipImage(&chips);
        SvDIB drawn, expected;
        ASSERT_TRUE(drawn.Create(640, 480, depth));
        ASSERT_TRUE(expected.Create(640, 480, depth));

        auto check = [&](int mapX, int mapY) {
            Scramble(drawn, expected);
            DrawMapOn(map, &drawn, mapX, mapY);
            Reference(map, chips, expected, mapX, mapY);
            EXPECT_TRUE(SameBytes(drawn, expected)) << mapX << "," << mapY;
        };
        check(0, 0);
        check(13, -7);
        check(-32 * 256 - 5, 32 * 300 + 31);

        // A changed pixel, a changed colour, a reloaded picture of another
        // size: each shows in the next frame.
        static_cast<BYTE*>(chips.GetBits())[chips.GetStride() * 95 + 3] ^= 0x5A;
        check(0, 0);
        chips.SetPaletteColor(static_cast<BYTE*>(chips.GetBits())[chips.GetStride() * 95 + 3], RGB(1, 2, 3));
        check(0, 0);
        MakeChips8(chips, 64);
        check(40, 40);
        // Keyed and see-through pictures are copied as they are.
        chips.SetColorKey(7);
        chips.EnableColorKey(TRUE);
        check(5, 9);
        chips.EnableColorKey(FALSE);
        chips.SetOpacity(90);
        check(5, 9);
        chips.SetOpacity(128);
        check(6, 9);
    }
}

}  // namespace
