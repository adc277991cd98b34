// Standard MIDI Files (format 1): a conductor track with the tempo and the
// time signature, then one track per instrument, each on its own channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample/tool/Bytes.h"

namespace sample {

struct MidiNote {
    std::uint32_t start = 0;   // ticks
    std::uint32_t length = 0;  // ticks, at least 1
    std::uint8_t key = 60;
    std::uint8_t velocity = 100;
};

struct MidiTrack {
    std::string name;
    std::uint8_t channel = 0;     // 0-15 (9 is the drum channel)
    std::uint8_t program = 0;     // General MIDI instrument 0-127
    std::uint8_t volume = 100;    // controller 7
    std::uint8_t pan = 64;        // controller 10
    std::uint8_t reverb = 40;     // controller 91
    std::vector<MidiNote> notes;
};

struct MidiSong {
    std::string name;
    std::uint16_t ticksPerQuarter = 480;
    std::uint32_t microsPerQuarter = 500000;
    std::uint8_t beatsPerBar = 4;
    std::uint32_t lengthTicks = 0;  // where every track ends (the loop point)
    std::vector<MidiTrack> tracks;
};

Bytes WriteSmf(const MidiSong& song);

// Writes a variable-length quantity (seven bits a byte, high bit: more).
void PutVarLen(Bytes& out, std::uint32_t value);

}  // namespace sample
