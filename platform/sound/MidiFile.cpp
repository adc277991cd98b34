/*
 * Turns the bytes of a MIDI file into a MidiSong in two passes. The tracks are first read one
 * after another into raw events and tempo changes stamped with ticks, all numbered from one shared
 * order counter. Both lists are then sorted by tick, and a single forward walk along the tempo
 * changes gives each event its time in microseconds. That walk keeps its place between calls, so
 * it must be asked for ticks in rising order.
 */
#include "platform/sound/MidiFile.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
// RIFF chunk sizes are little-endian, while the numbers inside the MIDI file itself are
// big-endian.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// A bounded cursor over one chunk.
struct Cursor {
    const std::uint8_t* p;
    const std::uint8_t* end;

    bool Byte(std::uint8_t& b) {
        if (p >= end) return false;
        b = *p++;
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool VarLen(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            // The high bit only says that more bytes follow. The bytes 0x81 0x48 give (1 << 7) |
            // 0x48 = 200.
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        // A fourth byte that still announces another one is refused, so a value never exceeds 28
        // bits.
        return false;
    }
    bool Skip(std::uint32_t n) {
        // Compares against the bytes left instead of forming p + n first, which could point
        // outside the buffer.
        if (static_cast<std::size_t>(end - p) < n) return false;
        p += n;
        return true;
    }
};

struct RawEvent {
    std::uint64_t tick;
    std::uint32_t order;  // file order, keeps equal ticks stable across tracks
    MidiEvent ev;
};

struct Tempo {
    std::uint64_t tick;
    std::uint32_t order;
    std::uint32_t usPerQuarter;
};

// Appends one track to lists shared by all tracks, with ticks counted from zero again. On false
// the lists keep what was read so far, so the caller must discard them. A track that runs out of
// bytes between events is accepted without an end-of-track event.
bool ReadTrack(Cursor c, std::vector<RawEvent>& events, std::vector<Tempo>& tempos, std::vector<std::uint8_t>& sysex,
               std::uint32_t& order, std::uint64_t& endTick) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (c.p < c.end) {
        std::uint32_t delta;
        if (!c.VarLen(delta)) return false;
        tick += delta;
        std::uint8_t status;
        if (!c.Byte(status)) return false;
        if (status < 0x80) {
            // Running status: the byte is the first data byte.
            if (!running) return false;
            // Steps back so that the byte is read again below as d1.
            --c.p;
            status = running;
        }
        if (status == 0xFF) {
            std::uint8_t type;
            std::uint32_t len;
            if (!c.Byte(type) || !c.VarLen(len)) return false;
            const std::uint8_t* data = c.p;
            if (!c.Skip(len)) return false;
            if (type == 0x51 && len == 3) {
                std::uint32_t t = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
                if (t == 0) return false;
                // Tempo changes from every track go into one list, because a change in one track
                // sets the speed of all of them.
                tempos.push_back({tick, order++, t});
            } else if (type == 0x2F) {
                // The delta before this event is already in tick, so silence at the end of a track
                // counts towards the length.
                break;  // end of track; anything after it is not played
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t len;
            if (!c.VarLen(len)) return false;
            const std::uint8_t* data = c.p;
            if (!c.Skip(len)) return false;
            running = 0;
            if (status == 0xF7) continue;  // escaped raw bytes: not sent to the synthesizer
            std::uint32_t n = len;
            if (n > 0 && data[n - 1] == 0xF7) --n;
            RawEvent r{tick, order++, {}};
            r.ev.status = 0xF0;
            // An offset stays valid when the vector reallocates as later messages are added; a
            // pointer would not.
            r.ev.sysexOffset = static_cast<std::uint32_t>(sysex.size());
            r.ev.sysexLength = n;
            sysex.insert(sysex.end(), data, data + n);
            events.push_back(r);
            continue;
        }
        if (status >= 0xF1) return false;  // system common and real-time messages have no place in a file
        running = status;
        RawEvent r{tick, order++, {}};
        r.ev.status = status;
        std::uint8_t d1, d2 = 0;
        if (!c.Byte(d1) || d1 >= 0x80) return false;
        std::uint8_t kind = status & 0xF0;
        // Program change (0xC0) and channel pressure (0xD0) carry a single data byte, so data2
        // stays 0 for them.
        if (kind != 0xC0 && kind != 0xD0) {
            if (!c.Byte(d2) || d2 >= 0x80) return false;
        }
        r.ev.data1 = d1;
        r.ev.data2 = d2;
        events.push_back(r);
    }
    endTick = std::max(endTick, tick);
    return true;
}

}  // namespace

