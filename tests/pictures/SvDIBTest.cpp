// SvDIB: creation, pixels, fills, palette, depth conversion, alpha set-up,
// window drawing through a device context, and BMP saving byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/CScene.h"
#include "engine/SvDIB.h"
#include "support/DialogRecorder.h"
#include "support/TempProgramFolder.h"

namespace {

std::uint32_t U32(const std::string& s, size_t at) {
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8) |
           (static_cast<unsigned char>(s[at + 2]) << 16) | (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}

TEST(SvDIB, CreateFillsTheHeaderAndTheRamp) {
    SvDIB d;
    ASSERT_TRUE(d.Create(640, 480, 24));
    const BITMAPINFOHEADER& h = d.GetBitmapInfo()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biSizeImage, 640u * 480 * 3);
    EXPECT_EQ(d.GetPixel(639, 479), 0u);

    SvDIB p;
    ASSERT_TRUE(p.Create(5, 3, 8));
    const RGBQUAD& e0 = p.GetBitmapInfo()->bmiColors[0];
    EXPECT_EQ(e0.rgbBlue, 128);
    EXPECT_EQ(e0.rgbGreen, 0);
    EXPECT_EQ(e0.rgbRed, 128);
    EXPECT_EQ(p.GetPaletteColor(255), RGB((255 + 128) % 256, (2 * 255) % 256, 128 + 255 / 2));
    EXPECT_EQ(p.GetStride(), 8);
}

TEST(SvDIB, CreationLimits) {
    SvDIB d;
    EXPECT_FALSE(d.Create(0, 10, 24));
    EXPECT_FALSE(d.Create(10, -1, 24));
    EXPECT_FALSE(d.Create(10, 10, 7));
    EXPECT_FALSE(d.Create(16385, 1, 8));
    EXPECT_FALSE(d.Create(16384, 16384, 32));  // 1 GiB of pixels
    EXPECT_TRUE(d.Create(16384, 1, 32));
    EXPECT_FALSE(d.GetBitmapHandle() == nullptr);
}

