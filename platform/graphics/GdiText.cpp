/*
 * Turns font descriptions into ready-made metrics, splits CP932 text into glyph units, and either
 * sums their advances or blends rendered coverage into a pixel target. Drawing and measuring share
 * Layout, so both see the same widths. Advances and glyph bitmaps come from two LRU caches filled
 * through FreeType. A face is shared by the fonts that use it, so its current size is mutable
 * state that must be set before a glyph is loaded. The public functions take TextLock before
 * touching this state, and the helpers rely on it being held.
 */
#include "platform/graphics/GdiText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/graphics/Cp932Chars.h"
#include "platform/graphics/FontFaces.h"
#include "platform/graphics/GlyphCache.h"
#include "platform/graphics/TextPixels.h"

using platform::FontFace;
using platform::GlyphBitmap;
using platform::GlyphKey;

// A font: the logical description it was made from and everything derived
// from it once, so that drawing and measuring only look glyphs up.
struct HFONT__ {
    // GetFontLogFont hands out a pointer to this copy, so that pointer dies with the font.
    LOGFONTA lf{};
    const FontFace* face = nullptr;  // null: no font file could be opened
    int xppem = 0;                   // horizontal em in pixels (stretched by lfWidth)
    int yppem = 0;                   // em height in pixels
    int ascent = 0;                  // cell rows above the baseline
    int descent = 0;                 // cell rows below it
    int halfWidth = 0;               // advance of a half-width character
    int boldExtra = 0;               // extra advance of emboldened glyphs
    int angle = 0;                   // escapement, tenths of a degree, 0-3599
    double cosA = 1.0;
    double sinA = 0.0;
    std::uint8_t flags = 0;          // kGlyph* bits
};

namespace platform {
namespace {

// Sizes beyond these would only make huge glyph bitmaps; GDI itself refuses
// fonts far smaller than this bound.
constexpr long kMaxEm = 2048;
constexpr int kDefaultCellHeight = 16;  // lfHeight 0
constexpr double kItalicSlant = 0.2;

// Cache keys hold sizes, face id, angle and style, not the font handle. Fonts with equal values
// therefore share entries, and deleting a font leaves the entries valid.
struct Caches {
    LruCache<GlyphBitmap> glyphs{2048};
    LruCache<int> advances{16384};
    std::unordered_set<const HFONT__*> live;  // handles not yet deleted
    std::unordered_map<const FontFace*, std::pair<int, int>> faceSize;  // size last set on a face
};

Caches& State() {
    static Caches caches;
    return caches;
}

// Looks the pointer up without dereferencing it, so a handle already removed from the live set can
// be tested.
const HFONT__* Live(HFONT font) {
    if (!font) return nullptr;
    return State().live.count(font) ? font : nullptr;
}

// Rounds to the nearest integer, halves upwards, for num >= 0 and den > 0: 7 / 2 becomes (14 + 2)
// / 4 = 4.
long RoundDiv(long long num, long long den) { return static_cast<long>((num * 2 + den) / (den * 2)); }

// Skips the FreeType call when the face already has this size. A face seen for the first time
// starts as {0, 0}, which no font matches because both em sizes are at least 1. Setting a face's
// size elsewhere would make this record stale.
void SetSize(const HFONT__& f) {
    auto& current = State().faceSize[f.face];
    if (current.first == f.xppem && current.second == f.yppem) return;
    FT_Set_Pixel_Sizes(f.face->face, static_cast<FT_UInt>(f.xppem), static_cast<FT_UInt>(f.yppem));
    current = {f.xppem, f.yppem};
}

// The unrotated advance of a glyph in whole pixels, from the unhinted
// advance, so monochrome and anti-aliased text measure alike.
int GlyphAdvance(const HFONT__& f, FT_UInt glyph) {
    // Angle and flags are zero because neither changes the stored advance. The bold extra is added
    // after the lookup, so bold and regular fonts share an entry.
    GlyphKey key{glyph, static_cast<std::uint16_t>(f.xppem), static_cast<std::uint16_t>(f.yppem), 0,
                 static_cast<std::uint8_t>(f.face->id), 0};
    if (int* cached = State().advances.Find(key)) return *cached + f.boldExtra;
    SetSize(f);
    FT_Set_Transform(f.face->face, nullptr, nullptr);
    // A glyph that fails to load gets a full-width advance, and that value is cached too.
    int advance = f.halfWidth * 2;
    // linearHoriAdvance is 16.16 fixed point, and adding 0x8000 rounds it: 7.5 is 0x78000, which
    // becomes 0x80000 and shifts down to 8.
    if (FT_Load_Glyph(f.face->face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0)
        advance = static_cast<int>((f.face->face->glyph->linearHoriAdvance + 0x8000) >> 16);
    State().advances.Add(key, advance, sizeof(int));
    return advance + f.boldExtra;
}

// Expands a FreeType bitmap to one coverage byte per pixel, 0 to 255, with rows packed at the
// width. Pixel modes other than mono and gray leave the coverage at zero.
void CopyBitmap(const FT_Bitmap& bm, GlyphBitmap& out) {
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int r = 0; r < out.height; ++r) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch) * r;
        std::uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(r) * out.width;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Mono pixels are packed with the leftmost in the high bit: column 10 is in byte 1
            // under mask 0x20.
            for (int c = 0; c < out.width; ++c) dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
        } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Scales the highest gray level to 255. The fallback avoids a division by zero when
            // the bitmap gives no usable level count.
            const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
            for (int c = 0; c < out.width; ++c) dst[c] = static_cast<std::uint8_t>(src[c] * 255 / levels);
        }
    }
}

