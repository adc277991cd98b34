// 8-bit pictures onto 24 and 32 bits, the copies of the map chips and the
// fade tiles: rows of long runs (all key, one colour, one odd pixel in a
// run, short alternating runs, noise) at every alignment, against the
// rule written pixel by pixel: a key pixel leaves the destination as it
// is, any other takes its palette colour, and on 32 bits a keyed copy
// keeps the destination's alpha while an unkeyed one writes alpha 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/SvDIB.h"

namespace {

unsigned g_seed = 7;
unsigned Next() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

constexpr int kKey = 5;

// Row y of the source: its pattern by y.
int SourceIndex(int x, int y, int width) {
    const int colour = 20 + y % 7;
    switch (y % 7) {
    case 0: return kKey;
    case 1: return colour;
    case 2: return x == (y * 5) % width ? kKey : colour;          // one key pixel in a run
    case 3: return x == (y * 3) % width ? colour + 1 : colour;    // one other colour in a run
    case 4: return (x / (y % 5 + 1)) % 2 ? kKey : colour;          // short runs
    case 5: return x < width / 2 ? kKey : colour;                  // key, then colour
    default: return static_cast<int>(Next() % 3 == 0 ? kKey : Next() % 256);
    }
}

TEST(BmpCopyRuns, EightBitRunsOntoTwentyFourAndThirtyTwoBits) {
    const int widths[] = {16, 33, 70};
    const int xs[] = {0, 1, 3, 7, -5, 70};
    int compared = 0;
    for (int destBits : {24, 32})
        for (bool keyed : {true, false})
            for (int width : widths)
                for (int x : xs) {
                    SCOPED_TRACE(testing::Message() << destBits << " bits, key " << keyed << ", width " << width
                                                    << ", at " << x);
                    const int height = 21;
                    SvDIB source;
                    ASSERT_TRUE(source.Create(width, height, 8));
                    for (int i = 0; i < 256; ++i)
                        source.SetPaletteColor(i, RGB(Next() & 0xFF, Next() & 0xFF, Next() & 0xFF));
                    BYTE* bits = static_cast<BYTE*>(source.GetBits());
                    const int stride = source.GetStride();
                    for (int y = 0; y < height; ++y)
                        for (int px = 0; px < width; ++px)
                            bits[(height - 1 - y) * stride + px] = static_cast<BYTE>(SourceIndex(px, y, width));
                    source.SetColorKey(kKey);
                    source.EnableColorKey(keyed);

                    SvDIB dest;
                    ASSERT_TRUE(dest.Create(80, height + 2, destBits));
                    BYTE* d = static_cast<BYTE*>(dest.GetBits());
                    const size_t size = static_cast<size_t>(dest.GetStride()) * (height + 2);
                    for (size_t i = 0; i < size; ++i) d[i] = static_cast<BYTE>(Next());
                    std::vector<BYTE> expected(d, d + size);
                    const int bytes = destBits / 8;
                    for (int y = 0; y < height; ++y)
                        for (int px = 0; px < width; ++px) {
                            const int tx = x + px, ty = y + 1;
                            if (tx < 0 || tx >= 80) continue;
                            const int index = bits[(height - 1 - y) * stride + px];
                            if (keyed && index == kKey) continue;
                            const COLORREF c = source.GetPaletteColor(index);
                            BYTE* o = &expected[static_cast<size_t>((height + 1 - ty) * dest.GetStride() + tx * bytes)];
                            o[0] = GetBValue(c);
                            o[1] = GetGValue(c);
                            o[2] = GetRValue(c);
                            if (destBits == 32 && !keyed) o[3] = 0;
                        }
                    EXPECT_EQ(0, source.DrawTo(&dest, x, 1, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF));
                    ASSERT_EQ(0, std::memcmp(d, expected.data(), size));
                    ++compared;
                }
    EXPECT_EQ(2 * 2 * 3 * 6, compared);
}

}  // namespace
