/*
 * Turns a script's command words into settings of the inherited text renderer, one number per
 * word; a word it does not know goes on to the base class, which handles visibility and position
 * or throws.
 */
#include "CSSCFont.h"

#include "SSCTA.h"

CSSCFont::CSSCFont(CScene_SSCScripter* owner) : CSSCObject("FONT", owner) {}

CSSCFont::~CSSCFont() = default;

int CSSCFont::Call(SSCTA& reader) {
    // In the table's order; each takes one value, 0 when none is given.
    if (reader.Match("changesize")) {
        GetOwnFont()->SetSize(reader.ReadInt(0), 0);
    } else if (reader.Match("color")) {
        // Passed on without swapping bytes: as a COLORREF, 255 is pure red, unlike the 0xRRGGBB
        // numbers of CGLAYER's "line".
        SetColor(static_cast<COLORREF>(reader.ReadInt(0)));
    } else if (reader.Match("bkcolor")) {
        SetBackColor(static_cast<COLORREF>(reader.ReadInt(0)));
    } else if (reader.Match("width")) {
        SetCharWidth(reader.ReadInt(0));
    } else if (reader.Match("height")) {
        SetLineHeight(reader.ReadInt(0));
    } else if (reader.Match("wspace")) {
        SetCharSpacing(reader.ReadInt(0));
    } else if (reader.Match("hspace")) {
        SetLineSpacing(reader.ReadInt(0));
    } else if (reader.Match("bold")) {
        SetBold(reader.ReadInt(0) != 0);
    } else if (reader.Match("backoffset")) {
        SetShadowOffset(reader.ReadInt(0));
    } else if (reader.Match("quality")) {
        SetQuality(reader.ReadInt(0));
    } else {
        return CSSCObject::Call(reader);
    }
    return 0;
}
