// What the partial drawings of the transition effects share: one call's
// picture and place, and the one kind of drawing they make, a rectangle
// copy from the picture to the target. Private to the effects' sources.
#pragma once

#include <algorithm>

class SvDIB;

struct TransitionDraw {
    SvDIB* target;
    SvDIB* picture;
    int x, y;  // where the picture's top-left corner goes
    int w, h;  // the picture's size

    // Copies the source rectangle (l, t, r, b) to the target at
    // (x + dx, y + dy); the copy clips to the picture and the target.
    void Copy(int l, int t, int r, int b, int dx, int dy) const;
    // The same rectangle in place.
    void Copy(int l, int t, int r, int b) const { Copy(l, t, r, b, l, t); }
    // Row r (0, r, w, r + 1) at (x + dx, y + dy).
    void Row(int r, int dx, int dy) const { Copy(0, r, w, r + 1, dx, dy); }
    void Row(int r) const { Row(r, 0, r); }
    // Column c (c, 0, c + 1, h) in place.
    void Column(int c) const { Copy(c, 0, c + 1, h); }
    // A cell of nominal size cw x ch at (cx, cy), cut to the picture.
    void Cell(int cx, int cy, int cw, int ch) const { Copy(cx, cy, cx + std::min(cw, w - cx), cy + std::min(ch, h - cy)); }
};

// Cells copied in place along one band of rows (top to bottom), left to
// right: cells that touch are joined into one copy, which gives the same
// pixels as a copy a cell at a fraction of the calls (the dissolves make
// tens of thousands of cells a frame).
class TransitionRun {
public:
    TransitionRun(const TransitionDraw& d, int top, int bottom) : m_d(d), m_top(top), m_bottom(bottom) {}
    ~TransitionRun() { Flush(); }
    TransitionRun(const TransitionRun&) = delete;
    TransitionRun& operator=(const TransitionRun&) = delete;

    // The cell of columns [left, right), cut to the picture.
    void Add(int left, int right) {
        right = std::min(right, m_d.w);
        if (m_left >= 0 && left == m_right) {
            m_right = right;
            return;
        }
        Flush();
        m_left = left;
        m_right = right;
    }
    void Flush() {
        if (m_left >= 0) m_d.Copy(m_left, m_top, m_right, m_bottom);
        m_left = -1;
    }

private:
    const TransitionDraw& m_d;
    int m_top, m_bottom;
    int m_left = -1, m_right = 0;
};

// The partial drawings (levels 1 to 255), by family.
namespace transition {

void Fade(const TransitionDraw& d, int level);
void MirrorLeftRight(const TransitionDraw& d, int level);
void MirrorTopBottom(const TransitionDraw& d, int level);
void Nothing(const TransitionDraw& d, int level);
void Whole(const TransitionDraw& d, int level);

// TransitionRandom.cpp
void RowJitter(const TransitionDraw& d, int level);
void BlockNoise(const TransitionDraw& d, int level);
void RandomDissolve(const TransitionDraw& d, int level);
void DissolveFromTop(const TransitionDraw& d, int level);
void DissolveFromBottom(const TransitionDraw& d, int level);
void DissolveFromLeft(const TransitionDraw& d, int level);
void DissolveFromRight(const TransitionDraw& d, int level);
void SoftIris(const TransitionDraw& d, int level);

// TransitionShapes.cpp
void SquareFromCentre(const TransitionDraw& d, int level);
void SquareFromTopLeft(const TransitionDraw& d, int level);
void SquareFromTopRight(const TransitionDraw& d, int level);
void SquareFromBottomLeft(const TransitionDraw& d, int level);
void SquareFromBottomRight(const TransitionDraw& d, int level);
void HorizontalComb(const TransitionDraw& d, int level);
void VerticalComb(const TransitionDraw& d, int level);
void DoubleHorizontalComb(const TransitionDraw& d, int level);
void DoubleVerticalComb(const TransitionDraw& d, int level);
void WipeDownTorn(const TransitionDraw& d, int level);
void WipeUpTorn(const TransitionDraw& d, int level);
void HalfDiscFromTop(const TransitionDraw& d, int level);
void HalfDiscFromBottom(const TransitionDraw& d, int level);
void HalfDiscFromLeft(const TransitionDraw& d, int level);
void HalfDiscFromRight(const TransitionDraw& d, int level);
void DiscFromCentre(const TransitionDraw& d, int level);

// TransitionPatterns.cpp
void CosineWave(const TransitionDraw& d, int level);
void CosineWaveOpposite(const TransitionDraw& d, int level);
void FineCosineWave(const TransitionDraw& d, int level);
void FineCosineWaveOpposite(const TransitionDraw& d, int level);
void GridSquares4(const TransitionDraw& d, int level);
void GridSquares8(const TransitionDraw& d, int level);
void GridSquares16(const TransitionDraw& d, int level);
void VerticalBlinds8(const TransitionDraw& d, int level);
void VerticalBlinds8Reversed(const TransitionDraw& d, int level);
void VerticalBlinds16(const TransitionDraw& d, int level);
void VerticalBlinds16Reversed(const TransitionDraw& d, int level);
void HorizontalBlinds8(const TransitionDraw& d, int level);
void HorizontalBlinds8Reversed(const TransitionDraw& d, int level);
void HorizontalBlinds16(const TransitionDraw& d, int level);
void HorizontalBlinds16Reversed(const TransitionDraw& d, int level);
void SlantedBlinds8(const TransitionDraw& d, int level);
void SlantedBlinds16(const TransitionDraw& d, int level);
void OrderedDissolve1A(const TransitionDraw& d, int level);
void OrderedDissolve1B(const TransitionDraw& d, int level);
void OrderedDissolve2A(const TransitionDraw& d, int level);
void OrderedDissolve2B(const TransitionDraw& d, int level);
void OrderedDissolve4A(const TransitionDraw& d, int level);
void OrderedDissolve4B(const TransitionDraw& d, int level);
void OrderedDissolve8A(const TransitionDraw& d, int level);
void OrderedDissolve8B(const TransitionDraw& d, int level);

}  // namespace transition