// The rendered glyph, from the cache or rendered now. Rendering failures
// give an empty bitmap (the glyph advances but shows nothing).
const GlyphBitmap& RenderGlyph(const HFONT__& f, FT_UInt glyph) {
    // The bold strength is not in the key because it follows from yppem and the bold flag. The
    // returned reference points into the cache, so use it before the next call, which may evict
    // the entry.
    GlyphKey key{glyph, static_cast<std::uint16_t>(f.xppem), static_cast<std::uint16_t>(f.yppem),
                 static_cast<std::uint16_t>(f.angle), static_cast<std::uint8_t>(f.face->id), f.flags};
    if (GlyphBitmap* cached = State().glyphs.Find(key)) return *cached;
    GlyphBitmap out;
    FT_Face face = f.face->face;
    SetSize(f);
    FT_Set_Transform(face, nullptr, nullptr);
    const bool mono = f.flags & kGlyphMono;
    const bool turned = f.angle != 0 || (f.flags & kGlyphItalic);
    FT_Int32 load = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (turned) load |= FT_LOAD_NO_HINTING;  // a pixel grid means nothing to turned outlines
    if (FT_Load_Glyph(face, glyph, load) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &face->glyph->outline;
        // Emboldening comes before the turn so that strokes thicken along the baseline whatever
        // the angle. The strength is in 1/64 pixel, so this adds boldExtra whole pixels, the same
        // amount the advance grows by.
        if (f.flags & kGlyphBold) FT_Outline_EmboldenXY(outline, 64 * f.boldExtra, 0);
        if (turned) {
            // Shear for italic, then turn counter-clockwise (y grows upwards here).
            const double c = f.cosA, s = f.sinA;
            const double sh = (f.flags & kGlyphItalic) ? kItalicSlant : 0.0;
            // The matrix is the rotation times the shear, in 16.16. At angle 0 with italic, xy is
            // 0.2, so a point 10 above the baseline moves 2 right. At 90 degrees without italic,
            // (1, 0) maps to (0, 1), which is upwards.
            FT_Matrix m;
            m.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
            m.xy = static_cast<FT_Fixed>(std::lround((c * sh - s) * 65536.0));
            m.yx = static_cast<FT_Fixed>(std::lround(s * 65536.0));
            m.yy = static_cast<FT_Fixed>(std::lround((s * sh + c) * 65536.0));
            FT_Outline_Transform(outline, &m);
        }
        if (FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
            CopyBitmap(face->glyph->bitmap, out);
            out.left = face->glyph->bitmap_left;
            // FreeType counts the top upwards from the baseline while target rows grow downwards:
            // a top of 12 becomes -12, so the first row lies 12 above the pen.
            out.top = -face->glyph->bitmap_top;
        }
    }
    // Taken before the bitmap is moved into the cache. Empty results are stored as well, so a
    // glyph that failed is not rendered again while its entry lasts.
    const std::size_t bytes = out.coverage.size() + sizeof(GlyphBitmap) + 64;
    return State().glyphs.Add(key, std::move(out), bytes);
}

