// The opening tune and the menu sounds read back from their bytes: the
// chunk structure a MIDI or WAV reader walks, and the properties the game's
// players rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <sstream>

#include "platform/sound/AudioOutput.h"
#include "platform/sound/MidiFile.h"
#include "platform/sound/Sound.h"
#include "sample/tool/MenuSounds.h"
#include "sample/tool/Outputs.h"
#include "sample/tool/Midi.h"
#include "sample/tool/OpeningTune.h"
#include "sample/tool/Wav.h"
#include "support/TempProgramFolder.h"

namespace {

using sample::Bytes;

// These readers use at(), so a truncated file throws and fails the test instead of reading past
// the end. The bytes 01 E0 read as 480 here.
std::uint32_t BE16(const Bytes& b, std::size_t at) { return b.at(at) << 8 | b.at(at + 1); }
std::uint32_t BE32(const Bytes& b, std::size_t at) { return BE16(b, at) << 16 | BE16(b, at + 2); }
std::uint32_t LE16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t LE32(const Bytes& b, std::size_t at) { return LE16(b, at) | LE16(b, at + 2) << 16; }

// Each byte carries seven bits, highest group first, and a set top bit means another byte follows:
// 81 00 is 1 * 128 + 0 = 128. The position is advanced past the number for the caller.
std::uint32_t ReadVarLen(const Bytes& b, std::size_t& at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = b.at(at++);
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) return v;
    }
    ADD_FAILURE() << "variable-length number longer than 4 bytes";
    return v;
}

struct SmfSummary {
    int tracks = 0;
    // Stays 0 when the file has no tempo event, which the opening tune test checks before
    // computing a duration.
    std::uint32_t microsPerQuarter = 0;
    // The latest end over all tracks, not the end of the last track read.
    std::uint32_t lastTick = 0;
    int notes = 0;
    bool balanced = true;  // every note-on has its note-off in the same track
};

// Walks every event of a format-1 file without running status (which the
// writer never uses) and fails on anything malformed.
SmfSummary ReadSmf(const Bytes& f) {
    SmfSummary s;
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MThd");
    EXPECT_EQ(BE32(f, 4), 6u);
    EXPECT_EQ(BE16(f, 8), 1u);
    const std::uint32_t declared = BE16(f, 10);
    // The header chunk is 14 bytes: a four-byte tag, a four-byte length and the six bytes checked
    // above.
    std::size_t at = 14;
    while (at < f.size()) {
        EXPECT_EQ(std::string(f.begin() + at, f.begin() + at + 4), "MTrk");
        // Taken before the position moves on, since the stored length excludes the eight bytes of
        // tag and length.
        const std::size_t end = at + 8 + BE32(f, at + 4);
        EXPECT_LE(end, f.size());
        at += 8;
        std::uint32_t tick = 0;
        // Counts open notes by channel and key. It is new for each track, so a note-off in another
        // track cannot close a note.
        std::map<std::pair<int, int>, int> sounding;
        bool ended = false;
        while (at < end) {
            EXPECT_FALSE(ended) << "events after the end of track";
            // Times are stored as distances from the previous event, so they are summed. The sum
            // starts again at 0 in each track.
            tick += ReadVarLen(f, at);
            const std::uint8_t status = f.at(at++);
            if (status == 0xFF) {
                const std::uint8_t type = f.at(at++);
                const std::uint32_t len = ReadVarLen(f, at);
                // The tempo is three bytes, highest first: 07 A1 20 is 500000 microseconds per
                // quarter note, or 120 quarters a minute.
                if (type == 0x51) s.microsPerQuarter = f.at(at) << 16 | f.at(at + 1) << 8 | f.at(at + 2);
                if (type == 0x2F) ended = true;
                at += len;
            } else {
                EXPECT_TRUE(status & 0x80) << "running status";
                const int kind = status & 0xF0;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two. A wrong size here would make the walk read data as event times.
                const int data = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
                if (kind == 0x90 || kind == 0x80) {
                    const auto key = std::make_pair(status & 0x0F, static_cast<int>(f.at(at)));
                    // A note-on with velocity 0 is a note-off by the MIDI standard, so it closes a
                    // note and is not counted as one.
                    if (kind == 0x90 && f.at(at + 1) > 0) {
                        ++sounding[key];
                        ++s.notes;
                    } else {
                        --sounding[key];
                    }
                }
                at += data;
            }
        }
        // The events must fill the declared length exactly; an event running over the end of the
        // chunk shows up here.
        EXPECT_EQ(at, end);
        EXPECT_TRUE(ended);
        // A count above 0 is a note left sounding, one below 0 a release too many. Either makes
        // the whole file unbalanced.
        for (const auto& [key, n] : sounding) s.balanced = s.balanced && n == 0;
        s.lastTick = std::max(s.lastTick, tick);
        ++s.tracks;
    }
    EXPECT_EQ(static_cast<std::uint32_t>(s.tracks), declared);
    return s;
}

