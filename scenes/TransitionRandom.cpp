// The transition effects drawn by chance: the row jitter, the block noise,
// the random cell dissolves and the soft iris. Every call draws a fresh
// pattern from the shared C-library generator, which flickers over the
// part not yet finished.
#include <cmath>

#include "TransitionDraw.h"
#include "platform/system/CrtRandom.h"

namespace transition {

namespace {

// Its low byte, 0 to 255.
int RandomByte() { return platform::CrtRand() & 255; }

// Cells of 4 x 2 pixels, left to right, top to bottom, one random number
// each: a cell is copied in place when the number is at most the cell's
// threshold.
template <typename Threshold>
void CellDissolve(const TransitionDraw& d, Threshold threshold) {
    for (int cy = 0; cy < d.h; cy += 2) {
        TransitionRun run(d, cy, cy + std::min(2, d.h - cy));
        for (int cx = 0; cx < d.w; cx += 4) {
            const int r = RandomByte();
            if (r <= threshold(cx, cy)) run.Add(cx, cx + 4);
        }
    }
}

}  // namespace

void RowJitter(const TransitionDraw& d, int level) {
    // Near the end the spread is 0 and the rows stand still (no remainder
    // by zero); the number is drawn all the same, one a row.
    const int t = (256 - level) / 4;
    for (int j = 0; j < d.h; ++j) {
        const int r = platform::CrtRand();
        const int shift = t > 0 ? r % t - t / 2 : 0;
        d.Row(j, shift, j);
    }
}

void BlockNoise(const TransitionDraw& d, int level) {
    const int s = level < 128 ? 10 : level < 200 ? 6 : level < 230 ? 4 : 2;
    for (int cy = 0; cy < d.h; cy += 2) {
        const int ch = std::min(2, d.h - cy);
        // The cells copied in place; each cell has a place of its own on
        // the target, so the order of the copies does not matter.
        TransitionRun run(d, cy, cy + ch);
        for (int cx = 0; cx < d.w; cx += 4) {
            const int cw = std::min(4, d.w - cx);
            const int r = RandomByte();
            if (level < r) {
                // Filled from a nearby part of the picture; a move that would
                // leave the picture is dropped on that axis.
                int ox = platform::CrtRand() % s;
                int oy = platform::CrtRand() % s;
                if (cx + ox + cw > d.w) ox = 0;
                if (cy + oy + ch > d.h) oy = 0;
                d.Copy(cx + ox, cy + oy, cx + ox + cw, cy + oy + ch, cx, cy);
            } else {
                run.Add(cx, cx + cw);
            }
        }
    }
}

void RandomDissolve(const TransitionDraw& d, int level) {
    CellDissolve(d, [level](int, int) { return level; });
}

void DissolveFromTop(const TransitionDraw& d, int level) {
    CellDissolve(d, [&](int, int cy) { return 2 * level - 256 + ((d.h - cy - 1) * 256) / d.h; });
}

void DissolveFromBottom(const TransitionDraw& d, int level) {
    CellDissolve(d, [&](int, int cy) { return 2 * level - 256 + (cy * 256) / d.h; });
}

void DissolveFromLeft(const TransitionDraw& d, int level) {
    CellDissolve(d, [&](int cx, int) { return 2 * level - 256 + ((d.w - cx - 1) * 256) / d.w; });
}

void DissolveFromRight(const TransitionDraw& d, int level) {
    CellDissolve(d, [&](int cx, int) { return 2 * level - 256 + (cx * 256) / d.w; });
}

void SoftIris(const TransitionDraw& d, int level) {
    // A cell shows when a random byte is at most the radius less the
    // cell's distance from the centre (counted in doubled coordinates), so
    // the rim is ragged over 256 pixels.
    const int R = (d.w + d.h) * level >> 8;
    for (int cy = 0; cy < d.h; cy += 2) {
        TransitionRun run(d, cy, cy + std::min(2, d.h - cy));
        const double ey = 2.0 * cy - d.h;
        for (int cx = 0; cx < d.w; cx += 2) {
            const double ex = 2.0 * cx - d.w;
            const double dist = std::sqrt(ex * ex + ey * ey);
            const int r = RandomByte();
            if (r <= R - dist) run.Add(cx, cx + 2);
        }
    }
}

}  // namespace transition
