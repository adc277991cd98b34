// A layer that owns its surface, a 32-bit picture with per-pixel alpha, and
// keeps a display position of its own for the scene that composites it:
// moving it leaves the rectangle and the cursor in surface coordinates.
#pragma once

#include "SvLayer.h"

class SvImageLayer : public SvLayer {
public:
    SvImageLayer();

    // Makes the surface anew as width x height at 32 bits (transparent-
    // background DC, per-pixel alpha on), then sizes the rectangle.
    void Resize(int width, int height) override;
    // The display position only.
    void MoveTo(int x, int y) override;
    void GetPosition(int& x, int& y) override;
    // The surface of an image layer cannot be replaced: throws 419.
    void SetSurface(SvDIB* bitmap) override;
    void Clear() override;
    ~SvImageLayer() override;

    SvDIB* GetSurfaceBitmap() { return &m_surfaceBitmap; }

protected:
    SvDIB m_surfaceBitmap;
    int m_positionX = 0;
    int m_positionY = 0;
};