TEST(OpeningTune, IsAWellFormedMidiFileLongerThanTheOpening) {
    const sample::MidiSong song = sample::MakeOpeningTune();
    const SmfSummary s = ReadSmf(sample::WriteSmf(song));
    // The writer puts one track of its own before the instrument tracks, hence the extra 1.
    EXPECT_EQ(s.tracks, 1 + static_cast<int>(song.tracks.size()));
    EXPECT_TRUE(s.balanced);
    EXPECT_GT(s.notes, 50);
    ASSERT_GT(s.microsPerQuarter, 0u);
    // Every track ends at the loop point. The opening lasts about 14 s at
    // 30 frames a second; a piece restarted within 750 ms four times in a
    // row stops looping, so the tune must be far longer than that.
    EXPECT_EQ(s.lastTick, song.lengthTicks);
    // Ticks to quarter notes, then to microseconds, then to seconds. With 480 ticks per quarter
    // and 500000 microseconds, 19200 ticks are 40 quarters, or 20 seconds.
    const double seconds = double(s.lastTick) / song.ticksPerQuarter * s.microsPerQuarter / 1e6;
    EXPECT_GT(seconds, 14.0);
    EXPECT_LT(seconds, 60.0);
}

TEST(MidiWriter, VariableLengthNumbers) {
    // The values sit on both sides of the length changes: 0x7F is the last to fit one byte and
    // 0x3FFF the last to fit two. 0x0FFFFFFF fills all 28 bits that four bytes can hold.
    const std::pair<std::uint32_t, Bytes> cases[] = {
        {0, {0x00}}, {0x7F, {0x7F}}, {0x80, {0x81, 0x00}}, {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}}, {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& [value, bytes] : cases) {
        Bytes out;
        sample::PutVarLen(out, value);
        EXPECT_EQ(out, bytes) << value;
    }
    Bytes out;
    // One more than the largest value needs a 29th bit. The writer must refuse it, since a reader
    // stops after four bytes.
    EXPECT_THROW(sample::PutVarLen(out, 0x10000000), std::invalid_argument);
}

TEST(MidiWriter, ANoteEndingWhereTheSameNoteStartsIsReleasedFirst) {
    sample::MidiSong song;
    // Two notes on key 60, each 480 ticks long, the second starting exactly where the first ends.
    song.tracks.push_back({"t", 0, 0, 100, 64, 0, {{0, 480, 60, 100}, {480, 480, 60, 100}}});
    const Bytes f = sample::WriteSmf(song);
    // In the instrument track, at tick 480: the note-off (velocity 0) comes
    // before the second note-on, or the second note would be cut at once.
    const std::size_t second = 14 + 8 + BE32(f, 18);
    std::size_t at = second + 8;
    std::vector<std::pair<std::uint32_t, int>> noteEvents;  // tick, velocity
    std::uint32_t tick = 0;
    while (at < f.size()) {
        tick += ReadVarLen(f, at);
        const std::uint8_t st = f.at(at++);
        if (st == 0xFF) {
            ++at;
            // ReadVarLen moves the position itself. Since C++17 the right side of += is evaluated
            // first, so the length is added to the position already past the number.
            at += ReadVarLen(f, at);
        } else if ((st & 0xF0) == 0xC0) {
            at += 1;
        } else {
            // Only note-on messages are collected, so the releases must be written as velocity 0
            // to match the expected list.
            if ((st & 0xF0) == 0x90) noteEvents.push_back({tick, f.at(at + 1)});
            at += 2;
        }
    }
    const std::vector<std::pair<std::uint32_t, int>> expected = {{0, 100}, {480, 0}, {480, 100}, {960, 0}};
    EXPECT_EQ(noteEvents, expected);
}

