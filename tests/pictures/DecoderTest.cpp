// The image loader on pictures the tests write: BMP at every depth and
// header size, MAG streams with every kind of unit, PNG of every kind, the
// system reader's formats, and the resource table. Pixels are checked
// through SvDIB::Load and GetPixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/SvDIB.h"
#include "engine/SvImageLoader.h"
#include "support/DialogRecorder.h"
#include "support/TempProgramFolder.h"

namespace {

using fixtures::BmpSpec;
using fixtures::MagPlan;

// RGBQUAD stores blue first while a COLORREF keeps red in its low byte, so the channels are passed
// by name and not copied as one value.
COLORREF FixtureRef(int i) {
    RGBQUAD q = fixtures::FixtureColour(i);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Tests reach the loader in two ways. DecodeRaw and Decodes call SvImageLoader directly, while
// LoadFile goes through SvDIB::Load, which can also fall back on the system reader. A picture that
// fails the first and passes the second was therefore read by the system reader.
class Decoders : public ::testing::Test {
protected:
    void SetUp() override {
        // Notices are shown once until they are reset, so a test that counts message boxes depends
        // on this running first.
        SvImageLoader::ResetNotices();
        SvDIB::ResetCopyNotices();
    }
    void TearDown() override {
        // The resource table outlasts a test. Clearing it here also covers a test that stopped at
        // a failed ASSERT before it could clear the table itself.
        SvImageLoader::SetResources({});
        SvImageLoader::ResetNotices();
    }
    // Writes the bytes as a file and loads it.
    bool LoadFile(SvDIB& dib, const std::string& bytes, const std::string& name = "pic.dat") {
        folder.Write(name, bytes);
        return dib.Load(name.c_str()) != nullptr;
    }
    // The result is a bitmap the caller must delete, null, or the marker SvImageLoader::Refused().
    // The out parameters are passed straight to the loader.
    HBITMAP DecodeRaw(const std::string& bytes, SvImageLoader::InfoBlock& info, void*& bits, DWORD& key) {
        SvImageLoader loader;
        return loader.DecodeMemory(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), info, bits, key);
    }
    bool Decodes(const std::string& bytes) {
        SvImageLoader::InfoBlock info;
        void* bits = nullptr;
        // Starts as the value that stands for no colour key, the same one
        // BmpImageSizeZeroUsesTheAlignedStride expects back for a plain BMP.
        DWORD key = 0xFFFFFFFF;
        HBITMAP b = DecodeRaw(bytes, info, bits, key);
        // Refused() is a marker and not a bitmap, so it must not reach DeleteObject. Both it and
        // null count as not decoded.
        if (b && b != SvImageLoader::Refused()) {
            DeleteObject(b);
            return true;
        }
        return false;
    }

    testsupport::TempProgramFolder folder;
    testsupport::DialogRecorder boxes;
};

// --- BMP -------------------------------------------------------------------

std::uint32_t BmpPixel(int bits, int x, int y) {
    // Each formula depends on both x and y, so swapped axes, flipped rows or a wrong stride change
    // the result. At 4 bits, pixel (2, 1) is 2 + 3 = 5. The 16-bit mask keeps 15 bits, because a
    // 5-5-5 pixel leaves the top bit unused.
    switch (bits) {
    case 1: return static_cast<std::uint32_t>((x + y) & 1);
    case 4: return static_cast<std::uint32_t>((x + 3 * y) & 15);
    case 8: return static_cast<std::uint32_t>((x * 7 + 31 * y) & 255);
    case 16: return static_cast<std::uint32_t>((x * 1057 + y * 3301) & 0x7FFF);
    case 24: return static_cast<std::uint32_t>((x * 0x010305 + y * 0x402010) & 0xFFFFFF);
    default: return static_cast<std::uint32_t>(x * 0x01030507u + y * 0x40201009u);
    }
}

// Turns a stored pixel value into what GetPixel should return. Five-bit channels are shifted up by
// 3 with zero low bits, so 31 becomes 248 and not 255; the 16-bit value 1057 (1, 1, 1) gives
// RGB(8, 8, 8). At 32 bits the alpha stays in the top byte.
COLORREF BmpExpected(int bits, std::uint32_t v) {
    switch (bits) {
    case 1: case 4: case 8: return FixtureRef(static_cast<int>(v));
    case 16: return RGB(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
    case 24: return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
    default: return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255) | (v & 0xFF000000);
    }
}

TEST_F(Decoders, BmpEveryDepthHeaderAndRowOrder) {
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (int header : {40, 108, 124})
            for (bool topDown : {false, true})
                for (bool zeroSize : {true, false}) {
                    SCOPED_TRACE(std::to_string(bits) + " bits, header " + std::to_string(header) +
                                 (topDown ? " top-down" : "") + (zeroSize ? " size 0" : ""));
                    BmpSpec spec;
                    // Thirteen pixels leave padding at the end of the row at every depth but 32:
                    // 39 bytes grow to 40 at 24 bits, and 2 bytes grow to 4 at 1 bit. A reader
                    // that ignored the padding would slant the picture.
                    spec.width = 13;
                    spec.height = 5;
                    spec.bitCount = bits;
                    spec.headerSize = header;
                    spec.topDown = topDown;
                    spec.zeroImageSize = zeroSize;
                    spec.pixel = [bits](int x, int y) { return BmpPixel(bits, x, y); };
                    SvDIB dib;
                    ASSERT_TRUE(LoadFile(dib, fixtures::MakeBmp(spec)));
                    EXPECT_EQ(dib.GetWidth(), 13);
                    EXPECT_EQ(dib.GetHeight(), 5);
                    // Depths 1 and 4 widen to 8 and depth 16 widens to 24; 8, 24 and 32 stay as
                    // they are.
                    EXPECT_EQ(dib.GetBitCount(), bits < 8 ? 8 : bits == 16 ? 24 : bits);
                    // Whatever header the file has, the loaded bitmap carries the plain 40-byte
                    // one.
                    EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biSize, 40u);
                    EXPECT_EQ(dib.HasAlpha(), bits == 32);
                    EXPECT_FALSE(dib.IsColorKeyEnabled());
                    for (int y = 0; y < 5; ++y)
                        for (int x = 0; x < 13; ++x)
                            ASSERT_EQ(dib.GetPixel(x, y), BmpExpected(bits, BmpPixel(bits, x, y))) << x << "," << y;
                }
}

