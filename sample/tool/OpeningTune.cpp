#include "sample/tool/OpeningTune.h"

#include <array>

namespace sample {

namespace {

constexpr std::uint32_t kQuarter = 480;
constexpr std::uint32_t kBar = 4 * kQuarter;
constexpr int kBars = 8;

// One melody step: a key (0 a rest) and its length in quarters.
struct Step {
    std::uint8_t key;
    std::uint32_t quarters;
};

// Keys: A4 69, B4 71, C5 72, D5 74, E5 76, F5 77, G4 67, G#4 68.
constexpr Step kMelody[] = {
    {76, 2}, {74, 1}, {72, 1},          // Am
    {72, 3}, {69, 1},                   // F
    {74, 2}, {77, 1}, {76, 1},          // Dm
    {71, 3}, {68, 1},                   // E
    {69, 1}, {72, 1}, {76, 2},          // Am
    {77, 1}, {76, 1}, {72, 2},          // F
    {74, 1}, {71, 1}, {67, 2},          // G
    {68, 2}, {71, 2},                   // E
};

// The chord of each bar, lowest note first; the bass plays the root.
constexpr std::array<std::array<std::uint8_t, 3>, kBars> kChords = {{
    {57, 60, 64},  // Am
    {53, 57, 60},  // F
    {50, 53, 57},  // Dm
    {52, 56, 59},  // E
    {57, 60, 64},  // Am
    {53, 57, 60},  // F
    {55, 59, 62},  // G
    {52, 56, 59},  // E
}};

}  // namespace

MidiSong MakeOpeningTune() {
    MidiSong song;
    song.name = "Ombrel_6";
    song.ticksPerQuarter = kQuarter;
    song.microsPerQuarter = 666667;  // 90 beats a minute
    song.lengthTicks = kBars * kBar;

    MidiTrack flute{"Flute", 0, 73, 96, 72, 60, {}};
    std::uint32_t t = 0;
    for (const Step& s : kMelody) {
        const std::uint32_t len = s.quarters * kQuarter;
        if (s.key) flute.notes.push_back({t, len - 40, s.key, 88});
        t += len;
    }

    MidiTrack strings{"Strings", 1, 48, 80, 52, 80, {}};
    MidiTrack bass{"Bass", 2, 32, 100, 64, 30, {}};
    MidiTrack bell{"Bell", 3, 14, 60, 84, 90, {}};
    for (int bar = 0; bar < kBars; ++bar) {
        const std::uint32_t at = bar * kBar;
        for (std::uint8_t key : kChords[bar]) strings.notes.push_back({at, kBar - 20, key, 58});
        const std::uint8_t root = static_cast<std::uint8_t>(kChords[bar][0] - 12);
        bass.notes.push_back({at, 2 * kQuarter - 30, root, 92});
        bass.notes.push_back({at + 2 * kQuarter, 2 * kQuarter - 30, static_cast<std::uint8_t>(root + 7), 80});
        if (bar % 2 == 0) bell.notes.push_back({at, kBar, static_cast<std::uint8_t>(kChords[bar][2] + 12), 50});
    }
    song.tracks = {flute, strings, bass, bell};
    return song;
}

}  // namespace sample