// One character of a text as laid out: its glyph, its advance and its bytes.
struct Unit {
    FT_UInt glyph;
    int advance;
    int bytes;
};

// Splits the text into units in order, replacing what the vector held. The loop needs the decoder
// to report at least one byte per character to make progress.
void Layout(const HFONT__& f, const char* text, int length, std::vector<Unit>& units) {
    units.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < length) {
        int bytes = 1;
        const char32_t code = DecodeCp932Char(p + i, length - i, &bytes);
        // Glyph 0 is FreeType's missing glyph. Undecodable bytes, unmapped characters and fonts
        // without a face all end here: with halfWidth 8 and boldExtra 1, a two-byte character
        // advances 17.
        FT_UInt glyph = 0;
        if (code != 0 && f.face) glyph = FT_Get_Char_Index(f.face->face, code);
        // Missing characters take the default glyph, one half-width advance a byte.
        int advance = f.halfWidth * bytes + f.boldExtra;
        // A non-zero glyph implies a face, which GlyphAdvance dereferences unchecked.
        if (glyph != 0) advance = GlyphAdvance(f, glyph);
        units.push_back({glyph, advance, bytes});
        i += bytes;
    }
}

// Kept between calls so that its memory is reused; Layout clears it first.
thread_local std::vector<Unit> t_units;

// Brings any escapement into 0-3599, so -900 becomes 2700. Quarter turns get exact values, because
// std::cos and std::sin would leave tiny residues that could push a box edge over a pixel
// boundary.
void AngleOf(long escapement, int& angle, double& c, double& s) {
    long a = escapement % 3600;
    if (a < 0) a += 3600;
    angle = static_cast<int>(a);
    switch (angle) {
        case 0: c = 1; s = 0; return;
        case 900: c = 0; s = 1; return;
        case 1800: c = -1; s = 0; return;
        case 2700: c = 0; s = -1; return;
        default: {
            const double r = angle * 3.14159265358979323846 / 1800.0;
            c = std::cos(r);
            s = std::sin(r);
        }
    }
}

// Fills the cell box of a text (width w along the baseline, the font's cell
// height across it), turned by the font's angle about (x, y).
void FillCellBox(PixelWriter& out, const HFONT__& f, int x, int y, long long w) {
    const int h = f.ascent + f.descent;
    if (w <= 0 || h <= 0) return;
    if (f.angle == 0) {
        for (int row = 0; row < h; ++row) out.Fill(static_cast<long long>(y) + row, x, w);
        return;
    }
    const double c = f.cosA, s = f.sinA, wd = static_cast<double>(w);
    // Corners (u, v) -> (x + u c + v s, y - u s + v c), clipped to the target.
    const double cx[4] = {0, wd * c, h * s, wd * c + h * s};
    // At 90 degrees with w = 100 and h = 16, cx spans 0 to 16 and cy spans -100 to 0: the box
    // stands above the reference point.
    const double cy[4] = {0, -wd * s, h * c, -wd * s + h * c};
    // Clamps while still a double, since a very long text can put a corner outside the range of
    // int.
    auto clampTo = [](double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); };
    const int x0 = clampTo(x + std::floor(*std::min_element(cx, cx + 4)), out.Width());
    const int x1 = clampTo(x + std::ceil(*std::max_element(cx, cx + 4)), out.Width());
    const int y0 = clampTo(y + std::floor(*std::min_element(cy, cy + 4)), out.Height());
    const int y1 = clampTo(y + std::ceil(*std::max_element(cy, cy + 4)), out.Height());
    for (int py = y0; py < y1; ++py) {
        // Collects each row's inside pixels into one run. The extra pass at px == x1 is never
        // inside, so it flushes a run that reaches the right edge.
        int runStart = -1;
        for (int px = x0; px <= x1; ++px) {
            bool inside = false;
            if (px < x1) {
                // Turns the pixel centre back into text coordinates. The tests include the near
                // edges and leave out the far ones.
                const double dx = px + 0.5 - x, dy = py + 0.5 - y;
                const double u = dx * c - dy * s, v = dx * s + dy * c;
                inside = u >= 0 && u < wd && v >= 0 && v < h;
            }
            if (inside && runStart < 0) runStart = px;
            if (!inside && runStart >= 0) {
                out.Fill(py, runStart, px - runStart);
                runStart = -1;
            }
        }
    }
}

}  // namespace

