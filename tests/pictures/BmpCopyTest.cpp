// BMPCopy against a reference model written pixel by pixel from the
// blitter's rules: clipping steps, the table of depth pairs and modes, the
// blend formulas, the key rules and the opacity clamp written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/SvDIB.h"
#include "support/DialogRecorder.h"

namespace {

// A bare pixel buffer laid out like a DIB's, so pictures can be copied in with one memcpy and
// compared whole.
struct Raster {
    int width = 0, height = 0, bits = 0;
    std::vector<BYTE> data;  // bottom-up, DWORD-aligned rows
    // Rounds a row up to a multiple of 4 bytes. 13 pixels of 24 bits are 312 bits; (312 + 31) / 32
    // is 10, so 40 bytes, one of them padding.
    int Stride() const { return ((width * bits + 31) / 32) * 4; }
    // Row 0 is the top one and is stored last. In a 13 by 7 raster of 24 bits, (2, 0) is at 6 * 40
    // + 6 = 246. Nothing is checked here, so callers must clip first.
    BYTE* At(int x, int y) { return &data[static_cast<size_t>((height - 1 - y) * Stride() + x * bits / 8)]; }
};

// The opacities sit around two limits: below 127 a copy is translucent, and values outside 0 to
// 128 have to be clamped where they are used.
enum class Mode { kOpaque, kKey, kOp127, kOp127Key, kOp126, kOp64, kOp0, kOpMinus5, kOp200, kOp200Key, kPerPixel, kPerPixelOp64 };
const char* ModeName(Mode m) {
    switch (m) {
    case Mode::kOpaque: return "opaque";
    case Mode::kKey: return "key";
    case Mode::kOp127: return "op127";
    case Mode::kOp127Key: return "op127key";
    case Mode::kOp126: return "op126";
    case Mode::kOp64: return "op64";
    case Mode::kOp0: return "op0";
    case Mode::kOpMinus5: return "op-5";
    case Mode::kOp200: return "op200";
    case Mode::kOp200Key: return "op200key";
    case Mode::kPerPixel: return "alpha";
    case Mode::kPerPixelOp64: return "alpha-op64";
    }
    return "?";
}

// The state of a source picture that decides a copy. The key is a palette index for up to 8 bits
// and a colour above that; opacity 128 is full.
struct Source {
    Raster r;
    RGBQUAD pal[256];
    DWORD key = 0;
    bool keyOn = false;
    LONG opacity = 128;
    bool alpha = false;
};

// What a copy leaves besides pixels: the return value, where 1 stands for nothing copied, the
// source's opacity afterwards, and the text of a box.
struct Outcome {
    int ret = 1;
    LONG opacity = 0;
    std::string box;  // text of the box shown, if any
};

// A fixed start gives the same pictures on each run with the same tests. The sequence is shared,
// so adding a call to Next() changes all the pictures after it.
unsigned g_seed = 1;
unsigned Next() {
    g_seed = g_seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after very few steps, and callers take small
    // remainders, so those bits are dropped.
    return g_seed >> 8;
}

// --- the reference model ------------------------------------------------

BYTE Mix(unsigned d, unsigned s, unsigned op) { return static_cast<BYTE>((d * (128 - op) + s * op) >> 7); }

// Reads source pixel (x, y) as blue, green, red, alpha and its key test.
void SourcePixel(Source& s, int x, int y, BYTE bgra[4], bool& isKey) {
    BYTE* p = s.r.At(x, y);
    isKey = false;
    switch (s.r.bits) {
    case 8:
        bgra[0] = s.pal[p[0]].rgbBlue;
        bgra[1] = s.pal[p[0]].rgbGreen;
        bgra[2] = s.pal[p[0]].rgbRed;
        bgra[3] = 0;
        // Just the low byte of the key is compared, against the index and not against the colour
        // it stands for.
        isKey = s.keyOn && p[0] == (s.key & 0xFF);
        break;
    case 16: {
        unsigned v = p[0] | (p[1] << 8);
        // Five bits a channel, moved up by 3 without filling the low bits: 31 becomes 248, not
        // 255.
        bgra[0] = static_cast<BYTE>((v & 31) << 3);
        bgra[1] = static_cast<BYTE>(((v >> 5) & 31) << 3);
        bgra[2] = static_cast<BYTE>(((v >> 10) & 31) << 3);
        bgra[3] = 0;
        break;
    }
    default:
        bgra[0] = p[0];
        bgra[1] = p[1];
        bgra[2] = p[2];
        bgra[3] = s.r.bits == 32 ? p[3] : 0;
        // At 32 bits the alpha byte plays no part in the key test.
        isKey = s.keyOn && p[0] == GetBValue(s.key) && p[1] == GetGValue(s.key) && p[2] == GetRValue(s.key);
        break;
    }
}

// Clips the rectangle, settles the depth pairs that can't be copied, picks one column of rules and
// then applies it to each pixel. It changes d and may change the source's opacity, so the caller
// passes copies.
Outcome Model(Source& s, Raster& d, int x, int y, int left, int top, int right, int bottom) {
    Outcome out;
    // 64-bit values keep the extreme arguments exact: subtracting an x of -2147483648 from left
    // gives 2147483648, which an int can't hold.
    long long W = s.r.width, H = s.r.height, DW = d.width, DH = d.height;
    long long X = x, Y = y, L = left, T = top, R = right, B = bottom;
    // Reads the opacity at the moment of return, so a copy that ends before the clamp below
    // reports the value unchanged.
    auto done = [&](int ret) {
        out.ret = ret;
        out.opacity = s.opacity;
        return out;
    };
    // A target left of or above the picture skips that much of the source: x = -10 with left 0
    // starts at source column 10, drawn at 0. The right and bottom edges stay where they are.
    if (X < 0) { L -= X; X = 0; }
    if (Y < 0) { T -= Y; Y = 0; }
    if (L > W || R < 0 || R <= L || T > H || B < 0 || B <= T) return done(1);
    // A source edge before 0 moves the target instead. For "negative-rect", x = 4 and left = -2
    // become 6 and 0.
    if (L < 0) { X -= L; L = 0; }
    if (T < 0) { Y -= T; T = 0; }
    R = std::min(R, W);
    B = std::min(B, H);
    // Cuts the source edge back to the target's size. "right" puts 13 columns at x = 12 of 17, so
    // R becomes 17 - 12 + 0 = 5.
    if (X + R - L > DW) R = DW - X + L;
    if (Y + B - T > DH) B = DH - Y + T;
    // Cutting back can leave R at or below L, as for x = 17 on a target 17 wide, where R becomes
    // 0. This second check must therefore follow the cuts.
    if (X >= DW || Y >= DH || R <= L || B <= T) return done(1);

    const int sb = s.r.bits, db = d.bits;
    // 127 already counts as opaque here, though the clamp allows up to 128.
    const bool translucent = s.opacity < 127;
    const bool perPixel = sb == 32 && s.alpha;
    bool supported = (sb == 8 && (db == 8 || db == 16 || db == 24 || db == 32)) || (sb == 16 && (db == 16 || db == 24)) ||
                     (sb == 24 && (db == 16 || db == 24 || db == 32)) || (sb == 32 && (db == 24 || db == 32));
    // Comes after clipping, so a copy that is clipped away shows no box.
    if (!supported) {
        // A 16-bit source gets one text for all its unsupported targets. Other sources name both
        // depths, and stay silent when the target has 8 bits or fewer.
        if (sb == 16) out.box = "BMPCopy 16->n";
        else if (db >= 9) out.box = "BMPCopy " + std::to_string(sb) + "->" + std::to_string(db);
        return done(1);
    }
    // These two refusals both draw nothing but differ in what they return: 0 for 8 to 16 bits, 1
    // for the others.
    if (sb == 8 && db == 16 && (s.keyOn || translucent)) return done(0);
    if ((sb == 16 || (sb == 24 && db == 16)) && (s.keyOn || translucent)) return done(1);

    // Which column of the table applies.
    enum { kCopy, kKeyCopy, kBlend, kAlpha } column;
    // The order decides. Per-pixel alpha comes first and so ignores the key. A keyed 24-bit source
    // blends even when opaque: at 128 that is an exact copy, but at 127 a source of 200 over 10
    // gives (10 + 200 * 127) >> 7 = 198. An 8-bit target can't blend, so a translucent 8-bit
    // source falls through to a keyed or plain copy.
    if (perPixel) column = kAlpha;
    else if (sb == 24 && db != 16 && (s.keyOn || translucent)) column = kBlend;  // the keyed opaque case too
    else if (translucent && sb != 8) column = kBlend;
    else if (translucent && sb == 8 && db != 8) column = kBlend;
    else if (s.keyOn) column = kKeyCopy;
    else column = kCopy;
    // The clamp is written back just where the opacity is used. After a plain copy, 200 is still
    // 200; after a blend it is 128.
    if (column == kBlend || column == kAlpha) s.opacity = std::clamp<LONG>(s.opacity, 0, 128);
    const unsigned op = static_cast<unsigned>(std::clamp<LONG>(s.opacity, 0, 128));

    for (long long j = 0; j < B - T; ++j)
        for (long long i = 0; i < R - L; ++i) {
            BYTE px[4];
            bool isKey;
            SourcePixel(s, static_cast<int>(L + i), static_cast<int>(T + j), px, isKey);
            BYTE* o = d.At(static_cast<int>(X + i), static_cast<int>(Y + j));
            if (column == kAlpha) {
                // Turns opacity into a scale out of 256: 128 gives 258, capped to 256, and 64
                // gives 130. A pixel alpha of 255 then becomes 255 and 129.
                unsigned factor = std::min(2 * op + 2, 256u);
                unsigned a = (px[3] * factor) >> 8;
                // The two weights add up to 256. Three channels are written, so a 32-bit target
                // keeps its own alpha.
                for (int c = 0; c < 3; ++c) o[c] = static_cast<BYTE>((o[c] * (256 - a) + px[c] * a) >> 8);
                continue;
            }
            if (isKey && (column == kKeyCopy || column == kBlend)) continue;
            if (db == 8) {
                // The index is copied as it is; the two palettes are not compared or matched.
                o[0] = *s.r.At(static_cast<int>(L + i), static_cast<int>(T + j));
            } else if (db == 16) {
                // From 16 bits the word is taken whole, with its top bit. From 24 bits each
                // channel loses its low 3 bits: 255, 0, 255 becomes 0x7C1F.
                unsigned v = sb == 16 ? (s.r.At(static_cast<int>(L + i), static_cast<int>(T + j))[0] |
                                         (s.r.At(static_cast<int>(L + i), static_cast<int>(T + j))[1] << 8))
                                      : ((px[0] >> 3) | ((px[1] >> 3) << 5) | ((px[2] >> 3) << 10));
                o[0] = static_cast<BYTE>(v);
                o[1] = static_cast<BYTE>(v >> 8);
            } else if (column == kBlend) {
                for (int c = 0; c < 3; ++c) o[c] = Mix(o[c], px[c], op);
                // Of the blends, only 24 onto 32 bits sets the target's alpha.
                if (sb == 24 && db == 32) o[3] = 255;
            } else {
                for (int c = 0; c < 3; ++c) o[c] = px[c];
                // An unkeyed 8-bit copy clears alpha, while a keyed one, and a plain copy from 24
                // bits, leave it as it was.
                if (db == 32) {
                    if (sb == 8 && column == kCopy) o[3] = 0;      // palette colour, alpha 0
                    else if (sb == 32) o[3] = px[3];              // whole pixel
                }
            }
        }
    return done(0);
}

// --- building the pictures ----------------------------------------------

void FillRandom(Raster& r, int bits, bool keyHeavy) {
    // Fills the padding at the row ends too, so a write that strays into it shows up in the
    // comparison.
    for (BYTE& b : r.data) b = static_cast<BYTE>(Next());
    if (!keyHeavy) return;
    // Many pixels of a few values, so that key pixels occur.
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            BYTE* p = r.At(x, y);
            unsigned pick = Next() % 4;
            // A quarter of the indices are expected to be 2, the key the test uses. For deep
            // pictures about a quarter of the pixels become magenta, stored blue, green, red.
            if (bits == 8) p[0] = static_cast<BYTE>(pick);
            else if (bits >= 24 && pick == 0) { p[0] = 0xFF; p[1] = 0x00; p[2] = 0xFF; }  // magenta
        }
}

