// The game's text renderer for message and story texts: GDI text in its own
// font with escape codes inside the text.
//
//   \n      ends the line; the next one starts below the line's first y
//   \sDD    size DD (two characters); inside a text the y moves so that the
//           new size shares the bottom of the line
//   \wDD    skipped
//   \foD    face: 0 "ＭＳ Ｐゴシック", 1 "ＭＳ Ｐ明朝"
//   \boD    bold unless D is 0
//
// Letters may be upper or lower case. Any other byte after a backslash, and
// an escape cut by the text's terminator, leave the backslash to be drawn as
// text. An escape that begins within the length given is read whole, also
// when the length ends inside it (the length then ends at 0): the
// typewriter's growing lengths never show a part of an escape. Texts are
// zero-terminated.
#pragma once

#include "engine/SvGameFontEx.h"

class CEscapeTextRenderer : public SvGameFontEx {
public:
    // Face, size and bold every text starts from.
    static constexpr const char kResetEscapes[] = "\\fo0\\s18\\w03\\bo0";

    CEscapeTextRenderer();
    ~CEscapeTextRenderer() override;

    // Resets face, size and bold, then flows the text as the base does.
    int DrawText(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y,
                 int verticalAlign = 0, bool resume = false) override;
    // Reads the escapes in front of the next character, then draws it on
    // the GDI path (never as a glyph cell). Returns the escape bytes read;
    // after two or more, at a size of 15 and above, x moves one pixel more.
    int OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) override;
    bool OnNewLine(int& x, int& y) override;

    int GetSavedLineY() const { return m_savedLineY; }

private:
    int m_savedLineY = -1;  // y where the current line began, -1 none
    BYTE m_inText = 0;      // a character of this text was reached
};
