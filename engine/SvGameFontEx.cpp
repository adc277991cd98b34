/*
 * Creates its own GDI font, selects it and finally deletes it.
 */
#include "SvGameFontEx.h"

SvGameFontEx::SvGameFontEx() : m_ownFont(new SvFont) {
    m_ownFont->SetFace("ＭＳ ゴシック", -14, 0);
    SetFont(m_ownFont);
}

SvGameFontEx::~SvGameFontEx() { delete m_ownFont; }
