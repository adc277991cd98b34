// GDI text on the real FreeType and the installed IPA fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/GdiText.h"

namespace {

// A top-down or bottom-up picture of any depth, filled with one byte value.
struct Picture {
    std::vector<std::uint8_t> bytes;
    std::vector<platform::PaletteEntry> palette;
    platform::PixelTarget target;

    // Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, which round up
    // to 8 words or 32 bytes. The target points into this object's own vectors, so a copied
    // Picture would still draw into the original.
    Picture(int w, int h, int bits = 32, std::uint8_t fill = 0) {
        const int stride = ((w * bits + 31) / 32) * 4;
        bytes.assign(static_cast<std::size_t>(stride) * h, fill);
        target.bits = bytes.data();
        target.width = w;
        target.height = h;
        target.stride = stride;
        target.bitCount = bits;
        if (bits <= 8) {
            palette.resize(std::size_t{1} << bits);
            for (std::size_t i = 0; i < palette.size(); ++i) {
                // Spreads the indices evenly from black to white: index 5 of 16 is grey 85. At 8
                // bits the index equals its grey value, which the palette check in
                // EveryDepthGetsTheSameInk relies on.
                const auto v = static_cast<std::uint8_t>(i * 255 / (palette.size() - 1));
                palette[i] = {v, v, v, 0};  // a grey ramp
            }
            target.palette = palette.data();
            target.paletteSize = static_cast<int>(palette.size());
        }
    }
    // Blue, green, red of a 32-bit pixel as a COLORREF.
    COLORREF At(int x, int y) const {
        const std::uint8_t* p = target.Row(y) + x * 4;
        return RGB(p[2], p[1], p[0]);
    }
    // Whether the pixel differs from the fill (any depth).
    bool Inked(int x, int y, std::uint8_t fill = 0) const {
        // Below 8 bits this is 0, the loop does not run and no pixel counts as inked, so use it
        // only for depths of 8 and up.
        const int bytesPer = target.bitCount / 8;
        const std::uint8_t* p = target.Row(y) + x * bytesPer;
        for (int i = 0; i < bytesPer; ++i)
            if (p[i] != fill) return true;
        return false;
    }
    struct Box {
        // The bounds start inside out, so the first inked pixel sets all four; a right edge still
        // at -1 means there was no ink. Because both ends are included, columns 5 to 18 give a
        // width of 14.
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive ink bounds
        bool Empty() const { return right < 0; }
        int Width() const { return right - left + 1; }
        int Height() const { return bottom - top + 1; }
    };
    Box Ink(std::uint8_t fill = 0) const {
        Box b;
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x)
                if (Inked(x, y, fill)) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};

// Follows the GDI rule for heights: negative asks for the em height, positive for the cell height,
// 0 for a default size.
LOGFONTA Font(const char* face, LONG height, LONG width = 0, BYTE quality = DEFAULT_QUALITY) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    // Tenths of a degree, so 45 degrees on the fonts made here; OrientationDoesNotTiltText shows
    // that it leaves the drawing unchanged.
    lf.lfOrientation = 450;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A font handle deleted at the end of the scope.
struct ScopedFont {
    HFONT h;
    explicit ScopedFont(const LOGFONTA& lf) : h(CreateFontIndirectA(&lf)) {}
    ~ScopedFont() { DeleteObject(h); }
};

SIZE Extent(HFONT f, const std::string& s) {
    SIZE size;
    // The largest limit lets the whole text fit. The fit count and the per-byte positions are not
    // asked for.
    EXPECT_TRUE(platform::MeasureText(f, s.data(), static_cast<int>(s.size()), INT32_MAX, nullptr, nullptr, &size));
    return size;
}

platform::TextState White(HFONT f) {
    platform::TextState st;
    st.font = f;
    st.textColor = RGB(255, 255, 255);
    // With a transparent background only glyph pixels change, so Picture::Ink measures the glyphs
    // and not the cell around them.
    st.bkMode = platform::kBkTransparent;
    return st;
}

// Asks the face mapping itself which file it picked, so the tests are skipped where the IPA fonts
// are absent instead of failing on other metrics.
bool FontsInstalled() {
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    return std::string(platform::GetFontFile(f.h)).find("ipag") != std::string::npos;
}

class GdiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "IPA fonts are not installed (tools/install-deps)";
    }
};