// Five 24-bit pixels take 15 bytes, which round up to a multiple of four, 16. Two rows then make
// the 32 bytes expected in biSizeImage.
TEST_F(Decoders, BmpImageSizeZeroUsesTheAlignedStride) {
    BmpSpec spec;
    spec.width = 5;
    spec.height = 2;
    spec.bitCount = 24;
    spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * 40 + y); };
    SvImageLoader::InfoBlock info;
    void* bits = nullptr;
    DWORD key = 0xFFFFFFFF;
    HBITMAP b = DecodeRaw(fixtures::MakeBmp(spec), info, bits, key);
    ASSERT_TRUE(b);
    EXPECT_EQ(info->bmiHeader.biSizeImage, 32u);  // 16 bytes a row
    EXPECT_EQ(key, 0xFFFFFFFFu);
    DeleteObject(b);
}

// One spec is changed step by step and reloaded into the same SvDIB, so each part inherits the
// settings before it. No pixel function is set, and the indexes checked fit x + 3y: (2, 1) gives 5
// and (5, 2) gives 11.
TEST_F(Decoders, BmpVariants) {
    BmpSpec spec;
    spec.width = 6;
    spec.height = 3;
    spec.bitCount = 8;
    spec.signature = "BX";
    SvDIB dib;
    ASSERT_TRUE(LoadFile(dib, fixtures::MakeBmp(spec)));
    EXPECT_EQ(dib.GetPixel(2, 1), FixtureRef(5));

    // A V5 file with a gap between its table and its pixels.
    spec.signature = "BM";
    spec.headerSize = 124;
    // The pixels can now be found only through the offset in the file header; adding up the header
    // and table sizes would land in the gap. Entry 255 shows that the table is still read to its
    // end.
    spec.gap = 300;
    ASSERT_TRUE(LoadFile(dib, fixtures::MakeBmp(spec)));
    EXPECT_EQ(dib.GetPixel(5, 2), FixtureRef(11));
    EXPECT_EQ(dib.GetPaletteColor(255), FixtureRef(255));

    // A short table (colours used 16): the rest of the table is what
    // follows up to the pixels, as the file lays it out.
    spec.gap = 0;
    spec.headerSize = 40;
    // The pixel checked below has index 5, which lies inside the 16 real entries, so its colour
    // does not depend on the bytes after them.
    spec.paletteEntries = 16;
    ASSERT_TRUE(LoadFile(dib, fixtures::MakeBmp(spec)));
    EXPECT_EQ(dib.GetPixel(2, 1), FixtureRef(5));

    // Bit fields with the default masks are plain pixels.
    for (int bits : {16, 32}) {
        BmpSpec f;
        f.width = 3;
        f.height = 2;
        f.bitCount = bits;
        f.bitfields = true;
        f.pixel = [bits](int x, int y) { return BmpPixel(bits, x, y); };
        // In a BMP with a 40-byte header the masks come after the header, while a 124-byte header
        // has room for them inside. Both layouts must lead to the same pixels.
        for (int header : {40, 124}) {
            f.headerSize = header;
            ASSERT_TRUE(LoadFile(dib, fixtures::MakeBmp(f))) << bits << " " << header;
            EXPECT_EQ(dib.GetPixel(2, 1), BmpExpected(bits, BmpPixel(bits, 2, 1)));
        }
    }
}

