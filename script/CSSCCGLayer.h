// "CGLAYER": a script object that is a picture (empty when made). Its
// commands load, create, clear, fill and draw lines into the picture and
// set its colour key, opacity and per-pixel alpha; while visible it is
// drawn whole into the target at its draw position.
#pragma once

#include "CSSCObject.h"
#include "engine/SvDIB.h"

class CSSCCGLayer : public CSSCObject, public SvDIB {
public:
    explicit CSSCCGLayer(CScene_SSCScripter* owner);
    ~CSSCCGLayer() override;

    int Call(SSCTA& reader) override;
    // While visible: the whole picture at (x, y), with its colour key,
    // opacity and per-pixel alpha.
    void Draw(SvDIB* target) override;

private:
    // A solid one-pixel pen of the colour, written 0xRRGGBB, selected into
    // the picture's memory DC, through the points (the last one not drawn).
    void DrawPolyline(const POINT* points, int count, int rgb);
};