TEST_F(GdiTextTest, FaceNamesMapToTheIpaFonts) {
    struct Case { const char* face; const char* file; } cases[] = {
        {"ＭＳ ゴシック", "ipag.ttf"},   {"ＭＳ Ｐゴシック", "ipagp.ttf"},
        {"ＭＳ 明朝", "ipam.ttf"},       {"ＭＳ Ｐ明朝", "ipamp.ttf"},
        {"NoSuchFace", "ipag.ttf"},      {"", "ipag.ttf"},
    };
    for (const Case& c : cases) {
        ScopedFont f(Font(c.face, -14));  // fixed pitch asked for every time
        const std::string file = platform::GetFontFile(f.h);
        // Compares the file name only, so the install folder does not matter. Without a slash,
        // npos + 1 wraps to 0 and the whole string is taken.
        EXPECT_EQ(file.substr(file.rfind('/') + 1), c.file) << c.face;
    }
}

TEST_F(GdiTextTest, HalfAndFullWidthAdvanceOneToTwo) {
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    // An em of 14 pixels gives 14 to a full-width character and half of it, 7, to a half-width
    // one.
    const SIZE a = Extent(f.h, "A"), ja = Extent(f.h, "あ");
    EXPECT_EQ(a.cx, 7);
    EXPECT_EQ(ja.cx, 14);
    EXPECT_EQ(a.cy, ja.cy);
    // A set width is the half-width advance.
    ScopedFont narrow(Font("ＭＳ ゴシック", -14, 5));
    // The full-width advance follows as twice the set width, although the height is still 14.
    EXPECT_EQ(Extent(narrow.h, "A").cx, 5);
    EXPECT_EQ(Extent(narrow.h, "あ").cx, 10);
    // The proportional face stays proportional.
    ScopedFont p(Font("ＭＳ Ｐゴシック", -14));
    EXPECT_NE(Extent(p.h, "i").cx, Extent(p.h, "W").cx);
}

TEST_F(GdiTextTest, HeightsGiveEmOrCell) {
    ScopedFont cell(Font("ＭＳ ゴシック", 20));
    TEXTMETRICA tm;
    ASSERT_TRUE(platform::GetFontMetrics(cell.h, &tm));
    // A positive height is the whole cell, so ascent and descent must share exactly 20 pixels
    // between them.
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 20);
    EXPECT_EQ(Extent(cell.h, "あ").cy, 20);

    ScopedFont em(Font("ＭＳ ゴシック", -20));
    ASSERT_TRUE(platform::GetFontMetrics(em.h, &tm));
    EXPECT_GE(tm.tmHeight, 20);  // the cell adds the internal leading
    // What the cell has beyond the em is the internal leading: a cell of 23 would leave 3.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    EXPECT_EQ(Extent(em.h, "あ").cx, 20);

    // A height of 0 leaves the size to the implementation, so the test asks only for a usable one.
    ScopedFont byDefault(Font("ＭＳ ゴシック", 0));
    EXPECT_GT(Extent(byDefault.h, "あ").cy, 0);
}

TEST_F(GdiTextTest, InkStaysInsideTheCell) {
    for (const char* face : {"ＭＳ ゴシック", "ＭＳ Ｐ明朝"}) {
        ScopedFont f(Font(face, -14));
        Picture pic(120, 60);
        // Mixes descenders, an underscore, a full-width bar and kanji, whose ink could reach past
        // different edges of the cell.
        const std::string text = "gjy_あＷ｜漢字";
        ASSERT_TRUE(platform::TextOutTo(pic.target, White(f.h), 10, 20, text.data(), static_cast<int>(text.size())));
        const SIZE size = Extent(f.h, text);
        const Picture::Box ink = pic.Ink();
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.top, 20) << face;
        // The cell covers rows 20 up to but not including 20 + cy, hence less-than here and
        // greater-or-equal at the top; columns follow the same rule.
        EXPECT_LT(ink.bottom, 20 + size.cy) << face;
        EXPECT_GE(ink.left, 10) << face;
        EXPECT_LT(ink.right, 10 + size.cx) << face;
    }
}

