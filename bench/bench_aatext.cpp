// Cost of the font-test scene's scrolling text, drawn anew every frame: a
// layer of 500 x 1920 prints 1250 bytes of mixed one- and two-byte text at
// height 14, 2 x 2 supersampled, into a 500 x 200 picture from a cursor
// that rises with the frame counter. Lines above and below the picture are
// laid out but not sampled. Prints aa_text_us=X, the median frame over the
// whole scroll (target: under 5000 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/SvBufferedTextEx.h"
#include "engine/SvDIB.h"
#include "engine/SvLayer.h"

namespace {

// 1250 bytes in lines of our own wording.
std::string DemoText() {
    static const char* const kLines[] = {
        "アンチエイリアス文字表示のテストです。",
        "Anti-aliased text: each glyph is drawn at twice the size",
        "and every pixel takes the mean of its four samples.",
        "拡大して描いた文字を縮めて、なめらかな縁を作ります。",
        "Lines of mixed sizes share one baseline of their own.",
        "描画モード２では色はそのままで、マスクに濃さが入ります。",
        "The layer is 1920 pixels tall; only 200 of them show.",
        "見えない行は並べるだけで、描画はしません。",
    };
    std::string text;
    for (int i = 0; text.size() < 1250; ++i) {
        text += kLines[i % 8];
        text += '\n';
    }
    // Cut at a character boundary, then filled up with one-byte letters.
    std::size_t n = 0;
    while (n < 1250) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        const std::size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (n + step > 1250) break;
        n += step;
    }
    text.resize(n);
    text.resize(1250, '.');
    return text;
}

struct Scene {
    std::string text = DemoText();
    SvBufferedTextEx renderer;
    SvDIB picture;
    SvLayer layer;

    Scene() {
        renderer.GetFont()->SetSize(-14, 0);
        renderer.SetQuality(1);
        renderer.SetColor(0xFFFFFF);
        picture.Create(500, 200, 32);
        picture.EnableAlpha(true);
        picture.SetColorKey(0);
        layer.Resize(500, 1920);
        layer.SetTextRenderer(&renderer);
        layer.SetSurface(&picture);
    }
    // One frame of the scroll at this counter (0 to 1500).
    void Frame(int counter) {
        renderer.ClearBack(&picture, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
        layer.Locate(0, picture.GetHeight() - counter / 2);
        layer.PrintDirect(text.c_str(), 50, SvLayer::kWholeText);
    }
};

void BM_ScrollFrame(benchmark::State& state) {
    Scene s;
    int counter = 0;
    for (auto _ : state) {
        s.Frame(counter);
        counter = (counter + 37) % 1501;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrollFrame);

double Microseconds(const timespec& a, const timespec& b) {
    return (b.tv_sec - a.tv_sec) * 1e6 + (b.tv_nsec - a.tv_nsec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Scene s;
    for (int counter = 0; counter <= 1500; counter += 50) s.Frame(counter);  // glyphs cached
    std::vector<double> us;
    for (int counter = 0; counter <= 1500; counter += 10) {
        timespec a{}, b{};
        clock_gettime(CLOCK_MONOTONIC, &a);
        s.Frame(counter);
        clock_gettime(CLOCK_MONOTONIC, &b);
        us.push_back(Microseconds(a, b));
    }
    std::sort(us.begin(), us.end());
    std::printf("aa_text_us=%.1f\n", us[us.size() / 2]);
    std::printf("aa_text_max_us=%.1f (target: median under 5000 us)\n", us.back());
    return 0;
}
