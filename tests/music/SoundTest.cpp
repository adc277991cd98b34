// Sound effects through the real player on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

#include "platform/sound/AudioOutput.h"
#include "platform/files/Paths.h"
#include "platform/sound/Sound.h"
#include "support/TempProgramFolder.h"

namespace {

// A mono 16-bit PCM WAV file of `ms` milliseconds of a square wave.
std::string Wav(int ms) {
    const int rate = 22050;
    // Whole samples, rounded down: 400 ms gives 8820 and 30 ms gives 661.
    const int samples = rate * ms / 1000;
    // Appends the low n bytes of v, lowest first, the byte order of WAV fields.
    auto le = [](std::string& s, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string data;
    // The sign flips after each 25 samples, so a period is 50 samples, or 441 Hz. 0xE000 is -8192
    // as a 16-bit sample, the mirror of 0x2000.
    for (int i = 0; i < samples; ++i) le(data, (i / 25) % 2 ? 0x2000 : 0xE000, 2);
    std::string w = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36.
    le(w, static_cast<std::uint32_t>(36 + data.size()), 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);  // PCM
    le(w, 1, 2);  // mono
    le(w, rate, 4);
    // Bytes per second, from 2 bytes a frame; the frame size and the 16 bits of a sample follow.
    le(w, rate * 2, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, static_cast<std::uint32_t>(data.size()), 4);
    return w + data;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Long enough to be still playing when a test looks right after starting it.
        folder.Write("material/ki.wav", Wav(400));
        folder.Write("material/Pi.WAV", Wav(30));
        std::string w = Wav(100);
        // 30 bytes end inside the format chunk: 12 of RIFF header, 8 of chunk header and 10 of its
        // 16 bytes. The file starts like a real WAV but can't be decoded.
        folder.Write("material/cut.wav", w.substr(0, 30));
        folder.Write("material/text.wav", "not a sound at all");
    }
    void TearDown() override { platform::ShutdownAudio(); }
    testsupport::TempProgramFolder folder;
};

TEST_F(SoundTest, AsynchronousSoundPlaysAndTheNextOneReplacesIt) {
    EXPECT_TRUE(sndPlaySound("material\\ki.wav", SND_ASYNC));
    // Channel -1 asks SDL_mixer for the number of channels playing.
    EXPECT_EQ(1, Mix_Playing(-1));
    // Names are matched without regard to case.
    EXPECT_TRUE(sndPlaySound("material\\pi.wav", SND_ASYNC));
    EXPECT_EQ(1, Mix_Playing(-1));  // one sound at a time
    // A null name stops the current sound and counts as success.
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_EQ(0, Mix_Playing(-1));
}

TEST_F(SoundTest, FullPathInsideTheProgramFolderPlays) {
    std::string full = platform::ProgramDirectory() + "material\\ki.wav";
    EXPECT_TRUE(sndPlaySound(full.c_str(), SND_ASYNC));
    // A path outside the program folder is refused, and so is the next one, whose two ".." steps
    // climb one level above that folder.
    EXPECT_FALSE(sndPlaySound("/etc/passwd", SND_ASYNC));
    EXPECT_FALSE(sndPlaySound("material\\..\\..\\ki.wav", SND_ASYNC));
}

TEST_F(SoundTest, SynchronousSoundReturnsAfterItsEnd) {
    // SND_SYNC holds the call until the sound is over, so nothing is left playing on return.
    EXPECT_TRUE(sndPlaySound("material\\pi.wav", SND_SYNC));
    EXPECT_EQ(0, Mix_Playing(-1));
}

TEST_F(SoundTest, MissingOrBrokenFilesAreSilent) {
    ASSERT_TRUE(sndPlaySound("material\\ki.wav", SND_ASYNC));
    for (const char* name : {"material\\none.wav", "material\\cut.wav", "material\\text.wav", ""}) {
        EXPECT_FALSE(sndPlaySound(name, SND_ASYNC)) << name;
        EXPECT_EQ(0, Mix_Playing(-1)) << name;  // the earlier sound was stopped all the same
    }
}

TEST_F(SoundTest, NoStopLeavesAPlayingSoundAlone) {
    ASSERT_TRUE(sndPlaySound("material\\ki.wav", SND_ASYNC));
    // With SND_NOSTOP a busy player makes the call fail instead of cutting off the earlier sound.
    EXPECT_FALSE(sndPlaySound("material\\pi.wav", SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(1, Mix_Playing(-1));
}

}  // namespace
