// Picture transition effects: functions that draw a picture onto a target
// only partly, by a level from 0 (nothing) to 256 (the whole picture), so
// that calling one with a rising level frame after frame reveals the
// picture as a wipe, a blind, a dissolve, an iris, a wave or a fade. They
// are offered by table index to any scene that draws a picture in steps.
//
// Every effect of TransitionEffectTable and entry 0 of TransitionEffectTable2:
// - level below 1: nothing drawn, result 0;
// - level 256 or more: the whole picture at (x, y) through DrawTo, and that
//   drawing's result;
// - level 1 to 255: the effect's partial drawing, made only of rectangle
//   copies through DrawTo (so the picture's colour key and opacity apply);
//   result 0, except entries 3 and 4 and TransitionEffectTable2 entry 0
//   (-1).
// TransitionEffectTable2 entry 1 draws nothing and gives -1 at every level.
//
// The random effects draw from the shared C-library generator
// (platform::CrtRand); a fresh pattern every call.
#pragma once

class SvDIB;

// (target, picture, x, y, level): x, y is where the picture's top-left
// corner goes on the target.
using TransitionEffect = int (*)(SvDIB* target, SvDIB* picture, int x, int y, int level);

constexpr int kTransitionEffectCount = 55;
constexpr int kTransitionEffectCount2 = 2;

// 0 and 54 fade, 1-2 mirrors, 3-4 nothing, 5 row jitter, 6 block noise,
// 7-11 random dissolves, 12-16 growing squares, 17-20 combs, 21 soft iris,
// 22-23 torn-edge wipes, 24-27 cosine waves, 28-32 discs, 33-35 grid
// squares, 36-43 blinds, 44-45 slanted blinds, 46-53 ordered dissolves.
extern const TransitionEffect TransitionEffectTable[kTransitionEffectCount];
// 0: the whole picture at once (result -1 below 256); 1: nothing.
extern const TransitionEffect TransitionEffectTable2[kTransitionEffectCount2];
