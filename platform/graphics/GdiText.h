// GDI text on FreeType and fontconfig: fonts made from a LOGFONT, Shift-JIS
// (CP932) text drawn into pixel memory, and text measuring, behaving as GDI
// does for what the game uses.
//
// Fonts: the Windows faces map to the IPA fonts ("ＭＳ ゴシック" IPAGothic,
// "ＭＳ Ｐゴシック" IPAPGothic, "ＭＳ 明朝" IPAMincho, "ＭＳ Ｐ明朝"
// IPAPMincho); an installed family named exactly is used as it is; any other
// face falls back to IPAGothic. The face decides the pitch: the pitch field
// is not consulted. lfHeight < 0 is the em height, > 0 the cell height
// (ascent + descent), 0 the default size (a 16-pixel cell). lfWidth != 0 is
// the advance of a half-width character (the glyphs are stretched to it).
// Qualities: ANTIALIASED_QUALITY and CLEARTYPE_QUALITY draw anti-aliased,
// every other value monochrome. Weights of 600 and more are emboldened;
// italic is slanted; underline and strike-out are not drawn.
//
// Text: decoded one character at a time by the lead-byte rule. A lead byte
// whose second byte lies beyond the length stands alone; it, a pair with no
// CP932 character, and the single bytes 0x80, 0xA0 and 0xFD-0xFF draw the
// font's default glyph with the advance of one half-width character per
// byte. Nothing in a text ever fails a call.
//
// Drawing: the reference point (x, y) is the top-left corner of the
// character cell. The escapement turns the baseline and the glyphs counter-
// clockwise about the reference point (GDI's compatible mode; the
// orientation is ignored). With the opaque background mode the cell box of
// the text is filled with the background colour first. Rendered glyphs are
// kept in a bounded least-recently-used cache.
//
// All functions may be called from any thread; they serialise internally.
#pragma once

#include <cstddef>

#include "platform/graphics/PixelTarget.h"
#include "platform/graphics/Win32Font.h"

// Makes a font from a logical description. Never null for a valid pointer
// (when no font file can be found at all, the font measures as its size
// says and draws nothing); null only for a null pointer.
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
// Deletes a font. Null is allowed and does nothing.
BOOL DeleteObject(HFONT font);

namespace platform {

// Background modes, the values of SetBkMode.
constexpr int kBkTransparent = 1;
constexpr int kBkOpaque = 2;

// What happens to the alpha byte of 32-bit pixels the text touches.
enum class TextAlpha {
    Keep,    // left as it was (GDI-drawn text never makes alpha meaningful)
    Opaque,  // raised towards 255 by the coverage (overlays shown with alpha)
};

// The drawing state that a device context holds for text.
struct TextState {
    HFONT font = nullptr;               // null draws nothing
    COLORREF textColor = 0x000000;      // 0x00BBGGRR
    int bkMode = kBkOpaque;             // kBkTransparent or kBkOpaque
    COLORREF bkColor = 0xFFFFFF;
    TextAlpha alpha = TextAlpha::Keep;
};

// Draws `length` bytes of CP932 text with its cell's top-left corner at
// (x, y) of the target (GDI TextOut with TA_TOP | TA_LEFT), clipped to the
// target. 8-bit and smaller targets get the palette index nearest to each
// drawn colour. False for a null font or a target without pixels.
bool TextOutTo(const PixelTarget& target, const TextState& state, int x, int y, const char* text,
               int length);

// Measures `length` bytes (GDI GetTextExtentExPoint). *size (when given) is
// the whole text's advance and the font's cell height. *fit (when given) is
// the number of bytes, whole characters only, whose advance stays within
// maxExtent (as in GDI, a negative maxExtent fits nothing). dx (when given, `length`
// entries) receives the advance up to the end of each byte (both bytes of a
// two-byte character get the same value). False for a null font.
bool MeasureText(HFONT font, const char* text, int length, int maxExtent, int* fit, int* dx,
                 SIZE* size);

// The font's cell metrics (GDI GetTextMetrics). False for a null font.
bool GetFontMetrics(HFONT font, TEXTMETRICA* metrics);

// The logical description the font was made from.
const LOGFONTA* GetFontLogFont(HFONT font);

// The file of the font face in use (UTF-8; empty when none was found), for
// diagnostics and tests.
const char* GetFontFile(HFONT font);

// The glyph cache: at most `maxGlyphs` rendered glyphs are kept (oldest use
// dropped first). Counts are for tests and benchmarks.
void SetGlyphCacheLimit(std::size_t maxGlyphs);
std::size_t GlyphCacheSize();
std::size_t GlyphCacheMisses();
void ClearGlyphCache();

}  // namespace platform
