// BMPCopy against SDL2's SDL_BlitSurface for the same jobs on the same
// pixel memory, and a row-by-row memcpy with the same strides where a job
// is a plain row copy. Every frame draws sprites, tiles, layers and text
// through BMPCopy, and the fade overlay makes tens of thousands of mostly
// clipped calls, so each job prints one line:
//   blit JOB ours_ns=N sdl_ns=N memcpy_ns=N
// (a figure that does not apply is left out).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

#include "Smoke.h"
#include "engine/SvDIB.h"

namespace {

unsigned g_seed = 12345;
unsigned Next() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 16;
}

// (<chrono> does not compile with the Shift-JIS execution character set.)
double NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Calls of one job that take at least 10 ms (a smoke run: 0.1 ms), and never
// more than 2^24 calls: a job the optimiser made free would otherwise double
// its count for ever.
template <typename F>
long CallsFor10Ms(F&& job) {
    const double target = SmokeRun() ? 1e5 : 10e6;
    constexpr long kMaxCalls = 1L << 24;
    job();
    long n = 1;
    for (;;) {
        double a = NowNs();
        for (long i = 0; i < n; ++i) job();
        if (NowNs() - a > target || n >= kMaxCalls) return n;
        n *= 2;
    }
}

template <typename F>
double RoundNs(F&& job, long n) {
    double a = NowNs();
    for (long i = 0; i < n; ++i) job();
    return (NowNs() - a) / static_cast<double>(n);
}

// Nanoseconds of one call of each job: the best of rounds that alternate
// between the two, so that a busy machine slows both alike.
template <typename A, typename B>
void TimePair(A&& a, B&& b, double& aNs, double& bNs) {
    const long na = CallsFor10Ms(a), nb = CallsFor10Ms(b);
    aNs = bNs = 1e18;
    const int rounds = SmokeRun() ? 1 : 9;
    for (int round = 0; round < rounds; ++round) {
        aNs = std::min(aNs, RoundNs(a, na));
        bNs = std::min(bNs, RoundNs(b, nb));
    }
}

template <typename F>
double TimeNs(F&& job) {
    double ns, unused;
    // The partner job does nothing, but stays a call the optimiser keeps.
    TimePair(job, [] { benchmark::ClobberMemory(); }, ns, unused);
    return ns;
}

Uint32 SdlFormat(int bits) {
    switch (bits) {
    case 8: return SDL_PIXELFORMAT_INDEX8;
    case 24: return SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red
    default: return SDL_PIXELFORMAT_ARGB8888;  // bytes blue, green, red, alpha
    }
}

// An SDL surface over a picture's own pixel memory (rows in the picture's
// stored order; the order does not change the work).
SDL_Surface* Wrap(SvDIB& dib) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(dib.GetBits(), dib.GetWidth(), dib.GetHeight(),
                                                        dib.GetBitCount(), dib.GetStride(), SdlFormat(dib.GetBitCount()));
    if (s && dib.GetBitCount() == 8) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            COLORREF c = dib.GetPaletteColor(i);
            colours[i] = SDL_Color{GetRValue(c), GetGValue(c), GetBValue(c), 255};
        }
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    }
    return s;
}

void Randomise(SvDIB& dib, bool spriteAlpha) {
    auto* p = static_cast<BYTE*>(dib.GetBits());
    const size_t n = static_cast<size_t>(dib.GetStride()) * dib.GetHeight();
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<BYTE>(Next());
    if (dib.GetBitCount() == 8) {
        // Like a sprite sheet: runs of key pixels (index 0) between runs of
        // drawn ones, 1 to 16 pixels long.
        bool key = false;
        for (size_t i = 0; i < n;) {
            size_t run = 1 + (Next() >> 4) % 16;
            for (; run > 0 && i < n; --run, ++i)
                if (key) p[i] = 0;
                else if (p[i] == 0) p[i] = 1;
            key = !key;
        }
    }
    if (spriteAlpha)
        for (size_t i = 3; i < n; i += 4) {
            unsigned pick = Next() % 3;
            p[i] = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<BYTE>(Next());
        }
}

