#include "SvImageLayer.h"

SvImageLayer::SvImageLayer() { m_surface = &m_surfaceBitmap; }

SvImageLayer::~SvImageLayer() = default;

void SvImageLayer::Resize(int width, int height) {
    m_surfaceBitmap.Create(width, height, 32);
    m_surfaceBitmap.GetDC(true);
    // Switched off first so that every new surface starts alike (opaque,
    // as the first one), not only the first.
    m_surfaceBitmap.EnableAlpha(false);
    m_surfaceBitmap.EnableAlpha(true);
    SvLayer::Resize(width, height);
}

void SvImageLayer::MoveTo(int x, int y) {
    m_positionX = x;
    m_positionY = y;
}

void SvImageLayer::GetPosition(int& x, int& y) {
    x = m_positionX;
    y = m_positionY;
}

void SvImageLayer::SetSurface(SvDIB*) { throw 419; }

void SvImageLayer::Clear() { SvLayer::Clear(); }