TEST_F(Decoders, BmpDamagedHeadersAreRefused) {
    BmpSpec spec;
    std::string good = fixtures::MakeBmp(spec);
    EXPECT_TRUE(Decodes(good));
    // Returns a copy of the good file with one little-endian 32-bit field replaced, so each case
    // has a single defect. The offsets used are 10 for the pixel offset, 14 for the header size,
    // 18 for the width and 22 for the height.
    auto with32 = [&](size_t at, std::uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    // The two headers end at byte 54, so 53 is the largest offset that still overlaps them.
    EXPECT_FALSE(Decodes(with32(10, 14 + 40 - 1))) << "pixels inside the header";
    EXPECT_FALSE(Decodes(with32(10, static_cast<std::uint32_t>(good.size())))) << "pixels at the end";
    EXPECT_FALSE(Decodes(with32(18, 0))) << "width 0";
    EXPECT_FALSE(Decodes(with32(18, 0xFFFFFFFF))) << "negative width";
    EXPECT_FALSE(Decodes(with32(22, 0))) << "height 0";
    // A negative height means top-down rows, and this value has no positive counterpart in 32
    // bits, so it cannot simply be negated.
    EXPECT_FALSE(Decodes(with32(22, 0x80000000))) << "most negative height";
    EXPECT_FALSE(Decodes(with32(14, 64))) << "an OS/2 2 header";
    std::string depth = good;
    // Byte 28 is the low byte of the bit count; 2 is not among the depths the loader decodes.
    depth[28] = 2;
    EXPECT_FALSE(Decodes(depth));
    // Pixels cut short: what is there is copied, the rest stays black.
    std::string cut = good.substr(0, good.size() - 4);
    SvDIB dib;
    ASSERT_TRUE(LoadFile(dib, cut));
    EXPECT_EQ(dib.GetPixel(0, 2), FixtureRef(6));      // the first stored row (bottom)
    EXPECT_EQ(dib.GetPixel(0, 0), dib.GetPaletteColor(0));  // top row missing: index 0
}

// A run-length coded 8-bit BMP: ours does not decode it, the system's
// reader does.
std::string Rle8Bmp() {
    std::string info;
    fixtures::Put32(info, 40);
    fixtures::Put32(info, 4);
    fixtures::Put32(info, 2);
    fixtures::Put16(info, 1);
    fixtures::Put16(info, 8);
    fixtures::Put32(info, BI_RLE8);
    // Four pixels of 1, end of line, two of 2 and two of 3, end of bitmap. The first row coded is
    // the bottom one. The lengths are spelled out because the codes contain zero bytes, which
    // would end a plain C string.
    std::string pixels = std::string("\x04\x01", 2) + std::string("\x00\x00", 2) + std::string("\x02\x02\x02\x03", 4) +
                         std::string("\x00\x01", 2);
    fixtures::Put32(info, static_cast<std::uint32_t>(pixels.size()));
    // Two resolutions, colours used and important colours. Zero colours used means a full table,
    // so all 256 entries follow.
    for (int i = 0; i < 4; ++i) fixtures::Put32(info, 0);
    // Written little-endian, 0xFF0000 becomes the bytes 00 00 FF 00, which is red in the table's
    // blue, green, red, reserved order.
    for (int i = 0; i < 256; ++i) fixtures::Put32(info, (i == 1 ? 0xFF0000u : i == 2 ? 0x00FF00u : i == 3 ? 0x0000FFu : 0u));
    std::string file = "BM";
    // The 14 is the file header: two signature bytes and three 32-bit fields.
    fixtures::Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
    fixtures::Put32(file, 0);
    fixtures::Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + pixels;
}

TEST_F(Decoders, OtherBmpVariantsGoToTheSystemReader) {
    std::string rle = Rle8Bmp();
    // The loader alone must fail here; otherwise the successful load below would not show that the
    // system reader did the work.
    EXPECT_FALSE(Decodes(rle));
    SvDIB dib;
    ASSERT_TRUE(LoadFile(dib, rle));
    EXPECT_EQ(dib.GetBitCount(), 32);
    // The result has 32 bits but must not be treated as having alpha, or a picture whose alpha
    // bytes are all 0 would vanish.
    EXPECT_FALSE(dib.HasAlpha());
    EXPECT_EQ(dib.GetPixel(0, 1), RGB(255, 0, 0));        // bottom row: colour 1
    EXPECT_EQ(dib.GetPixel(3, 0), RGB(0, 0, 255));        // top row: 2, 2, 3, 3
    EXPECT_EQ(dib.GetPixel(0, 0), RGB(0, 255, 0));        // alpha bytes 0

    // Bit fields with other masks (5-6-5).
    BmpSpec f;
    f.width = 2;
    f.height = 1;
    f.bitCount = 16;
    f.masks[0] = 0xF800;
    f.masks[1] = 0x07E0;
    f.masks[2] = 0x001F;
    f.pixel = [](int x, int) { return x == 0 ? 0xF800u : 0x001Fu; };
    std::string bits565 = fixtures::MakeBmp(f);
    EXPECT_FALSE(Decodes(bits565));
    ASSERT_TRUE(LoadFile(dib, bits565));
    EXPECT_EQ(dib.GetPixel(0, 0) & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(dib.GetPixel(1, 0), RGB(0, 0, 255));
}

// SDL's allocator, watched: the largest request is recorded, and one over
// 64 MiB is refused instead of made.
class WatchedAllocations {
public:
    // The originals are saved before the wrappers go in, since the wrappers call them. SDL's
    // callbacks take no user pointer, so the state is static and only one object may exist at a
    // time: a second would save the wrappers as the originals, and they would call themselves.
    WatchedAllocations() {
        SDL_GetMemoryFunctions(&s_malloc, &s_calloc, &s_realloc, &s_free);
        s_largest = 0;
        SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, s_free);
    }
    // Blocks allocated during the watch can still be freed afterwards, because the wrappers hand
    // out memory from the original allocator and the free function was never replaced.
    ~WatchedAllocations() { SDL_SetMemoryFunctions(s_malloc, s_calloc, s_realloc, s_free); }
    static std::size_t Largest() { return s_largest; }

private:
    static constexpr std::size_t kLimit = 64u << 20;
    // The size is recorded before the limit is applied, so a refused request still shows up in
    // Largest().
    static bool Allowed(std::size_t n) {
        s_largest = std::max(s_largest, n);
        return n <= kLimit;
    }
    static void* Malloc(std::size_t n) { return Allowed(n) ? s_malloc(n) : nullptr; }
    static void* Calloc(std::size_t count, std::size_t n) {
        // Dividing first catches a product that would wrap round to a small number and slip under
        // the limit. Such a request gets null without being recorded.
        return count != 0 && n > SIZE_MAX / count ? nullptr : Allowed(count * n) ? s_calloc(count, n) : nullptr;
    }
    static void* Realloc(void* p, std::size_t n) { return Allowed(n) ? s_realloc(p, n) : nullptr; }
    static inline SDL_malloc_func s_malloc;
    static inline SDL_calloc_func s_calloc;
    static inline SDL_realloc_func s_realloc;
    static inline SDL_free_func s_free;
    static inline std::size_t s_largest;
};

// A BMP of a few kilobytes whose header claims width x height.
std::string ClaimingBmp(std::uint32_t headerSize, int width, int height, int bits, std::uint32_t compression) {
    std::string info;
    fixtures::Put32(info, headerSize);
    // The 12-byte header keeps width and height in 16 bits and has no compression field, so that
    // argument is ignored here.
    if (headerSize == 12) {
        fixtures::Put16(info, static_cast<unsigned>(width));
        fixtures::Put16(info, static_cast<unsigned>(height));
        fixtures::Put16(info, 1);
        fixtures::Put16(info, static_cast<unsigned>(bits));
    } else {
        fixtures::Put32(info, static_cast<std::uint32_t>(width));
        fixtures::Put32(info, static_cast<std::uint32_t>(height));
        fixtures::Put16(info, 1);
        fixtures::Put16(info, static_cast<unsigned>(bits));
        fixtures::Put32(info, compression);
        // Image size, two resolutions, colours used and important colours, which complete the 40
        // bytes.
        for (int i = 0; i < 5; ++i) fixtures::Put32(info, 0);
    }
    // Palette entries take 3 bytes after a 12-byte header and 4 after the others: 256 * 3 = 768
    // and 256 * 4 = 1024.
    if (bits == 8) info += std::string(headerSize == 12 ? 768 : 1024, '\x10');
    std::string file = "BM";
    // The pixel data stays at 8192 bytes whatever size is claimed, so only the header asks for a
    // large bitmap.
    const std::string pixels(8192, '\x01');
    fixtures::Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
    fixtures::Put32(file, 0);
    fixtures::Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + pixels;
}

// JPEG stores its numbers high byte first, unlike the little-endian fields that Put16 writes.
std::string Be16(unsigned v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

// A JPEG whose frame header claims width x height, after an APP0 segment.
std::string ClaimingJpeg(unsigned width, unsigned height) {
    std::string j = "\xFF\xD8";
    // A segment length counts its own two bytes: 2 + 14 = 16.
    j += "\xFF\xE0" + Be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    // Length 11 is 2 for itself, 1 for the precision, 4 for the sides and 4 for the single
    // component. The height comes before the width.
    j += "\xFF\xC0" + Be16(11) + "\x08" + Be16(height) + Be16(width) + std::string("\x01\x01\x11\x00", 4);
    return j + std::string(8192, '\0');
}

// An icon file of one image whose own header claims width x (2 x height).
std::string ClaimingIcon(int width, int height) {
    std::string ico;
    fixtures::Put16(ico, 0);
    fixtures::Put16(ico, 1);
    fixtures::Put16(ico, 1);
    ico += std::string("\x00\x00\x00\x00", 4);  // 256 x 256 in the directory
    fixtures::Put16(ico, 1);
    fixtures::Put16(ico, 32);
    std::string image;
    fixtures::Put32(image, 40);
    fixtures::Put32(image, static_cast<std::uint32_t>(width));
    // An icon's image header counts the colour rows and the mask rows together, hence twice the
    // height.
    fixtures::Put32(image, static_cast<std::uint32_t>(2 * height));
    fixtures::Put16(image, 1);
    fixtures::Put16(image, 32);
    for (int i = 0; i < 6; ++i) fixtures::Put32(image, 0);
    // A small icon gets all its data: 4 x 4 needs 64 bytes of colour and 4 mask rows of 4 bytes,
    // 80 in all. A large claim gets only 8192 bytes.
    const int pixels = width * height <= 64 ? width * height * 4 + height * 4 : 8192;
    image += std::string(static_cast<size_t>(pixels), '\x7F');
    fixtures::Put32(ico, static_cast<std::uint32_t>(image.size()));
    // The image follows the 6-byte header and one 16-byte directory entry.
    fixtures::Put32(ico, 22);
    return ico + image;
}

// Failing to load is not enough, since a reader could allocate the bitmap first and fail
// afterwards. The allocation record shows that the header alone decided. At 16384 square there are
// 2^28 pixels, which at 4 bytes each is the 1 GiB named below.
TEST_F(Decoders, HeadersLargerThanABitmapAreRefusedBeforeDecoding) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"BMP 8 bits", ClaimingBmp(40, 20000, 20000, 8, 0)},
        {"BMP RLE8", ClaimingBmp(40, 20000, 20000, 8, BI_RLE8)},
        {"BMP top-down", ClaimingBmp(40, 20000, -20000, 24, 0)},
        {"BMP 16384 square", ClaimingBmp(40, 16384, 16384, 24, 0)},  // sides allowed, 1 GiB not
        {"BMP of OS/2", ClaimingBmp(12, 20000, 20000, 24, 0)},
        {"JPEG", ClaimingJpeg(20000, 20000)},
        {"icon", ClaimingIcon(20000, 20000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before the load. Being declared before the SvDIB, it is also destroyed
        // after it.
        WatchedAllocations watch;
        SvDIB dib;
        EXPECT_FALSE(LoadFile(dib, c.bytes));
        // The largest file here is under 10 KiB, so 4 MiB leaves ample room for working buffers
        // but none for a claimed bitmap.
        EXPECT_LT(WatchedAllocations::Largest(), std::size_t{4} << 20);
    }
}

TEST_F(Decoders, SmallJpegAndIconPicturesGoToTheSystemReader) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(nullptr, s);
    SDL_FillRect(s, nullptr, 0xFF2040E0u);
    // Far more than an 8 x 8 JPEG needs. The stream has a fixed size and cannot grow, so the
    // buffer is made large and trimmed afterwards.
    std::string jpeg(65536, '\0');
    SDL_RWops* rw = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
    // The 0 leaves the stream open, because its position is needed next to learn how many bytes
    // were written.
    ASSERT_EQ(0, IMG_SaveJPG_RW(s, rw, 0, 95));
    jpeg.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);

    SvDIB dib;
    ASSERT_TRUE(LoadFile(dib, jpeg));
    EXPECT_EQ(8, dib.GetWidth());
    const COLORREF c = dib.GetPixel(4, 4);
    // JPEG is lossy, so the channels may drift by up to 8: red may lie between 24 and 40.
    EXPECT_NEAR(0x20, GetRValue(c), 8);
    EXPECT_NEAR(0xE0, GetBValue(c), 8);

    SvDIB icon;
    // The directory entry says 256 x 256 but the image's own header says 4 x 4, and the loaded
    // size must follow the latter.
    ASSERT_TRUE(LoadFile(icon, ClaimingIcon(4, 4)));
    EXPECT_EQ(4, icon.GetWidth());
    EXPECT_EQ(4, icon.GetHeight());
}

