/*
 * Builds small MIDI files byte by byte and checks what the parser makes of them: event order and
 * times in microseconds, running status, system exclusive data and the RIFF wrapper. The helpers
 * nest: Bytes() makes the events, Track() puts a chunk header with the true length before them,
 * and Header() goes in front of the tracks. Parse() then hands the string to the parser and fills
 * a MidiSong. The later tests feed it malformed, cut and altered files, which must be refused or
 * at least read without leaving the buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sound/MidiFile.h"
#include "support/FakeMidiDevice.h"

namespace {

using platform::MidiSong;

// The length is passed with the pointer, since the files contain zero bytes and can't be read as C
// strings.
bool Parse(const std::string& bytes, MidiSong& song) {
    return platform::ParseMidiFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), song);
}

// High byte first, as MIDI chunk lengths are stored; the RIFF wrapper needs Le32() instead.
std::string Be32(std::uint32_t v) {
    std::string s;
    for (int i = 24; i >= 0; i -= 8) s += static_cast<char>((v >> i) & 0xFF);
    return s;
}
std::string Le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 32; i += 8) s += static_cast<char>((v >> i) & 0xFF);
    return s;
}
// Takes ints so that values above 0x7F can be listed without a narrowing error.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}
// The length written here is always the real one, so a test that wants a wrong length has to build
// its chunk by hand.
std::string Track(const std::string& events) { return "MTrk" + Be32(static_cast<std::uint32_t>(events.size())) + events; }
// The division is split into two bytes: 480 becomes 0x01 0xE0. Format and track count get one byte
// each, with a zero above them.
std::string Header(int format, int tracks, int division) {
    return "MThd" + Be32(6) + Bytes({0, format, 0, tracks, (division >> 8) & 0xFF, division & 0xFF});
}

TEST(MidiFileTest, GeneratedPieceHasItsNotesAndLength) {
    MidiSong song;
    ASSERT_TRUE(Parse(testsupport::TinyMidiFile(2, 150), song));
    // program change, two note-ons, two note-offs
    ASSERT_EQ(5u, song.events.size());
    EXPECT_EQ(0xC0, song.events[0].status);
    EXPECT_EQ(0x90, song.events[1].status);
    // The first note ends after 150 ms and the second ends the piece at 2 * 150 ms, both given in
    // microseconds.
    EXPECT_EQ(150000u, song.events[2].timeUs);
    EXPECT_EQ(300000u, song.lengthUs);
}

TEST(MidiFileTest, TempoChangesInTrackOneTimeTheEventsOfTrackTwo) {
    // Format 1: the tempo map in the first track, notes in the second.
    std::string t1 = Bytes({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,     // 1,000,000 us a quarter
                            0x83, 0x60, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // at tick 480: 500,000
                            0x00, 0xFF, 0x2F, 0x00});
    // 0x83 0x60 is a variable-length delta: 3 * 128 + 96 = 480 ticks, one quarter at this
    // division.
    std::string t2 = Bytes({0x83, 0x60, 0x90, 60, 100,   // tick 480
                            0x83, 0x60, 60, 0,           // tick 960, running status, velocity 0
                            0x00, 0xFF, 0x2F, 0x00});
    MidiSong song;
    ASSERT_TRUE(Parse(Header(1, 2, 480) + Track(t1) + Track(t2), song));
    ASSERT_EQ(2u, song.events.size());
    // The first 480 ticks run at 1,000,000 us a quarter and the next 480 at 500,000, so the notes
    // fall at 1.0 s and 1.5 s. Without merging the tempo map of the first track, the second track
    // would be timed wrongly.
    EXPECT_EQ(1000000u, song.events[0].timeUs);
    EXPECT_EQ(1500000u, song.events[1].timeUs);
    // A note-on with velocity 0 ends the note, but it stays in the list as it was written, with
    // status 0x90.
    EXPECT_EQ(0x90, song.events[1].status);
    EXPECT_EQ(0, song.events[1].data2);
    EXPECT_EQ(1500000u, song.lengthUs);
}

TEST(MidiFileTest, RmidIsUnwrappedToItsDataChunk) {
    std::string smf = testsupport::TinyMidiFile();
    // The length says 3 while 4 bytes follow. A reader that forgets the pad byte looks for the
    // next chunk one byte too early and misses "data".
    std::string list = "LIST" + Le32(3) + "abc" + std::string(1, '\0');  // odd size, padded
    std::string body = "RMID" + list + "data" + Le32(static_cast<std::uint32_t>(smf.size())) + smf;
    std::string riff = "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
    MidiSong a, b;
    ASSERT_TRUE(Parse(riff, a));
    ASSERT_TRUE(Parse(smf, b));
    EXPECT_EQ(b.events.size(), a.events.size());
    EXPECT_EQ(b.lengthUs, a.lengthUs);
    // The RIFF frame is well formed here; the form type WAVE is what gets it refused.
    EXPECT_FALSE(Parse("RIFF" + Le32(4) + "WAVE", a));
}

TEST(MidiFileTest, SysexIsKeptWithoutItsFrame) {
    std::string t = Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xFF, 0x2F, 0x00});
    MidiSong song;
    ASSERT_TRUE(Parse(Header(0, 1, 96) + Track(t), song));
    ASSERT_EQ(1u, song.events.size());
    // The file's length of 5 counts the closing 0xF7. That byte and the leading 0xF0 are both left
    // out, so 4 data bytes remain.
    EXPECT_EQ(4u, song.events[0].sysexLength);
    EXPECT_EQ(0x7E, song.sysex[0]);
}

TEST(MidiFileTest, MalformedFilesAreRefused) {
    const std::string good = testsupport::TinyMidiFile();
    const std::string cases[] = {
        "",
        "MThd",
        Header(2, 1, 96) + Track(Bytes({0x00, 0xFF, 0x2F, 0x00})),               // format 2
        Header(0, 1, 0) + Track(Bytes({0x00, 0xFF, 0x2F, 0x00})),                // no division
        Header(0, 1, 96) + Track(Bytes({0x00, 60, 100})),                        // running status without status
        Header(0, 1, 96) + Track(Bytes({0x00, 0x90, 60})),                       // message cut
        Header(0, 1, 96) + Track(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00})),         // delta longer than four bytes
        Header(0, 1, 96) + Track(Bytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})),      // tempo 0
        Header(0, 1, 96) + Track(Bytes({0x00, 0xFF, 0x01, 0x7F, 0x41})),         // meta longer than the track
        Header(0, 1, 96) + "MTrk" + Be32(100) + Bytes({0x00, 0xFF, 0x2F, 0x00}), // chunk longer than the file
        Header(0, 1, 96),                                                        // no track
    };
    for (const auto& c : cases) {
        MidiSong song;
        EXPECT_FALSE(Parse(c, song)) << testing::PrintToString(c);
        // A refused file must leave no events behind, even where the fault comes after a valid
        // header.
        EXPECT_TRUE(song.events.empty());
    }
}

// Every cut and every single-byte corruption of a file is read safely
// (the sanitizer build checks that nothing is read past the bytes).
TEST(MidiFileTest, CutAndCorruptedFilesAreReadSafely) {
    std::string smf = testsupport::TinyMidiFile(3, 100);
    // The 12 added bytes are "RMID", "data" and the data chunk's length, 4 each.
    std::string rmid = "RIFF" + Le32(static_cast<std::uint32_t>(smf.size() + 12)) + "RMID" + "data" +
                       Le32(static_cast<std::uint32_t>(smf.size())) + smf;
    for (const std::string& file : {smf, rmid}) {
        for (size_t n = 0; n < file.size(); ++n) {
            std::string cut = file.substr(0, n);
            std::vector<std::uint8_t> heap(cut.begin(), cut.end());  // exact size, so overreads are caught
            MidiSong song;
            // The result is ignored, because the test is about staying inside the bytes and not
            // about which variants are accepted.
            platform::ParseMidiFile(heap.data(), heap.size(), song);
        }
        for (size_t i = 0; i < file.size(); ++i) {
            // These values lie on both sides of the top bit, which marks a status byte and also a
            // delta that goes on in the next byte.
            for (int v : {0x00, 0x7F, 0x80, 0xFF}) {
                std::vector<std::uint8_t> heap(file.begin(), file.end());
                heap[i] = static_cast<std::uint8_t>(v);
                MidiSong song;
                platform::ParseMidiFile(heap.data(), heap.size(), song);
            }
        }
    }
}

}  // namespace