Raster MakeRaster(int w, int h, int bits) {
    Raster r;
    r.width = w;
    r.height = h;
    r.bits = bits;
    // Stride() reads width and bits, so both must be set before the buffer is sized.
    r.data.resize(static_cast<size_t>(r.Stride() * h));
    return r;
}

// Puts the source raster's state into a real SvDIB.
void Load(SvDIB& dib, const Source& s) {
    ASSERT_TRUE(dib.Create(s.r.width, s.r.height, s.r.bits));
    // Must come before the pixels are copied in: turning alpha on sets each pixel's alpha to 255
    // and would wipe out the random values.
    if (s.alpha) dib.EnableAlpha(true);
    // Relies on the DIB having the same row order and stride as Raster.
    std::memcpy(dib.GetBits(), s.r.data.data(), s.r.data.size());
    for (int i = 0; i < 256; ++i)
        dib.SetPaletteColor(i, RGB(s.pal[i].rgbRed, s.pal[i].rgbGreen, s.pal[i].rgbBlue));
    dib.SetColorKey(s.key);
    dib.EnableColorKey(s.keyOn);
    dib.SetOpacity(s.opacity);
}

// A header for a raster's own buffer. The positive height says bottom-up, which matches At(); the
// fields not set stay 0, meaning uncompressed.
BITMAPINFO HeaderOf(const Raster& r) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = r.width;
    info.bmiHeader.biHeight = r.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(r.bits);
    return info;
}