TEST_F(Decoders, GifIsRefusedAndNotHandedOn) {
    std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    SvImageLoader::InfoBlock info;
    void* bits = nullptr;
    DWORD key = 0xFFFFFFFF;
    // The marker, not just a failure, is expected: it makes Load give up without trying the system
    // reader.
    EXPECT_EQ(DecodeRaw(gif, info, bits, key), SvImageLoader::Refused());
    SvDIB dib;
    EXPECT_FALSE(LoadFile(dib, gif));
    EXPECT_FALSE(dib.GetBitmapHandle());
    EXPECT_FALSE(LoadFile(dib, "not a picture at all"));
    EXPECT_EQ(dib.Load("missing.bmp"), nullptr);
    EXPECT_EQ(dib.Load(nullptr), nullptr);
}

// --- MAG -------------------------------------------------------------------

void ExpectMagPixels(SvDIB& dib, const MagPlan& plan) {
    // The expected indexes come from the fixture's own model of the plan, not from the decoder. An
    // ASSERT in here ends only this helper, so the calling test carries on. The size is compared
    // first so that the loops cover the planned picture.
    std::vector<std::uint8_t> model = fixtures::MagModel(plan);
    ASSERT_EQ(dib.GetWidth(), fixtures::MagWidth(plan));
    ASSERT_EQ(dib.GetHeight(), fixtures::MagHeight(plan));
    ASSERT_EQ(dib.GetBitCount(), 8);
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            ASSERT_EQ(dib.GetPixel(x, y), FixtureRef(fixtures::MagModelIndex(plan, model, x, y))) << x << "," << y;
}

