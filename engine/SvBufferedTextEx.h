// A buffered text renderer with its own font ("ＭＳ ゴシック", height -14).
#pragma once

#include "SvBufferedText.h"

class SvBufferedTextEx : public SvBufferedText {
public:
    SvBufferedTextEx();
    ~SvBufferedTextEx() override;

    SvFont* GetOwnFont() { return m_ownFont; }

private:
    SvFont* m_ownFont;
};
