// The font faces behind GDI text: FreeType faces found through fontconfig,
// opened once and kept for the program's life. Used only inside the text
// service; every call must hold TextLock().
#pragma once

#include <mutex>
#include <string>

typedef struct FT_FaceRec_* FT_Face;

namespace platform {

struct FontFace {
    int id = 0;          // small number, part of glyph cache keys
    FT_Face face = nullptr;
    std::string file;    // UTF-8 path
    int unitsPerEm = 1000;
    int ascent = 880;    // font units above the baseline of a cell
    int descent = 120;   // font units below it
};

// The lock that serialises every use of FreeType and the caches.
std::recursive_mutex& TextLock();

// The face for a LOGFONT face name (CP932 bytes): the Windows faces map to
// the IPA fonts, an installed family named exactly is itself, anything else
// is IPAGothic (or, without it, fontconfig's best Japanese font). Null when
// no font can be opened at all.
const FontFace* FindFontFace(const char* faceNameCp932);

}  // namespace platform
