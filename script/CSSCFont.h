// "FONT": a script object that is a buffered text renderer with a font of
// its own ("ＭＳ ゴシック", height -14). A TEXTLAYER selects it with
// "selectfont"; it draws nothing itself.
#pragma once

#include "CSSCObject.h"
#include "engine/SvBufferedTextEx.h"

class CSSCFont : public CSSCObject, public SvBufferedTextEx {
public:
    explicit CSSCFont(CScene_SSCScripter* owner);
    ~CSSCFont() override;

    // The renderer's settings ("changesize", "color", "bkcolor", "width",
    // "height", "wspace", "hspace", "bold", "backoffset", "quality"), then
    // the base table.
    int Call(SSCTA& reader) override;
};
