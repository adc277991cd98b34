/*
 * Measures and draws menu captions given as CP932 text. MenuDisplayText takes out the & marks and
 * widens tabs, Decode turns the result into code points, and one shared Face supplies rendered
 * glyphs and caches them. MenuTextWidth and DrawMenuText follow the same path, so the measured
 * width equals the distance the pen moves. The underlined character is found by its byte index in
 * the shown text, which is why Decode records where each character began.
 */
#include "MenuText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <vector>

#include "Encoding.h"

namespace platform {
namespace {

constexpr int kPixelSize = 12;
constexpr int kLineHeight = 14;

struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
};

class Face {
public:
    // A step that fails leaves its handle null; the destructor and Get test for that, so text can
    // still be laid out without a font.
    Face() {
        if (FT_Init_FreeType(&m_lib) != 0) {
            m_lib = nullptr;
            return;
        }
        std::string path = FindFile("IPAPGothic");
        if (path.empty() || FT_New_Face(m_lib, path.c_str(), 0, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(m_face, 0, kPixelSize);
        // FreeType gives this in 64ths of a pixel: 704 >> 6 is 11 pixels.
        m_ascent = static_cast<int>(m_face->size->metrics.ascender >> 6);
    }
    ~Face() {
        // The face belongs to the library, so it has to go first.
        if (m_face) FT_Done_Face(m_face);
        if (m_lib) FT_Done_FreeType(m_lib);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    int Ascent() const { return m_ascent; }

    // Each code point is rendered once and then served from the map. The returned reference stays
    // valid while more glyphs are added, since std::map does not move its elements.
    const Glyph& Get(char32_t cp) {
        auto it = m_glyphs.find(cp);
        if (it != m_glyphs.end()) return it->second;
        Glyph g;
        if (m_face && FT_Load_Char(m_face, cp, FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot s = m_face->glyph;
            g.left = s->bitmap_left;
            g.top = s->bitmap_top;
            g.width = static_cast<int>(s->bitmap.width);
            g.rows = static_cast<int>(s->bitmap.rows);
            g.advance = static_cast<int>(s->advance.x >> 6);
            // Only 8-bit grey bitmaps are copied. Another format keeps its advance but gets no
            // rows, so it leaves a gap of the right width.
            if (s->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
                // Bitmap rows lie pitch bytes apart, which can be more than the width; the copy
                // packs them tightly.
                for (int y = 0; y < g.rows; ++y)
                    for (int x = 0; x < g.width; ++x)
                        g.coverage[static_cast<size_t>(y * g.width + x)] = s->bitmap.buffer[y * s->bitmap.pitch + x];
            } else {
                g.width = g.rows = 0;
            }
        } else {
            g.advance = cp < 0x80 ? kPixelSize / 2 : kPixelSize;  // no font: keep the layout
        }
        return m_glyphs.emplace(cp, std::move(g)).first->second;
    }

private:
    static std::string FindFile(const char* family) {
        std::string result;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return result;
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        if (pat) {
            FcConfigSubstitute(config, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult r;
            // Fontconfig answers with the nearest font it has, so the file may belong to another
            // family.
            FcPattern* match = FcFontMatch(config, pat, &r);
            if (match) {
                // The string belongs to the match pattern, so it is copied into result before that
                // pattern is destroyed.
                FcChar8* file = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                    result = reinterpret_cast<const char*>(file);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
        FcConfigDestroy(config);
        return result;
    }

    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
    int m_ascent = kPixelSize;
    std::map<char32_t, Glyph> m_glyphs;
};

Face& TheFace() {
    static Face face;
    return face;
}

// UTF-8 -> code points, each with the byte index of the CP932 text it came from.
struct Char {
    char32_t cp;
    int sourceIndex;
};

std::vector<Char> Decode(const std::string& shown) {
    std::vector<Char> out;
    for (size_t i = 0; i < shown.size();) {
        // A lead byte at the very end has no partner and is taken alone.
        size_t n = IsLeadByte(static_cast<unsigned char>(shown[i])) && i + 1 < shown.size() ? 2 : 1;
        std::string utf = Cp932ToUtf8Lossy(std::string_view(shown).substr(i, n));
        const unsigned char* u = reinterpret_cast<const unsigned char*>(utf.data());
        // The question mark stays for an empty conversion and for four-byte UTF-8, which no branch
        // below handles.
        char32_t cp = '?';
        if (!utf.empty()) {
            // The masks strip the length bits and join the rest: E3 81 82 gives 0x3000 | 0x40 |
            // 0x02 = 0x3042.
            if (u[0] < 0x80) cp = u[0];
            else if ((u[0] & 0xE0) == 0xC0 && utf.size() >= 2) cp = ((u[0] & 0x1Fu) << 6) | (u[1] & 0x3Fu);
            else if ((u[0] & 0xF0) == 0xE0 && utf.size() >= 3)
                cp = ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
        }
        out.push_back(Char{cp, static_cast<int>(i)});
        i += n;
    }
    return out;
}

}  // namespace

// "Save &As" becomes "Save As" with access index 5, and "R&&D" becomes "R&D" with index -1.
std::string MenuDisplayText(const std::string& cp932, int* accessIndex) {
    std::string out;
    if (accessIndex) *accessIndex = -1;
    for (size_t i = 0; i < cp932.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp932[i]);
        // Both bytes are copied together, so a second byte that has the value of a lead byte is
        // not taken as the start of another pair.
        if (IsLeadByte(c) && i + 1 < cp932.size()) {
            out += cp932[i];
            out += cp932[++i];
            continue;
        }
        // An & at the very end marks nothing and is kept as text.
        if (c == '&' && i + 1 < cp932.size()) {
            if (cp932[i + 1] == '&') {
                out += '&';
                ++i;
                continue;
            }
            // The size of the output so far is the index the marked character is about to get.
            // Only the first mark counts; later ones are just removed.
            if (accessIndex && *accessIndex < 0) *accessIndex = static_cast<int>(out.size());
            continue;
        }
        if (c == '\t') {
            out += "    ";
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

int MenuTextHeight() { return kLineHeight; }

int MenuTextWidth(const std::string& cp932) {
    std::string shown = MenuDisplayText(cp932, nullptr);
    int w = 0;
    for (const Char& c : Decode(shown)) w += TheFace().Get(c.cp).advance;
    return w;
}

void DrawMenuText(const PixelTarget& t, int x, int top, const std::string& cp932, std::uint32_t rgb, bool underline) {
    // The blend below writes four bytes per pixel, so other depths are left undrawn.
    if (!t.bits || t.bitCount != 32) return;
    int access = -1;
    std::string shown = MenuDisplayText(cp932, &access);
    Face& face = TheFace();
    // With top 0 and an ascent of 12 the baseline is row 13, and a glyph whose top is 9 starts in
    // row 4.
    int baseline = top + 1 + face.Ascent();
    auto blend = [&](int px, int py, int a) {
        // Clipping is done for each pixel, so a caption may lie partly outside the target.
        if (px < 0 || py < 0 || px >= t.width || py >= t.height || a <= 0) return;
        std::uint8_t* p = t.Row(py) + px * 4;
        int b = static_cast<int>(rgb & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF), r = static_cast<int>((rgb >> 16) & 0xFF);
        // Bytes lie in the order blue, green, red, alpha. Blue 200 at coverage 128 over 0 gives
        // 25600 / 255 = 100.
        p[0] = static_cast<std::uint8_t>((b * a + p[0] * (255 - a)) / 255);
        p[1] = static_cast<std::uint8_t>((g * a + p[1] * (255 - a)) / 255);
        p[2] = static_cast<std::uint8_t>((r * a + p[2] * (255 - a)) / 255);
        // An opaque pixel stays opaque: a + 255 * (255 - a) / 255 is 255.
        p[3] = static_cast<std::uint8_t>(a + p[3] * (255 - a) / 255);
    };
    int pen = x;
    for (const Char& c : Decode(shown)) {
        const Glyph& g = face.Get(c.cp);
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                blend(pen + g.left + gx, baseline - g.top + gy, g.coverage[static_cast<size_t>(gy * g.width + gx)]);
        // The line spans the advance rather than the bitmap, so it also runs under the spacing.
        // Without a mark, access is -1 and matches no character.
        if (underline && c.sourceIndex == access)
            for (int ux = 0; ux < g.advance; ++ux) blend(pen + ux, baseline + 2, 255);
        pen += g.advance;
    }
}

}  // namespace platform
