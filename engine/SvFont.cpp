/*
 * Keeps a logical font description and the GDI font built from it. The size, face and
 * whole-description setters change the description and then call CreateFont, which replaces the
 * handle, so a handle fetched earlier must be fetched again. SetDefaultLogFont and SetQuality
 * touch the description alone, and their effect waits for the next CreateFont.
 */
#include "SvFont.h"

#include <cstdlib>
#include <cstring>

#include "platform/files/Encoding.h"

SvFont::SvFont() {
    // Comes first because CreateFont reads the description filled in here.
    SetDefaultLogFont(nullptr);
    CreateFont();
}

SvFont::~SvFont() {
    if (m_font) DeleteObject(m_font);
}

HFONT SvFont::CreateFont() {
    if (m_font) DeleteObject(m_font);
    m_font = CreateFontIndirectA(&m_logFont);
    return m_font;
}

void SvFont::SetSize(int height, int width) {
    m_logFont.lfHeight = height;
    m_logFont.lfWidth = width;
    CreateFont();
}

void SvFont::SetFace(const char* face, int height, int width) {
    // The logical font holds 31 bytes and the terminator; a longer name is
    // cut there, but never inside a two-byte character.
    const char* name = face ? face : "";
    int n = 0;
    while (name[n] != '\0') {
        const int step = platform::IsLeadByte(static_cast<unsigned char>(name[n])) && name[n + 1] != '\0' ? 2 : 1;
        // With 30 bytes taken, a two-byte character would make 32, more than 31, so the name ends
        // at 30.
        if (n + step > LF_FACESIZE - 1) break;
        n += step;
    }
    std::memcpy(m_logFont.lfFaceName, name, static_cast<std::size_t>(n));
    m_logFont.lfFaceName[n] = '\0';
    m_logFont.lfHeight = height;
    m_logFont.lfWidth = width;
    CreateFont();
}

void SvFont::SetLogFont(const LOGFONTA* logFont) {
    if (logFont) {
        m_logFont = *logFont;
        // The caller's name may fill the whole array; this keeps GetFaceName a terminated string.
        m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    CreateFont();
}

void SvFont::SetDefaultLogFont(LOGFONTA* logFont) {
    LOGFONTA& lf = logFont ? *logFont : m_logFont;
    lf = LOGFONTA{};
    lf.lfHeight = -14;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 450;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = static_cast<BYTE>(m_quality);
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strcpy(lf.lfFaceName, "ＭＳ 明朝");
}

int SvFont::SetQuality(int index) {
    static const int kQualities[5] = {DEFAULT_QUALITY, DRAFT_QUALITY, PROOF_QUALITY, ANTIALIASED_QUALITY,
                                      NONANTIALIASED_QUALITY};
    if (index < 0 || index > 4) return -1;
    const int previous = m_quality;
    m_quality = kQualities[index];
    m_logFont.lfQuality = static_cast<BYTE>(m_quality);
    return previous;
}

int SvFont::GetWidth() const {
    const long long w = m_logFont.lfWidth;
    const long long h = m_logFont.lfHeight;
    // With width 0 the result is half the height, rounded up: height -14 gives (14 + 1) / 2 = 7.
    const long long r = w != 0 ? (w < 0 ? -w : w) : ((h < 0 ? -h : h) + 1) / 2;
    return static_cast<int>(r > 0x7FFFFFFF ? 0x7FFFFFFF : r);
}

int SvFont::GetHeight() const {
    const long long h = m_logFont.lfHeight;
    // Worked out in long long because negating the smallest int would overflow; that value is then
    // clamped to 0x7FFFFFFF.
    const long long r = h < 0 ? -h : h;
    return static_cast<int>(r > 0x7FFFFFFF ? 0x7FFFFFFF : r);
}