TEST_F(Decoders, MagLiteralOnly) {
    for (bool c256 : {false, true}) {
        MagPlan plan;
        plan.colours256 = c256;
        // MAG end coordinates are inclusive, so these give 16 and 12 pixels a row.
        plan.endX = c256 ? 11 : 15;
        plan.endY = 2;
        // With 16 colours a byte holds two pixels, high half first: byte 2 is 0x26, so pixels 4
        // and 5 are 2 and 6. With 256 colours a byte is one pixel, and byte 2 is index 10.
        fixtures::PlanLiteralOnly(plan, [c256](int k) { return static_cast<std::uint8_t>(c256 ? k * 5 : k * 0x13); });
        SvDIB dib;
        ASSERT_TRUE(LoadFile(dib, fixtures::MakeMag(plan)));
        ExpectMagPixels(dib, plan);
        // 16 colours: the first byte 0x00 gives pixels 0 and 0; byte 1 0x13 pixels 1 and 3.
        if (!c256) {
            EXPECT_EQ(dib.GetPixel(3, 0), FixtureRef(3));
        }
    }
}

TEST_F(Decoders, MagEveryReferenceNibble) {
    const struct {
        bool c256;
        int sx, sy, ex, ey;
    } shapes[] = {
        {false, 0, 0, 31, 19}, {false, 0, 0, 4, 20},  {false, 8, 4, 45, 30}, {true, 0, 0, 23, 19},
        {true, 4, 0, 6, 17},   {true, 0, 0, 63, 40},
    };
    for (const auto& s : shapes)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            MagPlan plan;
            plan.colours256 = s.c256;
            plan.startX = s.sx;
            plan.startY = s.sy;
            plan.endX = s.ex;
            plan.endY = s.ey;
            fixtures::PlanAllNibbles(plan, seed);
            // These are end coordinates and not sizes: with a start of 0, 31x19 is a picture of 32
            // by 20.
            SCOPED_TRACE(std::to_string(s.ex) + "x" + std::to_string(s.ey) + " seed " + std::to_string(seed));
            // Guards the test itself: if a plan stopped using one of the 16 nibble values, this
            // would fail instead of quietly covering less.
            bool used[16] = {};
            for (std::uint8_t n : plan.nibbles) used[n] = true;
            for (bool u : used) EXPECT_TRUE(u);
            SvDIB dib;
            ASSERT_TRUE(LoadFile(dib, fixtures::MakeMag(plan)));
            ExpectMagPixels(dib, plan);
        }
}