TEST(MenuSounds, AreShortPcmWavFilesThatStartAndEndInSilence) {
    for (const auto& samples : {sample::MakeCursorSound(), sample::MakeChoiceSound(), sample::MakeRefusedSound()}) {
        const Bytes f = sample::WriteWav(samples);
        ASSERT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, eight bytes together.
        EXPECT_EQ(LE32(f, 4), f.size() - 8);
        EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(LE32(f, 16), 16u);
        EXPECT_EQ(LE16(f, 20), 1u);   // PCM
        EXPECT_EQ(LE16(f, 22), 1u);   // mono
        EXPECT_EQ(LE32(f, 24), sample::kSampleRate);
        // Bytes per second: one channel of two-byte samples.
        EXPECT_EQ(LE32(f, 28), sample::kSampleRate * 2);
        EXPECT_EQ(LE16(f, 32), 2u);
        EXPECT_EQ(LE16(f, 34), 16u);
        EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "data");
        EXPECT_EQ(LE32(f, 40), samples.size() * 2);
        const double seconds = double(samples.size()) / sample::kSampleRate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 0.5);
        // No click: the envelope starts and ends at zero.
        EXPECT_EQ(samples.front(), 0);
        // The last sample need not be exactly 0; below 200 on a 16-bit scale is close enough to
        // silence.
        EXPECT_LT(std::abs(samples.back()), 200);
    }
}

TEST(SampleSounds, TheGamesPlayersTakeTheLaidOutTuneAndSounds) {
    testsupport::TempProgramFolder folder;
    std::ostringstream log;
    // The sounds must be in the program folder before they are played below, because they are
    // asked for by relative name.
    sample::WriteOutputs(folder.Path(), log);

    const sample::MidiSong tune = sample::MakeOpeningTune();
    const Bytes mid = sample::WriteSmf(tune);
    platform::MidiSong parsed;
    ASSERT_TRUE(platform::ParseMidiFile(mid.data(), mid.size(), parsed));
    // Widened to 64 bits before multiplying: 19200 ticks times 500000 is 9.6 billion, more than 32
    // bits hold.
    const std::uint64_t expectedUs = std::uint64_t(tune.lengthTicks) * tune.microsPerQuarter / tune.ticksPerQuarter;
    // Allows one millisecond for rounding in the parser's conversion from ticks to time.
    EXPECT_NEAR(double(parsed.lengthUs), double(expectedUs), 1000.0);
    std::size_t noteOns = 0;
    // Adds 1 for each event that is a note-on with a velocity above 0, so releases written as
    // velocity 0 are left out.
    for (const auto& e : parsed.events) noteOns += (e.status & 0xF0) == 0x90 && e.data2 > 0;
    std::size_t written = 0;
    for (const auto& t : tune.tracks) written += t.notes.size();
    EXPECT_EQ(noteOns, written);

    // The menu sounds, by the names the scenes play them with.
    for (const char* name : {"material\\DEF\\ki.wav", "material\\DEF\\pi.wav", "material\\DEF\\kick.wav"})
        EXPECT_TRUE(sndPlaySound(name, SND_ASYNC)) << name;
    // SND_ASYNC returns while a sound may still be playing, so audio is stopped here, before the
    // temporary folder goes out of scope.
    platform::ShutdownAudio();
}

}  // namespace