bool UnwrapRmid(const std::uint8_t* data, std::size_t size, const std::uint8_t*& smf, std::size_t& smfSize) {
    if (size < 4 || std::memcmp(data, "RIFF", 4) != 0) {
        smf = data;
        smfSize = size;
        return true;
    }
    if (size < 12 || std::memcmp(data + 8, "RMID", 4) != 0) return false;
    std::size_t pos = 12;
    // pos never exceeds size here, so the unsigned subtraction cannot wrap. The check at the end
    // of the loop keeps this true when the pad byte of an odd last chunk is absent.
    while (size - pos >= 8) {
        std::uint32_t len = Le32(data + pos + 4);
        if (len > size - pos - 8) return false;
        if (std::memcmp(data + pos, "data", 4) == 0) {
            smf = data + pos + 8;
            smfSize = len;
            return true;
        }
        pos += 8 + len + (len & 1);  // chunks are padded to even lengths
        if (pos > size) return false;
    }
    return false;
}

bool ParseMidiFile(const std::uint8_t* data, std::size_t size, MidiSong& song) {
    song = MidiSong{};
    const std::uint8_t* smf;
    std::size_t n;
    if (!data || !UnwrapRmid(data, size, smf, n)) return false;
    // 14 bytes are the 8-byte chunk header and the three 16-bit fields read below.
    if (n < 14 || std::memcmp(smf, "MThd", 4) != 0) return false;
    std::uint32_t headerLen = Be32(smf + 4);
    if (headerLen < 6 || headerLen > n - 8) return false;
    std::uint16_t format = Be16(smf + 8);
    std::uint16_t tracks = Be16(smf + 10);
    std::uint16_t division = Be16(smf + 12);
    if (format > 1 || tracks == 0 || division == 0) return false;

    // Microseconds per tick: from the tempo for metrical time, fixed for
    // SMPTE time (frames per second and ticks per frame).
    bool smpte = (division & 0x8000) != 0;
    std::uint64_t ticksPerQuarter = division;
    std::uint64_t smpteTicksPerSecond = 0;
    if (smpte) {
        // The high byte is the negated frame rate. A division of 0xE728 has 0xE7 = -25, so 25
        // frames of 0x28 = 40 ticks make 1000 ticks per second.
        int fps = -static_cast<std::int8_t>(division >> 8);
        int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0) return false;
        smpteTicksPerSecond = static_cast<std::uint64_t>(fps == 29 ? 30 : fps) * perFrame;
    }

    std::vector<RawEvent> raw;
    std::vector<Tempo> tempos;
    std::uint32_t order = 0;
    std::uint64_t endTick = 0;
    std::size_t pos = 8 + headerLen;
    int found = 0;
    // Chunks of other types are skipped and not counted. Fewer tracks than the header announces
    // are accepted as long as there is one.
    while (found < tracks && n - pos >= 8) {
        std::uint32_t len = Be32(smf + pos + 4);
        if (len > n - pos - 8) return false;
        if (std::memcmp(smf + pos, "MTrk", 4) == 0) {
            Cursor c{smf + pos + 8, smf + pos + 8 + len};
            if (!ReadTrack(c, raw, tempos, song.sysex, order, endTick)) {
                song = MidiSong{};
                return false;
            }
            ++found;
        }
        pos += 8 + len;
    }
    if (found == 0) return false;

    // Order breaks ties between equal ticks, so of two tempo changes at the same tick the later
    // one in the file wins.
    auto byTime = [](const auto& a, const auto& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; };
    std::stable_sort(raw.begin(), raw.end(), byTime);
    std::stable_sort(tempos.begin(), tempos.end(), byTime);

    // Tick -> microseconds along the tempo map, in 128 bits so that long
    // pieces with slow tempos cannot overflow.
    std::size_t ti = 0;
    std::uint64_t segTick = 0;
    unsigned __int128 segUs = 0;
    // Until the first tempo change a quarter note lasts half a second, the MIDI default of 120
    // beats per minute.
    std::uint64_t usPerQuarter = 500000;
    auto timeAt = [&](std::uint64_t tick) -> std::uint64_t {
        if (smpte) return static_cast<std::uint64_t>((static_cast<unsigned __int128>(tick) * 1000000u) / smpteTicksPerSecond);
        // Closes a segment at each tempo change passed. With 480 ticks per quarter and a change to
        // 250000 at tick 960, segUs becomes 960 * 500000 / 480 = 1000000, and tick 1440 falls at
        // 1000000 + 480 * 250000 / 480 = 1250000.
        while (ti < tempos.size() && tempos[ti].tick <= tick) {
            segUs += static_cast<unsigned __int128>(tempos[ti].tick - segTick) * usPerQuarter / ticksPerQuarter;
            segTick = tempos[ti].tick;
            usPerQuarter = tempos[ti].usPerQuarter;
            ++ti;
        }
        unsigned __int128 us = segUs + static_cast<unsigned __int128>(tick - segTick) * usPerQuarter / ticksPerQuarter;
        return us > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(us);
    };
    song.events.reserve(raw.size());
    for (auto& r : raw) {
        r.ev.timeUs = timeAt(r.tick);
        song.events.push_back(r.ev);
    }
    // endTick is not before any event's tick, so this last call still moves the walk forward.
    song.lengthUs = timeAt(endTick);
    return true;
}

}  // namespace platform