TEST_F(Decoders, MagStartXNotOnAFlagBoundaryIsCropped) {
    for (bool c256 : {false, true})
        for (int sx : {1, 3, 5, 6}) {
            // MAG rows are stored from a multiple of 8 pixels with 16 colours and of 4 with 256. A
            // start of 5 therefore drops 5 pixels in the first case and 1 in the second. The
            // picture is 10 pixels wide each time.
            MagPlan plan;
            plan.colours256 = c256;
            plan.startX = sx;
            plan.endX = sx + 9;
            plan.endY = 6;
            fixtures::PlanAllNibbles(plan, static_cast<unsigned>(sx));
            SvDIB dib;
            ASSERT_TRUE(LoadFile(dib, fixtures::MakeMag(plan))) << sx;
            ExpectMagPixels(dib, plan);
        }
}

TEST_F(Decoders, MagPaletteRules) {
    MagPlan plan;
    // With a single palette colour the loader is expected to put its fixed grey ramp in place of
    // the file's table, so all 16 entries are checked.
    plan.onePaletteColour = true;
    fixtures::PlanLiteralOnly(plan, [](int) { return std::uint8_t{0}; });
    SvDIB dib;
    ASSERT_TRUE(LoadFile(dib, fixtures::MakeMag(plan)));
    const int ramp[16] = {134, 135, 135, 136, 137, 137, 139, 140, 142, 144, 147, 151, 157, 167, 187, 247};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dib.GetPaletteColor(i), RGB(ramp[i], ramp[i], ramp[i])) << i;

    // Screen-mode bit 2: not decoded.
    MagPlan mode;
    mode.extraMode = 0x04;
    fixtures::PlanLiteralOnly(mode, [](int k) { return static_cast<std::uint8_t>(k); });
    EXPECT_FALSE(Decodes(fixtures::MakeMag(mode)));

    // A flag A offset below 32 would make the palette count negative.
    MagPlan low;
    fixtures::PlanLiteralOnly(low, [](int k) { return static_cast<std::uint8_t>(k); });
    std::string bytes = fixtures::MakeMag(low);
    // Offsets in a MAG file count from the header, which begins just after the 0x1A that ends the
    // comment text.
    size_t header = bytes.find('\x1A') + 1;
    bytes[header + 12] = 20;
    bytes[header + 13] = 0;
    EXPECT_FALSE(Decodes(bytes));

    // A palette shorter than the mode's: the count follows the flag A
    // offset (10 entries and 2 skipped bytes).
    std::string shortPalette = fixtures::MakeMag(low);
    std::string tail = shortPalette.substr(header + 32 + 48);
    // The full table is 16 * 3 = 48 bytes. Keeping 32 leaves ten entries and 2 spare bytes, and
    // makes everything after the table start 16 bytes earlier.
    std::string head = shortPalette.substr(0, header + 32 + 32);  // 10 entries + 2 bytes
    std::string file = head + tail;
    auto put = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[header + at + i] = static_cast<char>(v >> (8 * i));
    };
    auto get = [&](size_t at) {
        std::uint32_t v = 0;
        // The cast to unsigned char stops a byte of 0x80 or more from being sign-extended over the
        // higher bytes.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[header + at + i])) << (8 * i);
        return v;
    };
    // The three offsets, to flag A, flag B and the pixels, all move back by the 16 bytes removed.
    // The field at 20 is a size and stays. Flag A now starts at 64, and (64 - 32) / 3 gives 10
    // entries.
    put(12, get(12) - 16);
    put(16, get(16) - 16);
    put(24, get(24) - 16);
    ASSERT_TRUE(LoadFile(dib, file));
    EXPECT_EQ(dib.GetPaletteColor(9), FixtureRef(9));
    // Entries past the short table are black and not leftovers from the picture loaded before.
    EXPECT_EQ(dib.GetPaletteColor(10), 0u);
    EXPECT_EQ(dib.GetPixel(3, 0), FixtureRef(1));  // byte 1 holds pixels 0 and 1
    // Byte 5 holds 0x05, so pixels 10 and 11 are 0 and 5.
    EXPECT_EQ(dib.GetPixel(11, 0), FixtureRef(5));
}

