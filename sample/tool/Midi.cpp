/*
 * Turns a MidiSong into the bytes of a Standard MIDI File. WriteSmf writes the header, then a
 * conductor track with name, metre and tempo, then one chunk per song track. For each it collects
 * events at absolute ticks, and PutTrack sorts them, converts the ticks to deltas and adds the
 * chunk header. Bad input throws std::invalid_argument, so no partial file is returned.
 */
#include "sample/tool/Midi.h"

#include <algorithm>
#include <stdexcept>

namespace sample {

// Splits the value into 7-bit groups, lowest first, and writes them highest first, with the top
// bit set on all but the last. 480 is 3 * 128 + 96, so it becomes 0x83 0x60.
void PutVarLen(Bytes& out, std::uint32_t value) {
    // The limit is 28 bits, just what the four groups hold.
    if (value > 0x0FFFFFFF) throw std::invalid_argument("midi: delta time too large");
    std::uint8_t groups[4];
    int n = 0;
    // The body runs at least once, so 0 still yields one byte.
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1) PutU8(out, groups[--n] | 0x80);
    PutU8(out, groups[0]);
}

namespace {

struct Event {
    std::uint32_t tick;
    int order;  // at one tick: set-up first, note-offs before note-ons
    Bytes data;
};

void PutMeta(Bytes& out, std::uint8_t type, const Bytes& data) {
    PutU8(out, 0xFF);
    PutU8(out, type);
    PutVarLen(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Sorts the events (stably, so equal events keep their order), writes them
// with delta times and ends the track at `endTick`, wrapped in an MTrk chunk.
void PutTrack(Bytes& out, std::vector<Event> events, std::uint32_t endTick) {
    // When a key ends and starts again at one tick, its note-off must come first, or it would cut
    // the new note. Stability keeps the set-up events, equal in tick and order, as they were
    // added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    // Built apart from `out` because the chunk's length stands before its data.
    Bytes body;
    std::uint32_t now = 0;
    for (const Event& e : events) {
        PutVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    PutVarLen(body, endTick > now ? endTick - now : 0);
    PutMeta(body, 0x2F, {});
    PutText(out, "MTrk");
    PutU32BE(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

Bytes WriteSmf(const MidiSong& song) {
    if (song.tracks.size() > 15) throw std::invalid_argument("midi: too many tracks");
    // Notes that ring past lengthTicks move the end back for the whole song, so every track ends
    // at the same tick.
    std::uint32_t end = song.lengthTicks;
    for (const auto& t : song.tracks)
        for (const auto& n : t.notes) end = std::max(end, n.start + n.length);

    Bytes out;
    PutText(out, "MThd");
    PutU32BE(out, 6);
    PutU16BE(out, 1);  // format 1: simultaneous tracks
    // One more than the song's tracks, for the conductor.
    PutU16BE(out, static_cast<unsigned>(song.tracks.size() + 1));
    PutU16BE(out, song.ticksPerQuarter);

    // Conductor track.
    std::vector<Event> conductor;
    Bytes meta;
    PutMeta(meta, 0x03, TextBytes(song.name));
    conductor.push_back({0, 0, meta});
    // PutMeta appends, so without this the next event would repeat the previous one's bytes.
    meta.clear();
    // Time signature: beats, quarter note (2^2), 24 clocks a click, 8 32nds a quarter.
    PutMeta(meta, 0x58, {song.beatsPerBar, 2, 24, 8});
    conductor.push_back({0, 0, meta});
    meta.clear();
    const std::uint32_t t = song.microsPerQuarter;
    // Three bytes, highest first: 750000 becomes 0x0B 0x71 0xB0.
    PutMeta(meta, 0x51, {static_cast<std::uint8_t>(t >> 16), static_cast<std::uint8_t>(t >> 8),
                         static_cast<std::uint8_t>(t)});
    conductor.push_back({0, 0, meta});
    PutTrack(out, std::move(conductor), end);

    for (const auto& track : song.tracks) {
        if (track.channel > 15 || track.program > 127) throw std::invalid_argument("midi: bad channel or program");
        const std::uint8_t ch = track.channel;
        std::vector<Event> events;
        meta.clear();
        PutMeta(meta, 0x03, TextBytes(track.name));
        events.push_back({0, 0, meta});
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xC0 | ch), track.program}});
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 7, track.volume}});
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 10, track.pan}});
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 91, track.reverb}});
        for (const auto& n : track.notes) {
            // Velocity 0 would read as a note-off. A length of 0 would sort the note's off before
            // its on and leave it sounding.
            if (n.key > 127 || n.velocity == 0 || n.velocity > 127 || n.length == 0)
                throw std::invalid_argument("midi: bad note");
            events.push_back({n.start, 2, {static_cast<std::uint8_t>(0x90 | ch), n.key, n.velocity}});
            // Note-off as note-on with velocity 0, as most files have it.
            events.push_back({n.start + n.length, 1, {static_cast<std::uint8_t>(0x90 | ch), n.key, 0}});
        }
        PutTrack(out, std::move(events), end);
    }
    return out;
}

}  // namespace sample
