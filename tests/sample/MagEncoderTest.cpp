// The MAG encoder against a small reference decoder written here from the
// format's description, in the way the game's loader works: into bottom-up
// DIB memory with a four-byte stride, starting at the top picture row, each
// copy reaching back a fixed number of bytes and rows in that memory. It is
// stricter than the game's loader (MagRoundTripTest): a copy from beyond the
// start of a row, a table of another size, or bytes after the pixel data
// fail here, and it reports which copy flags occurred.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sample/tool/MagEncoder.h"
#include "sample/tool/MakerLogo.h"
#include "TestPictures.h"

namespace {

using sample::Bytes;
using sample::MagColours;
using sample::Picture;
using sample::Rgb;

struct Decoded {
    int width = 0, height = 0;
    bool c256 = false;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> indices;  // top-down, one per pixel
    std::set<int> flagsUsed;            // which copy flags occurred
};

std::uint32_t U16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Copy distances: units of 2 bytes to the left, picture rows up.
constexpr int kLeft[16] = {0, 1, 2, 4, 0, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
constexpr int kUp[16] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 4, 4, 4, 8, 8, 8, 16};

std::optional<Decoded> ReferenceDecode(const Bytes& f) {
    if (f.size() < 12 || std::string(f.begin(), f.begin() + 8) != "MAKI02  ") return std::nullopt;
    std::size_t h = 12;  // the comment runs up to and including 0x1A
    while (h < f.size() && f[h] != 0x1A) ++h;
    ++h;
    if (h + 32 > f.size()) return std::nullopt;
    Decoded d;
    const std::uint8_t mode = f[h + 3];
    if (mode & 4) return std::nullopt;
    d.c256 = (mode & 0x80) != 0;
    const int sx = static_cast<std::int16_t>(U16(f, h + 4)), sy = static_cast<std::int16_t>(U16(f, h + 6));
    const int ex = static_cast<std::int16_t>(U16(f, h + 8)), ey = static_cast<std::int16_t>(U16(f, h + 10));
    const std::size_t offA = h + U32(f, h + 12), offB = h + U32(f, h + 16), offP = h + U32(f, h + 24);
    d.width = ex - sx + 1;
    d.height = ey - sy + 1;
    const int count = d.c256 ? 256 : 16;
    if (32 + 3 * count != static_cast<int>(U32(f, h + 12))) return std::nullopt;  // the encoder writes full tables
    for (int i = 0; i < count; ++i) {
        const std::size_t p = h + 32 + 3 * i;
        d.palette.push_back({f.at(p + 1), f.at(p), f.at(p + 2)});  // stored green, red, blue
    }
    const int positions = d.c256 ? ex / 4 - sx / 4 + 1 : ex / 8 - sx / 8 + 1;
    const int stride = d.c256 ? (d.width + 3) & ~3 : ((d.width + 1) / 2 + 3) & ~3;
    std::vector<std::uint8_t> mem(static_cast<std::size_t>(stride) * d.height);
    std::vector<std::uint8_t> flag(positions, 0);
    std::size_t a = offA, b = offB, px = offP;
    std::uint8_t aByte = f.at(a++), mask = 0x80;
    for (int row = 0; row < d.height; ++row) {
        // Picture row `row` is memory row height - 1 - row.
        long out = static_cast<long>(d.height - 1 - row) * stride;
        for (int i = 0; i < positions; ++i) {
            if (aByte & mask) flag[i] ^= f.at(b++);
            mask >>= 1;
            if (!mask) {
                mask = 0x80;
                // Taken only when another flag follows, so the last byte of
                // flag A is never overrun.
                if (row < d.height - 1 || i < positions - 1) aByte = f.at(a++);
            }
            for (int nibble : {flag[i] >> 4, flag[i] & 15}) {
                if (out < 0 || out + 2 > static_cast<long>(mem.size())) return std::nullopt;
                if (nibble == 0) {
                    mem[out] = f.at(px++);
                    mem[out + 1] = f.at(px++);
                } else {
                    d.flagsUsed.insert(nibble);
                    const long from = out - 2L * kLeft[nibble] + static_cast<long>(kUp[nibble]) * stride;
                    if (from < 0 || from + 2 > static_cast<long>(mem.size())) return std::nullopt;
                    // A copy must come from the same picture row or a row
                    // above, never from the end of the row below.
                    if (from / stride != out / stride + kUp[nibble]) return std::nullopt;
                    mem[out] = mem[from];
                    mem[out + 1] = mem[from + 1];
                }
                out += 2;
            }
        }
    }
    if (px != f.size()) return std::nullopt;  // the pixel data ends the file
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t* line = &mem[static_cast<std::size_t>(d.height - 1 - y) * stride];
        for (int x = 0; x < d.width; ++x)
            d.indices.push_back(d.c256 ? line[x] : (x % 2 ? line[x / 2] & 15 : line[x / 2] >> 4));
    }
    return d;
}