// --- PNG -------------------------------------------------------------------

platform::PngWriteSpec PngSpec(int w, int h, int type, int depth = 8) {
    platform::PngWriteSpec s;
    s.width = w;
    s.height = h;
    s.colourType = type;
    s.bitDepth = depth;
    const int channels = type == 2 ? 3 : type == 6 ? 4 : type == 4 ? 2 : 1;
    // Rounds up to whole bytes without further padding: 7 RGB pixels take 21 bytes, and 4 pixels
    // of 4 bits take 2.
    s.rowBytes = static_cast<size_t>((w * channels * depth + 7) / 8);
    return s;
}

std::vector<std::uint8_t> Rows(const platform::PngWriteSpec& s, unsigned seed) {
    std::vector<std::uint8_t> rows(s.rowBytes * static_cast<size_t>(s.height));
    // The values wrap at 256 and differ between neighbouring channels, so swapped channels show
    // up. Seed 1 starts with 1, 30, 59.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 29 + seed);
    return rows;
}

TEST_F(Decoders, PngRgbRgbaAndPalette) {
    auto rgb = PngSpec(7, 3, 2);
    auto rgbRows = Rows(rgb, 1);
    SvDIB dib;
    ASSERT_TRUE(LoadFile(dib, fixtures::MakePng(rgb, rgbRows)));
    EXPECT_EQ(dib.GetBitCount(), 24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t* p = &rgbRows[static_cast<size_t>(y) * rgb.rowBytes + 3 * x];
            ASSERT_EQ(dib.GetPixel(x, y), RGB(p[0], p[1], p[2]));
        }
    EXPECT_FALSE(dib.IsColorKeyEnabled());

    auto rgba = PngSpec(5, 4, 6);
    auto rgbaRows = Rows(rgba, 3);
    ASSERT_TRUE(LoadFile(dib, fixtures::MakePng(rgba, rgbaRows)));
    EXPECT_EQ(dib.GetBitCount(), 32);
    EXPECT_TRUE(dib.HasAlpha());
    // Row 2, pixel 3 starts at byte 2 * 20 + 12 = 52, where the pattern gives red 231, green 4,
    // blue 33 and alpha 62.
    const std::uint8_t* p = &rgbaRows[2 * rgba.rowBytes + 4 * 3];
    EXPECT_EQ(dib.GetPixel(3, 2), RGB(p[0], p[1], p[2]) | (static_cast<COLORREF>(p[3]) << 24));

    auto pal = PngSpec(6, 2, 3);
    for (int i = 0; i < 20; ++i) pal.palette.push_back(platform::PngRgb{static_cast<std::uint8_t>(i * 10), 7, static_cast<std::uint8_t>(255 - i)});
    std::vector<std::uint8_t> idx = {0, 1, 2, 3, 4, 5, 19, 18, 17, 16, 15, 14};
    ASSERT_TRUE(LoadFile(dib, fixtures::MakePng(pal, idx)));
    EXPECT_EQ(dib.GetBitCount(), 8);
    EXPECT_EQ(static_cast<BYTE*>(dib.GetBits())[0], 19);  // bottom row stored first
    EXPECT_EQ(dib.GetPixel(1, 0), RGB(10, 7, 254));
    EXPECT_FALSE(dib.IsColorKeyEnabled());
}

