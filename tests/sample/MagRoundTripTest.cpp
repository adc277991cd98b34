// The generator's MAG pictures read back by the game's own loader: decoded
// to the palette indices that were drawn, and loaded as the maker-logo scene
// loads them (from the laid-out files, converted to 8 bits) to the colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/SvDIB.h"
#include "engine/SvImageLoader.h"
#include "sample/tool/MagEncoder.h"
#include "sample/tool/MakerLogo.h"
#include "sample/tool/Outputs.h"
#include "support/TempProgramFolder.h"
#include "TestPictures.h"

namespace {

using sample::Bytes;
using sample::MagColours;
using sample::Picture;
using sample::Rgb;

// Decodes with SvImageLoader::DecodeMAG and compares every index of the
// section's memory (bottom-up rows, 4 or 8 bits) and the colour table.
void ExpectGameDecodes(const Picture& p, MagColours colours) {
    const Bytes f = sample::EncodeMag(p, colours, "round trip");
    SvImageLoader loader;
    SvImageLoader::InfoBlock info;
    void* bits = nullptr;
    HBITMAP section = loader.DecodeMAG(f.data(), f.size(), info, bits);
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(info);
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const bool c256 = colours == MagColours::k256;
    EXPECT_EQ(h.biWidth, p.Width());
    EXPECT_EQ(h.biHeight, p.Height());
    ASSERT_EQ(h.biBitCount, c256 ? 8 : 4);
    const int stride = c256 ? (p.Width() + 3) & ~3 : ((p.Width() + 1) / 2 + 3) & ~3;
    const auto* mem = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < p.Height(); ++y) {
        const std::uint8_t* row = mem + static_cast<std::size_t>(p.Height() - 1 - y) * stride;
        for (int x = 0; x < p.Width(); ++x) {
            const int index = c256 ? row[x] : (x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
            ASSERT_EQ(index, p.At(x, y)) << x << "," << y;
        }
    }
    for (std::size_t i = 0; i < p.Palette().size(); ++i) {
        const RGBQUAD& q = info->bmiColors[i];
        EXPECT_EQ((Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}), p.Palette()[i]) << i;
    }
    DeleteObject(section);
}

using sampletest::RandomCopies;

TEST(MagRoundTrip, TheGameDecodesTheMakerLogoToWhatWasDrawn) {
    ExpectGameDecodes(sample::MakeMakerLogo(false), MagColours::k16);
    ExpectGameDecodes(sample::MakeMakerLogo(true), MagColours::k16);
}

TEST(MagRoundTrip, TheGameDecodesEveryCopyFlagAndOddWidths) {
    for (int w : {1, 5, 64, 123})
        for (bool c256 : {false, true}) {
            SCOPED_TRACE(std::to_string(w) + (c256 ? " 256" : " 16"));
            ExpectGameDecodes(RandomCopies(w, 37, c256, 777), c256 ? MagColours::k256 : MagColours::k16);
        }
}

TEST(MagRoundTrip, TheLaidOutLogoLoadsAsTheLogoSceneLoadsIt) {
    testsupport::TempProgramFolder folder;
    std::ostringstream log;
    sample::WriteOutputs(folder.Path(), log);
    for (bool lit : {false, true}) {
        const Picture drawn = sample::MakeMakerLogo(lit);
        SvDIB dib;
        ASSERT_NE(dib.Load(lit ? "cg/TitleKs1b.mag" : "cg/TitleKs1a.mag"), nullptr);
        ASSERT_NE(dib.ConvertDepth(8), nullptr);
        ASSERT_EQ(dib.GetWidth(), sample::kLogoWidth);
        ASSERT_EQ(dib.GetHeight(), sample::kLogoHeight);
        for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x) {
                const Rgb c = drawn.Palette()[drawn.At(x, y)];
                ASSERT_EQ(dib.GetPixel(x, y), RGB(c.r, c.g, c.b)) << x << "," << y;
            }
        // The scene draws the whole picture over black: its edges are black.
        EXPECT_EQ(dib.GetPixel(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(dib.GetPixel(sample::kLogoWidth - 1, sample::kLogoHeight - 1), RGB(0, 0, 0));
    }
}

TEST(MagRoundTrip, TheLaidOutFadePictureLoadsWithBlackAtEntry0) {
    testsupport::TempProgramFolder folder;
    std::ostringstream log;
    sample::WriteOutputs(folder.Path(), log);
    SvDIB fade;
    ASSERT_NE(fade.Load("material\\DEF\\fade.bmp"), nullptr);
    EXPECT_EQ(fade.GetWidth(), 256);
    EXPECT_EQ(fade.GetHeight(), 96);
    EXPECT_EQ(fade.GetBitCount(), 8);
    // What the application does at start: entry 0 black, so it swaps 0
    // and 1; black stays opaque and entry 0 (the key) is the clear colour.
    ASSERT_EQ(fade.GetPaletteColor(0), RGB(0, 0, 0));
    fade.SwapPaletteIndex(0, 1);
    EXPECT_EQ(fade.GetPixel(0, 32), RGB(0, 0, 0));      // level 128: full cover
    EXPECT_NE(fade.GetPixel(0, 64), RGB(0, 0, 0));      // level 0: clear
    EXPECT_EQ(fade.GetPaletteColor(0), fade.GetPixel(0, 64));
}

}  // namespace
