// One frame's map and fade drawing into the 640 by 480 back surface: the
// chip map window (21 by 16 chips) and the fade overlay (20 by 15 tiles).
// Both run every frame of play and must stay a small part of 28 ms.
#include <benchmark/benchmark.h>

#include "app/CChipMap.h"
#include "app/GameDrawing.h"
#include "engine/SvDIB.h"

namespace {

void BM_DrawMap(benchmark::State& state) {
    SvDIB chips, back;
    chips.Create(256, 256, 24);
    back.Create(640, 480, 24);
    chips.SetColorKey(0);
    chips.EnableColorKey(TRUE);
    CChipMap map;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) map.SetChip(c, r, (r + c) % 64);
    map.SetChipImage(&chips);
    int x = 0;
    for (auto _ : state) {
        DrawMapOn(map, &back, x, 7 - x);
        x += 3;
    }
}
BENCHMARK(BM_DrawMap)->Unit(benchmark::kMicrosecond);

void BM_DrawFade(benchmark::State& state) {
    SvDIB fade, back;
    fade.Create(256, 96, 8);
    back.Create(640, 480, 24);
    fade.EnableColorKey(TRUE);
    int level = 0;
    for (auto _ : state) {
        DrawFadeOn(&fade, &back, level);
        level = (level + 5) % 129;
    }
}
BENCHMARK(BM_DrawFade)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