TEST_F(GdiTextTest, SpecialCharactersRender) {
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    const std::string texts[] = {"\xB1", "\x87\x40"};  // half-width katakana a, circled digit one
    for (const std::string& t : texts) {
        Picture pic(40, 30);
        ASSERT_TRUE(platform::TextOutTo(pic.target, White(f.h), 2, 2, t.data(), static_cast<int>(t.size())));
        EXPECT_FALSE(pic.Ink().Empty());
    }
    // One byte that is a character by itself takes a half-width cell.
    EXPECT_EQ(Extent(f.h, "\xB1").cx, 7);
}

TEST_F(GdiTextTest, BytesThatAreNoCharacterDrawTheDefaultGlyph) {
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    // A byte that stands for nothing alone takes a half-width cell. "A" and a lone lead byte make
    // 7 + 7 = 14, and the unassigned pairs take 14 for their two bytes.
    struct Case { std::string text; int width; } cases[] = {
        {"\x80", 7}, {"\xA0", 7}, {"\xFD", 7}, {"\xFF", 7},
        {"A\x82", 14},       // a lead byte whose second byte lies beyond the length
        {"\x81\x7F", 14},    // a pair with no character
        {"\x85\x40", 14},    // an unassigned row
    };
    for (const Case& c : cases) {
        Picture pic(60, 30);
        // Such bytes are not an error: the call still succeeds, and they take up room as text
        // does.
        EXPECT_TRUE(platform::TextOutTo(pic.target, White(f.h), 0, 0, c.text.data(), static_cast<int>(c.text.size())));
        EXPECT_EQ(Extent(f.h, c.text).cx, c.width) << testing::PrintToString(c.text);
    }
}

TEST_F(GdiTextTest, MaximumExtentCountsWholeCharacters) {
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    const std::string text = "Aあい";  // 7, 21, 35
    // The fit is counted in bytes and stops at a whole character. With a limit of 20 only "A"
    // fits, since the next character ends at 21; at 21 its two bytes join in, giving 3. A negative
    // limit fits nothing.
    struct Case { int max; int fit; } cases[] = {{-1, 0}, {INT32_MAX, 5}, {0, 0}, {6, 0}, {7, 1}, {20, 1}, {21, 3}, {100, 5}};
    for (const Case& c : cases) {
        int fit = -1;
        int dx[5] = {};
        SIZE size;
        ASSERT_TRUE(platform::MeasureText(f.h, text.data(), 5, c.max, &fit, dx, &size));
        EXPECT_EQ(fit, c.fit) << c.max;
        // The size covers the full text, whatever the limit was.
        EXPECT_EQ(size.cx, 35);
        EXPECT_EQ(dx[0], 7);
        // There is one position for each byte, and both bytes of a two-byte character carry the
        // position where it ends: 21 at indices 1 and 2.
        EXPECT_EQ(dx[1], 21);
        EXPECT_EQ(dx[2], 21);
        EXPECT_EQ(dx[4], 35);
    }
}

TEST_F(GdiTextTest, EscapementTurnsTextCounterClockwise) {
    const std::string text = "ABCD";
    {
        LOGFONTA lf = Font("ＭＳ ゴシック", -14);
        // Tenths of a degree: a quarter turn counter-clockwise. The text now runs upwards, and
        // what was below the reference point lies to its right.
        lf.lfEscapement = 900;
        ScopedFont f(lf);
        Picture pic(100, 100);
        ASSERT_TRUE(platform::TextOutTo(pic.target, White(f.h), 50, 50, text.data(), 4));
        const Picture::Box ink = pic.Ink();
        ASSERT_FALSE(ink.Empty());
        // Four half-width letters are 28 pixels long, more than the cell is high, so turned text
        // must be taller than wide.
        EXPECT_GT(ink.Height(), ink.Width());
        EXPECT_LE(ink.bottom, 50);  // above the reference point
        EXPECT_GE(ink.left, 50);    // and to its right
    }
    {
        LOGFONTA lf = Font("ＭＳ ゴシック", -14);
        // A quarter turn the other way: the text runs downwards, and the cell falls to the left of
        // the reference point.
        lf.lfEscapement = -900;
        ScopedFont f(lf);
        Picture pic(100, 100);
        ASSERT_TRUE(platform::TextOutTo(pic.target, White(f.h), 50, 50, text.data(), 4));
        const Picture::Box ink = pic.Ink();
        ASSERT_FALSE(ink.Empty());
        EXPECT_GT(ink.Height(), ink.Width());
        EXPECT_GE(ink.top, 50);     // below
        EXPECT_LT(ink.right, 50);   // and to the left
    }
}

