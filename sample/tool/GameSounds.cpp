/*
 * Makes the sounds of play from tone settings and its tunes from short chord and melody tables.
 * Each sound function fills a fresh Samples value through AddTone. The cave, ruins and game over
 * tunes hand a Sketch to Compose, which expands it into lead, pad and bass tracks; the silent
 * piece is put together by hand.
 */
#include "sample/tool/GameSounds.h"

#include <array>
#include <vector>

namespace sample {

Samples MakeFallSound() {
    Samples s;
    AddTone(s, {Wave::kTriangle, 1400, 200, 380, 9000, 4});
    return s;
}

Samples MakeJumpSound() {
    Samples s;
    AddTone(s, {Wave::kSquare, 440, 990, 90, 4500, 2});
    return s;
}

Samples MakeHitSound() {
    Samples s;
    AddTone(s, {Wave::kNoise, 900, 300, 90, 9000, 1});
    AddTone(s, {Wave::kSquare, 180, 120, 80, 4000, 1});
    return s;
}

Samples MakeSpikeSound() {
    Samples s;
    AddTone(s, {Wave::kSquare, 1800, 1700, 40, 5000, 1});
    AddTone(s, {Wave::kNoise, 2000, 800, 120, 7000, 1});
    return s;
}

Samples MakeMissSound() {
    Samples s;
    AddTone(s, {Wave::kTriangle, 700, 1500, 70, 7000, 1});
    AddTone(s, {Wave::kNoise, 1500, 1500, 50, 3000, 1});
    return s;
}

Samples MakeBellSound() {
    Samples s;
    AddTone(s, {Wave::kTriangle, 1568, 1568, 500, 9000, 3});
    return s;
}

namespace {

constexpr std::uint32_t kQuarter = 480;

// A looped piece: per bar a chord (root, third, fifth) and four melody
// steps into the chord an octave up (0 to 2, 9 a rest).
struct Sketch {
    const char* name;
    std::uint32_t microsPerQuarter;
    std::uint8_t lead, pad, bass;  // General MIDI programs
    std::vector<std::array<std::uint8_t, 3>> chords;
    // May be shorter than chords, since it repeats, but must not be empty while there are chords:
    // its size is a divisor in Compose.
    std::vector<std::array<std::uint8_t, 4>> melody;
};

MidiSong Compose(const Sketch& k) {
    const std::uint32_t bar = 4 * kQuarter;
    MidiSong song;
    song.name = k.name;
    song.ticksPerQuarter = kQuarter;
    song.microsPerQuarter = k.microsPerQuarter;
    song.lengthTicks = static_cast<std::uint32_t>(k.chords.size()) * bar;
    MidiTrack lead{"Lead", 0, k.lead, 96, 64, 50, {}};
    MidiTrack pad{"Pad", 1, k.pad, 64, 50, 90, {}};
    MidiTrack bass{"Bass", 2, k.bass, 92, 70, 30, {}};
    for (std::size_t b = 0; b < k.chords.size(); ++b) {
        const std::uint32_t at = static_cast<std::uint32_t>(b) * bar;
        for (int step = 0; step < 4; ++step) {
            // With eight chords over four melody bars the melody plays twice: bar 4 takes melody
            // row 0 again.
            const std::uint8_t m = k.melody[b % k.melody.size()][static_cast<std::size_t>(step)];
            // Besides skipping rests, this keeps m inside the chord's three entries.
            if (m > 2) continue;
            // The note stops 40 ticks before the next step. A chord key of 57 sounds as 69.
            lead.notes.push_back({at + step * kQuarter, kQuarter - 40, static_cast<std::uint8_t>(k.chords[b][m] + 12), 80});
        }
        for (std::uint8_t key : k.chords[b]) pad.notes.push_back({at, bar - 30, key, 50});
        // Roots must be 24 or higher, or the cast wraps to a key that WriteSmf may refuse or play
        // far too high.
        bass.notes.push_back({at, 2 * kQuarter - 20, static_cast<std::uint8_t>(k.chords[b][0] - 24), 86});
        // Minus 17 is two octaves down and a fifth up: root 57 gives 33 in the first half of the
        // bar and 40 in the second.
        bass.notes.push_back({at + 2 * kQuarter, 2 * kQuarter - 20, static_cast<std::uint8_t>(k.chords[b][0] - 17), 74});
    }
    // The braced list copies the tracks, so this has to come after the loop that fills their
    // notes.
    song.tracks = {lead, pad, bass};
    return song;
}

}  // namespace

// Eight bars of four quarters at 0.75 seconds each last 24 seconds.
MidiSong MakeCaveTune() {
    // A minor, slow and dripping: marimba over a warm pad.
    return Compose({"Ombrel_2", 750000, 12, 89, 32,
                    {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59},
                     {57, 60, 64}, {50, 53, 57}, {52, 56, 59}, {57, 60, 64}},
                    {{0, 9, 2, 1}, {2, 9, 9, 0}, {1, 2, 9, 1}, {0, 9, 9, 9}}});
}

MidiSong MakeRuinsTune() {
    // D dorian, a flute over strings.
    return Compose({"Ombrel_3", 600000, 73, 48, 33,
                    {{50, 53, 57}, {55, 59, 62}, {50, 53, 57}, {48, 52, 55},
                     {53, 57, 60}, {55, 59, 62}, {57, 60, 64}, {50, 53, 57}},
                    {{0, 1, 2, 1}, {2, 9, 1, 0}, {1, 1, 2, 9}, {0, 2, 1, 9}}});
}

MidiSong MakeGameOverTune() {
    // Four falling bars, once.
    return Compose({"end3", 850000, 19, 52, 32,
                    {{57, 60, 64}, {53, 57, 60}, {52, 55, 59}, {45, 48, 52}},
                    {{2, 1, 0, 9}, {2, 1, 0, 9}, {1, 0, 9, 9}, {0, 9, 9, 9}}});
}

MidiSong MakeSilence() {
    // Two quiet bars on one track without notes, so the player has a piece
    // to loop.
    MidiSong song;
    song.name = "void";
    song.ticksPerQuarter = kQuarter;
    // With no notes to measure, this alone tells WriteSmf where the piece ends, at 8 * 480 = 3840
    // ticks.
    song.lengthTicks = 8 * kQuarter;
    song.tracks = {MidiTrack{"Silence", 0, 0, 0, 64, 0, {}}};
    return song;
}

}  // namespace sample