struct Job {
    std::string name;
    int srcBits, dstBits, size;
    bool key = false, alpha = false;
    LONG opacity = 128;
    bool memcpyFigure = false;
};

void RunJob(const Job& job) {
    SvDIB src, dst;
    // 32 x 32 sprites; 640 x 480 full pictures.
    const int w = job.size, h = job.size == 32 ? 32 : 480;
    src.Create(w, h, job.srcBits);
    dst.Create(640, 480, job.dstBits);
    if (job.alpha) src.EnableAlpha(true);
    Randomise(src, job.alpha);
    Randomise(dst, false);
    if (job.srcBits == 8 && job.dstBits == 8) {
        for (int i = 0; i < 256; ++i) dst.SetPaletteColor(i, src.GetPaletteColor(i));
    }
    src.SetColorKey(0);
    src.EnableColorKey(job.key);
    src.SetOpacity(job.opacity);

    SDL_Surface* s = Wrap(src);
    SDL_Surface* d = Wrap(dst);
    if (job.srcBits == 8 && job.dstBits == 8) SDL_SetPaletteColors(d->format->palette, s->format->palette->colors, 0, 256);
    SDL_SetSurfaceBlendMode(s, job.alpha || job.opacity < 127 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (job.key) SDL_SetColorKey(s, SDL_TRUE, 0);
    if (job.opacity < 127) SDL_SetSurfaceAlphaMod(s, static_cast<Uint8>(job.opacity * 2 - 1));  // 64 -> 127
    SDL_Rect at{100, 100, w, h};
    if (job.size != 32) at = SDL_Rect{0, 0, w, h};
    const int x = at.x, y = at.y;
    if (job.name == "clipped") at.x = x + 640;

    const int dx = job.name == "clipped" ? x + 640 : x;
    double ours = 0, sdl = 0;
    TimePair(
        [&] {
            // A blending draw clamps the opacity field; the jobs keep it in range.
            src.DrawTo(&dst, dx, y, 0, 0, w, h);
            benchmark::ClobberMemory();
        },
        [&] {
            SDL_Rect r = at;
            SDL_BlitSurface(s, nullptr, d, &r);
            benchmark::ClobberMemory();
        },
        ours, sdl);
    std::printf("blit %s ours_ns=%.0f sdl_ns=%.0f", job.name.c_str(), ours, sdl);
    if (job.memcpyFigure) {
        const int bpp = job.srcBits / 8;
        const BYTE* sp = static_cast<const BYTE*>(src.GetBits());
        BYTE* dp = static_cast<BYTE*>(dst.GetBits());
        const int ss = src.GetStride(), ds = dst.GetStride();
        double mc = TimeNs([&] {
            for (int r = 0; r < h; ++r) std::memcpy(dp + (r + y) * ds + x * bpp, sp + r * ss, static_cast<size_t>(w) * bpp);
            benchmark::ClobberMemory();
        });
        std::printf(" memcpy_ns=%.0f", mc);
    }
    std::printf("\n");
    std::fflush(stdout);
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

}  // namespace

int main(int argc, char** argv) {
    // An argument runs only the jobs whose names start with it.
    const std::string only = argc > 1 ? argv[1] : "";
    std::vector<Job> jobs;
    for (int size : {32, 640}) {
        const std::string suffix = size == 32 ? "_32" : "_640";
        jobs.push_back({"8to32key" + suffix, 8, 32, size, true});
        jobs.push_back({"24to32" + suffix, 24, 32, size});
        jobs.push_back({"32to32alpha" + suffix, 32, 32, size, false, true});
        jobs.push_back({"24to32op64" + suffix, 24, 32, size, false, false, 64});
        jobs.push_back({"32to32" + suffix, 32, 32, size, false, false, 128, true});
        jobs.push_back({"8to8" + suffix, 8, 8, size, false, false, 128, true});
    }
    jobs.push_back({"clipped", 32, 32, 32});
    for (const Job& job : jobs)
        if (job.name.compare(0, only.size(), only) == 0) RunJob(job);
    return 0;
}
