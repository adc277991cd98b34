// What the frame wait costs while the game idles at 35 frames a second: the
// main loop's wait, with the real window on the current video driver (the
// dummy one under tools/bench), measured as the whole process's CPU time
// over 10 seconds. Prints idle_cpu_percent=X (target: under 5 % of one core),
// then the same with every frame presented (a 640x480 upload and draw).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Smoke.h"
#include "engine/SvApp.h"
#include "engine/SvAppTimeEx.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the frame loop for `seconds`; returns the CPU share of one core in percent.
double Run(SvAppTimeEx& timer, double seconds, bool present, int& frames, int& drawn) {
    std::vector<std::uint32_t> pixels(640 * 480, 0x00336699u);
    platform::PixelTarget frame;
    frame.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
    frame.width = 640;
    frame.height = 480;
    frame.stride = 640 * 4;
    frame.bottomUp = false;
    timer.Reset();
    std::uint32_t start = timer.Now();
    double cpu0 = CpuSeconds();
    frames = drawn = 0;
    while (timer.Now() - start < static_cast<std::uint32_t>(seconds * 1000)) {
        if (present) {
            platform::UploadFrame(frame);
            platform::PresentWindow();
        }
        if (timer.FrameWait(true)) ++drawn;
        ++frames;
        if (SvApp::IsQuitting()) break;
    }
    double wall = (timer.Now() - start) / 1000.0;
    return 100.0 * (CpuSeconds() - cpu0) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = SmokeRun();
    double seconds = argc > 1 ? std::atof(argv[1]) : smoke ? 0.4 : 10.0;
    if (!platform::StartSdlWindowing()) {
        std::fprintf(stderr, "bench_idle: no video driver\n");
        return 1;
    }
    int rc = 0;
    try {
        SvApp app;
        HWND hwnd = app.CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "bench_idle", nullptr);
        app.SetClientSize(640, 480, false);
        ShowWindow(hwnd, SW_SHOW);
        SvApp::PumpMessages();
        SvAppTimeEx timer;
        timer.SetFPS(35);
        int frames = 0, drawn = 0;
        double idle = Run(timer, seconds, false, frames, drawn);
        std::printf("idle_cpu_percent=%.2f\n", idle);
        std::printf("idle_frames=%d drawn=%d\n", frames, drawn);
        double presenting = Run(timer, seconds / 2, true, frames, drawn);
        std::printf("presenting_cpu_percent=%.2f\n", presenting);
        // A smoke run shares the machine with the test suite: its share
        // says nothing about the target.
        rc = idle < 5.0 || smoke ? 0 : 2;
    } catch (const char* text) {
        std::fprintf(stderr, "bench_idle: %s\n", text);
        rc = 1;
    }
    platform::StopSdlWindowing();
    return rc;
}