TEST_F(Decoders, PngTransparency) {
    auto pal = PngSpec(2, 1, 3);
    for (int i = 0; i < 4; ++i) pal.palette.push_back(platform::PngRgb{static_cast<std::uint8_t>(i), 0, 0});
    std::vector<std::uint8_t> idx = {2, 3};
    SvDIB dib;
    // Exactly one entry is fully clear and the others are opaque, the case that maps to a colour
    // key. For a palette picture the key is the entry's index, 2, not its colour.
    pal.transparentAlpha = {255, 255, 0, 255};
    ASSERT_TRUE(LoadFile(dib, fixtures::MakePng(pal, idx)));
    EXPECT_TRUE(dib.IsColorKeyEnabled());
    EXPECT_EQ(dib.GetColorKey(), 2u);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Two clear entries, or one partly clear: no key, a notice once a run.
    pal.transparentAlpha = {0, 0};
    // A fresh SvDIB, so the key set by the load above cannot affect the check.
    SvDIB two;
    ASSERT_TRUE(LoadFile(two, fixtures::MakePng(pal, idx)));
    EXPECT_FALSE(two.IsColorKeyEnabled());
    pal.transparentAlpha = {255, 128};
    SvDIB partial;
    ASSERT_TRUE(LoadFile(partial, fixtures::MakePng(pal, idx)));
    EXPECT_FALSE(partial.IsColorKeyEnabled());
    // Both pictures above call for the notice, but only the first shows it until ResetNotices is
    // called.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "複数の透明パレット、または０でない不透明度は現在未対応です");
    EXPECT_EQ(boxes.Boxes()[0].caption, "エラー");
    EXPECT_EQ(boxes.Boxes()[0].flags, MB_OK);

    auto rgb = PngSpec(1, 1, 2);
    rgb.transparentColour = true;
    rgb.transparentRed = 0x0110;
    rgb.transparentGreen = 0x20;
    rgb.transparentBlue = 0x30;
    std::vector<std::uint8_t> px = {1, 2, 3};
    // libpng keeps 8-bit colours within 0-255, so the key is exact.
    rgb.transparentRed = 0x10;
    // The key is enabled although the only pixel, (1, 2, 3), does not match it. For an RGB picture
    // the key is the colour itself.
    ASSERT_TRUE(LoadFile(dib, fixtures::MakePng(rgb, px)));
    EXPECT_TRUE(dib.IsColorKeyEnabled());
    EXPECT_EQ(dib.GetColorKey(), RGB(0x10, 0x20, 0x30));
}

TEST_F(Decoders, PngKindsThatAreRefused) {
    const struct {
        int type, depth;
        const char* name;
    } kinds[] = {{2, 16, "16-bit RGB"}, {0, 8, "grey"}, {3, 4, "4-bit palette"}, {4, 8, "grey with alpha"}};
    for (const auto& k : kinds) {
        auto spec = PngSpec(4, 2, k.type, k.depth);
        // Sixteen entries cover every index that 4 bits can hold, so the depth is the only reason
        // for refusal.
        if (k.type == 3) spec.palette.assign(16, platform::PngRgb{1, 2, 3});
        std::string bytes = fixtures::MakePng(spec, Rows(spec, 5));
        // An empty file would be refused too and make the checks below pass for nothing.
        ASSERT_FALSE(bytes.empty()) << k.name;
        EXPECT_FALSE(Decodes(bytes)) << k.name;
        SvDIB dib;
        EXPECT_FALSE(LoadFile(dib, bytes)) << k.name << " must stay refused";
    }
}

// --- resources -------------------------------------------------------------

TEST_F(Decoders, ResourcesWinOverFilesAndAreNotHandedOn) {
    EXPECT_TRUE(SvImageLoader::Resources().empty());
    BmpSpec spec;
    // The resource is filled with index 9 and the file with index 4, so one pixel tells which of
    // them was loaded.
    spec.pixel = [](int, int) { return 9u; };
    const std::string resourceBmp = fixtures::MakeBmp(spec);
    const std::string rle = Rle8Bmp();
    // The entries point into the two strings above, which must stay alive and unchanged while the
    // table is in use.
    const SvBmxResource table[] = {
        {"LOGO.BMP", reinterpret_cast<const BYTE*>(resourceBmp.data()), resourceBmp.size()},
        {"rle", reinterpret_cast<const BYTE*>(rle.data()), rle.size()},
    };
    SvImageLoader::SetResources(table);
    BmpSpec other;
    other.pixel = [](int, int) { return 4u; };
    folder.Write("logo.bmp", fixtures::MakeBmp(other));
    folder.Write("rle", rle);
    SvDIB dib;
    // The table spells the name in capitals, so this also checks that lookup ignores case.
    ASSERT_TRUE(dib.Load("logo.bmp"));
    EXPECT_EQ(dib.GetPixel(0, 0), FixtureRef(9));
    // The loader cannot decode this resource. The load must then fail, without trying the system
    // reader or the file of the same name.
    EXPECT_EQ(dib.Load("rle"), nullptr);
    SvImageLoader::SetResources({});
    ASSERT_TRUE(dib.Load("rle"));  // as a file it reaches the system reader
}

}  // namespace
