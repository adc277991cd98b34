/*
 * Gives the renderer a font it owns, deleted on destruction.
 */
#include "SvBufferedTextEx.h"

SvBufferedTextEx::SvBufferedTextEx() : m_ownFont(new SvFont) {
    m_ownFont->SetFace("ＭＳ ゴシック", -14, 0);
    SetFont(m_ownFont);
}

SvBufferedTextEx::~SvBufferedTextEx() { delete m_ownFont; }