TEST_F(GdiTextTest, OrientationDoesNotTiltText) {
    LOGFONTA a = Font("ＭＳ ゴシック", -14);
    LOGFONTA b = a;
    a.lfOrientation = 450;
    b.lfOrientation = 0;
    ScopedFont fa(a), fb(b);
    Picture pa(80, 30), pb(80, 30);
    platform::TextOutTo(pa.target, White(fa.h), 1, 1, "ABあ", 4);
    platform::TextOutTo(pb.target, White(fb.h), 1, 1, "ABあ", 4);
    // Compares the whole buffers, so even one shifted or shaded pixel would show.
    EXPECT_EQ(pa.bytes, pb.bytes);
}

TEST_F(GdiTextTest, OpaqueBackgroundFillsTheCellBox) {
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    Picture pic(60, 40);
    platform::TextState st;  // a fresh state: black text on an opaque white background
    st.font = f.h;
    ASSERT_TRUE(platform::TextOutTo(pic.target, st, 5, 6, "AB", 2));
    const SIZE size = Extent(f.h, "AB");
    EXPECT_EQ(pic.At(5, 6), RGB(255, 255, 255));
    // Two letters are 14 pixels wide, so the box covers columns 5 to 18. The last column and row
    // are still white, and the ones just past them keep the black fill.
    EXPECT_EQ(pic.At(5 + size.cx - 1, 6 + size.cy - 1), RGB(255, 255, 255));
    EXPECT_EQ(pic.At(5 + size.cx, 6), RGB(0, 0, 0));
    EXPECT_EQ(pic.At(5, 6 + size.cy), RGB(0, 0, 0));
    const Picture::Box box = pic.Ink();
    // The white background counts as ink here because it differs from the zero fill, so the bounds
    // are those of the cell box, not of the letters.
    EXPECT_EQ(box.Width(), size.cx);
    EXPECT_EQ(box.Height(), size.cy);
}

TEST_F(GdiTextTest, QualityDecidesAntiAliasing) {
    // Counts the pixels that are neither the text colour nor the background. None means each pixel
    // is fully on or off; some mean smoothed edges.
    auto greys = [](BYTE quality) {
        ScopedFont f(Font("ＭＳ 明朝", -18, 0, quality));
        Picture pic(80, 30);
        platform::TextOutTo(pic.target, White(f.h), 0, 0, "永あ", 4);
        int partial = 0, full = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x) {
                const COLORREF c = pic.At(x, y);
                if (c == RGB(255, 255, 255)) ++full;
                else if (c != 0) ++partial;
            }
        // Keeps a blank picture from passing as text without grey pixels.
        EXPECT_GT(full, 0);
        return partial;
    };
    EXPECT_EQ(greys(DEFAULT_QUALITY), 0);
    EXPECT_EQ(greys(DRAFT_QUALITY), 0);
    EXPECT_EQ(greys(PROOF_QUALITY), 0);
    EXPECT_EQ(greys(NONANTIALIASED_QUALITY), 0);
    EXPECT_GT(greys(ANTIALIASED_QUALITY), 0);
}

