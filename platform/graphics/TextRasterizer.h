// The service behind the device-context text calls (TextOutA, the extent
// measuring): the FreeType service of GdiText.h unless a test installs a
// fake with fixed metrics that records what is drawn.
#pragma once

#include "platform/graphics/GdiText.h"

namespace platform {

class ITextRasterizer {
public:
    virtual ~ITextRasterizer() = default;
    // As TextOutTo.
    virtual bool TextOut(const PixelTarget& target, const TextState& state, int x, int y, const char* text,
                         int length) = 0;
    // As MeasureText.
    virtual bool Measure(HFONT font, const char* text, int length, int maxExtent, int* fit, int* dx,
                         SIZE* size) = 0;
};

// The service in use.
ITextRasterizer& TextRasterizer();
// Installs a service (nullptr restores the FreeType one). Not owned.
void SetTextRasterizer(ITextRasterizer* rasterizer);

}  // namespace platform