// The position and source rectangle of one BMPCopy call, with a name for the failure trace.
struct Clip {
    const char* name;
    int x, y, left, top, right, bottom;
};

class BmpCopyModel : public ::testing::Test {
protected:
    // The boxes for unsupported pairs are shown once per run, so what an earlier test has shown
    // must be forgotten before and after each test.
    void SetUp() override { SvDIB::ResetCopyNotices(); }
    void TearDown() override { SvDIB::ResetCopyNotices(); }
    testsupport::DialogRecorder boxes;
};

TEST_F(BmpCopyModel, EveryDepthPairModeAndClipMatchesTheModel) {
    const int depths[] = {4, 8, 16, 24, 32};
    const Mode modes[] = {Mode::kOpaque, Mode::kKey, Mode::kOp127, Mode::kOp127Key, Mode::kOp126,    Mode::kOp64,     Mode::kOp0,
                          Mode::kOpMinus5, Mode::kOp200, Mode::kOp200Key, Mode::kPerPixel, Mode::kPerPixelOp64};
    // An odd width leaves padding in the 8, 16 and 24-bit rows: 13, 26 and 39 bytes of pixels in
    // rows of 16, 28 and 40.
    const int SW = 13, SH = 7;
    // One target is larger than the source and one smaller, so the same clip is cut by different
    // edges.
    const struct {
        int w, h;
    } dests[] = {{17, 11}, {9, 5}};
    const Clip clips[] = {
        {"inside", 2, 2, 1, 1, 9, 6},
        {"left", -3, 1, 0, 0, SW, SH},
        {"top", 1, -2, 0, 0, SW, SH},
        {"right", 12, 0, 0, 0, SW, SH},
        {"bottom", 0, 8, 0, 0, SW, SH},
        {"every-edge", -2, -3, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF},
        {"negative-rect", 4, 3, -2, -3, 5, 4},
        {"rect-past-source", 1, 1, 10, 5, 40, 40},
        {"wholly-right", 17, 0, 0, 0, SW, SH},
        {"wholly-below", 0, 11, 0, 0, SW, SH},
        {"wholly-left", -SW, 0, 0, 0, SW, SH},
        {"wholly-above", 0, -SH, 0, 0, SW, SH},
        {"just-inside-left", -SW + 1, 0, 0, 0, SW, SH},
        {"empty-rect", 0, 0, 5, 5, 5, 6},
        {"huge-position", 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, SW, SH},
        {"most-negative", -0x7FFFFFFF - 1, 0, 0, 0, 0x7FFFFFFF, SH},
    };
    int compared = 0;
    for (int sb : depths)
        for (int db : depths)
            for (Mode mode : modes) {
                if ((mode == Mode::kPerPixel || mode == Mode::kPerPixelOp64) && sb != 32) continue;
                for (const auto& dsize : dests)
                    for (const Clip& clip : clips) {
                        SCOPED_TRACE(std::to_string(sb) + "->" + std::to_string(db) + " " + ModeName(mode) + " " +
                                     clip.name + " dest " + std::to_string(dsize.w));
                        Source s;
                        s.r = MakeRaster(SW, SH, sb);
                        FillRandom(s.r, sb, true);
                        for (auto& q : s.pal) q = RGBQUAD{static_cast<BYTE>(Next()), static_cast<BYTE>(Next()),
                                                          static_cast<BYTE>(Next()), 0};
                        // For up to 8 bits the key is an index, otherwise the magenta that
                        // FillRandom() scatters.
                        s.key = sb <= 8 ? 2u : RGB(255, 0, 255);
                        switch (mode) {
                        case Mode::kOpaque: break;
                        case Mode::kKey: s.keyOn = true; break;
                        case Mode::kOp127: s.opacity = 127; break;
                        case Mode::kOp127Key: s.opacity = 127; s.keyOn = true; break;
                        // Keyed or not by chance, since 126 has to blend in both cases.
                        case Mode::kOp126: s.opacity = 126; s.keyOn = Next() % 2; break;
                        case Mode::kOp64: s.opacity = 64; break;
                        case Mode::kOp0: s.opacity = 0; s.keyOn = true; break;
                        case Mode::kOpMinus5: s.opacity = -5; break;
                        case Mode::kOp200: s.opacity = 200; break;
                        case Mode::kOp200Key: s.opacity = 200; s.keyOn = true; break;
                        case Mode::kPerPixel: s.alpha = true; s.keyOn = true; break;
                        case Mode::kPerPixelOp64: s.alpha = true; s.opacity = 64; break;
                        }
                        SvDIB dib;
                        Load(dib, s);
                        if (s.alpha) s.key |= 0xFF000000;  // EnableAlpha marks the key
                        // 4-bit sources carry the ramp over the table we set past 16 entries: use the DIB's table.
                        std::memcpy(s.pal, dib.GetBitmapInfo()->bmiColors, sizeof s.pal);

                        Raster d = MakeRaster(dsize.w, dsize.h, db);
                        FillRandom(d, db, false);
                        // Both start from the same random bytes, so pixels that a copy should
                        // leave alone are compared as well.
                        Raster expected = d;
                        BITMAPINFO info = HeaderOf(d);

                        // Without this, a box would appear just for the first combination of a
                        // depth pair, while the model expects it each time.
                        SvDIB::ResetCopyNotices();
                        boxes.Clear();
                        Source model = s;
                        Outcome want = Model(model, expected, clip.x, clip.y, clip.left, clip.top, clip.right, clip.bottom);
                        int got = dib.BMPCopy(&info, d.data.data(), clip.x, clip.y, clip.left, clip.top, clip.right,
                                              clip.bottom);
                        ASSERT_EQ(got, want.ret);
                        ASSERT_EQ(dib.GetOpacity(), want.opacity);
                        // Compares the whole buffer, padding and pixels outside the clip included.
                        ASSERT_TRUE(d.data == expected.data);
                        if (want.box.empty()) {
                            ASSERT_TRUE(boxes.Boxes().empty());
                        } else {
                            ASSERT_EQ(boxes.Boxes().size(), 1u);
                            ASSERT_EQ(boxes.Boxes()[0].text, want.box);
                        }
                        ++compared;
                    }
            }
    // Guards against loops that skip everything. As written they make 25 depth pairs * 10 modes *
    // 2 targets * 16 clips = 8000 comparisons, and 320 more for the two alpha modes.
    EXPECT_GT(compared, 1000);
}