TEST_F(GdiTextTest, EveryDepthGetsTheSameInk) {
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    Picture ref(60, 24);
    platform::TextOutTo(ref.target, White(f.h), 3, 2, "Aあ", 3);
    const Picture::Box want = ref.Ink();
    for (int bits : {24, 16, 8, 4, 1}) {
        Picture pic(60, 24, bits);
        ASSERT_TRUE(platform::TextOutTo(pic.target, White(f.h), 3, 2, "Aあ", 3));
        // Inked cannot read depths below 8 bits, so for 4 and 1 only the success of the call is
        // checked.
        const Picture::Box got = bits < 8 ? Picture::Box{} : pic.Ink();
        if (bits >= 8) {
            EXPECT_EQ(got.left, want.left) << bits;
            EXPECT_EQ(got.top, want.top) << bits;
            EXPECT_EQ(got.right, want.right) << bits;
            EXPECT_EQ(got.bottom, want.bottom) << bits;
        }
    }
    // 8 bits: the palette index nearest to the colour.
    Picture pal(60, 24, 8);
    platform::TextState st = White(f.h);
    // On the grey ramp the closest entry is 125: its squared distance is 25 + 25 + 0 = 50, against
    // 53 for both 124 and 126.
    st.textColor = RGB(130, 120, 125);
    platform::TextOutTo(pal.target, st, 3, 2, "Aあ", 3);
    // Without this flag the loop would also pass when nothing at all was drawn.
    bool found = false;
    for (std::uint8_t v : pal.bytes) {
        if (v != 0) {
            EXPECT_EQ(v, 125);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(GdiTextTest, ClipsAtTheEdgesAndRefusesBadCalls) {
    ScopedFont f(Font("ＭＳ ゴシック", -40));
    Picture pic(10, 10);
    // Positions partly or wholly outside still count as success. At -30 the first 40-pixel
    // character ends at column 9 of the 10, and the two huge values lie close to the limits of a
    // 32-bit integer.
    for (int x : {-30, -5, 5, 8, 2000000000, -2000000000})
        EXPECT_TRUE(platform::TextOutTo(pic.target, White(f.h), x, x, "あいう", 6));
    EXPECT_FALSE(platform::TextOutTo(pic.target, White(nullptr), 0, 0, "A", 1));
    EXPECT_FALSE(platform::TextOutTo(pic.target, White(f.h), 0, 0, "A", -1));
    EXPECT_FALSE(platform::TextOutTo(platform::PixelTarget{}, White(f.h), 0, 0, "A", 1));
    EXPECT_FALSE(platform::MeasureText(nullptr, "A", 1, -1, nullptr, nullptr, nullptr));
    // Binding the temporary to a const reference allows its address to be taken; it lives until
    // the end of this statement, long enough for the call.
    HFONT gone = CreateFontIndirectA(&static_cast<const LOGFONTA&>(Font("ＭＳ ゴシック", -14)));
    EXPECT_TRUE(DeleteObject(gone));
    // A handle is dead after its first deletion: deleting it again and measuring with it both
    // report failure.
    EXPECT_FALSE(DeleteObject(gone));
    EXPECT_FALSE(platform::MeasureText(gone, "A", 1, -1, nullptr, nullptr, nullptr));
    // The smallest 32-bit integer has no positive counterpart, so its size cannot be found by a
    // plain change of sign. Measuring must still succeed and give a positive width.
    LOGFONTA huge = Font("ＭＳ ゴシック", INT32_MIN, INT32_MIN);
    ScopedFont h(huge);
    SIZE size;
    EXPECT_TRUE(platform::MeasureText(h.h, "A", 1, -1, nullptr, nullptr, &size));
    EXPECT_GT(size.cx, 0);
}

TEST_F(GdiTextTest, GlyphCacheIsBounded) {
    // The cache outlives a single font or picture, so it is emptied first; glyphs from earlier
    // tests would upset the counts below.
    platform::ClearGlyphCache();
    platform::SetGlyphCacheLimit(8);
    ScopedFont f(Font("ＭＳ ゴシック", -14));
    Picture pic(400, 20);
    const std::string many = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    platform::TextOutTo(pic.target, White(f.h), 0, 0, many.data(), static_cast<int>(many.size()));
    EXPECT_LE(platform::GlyphCacheSize(), 8u);
    // The miss count only serves as a starting point; the checks below look at how far it moves.
    const std::size_t misses = platform::GlyphCacheMisses();
    // With room for 8 of the 26 letters, the latest ones remain, so X, Y and Z add no miss while A
    // has to be made again and adds exactly one.
    platform::TextOutTo(pic.target, White(f.h), 0, 0, "XYZ", 3);  // still cached
    EXPECT_EQ(platform::GlyphCacheMisses(), misses);
    platform::TextOutTo(pic.target, White(f.h), 0, 0, "A", 1);    // dropped long ago
    EXPECT_EQ(platform::GlyphCacheMisses(), misses + 1);
    // The limit is shared by the whole process, so it is raised again for the tests that follow.
    platform::SetGlyphCacheLimit(2048);
}

}  // namespace
