// The real synthesizer on SDL's dummy audio driver: playback runs, the end
// of a piece arrives through the message pump and the piece loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/SvMCIBGM.h"
#include "platform/sound/AudioOutput.h"
#include "platform/system/Clock.h"
#include "platform/window/Messages.h"
#include "platform/sound/MidiDevice.h"
#include "support/DialogRecorder.h"
#include "support/FakeMidiDevice.h"
#include "support/TempProgramFolder.h"

namespace {

// Passes everything to the real device and counts starts and ends.
class CountingDevice : public platform::IMidiDevice {
public:
    explicit CountingDevice(platform::IMidiDevice& real) : m_real(real) { platform::SetMidiDevice(this); }
    ~CountingDevice() override { platform::SetMidiDevice(nullptr); }
    MCIERROR Prepare() override { return m_real.Prepare(); }
    MCIERROR Start(std::shared_ptr<const platform::MidiSong> song, std::uint32_t from, std::uint32_t to, EndHandler onEnd) override {
        ++starts;
        return m_real.Start(std::move(song), from, to, [this, onEnd] {
            ++ends;
            onEnd();
        });
    }
    void Stop() override { m_real.Stop(); }
    bool IsPlaying() override { return m_real.IsPlaying(); }

    std::atomic<int> starts{0};
    std::atomic<int> ends{0};

private:
    platform::IMidiDevice& m_real;
};

class MidiPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (platform::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont)";
        platform::ResetMessageLayer();
        folder.Write("material/loop.mid", testsupport::TinyMidiFile(2, 150));
    }
    void TearDown() override {
        platform::ShutdownAudio();
        platform::ResetMessageLayer();
    }
    // Pumps for up to `ms` of real time or until `done` holds.
    template <class F>
    void PumpFor(std::uint32_t ms, F done) {
        std::uint32_t start = timeGetTime();
        while (timeGetTime() - start < ms && !done()) {
            testsupport::PumpMessages();
            Sleep(5);
        }
    }

    testsupport::TempProgramFolder folder;
    testsupport::DialogRecorder dialogs;
};

TEST_F(MidiPlaybackTest, LoopingPieceRestartsWithinTwoSeconds) {
    CountingDevice counting(platform::MidiDevice());
    SvMCIBGM bgm;
    bgm.Init(nullptr, nullptr, false);
    bgm.SetDirectory("material\\");
    ASSERT_TRUE(bgm.PlayMIDI("loop.mid", true)) << (dialogs.Boxes().empty() ? "" : dialogs.Boxes()[0].text);
    EXPECT_TRUE(bgm.IsMIDIPlaying());
    PumpFor(2000, [&] { return counting.starts >= 2; });
    EXPECT_GE(counting.starts.load(), 2);
    EXPECT_GE(counting.ends.load(), 1);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(MidiPlaybackTest, PieceWithoutLoopEndsAndReadsNotPlaying) {
    CountingDevice counting(platform::MidiDevice());
    SvMCIBGM bgm;
    bgm.Init(nullptr, nullptr, false);
    bgm.SetDirectory("material\\");
    ASSERT_TRUE(bgm.PlayMIDI("loop.mid", false));
    PumpFor(2000, [&] { return !bgm.IsMIDIPlaying(); });
    EXPECT_FALSE(bgm.IsMIDIPlaying());
    testsupport::PumpMessages();
    EXPECT_EQ(1, counting.starts.load());
    // Stopping while it plays is heard at once and sends no restart.
    ASSERT_TRUE(bgm.PlayMIDI("loop.mid", true));
    bgm.StopMIDI();
    EXPECT_FALSE(bgm.IsMIDIPlaying());
    PumpFor(400, [] { return false; });
    EXPECT_EQ(2, counting.starts.load());
}

// The loudest sample of `frames` frames of the synthesizer's output.
int Peak(int frames) {
    std::vector<std::int16_t> block(static_cast<size_t>(frames) * 2, 0);
    if (!platform::RenderMusic(block.data(), frames)) return -1;
    int peak = 0;
    for (std::int16_t v : block) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// A stopped piece is silent at once: no reverb or chorus tail follows it.
TEST_F(MidiPlaybackTest, StopMidiLeavesNoReverbTail) {
    folder.Write("material/long.mid", testsupport::TinyMidiFile(4, 1000));
    SvMCIBGM bgm;
    bgm.Init(nullptr, nullptr, false);
    bgm.SetDirectory("material\\");
    ASSERT_TRUE(bgm.PlayMIDI("long.mid", false));
    const int rate = platform::AudioOutputRate();
    ASSERT_GT(rate, 0);
    int playing = 0;
    for (int i = 0; i < 10; ++i) playing = std::max(playing, Peak(rate / 20));  // half a second of the note
    EXPECT_GT(playing, 500);
    bgm.StopMIDI();
    // The synthesizer's dither is all that is left: at most 1 step.
    EXPECT_LE(Peak(rate / 100), 1);  // the first 10 ms after the stop
    EXPECT_LE(Peak(rate / 2), 1);
    // And the next piece sounds again.
    ASSERT_TRUE(bgm.PlayMIDI("long.mid", false));
    playing = 0;
    for (int i = 0; i < 10; ++i) playing = std::max(playing, Peak(rate / 20));
    EXPECT_GT(playing, 500);
}

}  // namespace
