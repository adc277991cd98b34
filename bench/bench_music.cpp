// Time from PlayMIDI of a new piece to its return, with the real
// synthesizer and soundfont: it must stay well under one frame at 35 fps
// (28 ms). Prints "midi_start_ms=X", the median of several starts.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Smoke.h"
#include "engine/SvMCIBGM.h"
#include "platform/sound/AudioOutput.h"
#include "platform/system/Clock.h"
#include "platform/window/Messages.h"
#include "platform/sound/MidiDevice.h"
#include "platform/files/ProgramFolder.h"

namespace {

// Piece names wrap at this count, so consecutive starts always ask for different files: p0.mid to
// p3.mid, then p0.mid again.
constexpr int kPieces = 4;

// Appends a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on every byte but the last. The groups come out lowest first, hence the buffer and the
// reversed copy; five bytes are enough for 32 bits. 200 becomes 0x81 0x48, while 120 stays the
// single byte 0x78.
void VarLen(std::string& out, std::uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n) out += buf[--n];
}

void Be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// A piece of the size of a game tune: eight tracks of 1500 notes each.
std::string Piece(int seed) {
    std::string file = "MThd";
    Be32(file, 6);
    const int tracks = 8;
    // Format 1, eight tracks, and 0x01E0 = 480 ticks to a quarter note.
    for (int c : {0, 1, 0, tracks, 0x01, 0xE0}) file += static_cast<char>(c);
    for (int t = 0; t < tracks; ++t) {
        std::string tr;
        // At time 0, a tempo event of 0x07A120 = 500000 microseconds a quarter note, then a
        // program change on channel t. The mask keeps the program number a valid data byte, 0 to
        // 127.
        for (int c : {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0 | t, (seed * 7 + t * 5) & 0x7F}) tr += static_cast<char>(c);
        for (int i = 0; i < 1500; ++i) {
            // Keys stay within 36 to 83. As 7 and 48 share no factor, any 48 notes in a row use
            // each key once.
            int key = 36 + (i * 7 + t * 3 + seed) % 48;
            for (int c : {0x00, 0x90 | t, key, 90}) tr += static_cast<char>(c);
            // The note lasts 120 ticks, 125 ms at this tempo, and the next one starts with delta
            // 0, so a track plays for about 187 seconds.
            VarLen(tr, 120);
            for (int c : {0x80 | t, key, 0}) tr += static_cast<char>(c);
        }
        for (int c : {0x00, 0xFF, 0x2F, 0x00}) tr += static_cast<char>(c);
        file += "MTrk";
        // A chunk's length stands before its data, so the track is built in full first.
        Be32(file, static_cast<std::uint32_t>(tr.size()));
        file += tr;
    }
    return file;
}

}  // namespace

int main() {
    if (platform::FindSoundFont().empty()) {
        std::printf("midi_start_ms=skipped (no General MIDI soundfont installed)\n");
        return 0;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "ombrel-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the name must be in a writable string.
    if (!mkdtemp(tmpl.data())) return 1;
    std::string folder = tmpl + "/";
    std::filesystem::create_directories(folder + "material");
    auto name = [](int i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "p%d.mid", i % kPieces);
        return std::string(buf);
    };
    // The temporary stream closes at the end of the statement, so each file is complete before a
    // start reads it.
    for (int i = 0; i < kPieces; ++i) std::ofstream(folder + "material/" + name(i), std::ios::binary) << Piece(i);
    platform::SetProgramFolderOverride(folder);

    std::vector<double> ms;
    {
        // The inner block destroys this object before ShutdownAudio runs and the folder is
        // removed.
        SvMCIBGM bgm;
        bgm.Init(nullptr, nullptr, false);  // loads the soundfont: start-up, not measured
        bgm.SetDirectory("material\\");
        const int starts = SmokeRun() ? 2 : 25;
        for (int i = 0; i < starts; ++i) {
            std::uint64_t t0 = platform::SystemClock().MonotonicUs();
            bool started = bgm.PlayMIDI(name(i).c_str(), true);
            std::uint64_t t1 = platform::SystemClock().MonotonicUs();
            if (!started) {
                std::printf("midi_start_ms=failed (the piece did not start: no audio output?)\n");
                return 1;
            }
            ms.push_back(static_cast<double>(t1 - t0) / 1000.0);
            // Messages are drained between starts, outside the timed span, so their handling does
            // not count.
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
            Sleep(20);  // the audio thread renders meanwhile, as in a running game
        }
    }
    platform::ShutdownAudio();
    std::filesystem::remove_all(folder);
    std::sort(ms.begin(), ms.end());
    // The upper middle value: the 13th of 25, or the larger of the two in a smoke run.
    std::printf("midi_start_ms=%.3f\n", ms[ms.size() / 2]);
    std::printf("midi_start_max_ms=%.3f (target: under 28 ms, one frame at 35 fps)\n", ms.back());
    return 0;
}
