// The transition effects that grow a shape: squares from the centre or a
// corner, combs, wipes with a torn edge, half discs and the disc.
#include <cmath>

#include "TransitionDraw.h"

namespace transition {

namespace {

// The side of the growing squares.
int SquareSide(const TransitionDraw& d, int level) { return std::max(d.w, d.h) * level >> 8; }

void Rectangle(const TransitionDraw& d, int left, int top, int width, int height) {
    d.Copy(left, top, left + width, top + height);
}

// sqrt(S * S / 4 - k * k): half the chord of a disc of diameter S, k rows
// from its centre (0 where k lies outside).
double HalfChord(long long S, long long k) {
    const long long q = S * S / 4 - k * k;
    return q > 0 ? std::sqrt(static_cast<double>(q)) : 0.0;
}

// (int)(2 * sqrt(S * S / 4 - k * k)), the whole chord.
int Chord(long long S, long long k) { return static_cast<int>(2.0 * HalfChord(S, k)); }

// The diameters of the half discs, from the middle of an edge to reach the
// far corners: from the top or bottom (int)(2 * sqrt(w * w / 4 + h * h)),
// from the left or right (int)(2 * sqrt(w * w + h * h / 4)).
int DiameterFromTop(const TransitionDraw& d) {
    const long long w = d.w, h = d.h;
    return static_cast<int>(2.0 * std::sqrt(static_cast<double>(w * w / 4 + h * h)));
}
int DiameterFromSide(const TransitionDraw& d) {
    const long long w = d.w, h = d.h;
    return static_cast<int>(2.0 * std::sqrt(static_cast<double>(w * w + h * h / 4)));
}

// A span of a row centred on the picture's middle column.
void CentredSpan(const TransitionDraw& d, int row, int chord) {
    const int left = std::max(0, (d.w >> 1) - (chord >> 1));
    d.Copy(left, row, left + std::min(chord, d.w - left), row + 1);
}

// The torn edge: single rows moved left and right by these parts of the
// width, nearest the edge first.
void TornRow(const TransitionDraw& d, int row, int k) {
    if (row < 0 || row >= d.h) return;
    const int offsets[6] = {-d.w / 9, d.w / 9, (-2 * d.w) / 9, 2 * d.w / 9, -d.w / 3, d.w / 3};
    d.Row(row, offsets[k], row);
}

// The rows of the discs that grow from the picture's middle row; rows above
// the picture repeat row 0.
template <typename Span>
void RowsAroundMiddle(const TransitionDraw& d, int R, Span span) {
    const int middle = d.h >> 1;
    // Rows below the picture copy nothing.
    const int end = std::min(middle + R, d.h);
    for (int r = middle - R; r < end; ++r) span(std::max(r, 0), r - middle);
}

}  // namespace

void SquareFromCentre(const TransitionDraw& d, int level) {
    const int m = std::max(d.w, d.h);
    const int s = m * level >> 8, half = m * level >> 9;
    const int left = std::max(0, d.w / 2 - half), top = std::max(0, d.h / 2 - half);
    Rectangle(d, left, top, std::min(s, d.w - left), std::min(s, d.h - top));
}

void SquareFromTopLeft(const TransitionDraw& d, int level) {
    const int s = SquareSide(d, level);
    Rectangle(d, 0, 0, std::min(s, d.w), std::min(s, d.h));
}

void SquareFromTopRight(const TransitionDraw& d, int level) {
    const int s = SquareSide(d, level);
    const int left = std::max(0, d.w - s);
    Rectangle(d, left, 0, std::min(s, d.w - left), std::min(s, d.h));
}

void SquareFromBottomLeft(const TransitionDraw& d, int level) {
    const int s = SquareSide(d, level);
    const int top = std::max(0, d.h - s);
    Rectangle(d, 0, top, std::min(s, d.w), std::min(s, d.h - top));
}

void SquareFromBottomRight(const TransitionDraw& d, int level) {
    const int s = SquareSide(d, level);
    const int left = std::max(0, d.w - s), top = std::max(0, d.h - s);
    Rectangle(d, left, top, std::min(s, d.w - left), std::min(s, d.h - top));
}

void HorizontalComb(const TransitionDraw& d, int level) {
    // Even rows grow from the left, odd rows from the right, the latter
    // always one column ahead.
    const int n = d.w * level >> 8;
    for (int cy = 0; cy < d.h; cy += 2) {
        d.Copy(0, cy, std::min(n, d.w), cy + 1);
        if (cy + 1 < d.h) d.Copy(std::max(0, d.w - n - 1), cy + 1, d.w, cy + 2);
    }
}

void VerticalComb(const TransitionDraw& d, int level) {
    const int n = d.h * level >> 8;
    for (int cx = 0; cx < d.w; cx += 2) {
        d.Copy(cx, 0, cx + 1, std::min(n, d.h));
        if (cx + 1 < d.w) d.Copy(cx + 1, std::max(0, d.h - n - 1), cx + 2, d.h);
    }
}

void DoubleHorizontalComb(const TransitionDraw& d, int level) {
    // Rows 0 and 2 of every four fill in the first half of the levels,
    // rows 1 and 3 in the second.
    const int a1 = d.w * level >> 7;
    const int a2 = d.w * (level - 128) >> 7;
    for (int cy = 0; cy < d.h; cy += 4) {
        d.Copy(0, cy, std::min(a1, d.w), cy + 1);
        d.Copy(std::max(0, d.w - a1 - 1), cy + 2, d.w, cy + 3);
        if (level > 128) {
            d.Copy(0, cy + 1, std::min(a2, d.w), cy + 2);
            d.Copy(std::max(0, d.w - a2 - 1), cy + 3, d.w, cy + 4);
        }
    }
}

void DoubleVerticalComb(const TransitionDraw& d, int level) {
    const int a1 = d.h * level >> 7;
    const int a2 = d.h * (level - 128) >> 7;
    for (int cx = 0; cx < d.w; cx += 4) {
        d.Copy(cx, 0, cx + 1, std::min(a1, d.h));
        d.Copy(cx + 2, std::max(0, d.h - a1 - 1), cx + 3, d.h);
        if (level > 128) {
            d.Copy(cx + 1, 0, cx + 2, std::min(a2, d.h));
            d.Copy(cx + 3, std::max(0, d.h - a2 - 1), cx + 4, d.h);
        }
    }
}

void WipeDownTorn(const TransitionDraw& d, int level) {
    const int n = d.h * level >> 8;
    d.Copy(0, 0, d.w, std::min(n, d.h));
    for (int k = 0; k < 6; ++k) TornRow(d, n + k, k);
}

void WipeUpTorn(const TransitionDraw& d, int level) {
    const int top = d.h - (d.h * level >> 8);
    d.Copy(0, std::max(top, 0), d.w, d.h);
    for (int k = 0; k < 6; ++k) TornRow(d, top - 1 - k, k);
}

void HalfDiscFromTop(const TransitionDraw& d, int level) {
    const int D = DiameterFromTop(d);
    const int S = D * level >> 8;
    // Rows below the picture copy nothing.
    const int end = std::min(S >> 1, d.h);
    for (int r = 0; r < end; ++r) CentredSpan(d, r, Chord(S, r));
}

void HalfDiscFromBottom(const TransitionDraw& d, int level) {
    const int D = DiameterFromTop(d);
    const int S = D * level >> 8;
    // k = 0 is row h, just below the picture.
    for (int k = 1; k < (S >> 1); ++k) CentredSpan(d, std::max(d.h - k, 0), Chord(S, k));
}

void HalfDiscFromLeft(const TransitionDraw& d, int level) {
    const int D = DiameterFromSide(d);
    const int S = D * level >> 8, R = D * level >> 9;
    RowsAroundMiddle(d, R, [&](int row, int k) {
        const int c = static_cast<int>(HalfChord(S, k));
        d.Copy(0, row, std::min(c, d.w), row + 1);
    });
}

void HalfDiscFromRight(const TransitionDraw& d, int level) {
    const int D = DiameterFromSide(d);
    const int S = D * level >> 8, R = D * level >> 9;
    RowsAroundMiddle(d, R, [&](int row, int k) {
        const int c = static_cast<int>(HalfChord(S, k));
        const int left = std::max(0, d.w - c);
        d.Copy(left, row, left + std::min(c, d.w - left), row + 1);
    });
}

void DiscFromCentre(const TransitionDraw& d, int level) {
    // Its diameter grows to w + h, enough to cover the corners.
    const int S = (d.w + d.h) * level >> 8, R = (d.w + d.h) * level >> 9;
    RowsAroundMiddle(d, R, [&](int row, int k) { CentredSpan(d, row, Chord(S, k)); });
}

}  // namespace transition
