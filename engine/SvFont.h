// One GDI font and the logical description it is made from.
#pragma once

#include "platform/graphics/GdiText.h"

class SvFont {
public:
    // The default logical font (SetDefaultLogFont), then the font is made.
    SvFont();
    ~SvFont();
    SvFont(const SvFont&) = delete;
    SvFont& operator=(const SvFont&) = delete;

    // Deletes the old font and makes a new one from the logical font.
    HFONT CreateFont();
    // Height first, then width; re-creates.
    void SetSize(int height, int width);
    // The face (CP932, cut to 31 bytes at a character boundary), height and
    // width; re-creates.
    void SetFace(const char* face, int height, int width);
    // Copies a whole logical font; re-creates.
    void SetLogFont(const LOGFONTA* logFont);
    // Writes the defaults into logFont, or into the own logical font when
    // null: height -14, width 0, escapement 0, orientation 450, weight 400,
    // Shift-JIS, quality from the quality field, fixed pitch, "ＭＳ 明朝".
    // Does not re-create.
    void SetDefaultLogFont(LOGFONTA* logFont);
    // Index 0-4 stores the quality 0, 1, 2, 4 or 3 (index 3 anti-aliased,
    // index 4 not) here and in the logical font, without re-creating;
    // returns the previous quality, or -1 for another index.
    int SetQuality(int index);
    // The logical width, or (|height| + 1) / 2 when it is 0; never negative.
    int GetWidth() const;
    // |height|.
    int GetHeight() const;

    HFONT GetHandle() const { return m_font; }
    LOGFONTA* GetLogFont() { return &m_logFont; }
    const LOGFONTA* GetLogFont() const { return &m_logFont; }
    const char* GetFaceName() const { return m_logFont.lfFaceName; }
    int GetQuality() const { return m_quality; }

private:
    HFONT m_font = nullptr;
    LOGFONTA m_logFont{};
    int m_quality = 0;
};
