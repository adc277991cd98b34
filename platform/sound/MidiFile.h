// Standard MIDI files read into one time-ordered list of events: plain
// "MThd" files of format 0 or 1, and RIFF-wrapped RMID files, which carry
// such a file in their "data" chunk. Every length and offset is checked
// against the bytes, so a cut or corrupted file is refused, never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct MidiEvent {
    std::uint64_t timeUs = 0;  // from the start of the piece
    std::uint8_t status = 0;   // a channel message 0x80-0xEF, or 0xF0 for a system exclusive
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint32_t sysexOffset = 0;  // into MidiSong::sysex, for 0xF0
    std::uint32_t sysexLength = 0;  // without the leading F0 and a final F7
};

struct MidiSong {
    std::vector<MidiEvent> events;  // ordered by time; at equal times in file order
    std::vector<std::uint8_t> sysex;
    std::uint64_t lengthUs = 0;     // the end of the longest track
    std::string source;             // where it was read from (for messages)
};

// Returns the bytes of the MIDI file inside an RMID file, or the bytes as
// they are when they are not RIFF. False for a RIFF file without a usable
// "data" chunk.
bool UnwrapRmid(const std::uint8_t* data, std::size_t size, const std::uint8_t*& smf, std::size_t& smfSize);

// Parses a standard MIDI file (RMID unwrapped first). False when the bytes
// are not a playable file; `song` is then left empty.
bool ParseMidiFile(const std::uint8_t* data, std::size_t size, MidiSong& song);

}  // namespace platform
