// What tovan's game window costs while its job does nothing at FrmInt 35:
// the window on a shown form, its timer ticks served by the message loop,
// every frame shown, over 10 seconds of the real clock (the dummy video
// driver under tools/bench). Prints tovan_idle_cpu_percent=X, the process's
// CPU time as a share of one core (target: under 5 %). An optional
// argument gives the seconds.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TTimer.h"
#include "platform/window/SdlWindow.h"
#include "tovan/TGW.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!platform::StartSdlWindowing()) {
        std::fprintf(stderr, "bench_tovan_idle: no video driver\n");
        return 1;
    }
    int rc = 0;
    {
        TApplication app;
        TForm* form = app.CreateForm<TForm>();
        form->SetClientSize(640, 480);
        form->Show();
        TGW* gw = new TGW(form);
        gw->Align = alClient;
        gw->SetFrmInt(35);
        int frames = 0;
        gw->On_2_TitleJob = [&](TObject*) { ++frames; };
        // The message loop as the program runs it, ended by a timer.
        TTimer stop(&app);
        stop.SetInterval(static_cast<unsigned>(seconds * 1000));
        stop.SetOnTimer([&](TObject*) { app.Terminate(); });
        const double wall0 = WallSeconds(), cpu0 = CpuSeconds();
        app.Run();
        const double wall = WallSeconds() - wall0;
        const double percent = 100.0 * (CpuSeconds() - cpu0) / wall;
        std::printf("tovan_idle_cpu_percent=%.2f\n", percent);
        std::printf("tovan_idle_frames=%d fps=%.1f\n", frames, frames / wall);
        rc = percent < 5.0 ? 0 : 2;
    }
    platform::StopSdlWindowing();
    return rc;
}
