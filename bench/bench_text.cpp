// Cost of drawing one line of Japanese text: the typewriter redraws its
// whole page every frame, so a 24-character line of two-byte text at 18
// pixels into a 32-bit picture, with the glyphs cached, must stay far below
// a frame's budget. Prints the figure as text_line_us=X.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Smoke.h"
#include "platform/graphics/GdiText.h"

namespace {

const char kLine[] = "吾輩は猫である。名前はまだ無い。どこで生れたか、";  // 24 two-byte characters

struct Setup {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 480 * 4, 0);
    platform::PixelTarget target;
    HFONT font = nullptr;
    platform::TextState state;

    Setup() {
        target.bits = pixels.data();
        target.width = 640;
        target.height = 480;
        target.stride = 640 * 4;
        LOGFONTA lf;
        lf.lfHeight = 18;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
        font = CreateFontIndirectA(&lf);
        state.font = font;
        state.textColor = RGB(255, 255, 255);
        state.bkMode = platform::kBkTransparent;
        Draw();  // fills the cache
    }
    ~Setup() { DeleteObject(font); }
    void Draw() { platform::TextOutTo(target, state, 20, 200, kLine, static_cast<int>(std::strlen(kLine))); }
};

void BM_TextLine(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextLine);

}  // namespace

int main(int argc, char** argv) {
    static_assert(sizeof(kLine) == 49, "24 two-byte characters");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The figure line: the best of a few timed rounds.
    Setup s;
    double best = 1e9;
    const bool smoke = SmokeRun();
    for (int round = 0; round < (smoke ? 1 : 5); ++round) {
        const int n = smoke ? 20 : 2000;
        timespec a{}, b{};
        clock_gettime(CLOCK_MONOTONIC, &a);
        for (int i = 0; i < n; ++i) s.Draw();
        clock_gettime(CLOCK_MONOTONIC, &b);
        const double us = (b.tv_sec - a.tv_sec) * 1e6 + (b.tv_nsec - a.tv_nsec) / 1e3;
        best = std::min(best, us / n);
    }
    std::printf("text_line_us=%.2f\n", best);
    return 0;
}