void ExpectRoundTrip(const Picture& p, MagColours colours, std::set<int>* flagsUsed = nullptr) {
    const auto decoded = ReferenceDecode(sample::EncodeMag(p, colours, "test"));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->c256, colours == MagColours::k256);
    ASSERT_EQ(decoded->width, p.Width());
    ASSERT_EQ(decoded->height, p.Height());
    EXPECT_EQ(decoded->indices, p.Pixels());
    for (std::size_t i = 0; i < p.Palette().size(); ++i) EXPECT_EQ(decoded->palette[i], p.Palette()[i]) << i;
    if (flagsUsed) flagsUsed->insert(decoded->flagsUsed.begin(), decoded->flagsUsed.end());
}

using sampletest::RandomCopies;
using sampletest::Ramp;

TEST(MagEncoder, TheMakerLogoDecodesToWhatWasDrawn) {
    for (bool lit : {false, true}) {
        SCOPED_TRACE(lit ? "B" : "A");
        ExpectRoundTrip(sample::MakeMakerLogo(lit), MagColours::k16);
    }
}

TEST(MagEncoder, EveryCopyFlagRoundTripsInBothColourDepths) {
    for (bool c256 : {false, true}) {
        SCOPED_TRACE(c256 ? "256 colours" : "16 colours");
        std::set<int> used;
        ExpectRoundTrip(RandomCopies(64, 40, c256), c256 ? MagColours::k256 : MagColours::k16, &used);
        EXPECT_EQ(used.size(), 15u);
    }
}

TEST(MagEncoder, WidthsThatDoNotFillTheLastFlagByte) {
    // Widths around the 8- and 4-pixel flag bytes, heights of one row and
    // of more rows than the longest copy reaches.
    for (int w : {1, 2, 3, 4, 5, 7, 9, 13, 17, 30, 321})
        for (int h : {1, 2, 17, 19}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            ExpectRoundTrip(RandomCopies(w, h, false), MagColours::k16);
            ExpectRoundTrip(RandomCopies(w, h, true), MagColours::k256);
        }
}

TEST(MagEncoder, FlatPictureIsMostlyFlags) {
    Picture p(320, 200, Ramp(16));
    p.FillRect(0, 100, 320, 100, 3);
    const Bytes f = sample::EncodeMag(p, MagColours::k16, "flat");
    ExpectRoundTrip(p, MagColours::k16);
    // Two flat halves: a few literal units and flag B bytes where each half
    // starts; everything else is copies whose flags repeat the line above.
    const std::size_t h = 17;
    EXPECT_LT(U32(f, h + 20) + U32(f, h + 28), 64u);
}

TEST(MagEncoder, HeaderFields) {
    const Bytes f = sample::EncodeMag(sample::MakeMakerLogo(false), MagColours::k16, "logo");
    ASSERT_EQ(std::string(f.begin(), f.begin() + 8), "MAKI02  ");
    EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "logo");
    const std::size_t h = 17;
    ASSERT_EQ(f[16], 0x1A);
    EXPECT_EQ(f[h + 3], 0);  // 16 colours, no special mode
    EXPECT_EQ(U16(f, h + 4), 0u);
    EXPECT_EQ(U16(f, h + 6), 0u);
    EXPECT_EQ(U16(f, h + 8), static_cast<std::uint32_t>(sample::kLogoWidth - 1));
    EXPECT_EQ(U16(f, h + 10), static_cast<std::uint32_t>(sample::kLogoHeight - 1));
    EXPECT_EQ(U32(f, h + 12), 32u + 48);
    EXPECT_EQ(U32(f, h + 16) + U32(f, h + 20), U32(f, h + 24));  // flag B ends where the pixels start
    EXPECT_EQ(h + U32(f, h + 24) + U32(f, h + 28), f.size());
    const std::size_t sizeA = U32(f, h + 16) - U32(f, h + 12);
    EXPECT_EQ(sizeA % 2, 0u);
    EXPECT_EQ(sizeA, (40u * 72 / 8 + 1) & ~1u);  // one bit per flag byte, padded to even
}

TEST(MagEncoder, RefusesWhatCannotBeStored) {
    Picture p(8, 2, Ramp(16));
    EXPECT_THROW(sample::EncodeMag(p, MagColours::k16, "a\x1A" "b"), std::invalid_argument);
    Picture wide(8, 2, Ramp(256));
    EXPECT_THROW(sample::EncodeMag(wide, MagColours::k16, ""), std::invalid_argument);  // 256 entries in 16
    Picture high(8, 2, Ramp(16));
    high.Set(3, 1, 16);  // an index beyond 16 colours
    EXPECT_THROW(sample::EncodeMag(high, MagColours::k16, ""), std::invalid_argument);
    // A one-colour palette would be shown as a grey ramp by readers.
    Picture grey(8, 2, std::vector<Rgb>(16, Rgb{9, 9, 9}));
    EXPECT_THROW(sample::EncodeMag(grey, MagColours::k16, ""), std::invalid_argument);
    Picture black(8, 2, std::vector<Rgb>{Rgb{}});  // padded with black: one colour
    EXPECT_THROW(sample::EncodeMag(black, MagColours::k16, ""), std::invalid_argument);
}

}  // namespace
