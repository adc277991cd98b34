// Cost of one frame of each transition effect: a scene draws one call a
// frame, so each must stay far below a frame's budget. Every effect draws
// at level 128 (about half way, where the patterns are busiest) from a
// 640 x 480 8-bit keyed picture onto a 32-bit 640 x 480 surface. Prints a
// line per effect and the figure of the slowest, the median of its runs:
//   transition_worst_us=X
// The first argument sets the number of runs (a short smoke run with 1), a
// second one names the only effect to run ("46", "table2_0").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

#include "engine/SvDIB.h"
#include "platform/system/CrtRandom.h"
#include "scenes/TransitionEffect.h"

namespace {

// (<chrono> does not compile with the Shift-JIS execution character set.)
double NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double MedianUs(TransitionEffect effect, SvDIB& target, SvDIB& picture, int runs) {
    std::vector<double> us;
    effect(&target, &picture, 0, 0, 128);  // warm the caches
    for (int i = 0; i < runs; ++i) {
        const double a = NowUs();
        effect(&target, &picture, 0, 0, 128);
        benchmark::ClobberMemory();
        us.push_back(NowUs() - a);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string only = argc > 2 ? argv[2] : "";
    SvDIB picture, target;
    picture.Create(640, 480, 8);
    target.Create(640, 480, 32);
    // A sprite-like picture: runs of key pixels (index 0) between drawn ones.
    platform::CrtSrand(1);
    auto* p = static_cast<BYTE*>(picture.GetBits());
    for (int i = 0; i < 640 * 480;) {
        const bool key = platform::CrtRand() % 4 == 0;
        for (int n = 1 + platform::CrtRand() % 16; n > 0 && i < 640 * 480; --n, ++i)
            p[i] = key ? 0 : static_cast<BYTE>(1 + platform::CrtRand() % 255);
    }
    picture.SetColorKey(0);
    picture.EnableColorKey(TRUE);

    std::vector<std::pair<std::string, TransitionEffect>> effects;
    for (int e = 0; e < kTransitionEffectCount; ++e) effects.push_back({std::to_string(e), TransitionEffectTable[e]});
    effects.push_back({"table2_0", TransitionEffectTable2[0]});

    double worst = 0;
    std::string worstName;
    for (const auto& [name, effect] : effects) {
        if (!only.empty() && name != only) continue;
        const double us = MedianUs(effect, target, picture, runs);
        std::printf("transition %s us=%.1f\n", name.c_str(), us);
        if (us > worst) {
            worst = us;
            worstName = name;
        }
    }
    std::printf("transition_worst_entry=%s\n", worstName.c_str());
    std::printf("transition_worst_us=%.1f\n", worst);
    return 0;
}
