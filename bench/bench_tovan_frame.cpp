// Composing one play-like frame of tovan's game window into its 8-bit
// screen: the main map, 100 sprites (some cut at the edges), 10 translucent
// ones, a float layer and a 60-glyph message. Prints tovan_frame_us=X, the
// median over the frames (target: under 1000 us). An optional argument
// gives the number of frames (the default 300).
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/ProgramFolder.h"
#include "tests/tovan/TovanPictures.h"
#include "tovan/TGW.h"

namespace {

// Reads the monotonic clock, so a change of the system time cannot distort a difference between
// two calls.
double NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The stream closes on return, so the file is complete before the window loads it.
void Write(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A picture of many colours with a transparent corner colour.
tovantest::Picture Pattern(int w, int h, int seed) {
    tovantest::Picture p(w, h, 0);
    // Index 0 stays on every seventh diagonal; the other pixels get 1 to 250 and so never collide
    // with it. With seed 1, pixel (2, 3) gets 1 + (6 + 15 + 1) % 250 = 23.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y + seed) % 7 != 0) p.At(x, y) = static_cast<std::uint8_t>(1 + (x * 3 + y * 5 + seed) % 250);
    // Set explicitly because the formula may colour the corner: seed 1 would give it 2.
    p.At(0, 0) = 0;
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for a text that is no number; the lower bound of one frame keeps the list of
    // times from being empty at the median.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    std::string folder = (std::filesystem::temp_directory_path() / "ombrel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    folder += "/";
    // Must come before the window is created, since the loads below pass bare file names.
    platform::SetProgramFolderOverride(folder);
    for (int i = 1; i <= 4; ++i) {
        char name[32];
        // Gives chr001.bmp to chr004.bmp, matching the name "chr" and the numbers 1 to 4 that the
        // sprite calls pass.
        std::snprintf(name, sizeof name, "chr%03d.bmp", i);
        Write(folder, name, tovantest::BmpBytes(Pattern(32, 40, i)));
    }
    Write(folder, "main.bmp", tovantest::BmpBytes(Pattern(256, 256, 9), false));
    Write(folder, "cloud.bmp", tovantest::BmpBytes(Pattern(128, 64, 3)));
    std::string map;
    for (int i = 0; i < 256; ++i) map += tovantest::Packed(static_cast<std::uint32_t>(i % 64)) + tovantest::Packed(256);
    Write(folder, "main.dat", map);
    std::string cells;
    for (int i = 0; i < 256; ++i) cells += tovantest::Packed(static_cast<std::uint32_t>(i % 8)) + tovantest::Packed(256);
    Write(folder, "cloud.dat", cells);

    std::vector<double> times;
    {
        // The block ends the window's life before the folder override is reset and the files are
        // deleted.
        TGW gw;
        gw.LoadBGMap(-1, "main.dat");
        gw.LoadBGMap(0, "cloud.dat");
        gw.SetBG("main", 0, 0);
        gw.SetFloatBG("cloud", 0, 0, 0, 100);
        std::string message;
        // Thirty kana and thirty letters make the 60 glyphs; the letters run A to Z and then A to
        // D.
        for (int i = 0; i < 30; ++i) message += "あ";
        for (int i = 0; i < 30; ++i) message += static_cast<char>('A' + i % 26);
        gw.SetMessagePos(40, 380);
        gw.SetMessage(message);
        gw.ShowAllMessage();
        // Ten extra frames run first without being recorded, so exactly `frames` times are kept.
        for (int f = 0; f < frames + 10; ++f) {
            const double start = NowUs();
            gw.SetBG("main", f * 3, f);
            gw.SetFloatBG("cloud", 0, f * 5, f * 2, 100);
            // x covers -30 to 669 and y -30 to 509, so some of the 32 x 40 sprites are cut: at x =
            // -30 only two columns remain visible.
            for (int i = 0; i < 100; ++i)
                gw.PutSprite("chr", 1 + i % 4, (i * 67 + f) % 700 - 30, (i * 41) % 540 - 30, i % 200);
            // The sixth argument cycles through -1, 100 and 50 as i % 3 goes 0, 1, 2.
            for (int i = 0; i < 10; ++i)
                gw.PutTransSprite("chr", 1 + i % 4, 100 + i * 50, 200, i % 3 == 0 ? -1 : i % 3 == 1 ? 100 : 50, 150);
            gw.ComposeFrame();
            // The span includes the background and sprite calls as well as ComposeFrame.
            if (f >= 10) times.push_back(NowUs() - start);  // after the loads and the glyph cache
        }
        if (gw.Stopped()) std::fprintf(stderr, "bench_tovan_frame: the window stopped\n");
    }
    platform::SetProgramFolderOverride("");
    std::error_code ec;
    // With the error code, a failed removal neither throws nor changes the result.
    std::filesystem::remove_all(folder, ec);
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("tovan_frame_us=%.1f\n", median);
    // 2 means the target was missed, as distinct from 1 for a failed set-up.
    return median < 1000.0 ? 0 : 2;
}
