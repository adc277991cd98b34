/*
 * Plays pieces through the music class against a fake MIDI device and checks which starts, stops,
 * message boxes and error codes come of it. A test calls the player, sets the fake clock and pumps
 * the message queue; the MM_MCINOTIFY messages delivered there make a looping piece restart, so an
 * end has no effect until the pump has run. The starts counted by the fake device tell a restart
 * from a piece left alone. The last tests do the same for the CD side, with a drive put in place
 * through platform::SetCdSystem.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/SvMCIBGM.h"
#include "platform/sound/CdAudio.h"
#include "platform/window/Messages.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeMidiDevice.h"
#include "support/TempProgramFolder.h"

namespace {

using testsupport::PumpMessages;

constexpr std::uint64_t T = 20000;  // well past the last restart time of 0

class SvMCIBGMTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is reset before the player exists, so that no notification left from an
        // earlier test can reach its window.
        platform::ResetMessageLayer();
        clock.SetMs(T);
        folder.Write("material/a.mid", testsupport::TinyMidiFile());
        folder.Write("material/b.mid", testsupport::TinyMidiFile(2));
        std::string bad = testsupport::TinyMidiFile();
        folder.Write("material/bad.mid", bad.substr(0, bad.size() - 5));  // cut inside its track
        bgm = std::make_unique<SvMCIBGM>();
        bgm->Init(nullptr, nullptr, false);
        bgm->SetDirectory("material\\");
    }
    void TearDown() override {
        // The player goes while the fake device and clock still exist; the reset after it then
        // drops whatever its closing has posted.
        bgm.reset();
        platform::ResetMessageLayer();
    }

    size_t Starts() const { return midi.Starts().size(); }
    // The current piece ends at `ms` and the pump delivers the notification.
    // When nothing plays, the notification of the current device is posted
    // as a failing device would send it.
    void EndAt(std::uint64_t ms) {
        // The clock moves before the notification is posted and pumped, so the restart decision
        // sees `ms` as the time of the end.
        clock.SetMs(ms);
        if (midi.IsPlaying()) midi.Finish();
        else PostMessage(bgm->GetNotifyWindow(), MM_MCINOTIFY, MCI_NOTIFY_FAILURE, bgm->MidiPlayer().GetDeviceId());
        PumpMessages();
    }

    testsupport::TempProgramFolder folder;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    testsupport::FakeMidiDevice midi;
    std::unique_ptr<SvMCIBGM> bgm;
};

TEST_F(SvMCIBGMTest, LoopingPieceIsRestartedFromItsStartByTheNotification) {
    EXPECT_TRUE(bgm->PlayMIDI("a.mid", true));
    ASSERT_EQ(1u, Starts());
    EXPECT_NE(std::string::npos, midi.Starts()[0].source.find("material/a.mid"));
    MCIDEVICEID id = bgm->MidiPlayer().GetDeviceId();
    EndAt(T);
    ASSERT_EQ(2u, Starts());
    EXPECT_EQ(0u, midi.Starts()[1].fromMs);
    EXPECT_EQ(id, bgm->MidiPlayer().GetDeviceId());  // played again, not reopened
    EXPECT_TRUE(bgm->IsMIDIPlaying());
    EXPECT_STREQ("a.mid", bgm->GetFileName());
}

TEST_F(SvMCIBGMTest, SamePieceAlreadyPlayingOnlyUpdatesTheLoopFlag) {
    ASSERT_TRUE(bgm->PlayMIDI("a.mid", true));
    MCIDEVICEID id = bgm->MidiPlayer().GetDeviceId();
    // False here is no error: it says that no new start was made, because this very piece is
    // already playing.
    EXPECT_FALSE(bgm->PlayMIDI("a.mid", false));
    EXPECT_EQ(1u, Starts());
    EXPECT_EQ(id, bgm->MidiPlayer().GetDeviceId());
    // The loop flag did change: the end is not followed by a restart.
    EndAt(T);
    EXPECT_EQ(1u, Starts());
    EXPECT_FALSE(bgm->IsMIDIPlaying());
}

TEST_F(SvMCIBGMTest, StopThenSamePieceStartsFromTheBeginningAndTheStopDoesNotRestart) {
    ASSERT_TRUE(bgm->PlayMIDI("a.mid", true));
    MCIDEVICEID first = bgm->MidiPlayer().GetDeviceId();
    bgm->StopMIDI();
    EXPECT_EQ(1, midi.Stops());
    EXPECT_FALSE(bgm->IsMIDIPlaying());
    // PumpMessages returns the number of messages delivered, so exactly one notification came from
    // the stop, and it did not restart the looping piece.
    EXPECT_EQ(1, PumpMessages());  // the stop's "aborted" notification
    EXPECT_EQ(1u, Starts());
    EXPECT_TRUE(bgm->PlayMIDI("a.mid", true));
    ASSERT_EQ(2u, Starts());
    EXPECT_EQ(0u, midi.Starts()[1].fromMs);
    EXPECT_NE(first, bgm->MidiPlayer().GetDeviceId());  // ids are never reused
}

TEST_F(SvMCIBGMTest, StopNotificationStillQueuedWhenTheNextPieceStartsDoesNotTouchIt) {
    ASSERT_TRUE(bgm->PlayMIDI("a.mid", true));
    bgm->StopAll();
    ASSERT_TRUE(bgm->PlayMIDI("b.mid", true));  // clears the no-loop flag before the pump runs
    // The queued notification of a.mid carries the old device id, which keeps it from restarting
    // b.mid although looping is on again. The two starts are one for each piece.
    PumpMessages();
    EXPECT_EQ(2u, Starts());
    EXPECT_TRUE(bgm->IsMIDIPlaying());
}

TEST_F(SvMCIBGMTest, PieceWithoutLoopEndsReadsNotPlayingAndStartsAgain) {
    ASSERT_TRUE(bgm->PlayMIDI("a.mid", false));
    EndAt(T);
    EXPECT_EQ(1u, Starts());
    EXPECT_FALSE(bgm->IsMIDIPlaying());
    // The same name is accepted now because the piece has ended; while it was playing, the call
    // would have returned false.
    EXPECT_TRUE(bgm->PlayMIDI("a.mid", false));
    EXPECT_EQ(2u, Starts());
}

TEST_F(SvMCIBGMTest, FourthQuickNotificationIsNotFollowedByARestart) {
    ASSERT_TRUE(bgm->PlayMIDI("a.mid", true));
    struct Step {
        std::uint64_t at;
        bool restarts;
    };
    // The end at 0 comes 20000 ms after the initial time 0 and is not quick. Those at 100, 200 and
    // 300 are the first three quick ones and still restart; 400 is the fourth and does not. 1100
    // opens a new run although it is 700 ms after the refused end, so the gap is not measured from
    // that one. 1150, 1200 and 1250 are quick again, and 1300 is the fourth.
    const Step steps[] = {{0, true},    {100, true},  {200, true},  {300, true},  {400, false},
                          {1100, true}, {1150, true}, {1200, true}, {1250, true}, {1300, false}};
    for (const Step& s : steps) {
        size_t before = Starts();
        EndAt(T + s.at);
        EXPECT_EQ(before + (s.restarts ? 1 : 0), Starts()) << "notification at T+" << s.at;
    }
}

TEST_F(SvMCIBGMTest, FileThatCannotBeOpenedGivesOneBoxNamingItAndNoStart) {
    EXPECT_FALSE(bgm->PlayMIDI("missing.mid", true));
    EXPECT_FALSE(bgm->PlayMIDI("missing.mid", true));
    EXPECT_FALSE(bgm->PlayMIDI("bad.mid", true));
    // Three failures give one box: it names the first file, while the last error below comes from
    // bad.mid, the latest attempt.
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_NE(std::string::npos, dialogs.Boxes()[0].text.find("missing.mid"));
    EXPECT_EQ(MCIERR_INVALID_FILE, bgm->MidiPlayer().GetLastError());
    EXPECT_EQ(0u, Starts());
    EXPECT_FALSE(bgm->IsMIDIPlaying());
    EXPECT_FALSE(bgm->MidiPlayer().IsOpen());
    // A good file still plays afterwards.
    EXPECT_TRUE(bgm->PlayMIDI("a.mid", true));
}

TEST_F(SvMCIBGMTest, MissingFileKeepsCode275) {
    EXPECT_FALSE(bgm->PlayMIDI("missing.mid", true));
    EXPECT_EQ(275u, bgm->MidiPlayer().GetLastError());
}

TEST_F(SvMCIBGMTest, BusyOrMissingOutputGivesOneBoxAndClosesTheDevice) {
    midi.FailStarts(MCIERR_SEQ_PORT_INUSE);
    EXPECT_FALSE(bgm->PlayMIDI("a.mid", true));
    // The file opens here and the start fails, so the player has to close the device again and its
    // id goes back to 0.
    EXPECT_FALSE(bgm->MidiPlayer().IsOpen());
    EXPECT_EQ(0u, bgm->MidiPlayer().GetDeviceId());
    EXPECT_FALSE(bgm->PlayMIDI("b.mid", true));
    // 337 is the value of MCIERR_SEQ_PORT_INUSE, the error set above; the second failure still
    // records it though it shows no box.
    EXPECT_EQ(337u, bgm->MidiPlayer().GetLastError());
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_NE(std::string::npos, dialogs.Boxes()[0].text.find("a.mid"));
    midi.FailStarts(0);
    EXPECT_TRUE(bgm->PlayMIDI("a.mid", true));
}

TEST_F(SvMCIBGMTest, StaleDeviceIdIsIgnoredButCounts) {
    ASSERT_TRUE(bgm->PlayMIDI("a.mid", true));
    MCIDEVICEID old = bgm->MidiPlayer().GetDeviceId();
    ASSERT_TRUE(bgm->PlayMIDI("b.mid", true));  // closes a.mid: its "aborted" comes with the old id
    PumpMessages();
    clock.SetMs(T + 5000);
    PostMessage(bgm->GetNotifyWindow(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, old);
    PumpMessages();
    EXPECT_EQ(2u, Starts());
    EXPECT_TRUE(bgm->IsMIDIPlaying());
    // The stale one still counted: the next end within 750 ms is a quick one.
    EndAt(T + 5100);
    // The stale message at 5000 sets the time, so 5100, 5200 and 5300 are quick ends one to three
    // and 5400 is the fourth, without a restart. Had the stale one been passed over, 5100 would
    // not be quick and 5400 would be just the third.
    EndAt(T + 5200);
    EndAt(T + 5300);
    size_t before = Starts();
    EndAt(T + 5400);
    EXPECT_EQ(before, Starts());
}

TEST_F(SvMCIBGMTest, OtherMessagesGoToTheDefaultProcedure) {
    EXPECT_EQ(0, SendMessage(bgm->GetNotifyWindow(), WM_USER, 1, 2));
    EXPECT_EQ(0u, Starts());
}

// A CD system whose drive is present or not, and plays when told.
class FakeCd : public platform::ICdSystem {
public:
    // The state lives in FakeCd because the player owns the drive and may destroy it before the
    // test reads the counts. A drive must not outlive its FakeCd, which is a local of the test and
    // goes before the fixture's player; hence the EnableCD(false) at the end of a test that opened
    // one.
    struct Drive : platform::ICdDrive {
        FakeCd* owner;
        explicit Drive(FakeCd* o) : owner(o) {}
        bool IsAudioPlaying() override { return owner->playing; }
        bool Stop() override {
            ++owner->stops;
            owner->playing = false;
            return true;
        }
        bool Tracks(int& first, int& last) override {
            first = 2;
            last = 9;
            return true;
        }
        bool Play(int first, int) override {
            owner->playedFrom = first;
            owner->playing = true;
            return true;
        }
    };
    // The system is registered for the whole process, so the destructor has to take it out again
    // before the next test.
    FakeCd() { platform::SetCdSystem(this); }
    ~FakeCd() override { platform::SetCdSystem(nullptr); }
    std::unique_ptr<platform::ICdDrive> Open() override {
        if (!present) return nullptr;
        return std::make_unique<Drive>(this);
    }
    bool present = false;
    bool playing = false;
    int stops = 0;
    int playedFrom = 0;
};

TEST_F(SvMCIBGMTest, WithoutADriveTheCdDoesNotOpen) {
    FakeCd cd;
    EXPECT_FALSE(bgm->EnableCD(true));
    EXPECT_FALSE(bgm->IsCDOpen());
    EXPECT_TRUE(bgm->EnableCD(false));
    bgm->StopCD();  // nothing open: nothing happens
    EXPECT_EQ(0, cd.stops);
}

TEST_F(SvMCIBGMTest, CdStopIsSentOnlyWhileTheDrivePlays) {
    FakeCd cd;
    cd.present = true;
    ASSERT_TRUE(bgm->EnableCD(true));
    EXPECT_TRUE(bgm->IsCDOpen());
    bgm->StopCD();
    EXPECT_EQ(0, cd.stops);
    // A play from track 0 is raised to the disc's first track.
    EXPECT_FALSE(bgm->CdPlayer().Play(0, 0));
    EXPECT_EQ(2, cd.playedFrom);
    bgm->StopAll();
    EXPECT_EQ(1, cd.stops);
    PumpMessages();  // the stop's notification: no restart, the CD no-loop flag is set
    EXPECT_FALSE(cd.playing);
    EXPECT_TRUE(bgm->EnableCD(false));
    EXPECT_FALSE(bgm->IsCDOpen());
}

}  // namespace
