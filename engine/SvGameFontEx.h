// A game font with its own GDI font ("ＭＳ ゴシック", height -14).
#pragma once

#include "SvGameFont.h"

class SvGameFontEx : public SvGameFont {
public:
    SvGameFontEx();
    ~SvGameFontEx() override;

    SvFont* GetOwnFont() { return m_ownFont; }

private:
    SvFont* m_ownFont;
};
