// A layer that is its own text renderer: text printed into it becomes
// coloured pixels with coverage alpha in its own surface.
#pragma once

#include "SvBufferedTextEx.h"
#include "SvImageLayer.h"

class SvTextLayer : public SvBufferedTextEx, public SvImageLayer {
public:
    SvTextLayer();
    ~SvTextLayer() override;
};