TEST(SvDIB, PixelsOutsideAndRoundTrips) {
    for (int bits : {24, 32}) {
        SvDIB d;
        d.Create(3, 2, bits);
        EXPECT_EQ(d.GetPixel(3, 0), 0x050101u);
        EXPECT_EQ(d.GetPixel(0, 2), 0x050101u);
        EXPECT_EQ(d.GetPixel(-1, 0), 0x050101u);
        EXPECT_EQ(d.SetPixel(3, 0, 0xFFFFFF), 1);
        EXPECT_EQ(d.SetPixel(0, 2, 0xFFFFFF), 1);
        COLORREF c = RGB(1, 2, 3) | (bits == 32 ? 0x80000000u : 0u);
        EXPECT_EQ(d.SetPixel(2, 1, c), 0);
        EXPECT_EQ(d.GetPixel(2, 1), c);
        std::string before(static_cast<char*>(d.GetBits()), static_cast<size_t>(d.GetStride() * 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) d.SetPixel(x, y, d.GetPixel(x, y));
        EXPECT_EQ(std::string(static_cast<char*>(d.GetBits()), before.size()), before);
        // Row 1 (the bottom) is the first stored row.
        EXPECT_EQ(static_cast<BYTE*>(d.GetBits())[2 * (bits / 8)], 3);
    }
    SvDIB sixteen;
    sixteen.Create(1, 1, 16);
    EXPECT_EQ(sixteen.SetPixel(0, 0, 0), 1);
}

TEST(SvDIB, FillRectClampsEveryEdge) {
    SvDIB d;
    d.Create(4, 3, 8);
    d.FillRect(7, 2, 0, 2, 3);  // right <= left
    d.FillRect(7, -20, -20, -10, -10);  // wholly left of and above the picture
    d.FillRect(7, -5, 1, -1, 2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(static_cast<BYTE*>(d.GetBits())[y * 4 + x], 0);
    d.FillRect(9, -10, -10, 0x7FFFFFFF, 0x7FFFFFFF);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(static_cast<BYTE*>(d.GetBits())[i], 9);

    for (int bits : {16, 24, 32}) {
        SvDIB e;
        e.Create(5, 4, bits);
        e.FillRect(RGB(8, 16, 248) | 0x40000000, 1, 1, 3, 0x7FFFFFFF);
        EXPECT_EQ(e.GetPixel(0, 0) & 0xFFFFFF, 0u);
        COLORREF want = RGB(8, 16, 248) | (bits == 32 ? 0x40000000u : 0u);
        EXPECT_EQ(e.GetPixel(2, 3), want) << bits;
        EXPECT_EQ(e.GetPixel(3, 3) & 0xFFFFFF, 0u);
    }

    // A rectangle left of the picture must not fill through a GDI path either.
    SvDIB g;
    g.Create(4, 4, 24);
    g.GetDC(false);
    g.FillRect(0xFFFFFF, -8, -8, -2, -2);
    EXPECT_EQ(g.GetPixel(0, 0), 0u);
}

TEST(SvDIB, FillRgbKeepAlphaAndAlphaRect) {
    SvDIB d;
    d.Create(3, 3, 32);
    d.SetPixel(1, 1, RGB(1, 1, 1) | 0x11000000);
    d.SetPixel(2, 2, RGB(1, 1, 1) | 0x22000000);
    d.FillRgbKeepAlpha(RGB(10, 20, 30), 1, 1, 0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_EQ(d.GetPixel(1, 1), RGB(10, 20, 30) | 0x11000000);
    EXPECT_EQ(d.GetPixel(2, 2), RGB(10, 20, 30) | 0x22000000);
    EXPECT_EQ(d.GetPixel(0, 0), 0u);
    d.SetAlphaRect(0x99, -5, -5, 2, 1);
    EXPECT_EQ(d.GetPixel(1, 0) >> 24, 0x99u);
    EXPECT_EQ(d.GetPixel(1, 1) >> 24, 0x11u);
}

TEST(SvDIB, PaletteOperations) {
    SvDIB d;
    d.Create(2, 2, 8);
    static_cast<BYTE*>(d.GetBits())[0] = 3;
    static_cast<BYTE*>(d.GetBits())[1] = 5;
    EXPECT_EQ(d.SetPaletteColor(3, RGB(1, 2, 3)), RGB((3 + 128) % 256, 6, 129));
    d.SetPaletteColor(5, RGB(7, 8, 9));
    EXPECT_EQ(d.FindPaletteColor(RGB(7, 8, 9)), 5);
    EXPECT_EQ(d.FindPaletteColor(RGB(250, 250, 250)), -1);
    d.SwapPaletteIndex(3, 5);
    EXPECT_EQ(static_cast<BYTE*>(d.GetBits())[0], 5);
    EXPECT_EQ(static_cast<BYTE*>(d.GetBits())[1], 3);
    EXPECT_EQ(d.GetPaletteColor(5), RGB(1, 2, 3));
    EXPECT_EQ(d.GetPixel(0, 1), RGB(1, 2, 3));  // the colour stays where it was
    d.SwapPaletteIndex(3, 256);  // nothing
    EXPECT_EQ(d.GetPaletteColor(3), RGB(7, 8, 9));
}

TEST(SvDIB, ConvertDepthKeepsKeyAndOpacity) {
    SvDIB d;
    d.Create(2, 1, 24);
    d.SetPixel(0, 0, RGB(255, 128, 8));
    d.SetPixel(1, 0, RGB(255, 0, 255));
    d.SetOpacity(60);
    d.SetColorKey(RGB(255, 0, 255));
    d.EnableColorKey(TRUE);
    ASSERT_TRUE(d.ConvertDepth(16));
    EXPECT_EQ(d.GetBitCount(), 16);
    EXPECT_EQ(d.GetOpacity(), 60);
    EXPECT_TRUE(d.IsColorKeyEnabled());
    // Every pixel converted, the key pixel too.
    EXPECT_EQ(d.GetPixel(0, 0), RGB(248, 128, 8));
    EXPECT_EQ(d.GetPixel(1, 0), RGB(248, 0, 248));
}

TEST(SvDIB, ConvertDepthTo16FromEveryDepth) {
    testsupport::DialogRecorder boxes;
    // 32 and 4 bits have no blitter path to 16: converted directly.
    SvDIB deep;
    deep.Create(1, 1, 32);
    deep.SetPixel(0, 0, RGB(200, 100, 50) | 0x00000000);
    deep.EnableAlpha(false);
    ASSERT_TRUE(deep.ConvertDepth(16));
    EXPECT_EQ(deep.GetPixel(0, 0), RGB(200, 96, 48));

    SvDIB nibble;
    nibble.Create(2, 1, 4);
    nibble.SetPaletteColor(1, RGB(64, 32, 16));
    static_cast<BYTE*>(nibble.GetBits())[0] = 0x10;
    ASSERT_TRUE(nibble.ConvertDepth(16));
    EXPECT_EQ(nibble.GetPixel(0, 0), RGB(64, 32, 16));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(SvDIB, ConvertDepthByGdiRules) {
    // 16 -> 24 expands by a left shift of 3; 24 -> 32 gives alpha 255.
    SvDIB d;
    d.Create(1, 1, 16);
    static_cast<BYTE*>(d.GetBits())[0] = 0xFF;
    static_cast<BYTE*>(d.GetBits())[1] = 0x7F;
    ASSERT_TRUE(d.ConvertDepth(24));
    EXPECT_EQ(d.GetPixel(0, 0), RGB(248, 248, 248));
    ASSERT_TRUE(d.ConvertDepth(32));
    EXPECT_EQ(d.GetPixel(0, 0), RGB(248, 248, 248) | 0xFF000000);
    // 24 -> 8 maps onto the picture's own (all-black) table.
    SvDIB e;
    e.Create(1, 1, 24);
    e.SetPixel(0, 0, RGB(255, 255, 255));
    ASSERT_TRUE(e.ConvertDepth(8));
    EXPECT_EQ(e.GetPixel(0, 0), 0u);
    // 4 -> 8 keeps indices and colours.
    SvDIB f;
    f.Create(2, 1, 4);
    static_cast<BYTE*>(f.GetBits())[0] = 0x5A;
    ASSERT_TRUE(f.ConvertDepth(8));
    EXPECT_EQ(static_cast<BYTE*>(f.GetBits())[0], 5);
    EXPECT_EQ(static_cast<BYTE*>(f.GetBits())[1], 10);
}

TEST(SvDIB, EnableAlphaOnce) {
    SvDIB d;
    d.Create(2, 2, 24);
    d.SetColorKey(RGB(1, 2, 3));
    d.EnableAlpha(true);
    EXPECT_EQ(d.GetBitCount(), 32);
    EXPECT_TRUE(d.HasAlpha());
    EXPECT_EQ(d.GetPixel(1, 1) >> 24, 255u);
    EXPECT_EQ(d.GetColorKey(), RGB(1, 2, 3) | 0xFF000000);
    d.SetPixel(1, 1, 0x10000000);
    d.EnableAlpha(true);  // already on: nothing converted or reset
    EXPECT_EQ(d.GetPixel(1, 1), 0x10000000u);
}

TEST(SvDIB, AlphaFromMaskAndColour) {
    SvDIB mask;
    mask.Create(2, 1, 24);
    mask.SetPixel(0, 0, RGB(10, 0, 0));
    mask.SetPixel(1, 0, RGB(20, 0, 0));
    SvDIB d;
    d.Create(3, 2, 24);
    d.SetPixel(2, 1, RGB(5, 6, 7));
    EXPECT_FALSE(d.AlphaFromMask(nullptr));
    ASSERT_TRUE(d.AlphaFromMask(&mask));
    EXPECT_TRUE(d.HasAlpha());
    EXPECT_EQ(d.GetPixel(0, 0) >> 24, 10u);
    EXPECT_EQ(d.GetPixel(1, 1) >> 24, 20u);
    EXPECT_EQ(d.GetPixel(2, 1), RGB(5, 6, 7) | (10u << 24));  // mask tiled

    d.SetAlphaForColor(RGB(5, 6, 7), 99);
    EXPECT_EQ(d.GetPixel(2, 1), RGB(5, 6, 7) | (99u << 24));
    EXPECT_EQ(d.GetPixel(0, 0) >> 24, 10u);
}

TEST(SvDIB, DrawToDCThroughATargetDC) {
    SvDIB d;
    d.Create(4, 3, 8);
    d.SetPaletteColor(1, RGB(255, 0, 0));
    d.FillRect(1, 1, 1, 3, 2);
    std::vector<std::uint32_t> screen(6 * 5, 0xDEADBEEF);
    platform::PixelTarget t;
    t.bits = reinterpret_cast<std::uint8_t*>(screen.data());
    t.width = 6;
    t.height = 5;
    t.stride = 24;
    t.bitCount = 32;
    t.bottomUp = false;
    HDC dc = platform::CreateTargetDC(t);
    d.DrawToDC(dc, 2, 1, -1, 0, 4, 3);  // srcX < 0 moves the destination
    DeleteDC(dc);
    // Picture (0..2, 0..2) lands at window (3.., 1..).
    EXPECT_EQ(screen[1 * 6 + 2], 0xDEADBEEFu);
    EXPECT_EQ(screen[2 * 6 + 4] & 0xFFFFFF, 0xFF0000u);  // picture (1, 1)
    EXPECT_EQ(screen[1 * 6 + 3] & 0xFFFFFF, 0x800080u);  // ramp entry 0: red 128, blue 128
    EXPECT_EQ(screen[1 * 6 + 5] & 0xFFFFFF, screen[1 * 6 + 3] & 0xFFFFFF);  // 3 columns drawn
    EXPECT_EQ(screen[4 * 6 + 3], 0xDEADBEEFu);
}

TEST(SvDIB, MemoryDCSurvivesNewSectionsAndFeedsText) {
    SvDIB d;
    d.Create(2, 2, 32);
    HDC dc = d.GetDC(true);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    SetBkColor(dc, RGB(1, 2, 3));
    d.Create(5, 4, 24);  // the DC is made again with its background settings
    HDC again = d.GetMemoryDC();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetBkMode(again), TRANSPARENT);
    EXPECT_EQ(GetBkColor(again), RGB(1, 2, 3));
    platform::PixelTarget t;
    ASSERT_TRUE(platform::GetDCPixelTarget(again, t));
    EXPECT_EQ(t.width, 5);
    EXPECT_EQ(t.bitCount, 24);
    EXPECT_EQ(t.bits, d.GetBits());

    SvDIB fresh;
    fresh.Create(1, 1, 8);
    HDC opaque = fresh.GetDC(false);
    EXPECT_EQ(GetBkMode(opaque), OPAQUE);
    EXPECT_EQ(GetBkColor(opaque), 0xFFFFFFu);
    EXPECT_EQ(platform::GetSelectedFont(opaque), nullptr);
}

TEST(SvDIB, ShareFromShowsTheOtherPicture) {
    SvDIB owner;
    owner.Create(2, 2, 24);
    owner.SetPixel(1, 1, RGB(9, 9, 9));
    {
        SvDIB view;
        view.SetOpacity(50);
        EXPECT_EQ(view.ShareFrom(&owner), owner.GetBitmapHandle());
        EXPECT_EQ(view.GetPixel(1, 1), RGB(9, 9, 9));
        EXPECT_EQ(view.GetOpacity(), 50);
        view.GetDC(false);
    }
    // The view's end leaves the owner's section alone.
    EXPECT_EQ(owner.GetPixel(1, 1), RGB(9, 9, 9));
}

// A view that makes a picture of its own draws through its DC into that
// picture, not into the one it showed before.
TEST(SvDIB, AViewsDCSelectsItsOwnNewBitmap) {
    for (bool withHeader : {false, true}) {
        SCOPED_TRACE(withHeader ? "CreateSection" : "Create");
        SvDIB owner;
        owner.Create(2, 2, 24);
        owner.FillRect(RGB(9, 9, 9), 0, 0, 2, 2);
        SvDIB view;
        view.ShareFrom(&owner);
        view.GetDC(false);
        if (withHeader) {
            const BITMAPINFOHEADER header = platform::MakeDibHeader(2, 2, 24);
            ASSERT_NE(nullptr, view.CreateSection(&header));
        } else {
            ASSERT_NE(nullptr, view.Create(2, 2, 24));
        }
        view.FillRect(0, 0, 0, 2, 2);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        const RECT all{0, 0, 2, 2};
        FillRect(view.GetDC(false), &all, blue);
        DeleteObject(blue);
        EXPECT_EQ(RGB(0, 0, 255), view.GetPixel(1, 1));
        EXPECT_EQ(RGB(9, 9, 9), owner.GetPixel(1, 1));
    }
}

TEST(SvDIB, ClearTargetClearsToTheKey) {
    struct Clearing : CScene {
        void OnDraw(SvDIB* target) override { ClearTarget(target); }
    } scene;
    SvDIB d;
    d.Create(3, 3, 32);
    d.FillRect(0xFFFFFFFF, 0, 0, 3, 3);
    d.SetColorKey(RGB(1, 2, 3));
    scene.OnDraw(&d);
    EXPECT_EQ(d.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(d.GetPixel(2, 2), RGB(1, 2, 3));
}

TEST(SvDIB, SaveBMPWritesTheSpecifiedBytes) {
    testsupport::TempProgramFolder folder;
    SvDIB d;
    d.Create(3, 2, 8);
    d.SetPixel(0, 0, 7);
    d.SaveBMP("a.bmp", true);
    std::string a = folder.Read("a.bmp");
    ASSERT_EQ(a.size(), 14u + 40 + 1024 + 8);
    EXPECT_EQ(a.substr(0, 2), "BM");
    EXPECT_EQ(U32(a, 2), 0u);  // file size 0
    EXPECT_EQ(U32(a, 6), 0u);
    EXPECT_EQ(U32(a, 10), 1078u);
    EXPECT_EQ(U32(a, 14), 40u);
    EXPECT_EQ(U32(a, 18), 3u);
    EXPECT_EQ(U32(a, 22), 2u);
    EXPECT_EQ(U32(a, 26), 1u | (8u << 16));
    for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(U32(a, at), 0u);
    EXPECT_EQ(std::memcmp(a.data() + 54, d.GetBitmapInfo()->bmiColors, 1024), 0);
    EXPECT_EQ(static_cast<unsigned char>(a[1078 + 4]), 7);  // top row stored last

    SvDIB deep;
    deep.Create(2, 1, 32);
    deep.SetPixel(0, 0, RGB(10, 20, 30) | 0x80000000);
    deep.SaveBMP("shot.bmp", true);
    std::string s24 = folder.Read("shot.bmp"), s32 = folder.Read("shot.bmp32");
    ASSERT_EQ(s24.size(), 54u + 8);
    EXPECT_EQ(U32(s24, 10), 54u);
    EXPECT_EQ(static_cast<unsigned char>(s24[28]), 24);
    EXPECT_EQ(static_cast<unsigned char>(s24[54]), 30);
    ASSERT_EQ(s32.size(), 54u + 8);
    EXPECT_EQ(static_cast<unsigned char>(s32[28]), 32);
    EXPECT_EQ(static_cast<unsigned char>(s32[57]), 0x80);

    SvDIB sixteen;
    sixteen.Create(2, 2, 16);
    sixteen.SaveBMP("s.bmp", true);
    EXPECT_EQ(static_cast<unsigned char>(folder.Read("s.bmp")[28]), 24);
    EXPECT_FALSE(folder.Exists("s.bmp32"));

    // A longer old file is cut to what is written.
    folder.Write("a.bmp", std::string(5000, 'x'));
    d.SaveBMP("a.bmp", false);
    EXPECT_EQ(folder.Read("a.bmp").size(), 14u + 40 + 1024 + 8);
}

}  // namespace