// The whole text is laid out first because the background box needs the total advance, and the box
// is filled before the glyphs so that it cannot cover them. An empty text succeeds.
bool TextOutTo(const PixelTarget& target, const TextState& state, int x, int y, const char* text, int length) {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    const HFONT__* f = Live(state.font);
    if (!f || !target.bits || target.width <= 0 || target.height <= 0 || length < 0) return false;
    if (length > 0 && !text) return false;
    Layout(*f, text, length, t_units);
    long long total = 0;
    for (const Unit& u : t_units) total += u.advance;

    PixelWriter out(target, state.alpha);
    if (state.bkMode == kBkOpaque) {
        out.SetColor(state.bkColor);
        FillCellBox(out, *f, x, y, total);
    }
    // Without a face the background has still been filled, and the call reports success.
    if (!f->face) return true;
    out.SetColor(state.textColor);
    // Runs along the unturned baseline in whole pixels; rounding happens per glyph after turning,
    // so errors do not build up along the text.
    long long pen = 0;
    const double reach = 2.0 * (f->xppem + f->ascent + f->descent) + 8;  // beyond any glyph's ink
    for (const Unit& u : t_units) {
        // The pen on the baseline, turned about the reference point.
        const double fx = x + pen * f->cosA + f->ascent * f->sinA;
        // At angle 0 the pen is at (x + pen, y + ascent); at 90 degrees it is at (x + ascent, y -
        // pen).
        const double fy = y - pen * f->sinA + f->ascent * f->cosA;
        // Glyphs far outside the target are neither rendered nor cached, but their advance still
        // counts.
        const bool near = fx > -reach && fx < target.width + reach && fy > -reach && fy < target.height + reach;
        if (!near) {
            pen += u.advance;
            continue;
        }
        const GlyphBitmap& g = RenderGlyph(*f, u.glyph);
        if (!g.coverage.empty()) {
            const long long ox = std::llround(fx) + g.left;
            const long long oy = std::llround(fy) + g.top;
            for (int r = 0; r < g.height; ++r)
                out.Blend(oy + r, ox, g.coverage.data() + static_cast<std::size_t>(r) * g.width, g.width);
        }
        pen += u.advance;
    }
    return true;
}

bool MeasureText(HFONT font, const char* text, int length, int maxExtent, int* fit, int* dx, SIZE* size) {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    const HFONT__* f = Live(font);
    if (!f || length < 0 || (length > 0 && !text)) return false;
    Layout(*f, text, length, t_units);
    long long total = 0;
    int fitted = 0, byte = 0;
    bool fitting = true;
    for (const Unit& u : t_units) {
        total += u.advance;
        // Once a character passes the limit, no later one counts. Advances 8, 16, 8 with maxExtent
        // 20 give totals 8, 24, 32, so just the first fits.
        if (fitting && total <= maxExtent)
            fitted += u.bytes;
        else
            fitting = false;
        for (int k = 0; k < u.bytes; ++k)
            if (dx) dx[byte + k] = static_cast<int>(std::min<long long>(total, INT32_MAX));
        byte += u.bytes;
    }
    if (fit) *fit = fitted;
    // The size is measured along the unturned baseline; the font's angle plays no part.
    if (size) {
        size->cx = static_cast<LONG>(std::min<long long>(total, INT32_MAX));
        size->cy = f->ascent + f->descent;
    }
    return true;
}

bool GetFontMetrics(HFONT font, TEXTMETRICA* tm) {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    const HFONT__* f = Live(font);
    if (!f || !tm) return false;
    tm->tmHeight = f->ascent + f->descent;
    tm->tmAscent = f->ascent;
    tm->tmDescent = f->descent;
    // The rows the cell has beyond the em: a 22-pixel cell with a 20-pixel em gives 2.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - f->yppem);
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = f->halfWidth;
    tm->tmMaxCharWidth = f->xppem + f->boldExtra;
    tm->tmWeight = f->lf.lfWeight == 0 ? FW_NORMAL : f->lf.lfWeight;
    return true;
}

