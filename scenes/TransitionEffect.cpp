// The two tables of transition effects and the level rules every effect
// follows; the fade, the mirrors and the two effects that draw the picture
// whole or not at all. The other partial drawings are in TransitionRandom,
// TransitionShapes and TransitionPatterns.
#include "TransitionEffect.h"

#include <climits>

#include "TransitionDraw.h"
#include "engine/SvDIB.h"

void TransitionDraw::Copy(int l, int t, int r, int b, int dx, int dy) const {
    // A place beyond the range of int lies beyond every target; skipping
    // it is what the copy's clipping would decide, without the overflow.
    const long long px = static_cast<long long>(x) + dx, py = static_cast<long long>(y) + dy;
    if (px < INT_MIN || px > INT_MAX || py < INT_MIN || py > INT_MAX) return;
    picture->DrawTo(target, static_cast<int>(px), static_cast<int>(py), l, t, r, b);
}

namespace transition {

void Fade(const TransitionDraw& d, int level) {
    // 0 to 127 of 128; the picture keeps its own opacity afterwards.
    const LONG previous = d.picture->SetOpacity(level / 2);
    d.Copy(0, 0, d.w, d.h);
    d.picture->SetOpacity(previous);
}

void MirrorLeftRight(const TransitionDraw& d, int) {
    for (int i = 0; i < d.w; ++i) d.Copy(i, 0, i + 1, d.h, d.w - 1 - i, 0);
}

void MirrorTopBottom(const TransitionDraw& d, int) {
    for (int j = 0; j < d.h; ++j) d.Row(j, 0, d.h - 1 - j);
}

void Nothing(const TransitionDraw&, int) {}

void Whole(const TransitionDraw& d, int) { d.Copy(0, 0, d.w, d.h); }

}  // namespace transition

namespace {

using Partial = void (*)(const TransitionDraw&, int);

template <Partial partial, int partialResult = 0>
int Effect(SvDIB* target, SvDIB* picture, int x, int y, int level) {
    if (level < 1) return 0;
    // Without a picture or a target nothing can be drawn; the results are
    // those of drawing nothing.
    if (!picture || !target) return level >= 256 ? 1 : partialResult;
    if (level >= 256) return picture->DrawTo(target, x, y, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    partial(TransitionDraw{target, picture, x, y, picture->GetWidth(), picture->GetHeight()}, level);
    return partialResult;
}

int NeverDraws(SvDIB*, SvDIB*, int, int, int) { return -1; }

using namespace transition;

}  // namespace

const TransitionEffect TransitionEffectTable[kTransitionEffectCount] = {
    Effect<Fade>,                        // 0
    Effect<MirrorLeftRight>,             // 1
    Effect<MirrorTopBottom>,             // 2
    Effect<Nothing, -1>,                 // 3
    Effect<Nothing, -1>,                 // 4
    Effect<RowJitter>,                   // 5
    Effect<BlockNoise>,                  // 6
    Effect<RandomDissolve>,              // 7
    Effect<DissolveFromTop>,             // 8
    Effect<DissolveFromBottom>,          // 9
    Effect<DissolveFromLeft>,            // 10
    Effect<DissolveFromRight>,           // 11
    Effect<SquareFromCentre>,            // 12
    Effect<SquareFromTopLeft>,           // 13
    Effect<SquareFromTopRight>,          // 14
    Effect<SquareFromBottomLeft>,        // 15
    Effect<SquareFromBottomRight>,       // 16
    Effect<HorizontalComb>,              // 17
    Effect<VerticalComb>,                // 18
    Effect<DoubleHorizontalComb>,        // 19
    Effect<DoubleVerticalComb>,          // 20
    Effect<SoftIris>,                    // 21
    Effect<WipeDownTorn>,                // 22
    Effect<WipeUpTorn>,                  // 23
    Effect<CosineWave>,                  // 24
    Effect<CosineWaveOpposite>,          // 25
    Effect<FineCosineWave>,              // 26
    Effect<FineCosineWaveOpposite>,      // 27
    Effect<HalfDiscFromTop>,             // 28
    Effect<HalfDiscFromBottom>,          // 29
    Effect<HalfDiscFromLeft>,            // 30
    Effect<HalfDiscFromRight>,           // 31
    Effect<DiscFromCentre>,              // 32
    Effect<GridSquares4>,                // 33
    Effect<GridSquares8>,                // 34
    Effect<GridSquares16>,               // 35
    Effect<VerticalBlinds8>,             // 36
    Effect<VerticalBlinds8Reversed>,     // 37
    Effect<VerticalBlinds16>,            // 38
    Effect<VerticalBlinds16Reversed>,    // 39
    Effect<HorizontalBlinds8>,           // 40
    Effect<HorizontalBlinds8Reversed>,   // 41
    Effect<HorizontalBlinds16>,          // 42
    Effect<HorizontalBlinds16Reversed>,  // 43
    Effect<SlantedBlinds8>,              // 44
    Effect<SlantedBlinds16>,             // 45
    Effect<OrderedDissolve1A>,           // 46
    Effect<OrderedDissolve1B>,           // 47
    Effect<OrderedDissolve2A>,           // 48
    Effect<OrderedDissolve2B>,           // 49
    Effect<OrderedDissolve4A>,           // 50
    Effect<OrderedDissolve4B>,           // 51
    Effect<OrderedDissolve8A>,           // 52
    Effect<OrderedDissolve8B>,           // 53
    Effect<Fade>,                        // 54
};

const TransitionEffect TransitionEffectTable2[kTransitionEffectCount2] = {
    Effect<Whole, -1>,  // 0
    NeverDraws,         // 1
};