// --- the edge cases of the blitter, one by one ----------------------------

struct Pair {
    // A source and a target for one DrawTo, 4 by 4 unless a test says otherwise.
    SvDIB src, dst;
    Pair(int sb, int db, int w = 4, int h = 4, int dw = 4, int dh = 4) {
        src.Create(w, h, sb);
        dst.Create(dw, dh, db);
    }
};

TEST_F(BmpCopyModel, OffsetDrawCopiesTheVisiblePart) {
    Pair p(24, 24, 100, 100, 100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) p.src.SetPixel(x, y, RGB(x, y, 7));
    // Target (0, 0) shows source (10, 20), so the last source pixel (99, 99) lands on (89, 79).
    // One step further right or down must still be untouched.
    EXPECT_EQ(p.src.DrawTo(&p.dst, -10, -20, 0, 0, 100, 100), 0);
    EXPECT_EQ(p.dst.GetPixel(0, 0), RGB(10, 20, 7));
    EXPECT_EQ(p.dst.GetPixel(89, 79), RGB(99, 99, 7));
    EXPECT_EQ(p.dst.GetPixel(90, 79), 0u);
    EXPECT_EQ(p.dst.GetPixel(89, 80), 0u);
}

TEST_F(BmpCopyModel, OpacityEdgeCases) {
    Pair p(24, 24, 1, 1, 1, 1);
    p.src.SetPixel(0, 0, RGB(200, 100, 50));
    p.dst.SetPixel(0, 0, RGB(10, 20, 30));
    p.src.SetOpacity(127);
    p.src.DrawTo(&p.dst, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(p.dst.GetPixel(0, 0), RGB(200, 100, 50)) << "127 is opaque without a key";

    p.dst.SetPixel(0, 0, RGB(10, 20, 30));
    p.src.SetOpacity(126);
    p.src.DrawTo(&p.dst, 0, 0, 0, 0, 1, 1);
    // The weights are 2 and 126 of 128, and the shift rounds down: red is (20 + 25200) >> 7 = 197.
    EXPECT_EQ(p.dst.GetPixel(0, 0), RGB((10 * 2 + 200 * 126) >> 7, (20 * 2 + 100 * 126) >> 7, (30 * 2 + 50 * 126) >> 7));

    p.src.SetPixel(0, 0, RGB(255, 255, 255));
    p.dst.SetPixel(0, 0, 0);
    p.src.SetOpacity(64);
    p.src.DrawTo(&p.dst, 0, 0, 0, 0, 1, 1);
    // 255 * 64 / 128 is 127.5, rounded down.
    EXPECT_EQ(p.dst.GetPixel(0, 0), RGB(127, 127, 127)) << "64 white over black";

    p.dst.SetPixel(0, 0, RGB(1, 2, 3));
    p.src.SetOpacity(-5);
    p.src.DrawTo(&p.dst, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(p.dst.GetPixel(0, 0), RGB(1, 2, 3));
    // The draw itself writes the clamped value back into the source picture.
    EXPECT_EQ(p.src.GetOpacity(), 0);

    p.src.SetOpacity(200);
    // The key sends this opaque copy through the blend, and that is what clamps 200 to 128; white
    // is not the key, so it is drawn.
    p.src.EnableColorKey(TRUE);
    p.src.SetColorKey(RGB(255, 0, 255));
    p.src.DrawTo(&p.dst, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(p.dst.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(p.src.GetOpacity(), 128);
}

TEST_F(BmpCopyModel, KeyAndAlphaEdgeCases) {
    Pair p(24, 24, 2, 1, 2, 1);
    p.src.SetPixel(0, 0, RGB(255, 0, 255));
    // One step away from the key in blue: a near match must be drawn.
    p.src.SetPixel(1, 0, RGB(255, 0, 254));
    p.dst.FillRect(RGB(9, 9, 9), 0, 0, 2, 1);
    p.src.SetColorKey(RGB(255, 0, 255));
    p.src.EnableColorKey(TRUE);
    p.src.DrawTo(&p.dst, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(p.dst.GetPixel(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(p.dst.GetPixel(1, 0), RGB(255, 0, 254));

    // 8 -> 32 opaque writes alpha 0, so a per-pixel-alpha draw from it shows nothing.
    SvDIB indexed, deep, shown;
    indexed.Create(1, 1, 8);
    deep.Create(1, 1, 32);
    shown.Create(1, 1, 24);
    indexed.SetPaletteColor(0, RGB(200, 200, 200));
    deep.FillRect(0xFF000000, 0, 0, 1, 1);
    indexed.DrawTo(&deep, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(deep.GetPixel(0, 0), RGB(200, 200, 200));
    deep.EnableAlpha(false);
    deep.EnableAlpha(true);  // flag on; the depth is already 32 and every alpha becomes 255
    deep.SetPixel(0, 0, RGB(200, 200, 200));  // alpha 0 again, as 8 -> 32 left it
    shown.FillRect(RGB(5, 6, 7), 0, 0, 1, 1);
    deep.DrawTo(&shown, 0, 0, 0, 0, 1, 1);
    // With alpha 0 the target's weight is the full 256, so 5, 6 and 7 come back unchanged.
    EXPECT_EQ(shown.GetPixel(0, 0), RGB(5, 6, 7));

    // Alpha 255 at opacity 128: (dst + src * 255) >> 8.
    deep.SetPixel(0, 0, RGB(200, 100, 0) | 0xFF000000);
    shown.SetPixel(0, 0, RGB(100, 100, 100));
    deep.DrawTo(&shown, 0, 0, 0, 0, 1, 1);
    // Even at alpha 255 the target keeps a weight of 1 in 256: red is 51100 >> 8 = 199, not 200,
    // and blue is 100 >> 8 = 0.
    EXPECT_EQ(shown.GetPixel(0, 0), RGB((100 + 200 * 255) >> 8, (100 + 100 * 255) >> 8, 100 >> 8));
}

TEST_F(BmpCopyModel, UnsupportedPairsShowTheirBoxOncePerRun) {
    Pair wide(32, 16);
    EXPECT_EQ(wide.src.DrawTo(&wide.dst, 0, 0, 0, 0, 4, 4), 1);
    // The second draw still returns 1, but adds no second box.
    EXPECT_EQ(wide.src.DrawTo(&wide.dst, 0, 0, 0, 0, 4, 4), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "BMPCopy 32->16");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Not Implimented");
    EXPECT_EQ(boxes.Boxes()[0].flags, MB_OK | MB_ICONSTOP);

    boxes.Clear();
    // An 8-bit target is refused without a box.
    Pair narrow(24, 8);
    EXPECT_EQ(narrow.src.DrawTo(&narrow.dst, 0, 0, 0, 0, 4, 4), 1);
    EXPECT_TRUE(boxes.Boxes().empty());

    // This pair has a text, a caption and flags of its own, and its notice is counted apart from
    // the one above.
    Pair sixteen(16, 32);
    EXPECT_EQ(sixteen.src.DrawTo(&sixteen.dst, 0, 0, 0, 0, 4, 4), 1);
    EXPECT_EQ(sixteen.src.DrawTo(&sixteen.dst, 0, 0, 0, 0, 4, 4), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "BMPCopy 16->n");
    EXPECT_EQ(boxes.Boxes()[0].caption, "未インプリメント");
    EXPECT_EQ(boxes.Boxes()[0].flags, MB_OK);

    // 8 -> 16 with the key reports a copy while drawing nothing.
    Pair keyed(8, 16);
    keyed.src.EnableColorKey(TRUE);
    EXPECT_EQ(keyed.src.DrawTo(&keyed.dst, 0, 0, 0, 0, 4, 4), 0);
    EXPECT_EQ(keyed.dst.GetPixel(0, 0), 0u);

    // An empty source draws nothing.
    SvDIB empty;
    EXPECT_EQ(empty.DrawTo(&keyed.dst, 0, 0, 0, 0, 4, 4), 1);
}

}  // namespace
