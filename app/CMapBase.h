// A map of the game: a grid of chips of a fixed pixel size that can be
// loaded and drawn. The application's chip map and the layered map of the
// map-load test derive from it.
#pragma once

class SvDIB;

class CMapBase {
public:
    CMapBase() = default;
    CMapBase(const CMapBase&) = delete;
    CMapBase& operator=(const CMapBase&) = delete;

    // Virtual operations, in slot order.
    virtual int Load(const char* file) = 0;
    // Draws the window of the map whose top-left map pixel is (mapX, mapY)
    // with its top-left corner at (x, y) of the target.
    virtual void Draw(SvDIB* target, int x, int y, int mapX, int mapY, int width, int height) = 0;
    // Size in chips.
    virtual int Width() = 0;
    virtual int Height() = 0;
    virtual int ChipWidth() { return m_chipWidth; }
    virtual int ChipHeight() { return m_chipHeight; }
    virtual ~CMapBase() = default;

protected:
    int m_chipWidth = 0;  // pixels; every derived map sets 32 and 32
    int m_chipHeight = 0;
};