const LOGFONTA* GetFontLogFont(HFONT font) {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    const HFONT__* f = Live(font);
    return f ? &f->lf : nullptr;
}

// The pointer belongs to the face or is a literal, so the caller must not free it.
const char* GetFontFile(HFONT font) {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    const HFONT__* f = Live(font);
    return f && f->face ? f->face->file.c_str() : "";
}

// A limit of 0 becomes 1, since RenderGlyph returns a reference to the entry it has just added.
// Memory is bounded separately at 32 MiB.
void SetGlyphCacheLimit(std::size_t maxGlyphs) {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    State().glyphs.SetLimit(std::max<std::size_t>(maxGlyphs, 1), 32u << 20);
}

std::size_t GlyphCacheSize() {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    return State().glyphs.Size();
}

std::size_t GlyphCacheMisses() {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    return State().glyphs.Misses();
}

// The record of face sizes stays, because the faces keep their sizes.
void ClearGlyphCache() {
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    State().glyphs.Clear();
    State().advances.Clear();
}

}  // namespace platform

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    using namespace platform;
    if (!logFont) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    auto* f = new HFONT__;
    f->lf = *logFont;
    // A name filling the whole array has no terminator, and the face lookup reads a C string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    f->face = FindFontFace(f->lf.lfFaceName);

    // The fallback proportions let a font without a face still get a size and measure text.
    const long long upem = f->face ? f->face->unitsPerEm : 1000;
    const long long asc = f->face ? f->face->ascent : 880;
    const long long desc = f->face ? f->face->descent : 120;
    const long long h = logFont->lfHeight;
    long em = 0;
    int cell = 0;
    // With the fallback proportions, lfHeight -20 gives em 20, cell 20, ascent 17.6 rounded to 18
    // and descent 2.
    if (h < 0) {  // em height; the cell adds the font's leading
        em = static_cast<long>(std::min<long long>(-h, kMaxEm));
        cell = static_cast<int>(std::max(1L, RoundDiv(em * (asc + desc), upem)));
        f->ascent = static_cast<int>(RoundDiv(em * asc, upem));
    } else {      // cell height (0: the default size)
        // Here the cell is fixed and the em is derived from it, the reverse of the branch above.
        cell = static_cast<int>(h == 0 ? kDefaultCellHeight : std::min<long long>(h, kMaxEm));
        em = std::max(1L, RoundDiv(cell * upem, asc + desc));
        f->ascent = static_cast<int>(RoundDiv(cell * asc, asc + desc));
    }
    f->ascent = std::clamp(f->ascent, 0, cell);
    // Taken by subtraction, so that ascent and descent add up to exactly the cell despite
    // rounding.
    f->descent = cell - f->ascent;
    f->yppem = static_cast<int>(em);
    // The half-width advance is half the em; lfWidth stretches the glyphs to it.
    const long long w = logFont->lfWidth < 0 ? -static_cast<long long>(logFont->lfWidth) : logFont->lfWidth;
    if (w != 0) {
        f->halfWidth = static_cast<int>(std::min<long long>(w, kMaxEm));
        f->xppem = f->halfWidth * 2;
    } else {
        f->xppem = f->yppem;
        // Rounds up for an odd em: 15 gives 8.
        f->halfWidth = (f->xppem + 1) / 2;
    }
    const BYTE quality = logFont->lfQuality;
    if (quality != ANTIALIASED_QUALITY && quality != CLEARTYPE_QUALITY) f->flags |= kGlyphMono;
    if (logFont->lfWeight >= FW_SEMIBOLD) {
        f->flags |= kGlyphBold;
        // Grows by one pixel per 24 of em, at least 1: an em of 20 gives 1, and 48 gives 2.
        f->boldExtra = std::max(1, f->yppem / 24);
    }
    if (logFont->lfItalic) f->flags |= kGlyphItalic;
    AngleOf(logFont->lfEscapement, f->angle, f->cosA, f->sinA);
    // Registered once all fields are set; from here on Live accepts the handle.
    State().live.insert(f);
    return f;
}

BOOL DeleteObject(HFONT font) {
    using namespace platform;
    if (!font) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(TextLock());
    // Erasing first makes an unknown or already deleted handle return FALSE without reaching the
    // delete.
    if (!State().live.erase(font)) return FALSE;
    delete font;
    return TRUE;
}
