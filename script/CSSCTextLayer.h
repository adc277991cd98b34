// "TEXTLAYER": a script object that is an image layer with a surface of its
// own, into which the message box types the text lines of a script. It has
// two positions: the draw position (x, y), where the scripter draws its
// surface, and the layer's own position, where the message box shows the
// typed text; "pos" sets both, "rect" only the draw position. Its text
// renderer is the FONT object that "selectfont" names; without one, text
// and clearing draw nothing.
#pragma once

#include "CSSCObject.h"
#include "engine/SvImageLayer.h"

class CSSCTextLayer : public CSSCObject, public SvImageLayer {
public:
    explicit CSSCTextLayer(CScene_SSCScripter* owner);
    ~CSSCTextLayer() override;

    int Call(SSCTA& reader) override;
    // While visible: the whole surface at (x, y).
    void Draw(SvDIB* target) override;
};
