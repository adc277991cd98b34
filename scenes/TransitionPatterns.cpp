// The transition effects on fixed patterns: the cosine waves, the growing
// grid squares, the blinds, the slanted blinds and the ordered dissolves.
#include "TransitionDraw.h"
#include "engine/SvCosTable.h"

namespace transition {

namespace {

// Every row moved sideways by the 16.16 cosine at its index, scaled by
// `amplitude`; the wave calms down as the level rises.
template <typename Index>
void Wave(const TransitionDraw& d, int amplitude, Index index) {
    static const SvCosTable table;
    for (int r = 0; r < d.h; ++r) d.Row(r, table.Cos(index(r)) * amplitude >> 16, r);
}

// A square of side `side` at the top-left corner of every grid cell.
void GridSquares(const TransitionDraw& d, int grid, int side) {
    if (side <= 0) return;
    for (int gy = 0; gy < d.h; gy += grid)
        for (int gx = 0; gx < d.w; gx += grid) d.Cell(gx, gy, side, side);
}

template <typename Shows>
void Columns(const TransitionDraw& d, Shows shows) {
    for (int c = 0; c < d.w; ++c)
        if (shows(c)) d.Column(c);
}

template <typename Shows>
void Rows(const TransitionDraw& d, Shows shows) {
    for (int r = 0; r < d.h; ++r)
        if (shows(r)) d.Row(r);
}

// In row r, segments of `length` every `period` columns, the first one
// starting at column -(r mod slant) and cut at column 0: the gaps step one
// column left a row, `slant` rows before they start over.
void SlantedBlinds(const TransitionDraw& d, int period, int slant, int length) {
    if (length <= 0) return;
    for (int r = 0; r < d.h; ++r)
        for (int s = -(r % slant); s < d.w; s += period) d.Copy(std::max(s, 0), r, std::min(s + length, d.w), r + 1);
}

// Spirals of a 4 x 4 cell pattern, row-major: A from the top-left corner
// inwards, B from the centre outwards.
constexpr int kOrderA[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
constexpr int kOrderB[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};

// Cells of n x n pixels whose place in the 4 x 4 pattern has an order value
// of at most level >> 4.
//
// The one-pixel cells would take a copy a pixel, so cells that touch are
// joined, which gives the same pixels: side by side in a row by the run,
// and rows of cells with the same pattern as the row above by one band.
void OrderedDissolve(const TransitionDraw& d, int level, int n, const int (&order)[16]) {
    const int limit = level >> 4;
    auto pattern = [&](int j) {
        unsigned bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<unsigned>(order[i + 4 * (j & 3)] <= limit) << i;
        return bits;
    };
    for (int cy = 0, j = 0; cy < d.h;) {
        const unsigned shows = pattern(j);
        int rows = 1;
        while (cy + rows * n < d.h && pattern(j + rows) == shows) ++rows;
        const int bottom = std::min(cy + rows * n, d.h);
        if (shows != 0) {
            TransitionRun run(d, cy, bottom);
            for (int cx = 0, i = 0; cx < d.w; cx += n, ++i)
                if (shows >> (i & 3) & 1) run.Add(cx, cx + n);
        }
        cy = bottom;
        j += rows;
    }
}

}  // namespace

void CosineWave(const TransitionDraw& d, int level) {
    Wave(d, (255 - level) * 2, [](int r) { return r; });
}

void CosineWaveOpposite(const TransitionDraw& d, int level) {
    Wave(d, (255 - level) * 2, [](int r) { return r + 256; });
}

void FineCosineWave(const TransitionDraw& d, int level) {
    Wave(d, 255 - level, [](int r) { return 8 * r; });
}

void FineCosineWaveOpposite(const TransitionDraw& d, int level) {
    Wave(d, 255 - level, [](int r) { return 8 * r + 256; });
}

void GridSquares4(const TransitionDraw& d, int level) { GridSquares(d, 4, level >> 6); }
void GridSquares8(const TransitionDraw& d, int level) { GridSquares(d, 8, level >> 5); }
void GridSquares16(const TransitionDraw& d, int level) { GridSquares(d, 16, level >> 4); }

void VerticalBlinds8(const TransitionDraw& d, int level) {
    Columns(d, [level](int c) { return (c & 7) <= level >> 5; });
}
void VerticalBlinds8Reversed(const TransitionDraw& d, int level) {
    Columns(d, [level](int c) { return 7 - (c & 7) <= level >> 5; });
}
void VerticalBlinds16(const TransitionDraw& d, int level) {
    Columns(d, [level](int c) { return (c & 15) <= level >> 4; });
}
void VerticalBlinds16Reversed(const TransitionDraw& d, int level) {
    Columns(d, [level](int c) { return 15 - (c & 15) <= level >> 4; });
}
void HorizontalBlinds8(const TransitionDraw& d, int level) {
    Rows(d, [level](int r) { return (r & 7) <= level >> 5; });
}
void HorizontalBlinds8Reversed(const TransitionDraw& d, int level) {
    Rows(d, [level](int r) { return 7 - (r & 7) <= level >> 5; });
}
void HorizontalBlinds16(const TransitionDraw& d, int level) {
    Rows(d, [level](int r) { return (r & 15) <= level >> 4; });
}
void HorizontalBlinds16Reversed(const TransitionDraw& d, int level) {
    Rows(d, [level](int r) { return 15 - (r & 15) <= level >> 4; });
}

void SlantedBlinds8(const TransitionDraw& d, int level) { SlantedBlinds(d, 8, 7, level >> 5); }
void SlantedBlinds16(const TransitionDraw& d, int level) { SlantedBlinds(d, 16, 15, level >> 4); }

void OrderedDissolve1A(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 1, kOrderA); }
void OrderedDissolve1B(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 1, kOrderB); }
void OrderedDissolve2A(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 2, kOrderA); }
void OrderedDissolve2B(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 2, kOrderB); }
void OrderedDissolve4A(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 4, kOrderA); }
void OrderedDissolve4B(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 4, kOrderB); }
void OrderedDissolve8A(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 8, kOrderA); }
void OrderedDissolve8B(const TransitionDraw& d, int level) { OrderedDissolve(d, level, 8, kOrderB); }

}  // namespace transition
