/*
 * Resolves a requested font name to an open FreeType face and remembers the answer. FindFontFace
 * tries a chain of family names, each through FaceStore::Family, which answers from its cache or
 * lets Match ask fontconfig for a file and Open load it with FreeType. One process-wide store owns
 * the libraries and the faces, so returned pointers stay valid until the program exits. The store
 * does no locking of its own; callers hold TextLock() around every lookup.
 */
#include "platform/graphics/FontFaces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <filesystem>
#include <map>
#include <memory>
#include <strings.h>
#include <vector>

#include "platform/files/Encoding.h"

namespace platform {
namespace {

// Windows faces the game names, and the IPA families drawn for them.
struct FaceAlias {
    const char* windowsName;  // CP932 (narrow literals are compiled to CP932)
    const char* family;
};
// The names are compared byte for byte, so case and full-width letters matter here, unlike the
// family check in HasFamily.
const FaceAlias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},     {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},         {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ＭＳ ＵＩ Ｇｏｔｈｉｃ", "IPAPGothic"}, {"MS Gothic", "IPAGothic"},
    {"MS PGothic", "IPAPGothic"},       {"MS Mincho", "IPAMincho"},
    {"MS PMincho", "IPAPMincho"},       {"MS UI Gothic", "IPAPGothic"},
};
const char* const kFallbackFamily = "IPAGothic";

class FaceStore {
public:
    ~FaceStore() {
        // The faces go first: FT_Done_FreeType destroys the faces of its library, so closing them
        // afterwards would touch freed memory.
        for (auto& f : m_faces) FT_Done_Face(f->face);
        if (m_library) FT_Done_FreeType(m_library);
        if (m_config) FcConfigDestroy(m_config);
    }

    // The face of a family (UTF-8); `exact` demands that fontconfig's match
    // carries that family name, otherwise its best match is taken.
    const FontFace* Family(const std::string& family, bool exact) {
        // The suffix keeps the two kinds of lookup apart: a failed exact search for IPAGothic must
        // not answer the later search for the best match.
        const std::string key = family + (exact ? "\x01" : "\x02");
        auto it = m_byFamily.find(key);
        if (it != m_byFamily.end()) return it->second;
        const FontFace* face = Match(family, exact);
        // A null result is stored too, so a family that is not installed costs one fontconfig
        // search and not one per call.
        m_byFamily.emplace(key, face);
        return face;
    }

private:
    bool Init() {
        // Initialisation is tried once; after a failure every later lookup returns null without
        // trying again.
        if (m_triedInit) return m_library != nullptr && m_config != nullptr;
        m_triedInit = true;
        m_config = FcInitLoadConfigAndFonts();
        if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
        return m_library != nullptr && m_config != nullptr;
    }

    const FontFace* Match(const std::string& family, bool exact) {
        if (!Init()) return nullptr;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return nullptr;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (!exact) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        // Fontconfig requires both substitutions before FcFontMatch; they apply the configured
        // rules and fill in the properties left unset.
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(m_config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return nullptr;
        const FontFace* face = nullptr;
        // Fontconfig answers with its nearest font even when the family is absent, so an exact
        // search has to check the name that came back.
        if (!exact || HasFamily(match, family)) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The file string belongs to the match pattern, so the face is opened before that
                // pattern is destroyed.
                face = Open(reinterpret_cast<const char*>(file), index);
            }
        }
        FcPatternDestroy(match);
        return face;
    }

    static bool HasFamily(FcPattern* match, const std::string& family) {
        FcChar8* name = nullptr;
        // A font can carry several family names, for instance one per language, and a hit on one
        // of them is enough.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
        return false;
    }

    const FontFace* Open(const std::string& found, int index) {
        // Distribution links (fonts-japanese-gothic.ttf) name the same file.
        std::error_code error;
        const std::filesystem::path real = std::filesystem::canonical(found, error);
        const std::string file = error ? found : real.string();
        for (auto& f : m_faces)
            if (f->file == file) return f.get();
        FT_Face ft = nullptr;
        if (FT_New_Face(m_library, file.c_str(), index, &ft) != 0) return nullptr;
        if (!FT_IS_SCALABLE(ft)) {  // bitmap-only fonts cannot take every size and angle
            FT_Done_Face(ft);
            return nullptr;
        }
        FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
        auto f = std::make_unique<FontFace>();
        // Ids count from 1 in the order of opening and do not change, since faces are not removed.
        f->id = static_cast<int>(m_faces.size()) + 1;
        f->face = ft;
        f->file = file;
        f->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
        // The cell of a GDI font is the Windows ascent and descent of the
        // OS/2 table; fonts without one use their general ascender/descender.
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        int asc = ft->ascender, desc = -ft->descender;
        // FreeType marks a missing OS/2 table with version 0xFFFF; a table whose two heights are
        // both zero is passed over as well.
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            asc = os2->usWinAscent;
            desc = os2->usWinDescent;
        }
        if (asc + desc <= 0) {
            // Without usable heights the em is split 88 to 12: 1000 units give 880 and 120, 2048
            // give 1802 and 246.
            asc = f->unitsPerEm * 88 / 100;
            desc = f->unitsPerEm - asc;
        }
        f->ascent = asc;
        f->descent = desc;
        m_faces.push_back(std::move(f));
        return m_faces.back().get();
    }

    bool m_triedInit = false;
    FcConfig* m_config = nullptr;
    FT_Library m_library = nullptr;
    // Held through unique_ptr so that growing the vector does not move a FontFace that callers or
    // m_byFamily point to.
    std::vector<std::unique_ptr<FontFace>> m_faces;
    std::map<std::string, const FontFace*> m_byFamily;
};

FaceStore& Store() {
    static FaceStore store;
    return store;
}

}  // namespace

std::recursive_mutex& TextLock() {
    static std::recursive_mutex lock;
    return lock;
}

const FontFace* FindFontFace(const char* faceNameCp932) {
    std::string name = faceNameCp932 ? faceNameCp932 : "";
    // For "MS PMincho" the order is IPAPMincho, then a family really named MS PMincho, then
    // IPAGothic, then the best Japanese match. The break only leaves the alias table; the later
    // steps still run.
    for (const FaceAlias& a : kAliases)
        if (name == a.windowsName) {
            if (const FontFace* f = Store().Family(a.family, true)) return f;
            break;
        }
    if (!name.empty()) {
        std::string utf8;
        if (Cp932ToUtf8(name, utf8) && !utf8.empty())
            if (const FontFace* f = Store().Family(utf8, true)) return f;
    }
    if (const FontFace* f = Store().Family(kFallbackFamily, true)) return f;
    return Store().Family(kFallbackFamily, false);
}

}  // namespace platform
