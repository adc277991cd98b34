// The sequencer device of the MCI layer: notifications, modes and ids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sound/Mci.h"
#include "platform/window/Messages.h"
#include "support/FakeMidiDevice.h"
#include "support/TempProgramFolder.h"

namespace {

// One MM_MCINOTIFY message as Record() took it: the outcome code from wParam and the device's id
// from lParam.
struct Notification {
    WPARAM code;
    MCIDEVICEID id;
};
// The window callback is a plain function with no way to reach the fixture, so it writes through
// this pointer. SetUp points it at the test's own list and TearDown clears it before the list is
// destroyed; while it is null, Record() drops what it gets.
std::vector<Notification>* g_seen = nullptr;

LRESULT Record(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == MM_MCINOTIFY && g_seen) g_seen->push_back({wParam, static_cast<MCIDEVICEID>(lParam)});
    return 0;
}

class MciTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageLayer();
        g_seen = &seen;
        window = platform::CreateMessageWindow(Record);
        folder.Write("Music/Song.MID", testsupport::TinyMidiFile(2, 100));
    }
    // Runs before the members are destroyed, so devices are closed while the window and the list
    // still exist. The pointer is cleared next, and a message that comes up while the layer is
    // reset is then ignored.
    void TearDown() override {
        platform::CloseAllMciDevices();
        g_seen = nullptr;
        platform::ResetMessageLayer();
    }
    // Returns 0 when the open fails, with the reason in *error if the caller gave a place for it.
    // That is why the tests can check an id against 0.
    MCIDEVICEID Open(const char* name, MCIERROR* error = nullptr) {
        MCI_OPEN_PARMSA p;
        p.lpstrDeviceType = "sequencer";
        p.lpstrElementName = name;
        MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&p));
        if (error) *error = e;
        return e ? 0 : p.wDeviceID;
    }
    // Asks for a notification to the test's window on each play. MCI_FROM is passed even for 0, so
    // a replay starts at the beginning and not at the current position; `to` counts only when it
    // is not 0, because MCI_TO is left out otherwise.
    MCIERROR Play(MCIDEVICEID id, DWORD from = 0, DWORD to = 0) {
        MCI_PLAY_PARMS p;
        p.dwCallback = reinterpret_cast<DWORD_PTR>(window);
        p.dwFrom = from;
        p.dwTo = to;
        return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | (to ? MCI_TO : 0), reinterpret_cast<DWORD_PTR>(&p));
    }
    DWORD Status(MCIDEVICEID id, DWORD item) {
        MCI_STATUS_PARMS p;
        p.dwItem = item;
        EXPECT_EQ(0u, mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&p)));
        return static_cast<DWORD>(p.dwReturn);
    }
    // Sent with MCI_WAIT and without MCI_NOTIFY, so the command asks for no message of its own:
    // what lands in `seen` comes from the plays.
    void Cmd(MCIDEVICEID id, UINT command) {
        MCI_GENERIC_PARMS p;
        EXPECT_EQ(0u, mciSendCommand(id, command, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p)));
    }

    testsupport::TempProgramFolder folder;
    testsupport::FakeMidiDevice midi;
    std::vector<Notification> seen;
    HWND window = nullptr;
};

TEST_F(MciTest, NaturalEndIsSuccessfulAndStopOrCloseWhilePlayingIsAborted) {
    MCIDEVICEID id = Open("music\\song.mid");
    ASSERT_NE(0u, id);
    // Two notes of 100 ms each give 200, so the length is read in milliseconds.
    EXPECT_EQ(200u, Status(id, MCI_STATUS_LENGTH));
    ASSERT_EQ(0u, Play(id));
    EXPECT_EQ(MCI_MODE_PLAY, Status(id, MCI_STATUS_MODE));
    midi.Finish();
    // The mode changes as soon as the device finishes, before the message has been pumped.
    EXPECT_EQ(MCI_MODE_STOP, Status(id, MCI_STATUS_MODE));
    testsupport::PumpMessages();  // delivered by the pump, not at once
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(MCI_NOTIFY_SUCCESSFUL, seen[0].code);
    EXPECT_EQ(id, seen[0].id);

    // Nothing is pumped between the next two plays, so both aborted notices wait in the queue and
    // arrive together: 1 from before plus 2 makes 3.
    ASSERT_EQ(0u, Play(id));
    Cmd(id, MCI_STOP);
    EXPECT_EQ(1, midi.Stops());
    ASSERT_EQ(0u, Play(id));
    Cmd(id, MCI_CLOSE);
    testsupport::PumpMessages();
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(MCI_NOTIFY_ABORTED, seen[1].code);
    EXPECT_EQ(MCI_NOTIFY_ABORTED, seen[2].code);
    // A closed id is refused.
    EXPECT_EQ(MCIERR_INVALID_DEVICE_ID, mciSendCommand(id, MCI_STOP, 0, 0));
}

TEST_F(MciTest, IdsAreNeverReusedAndErrorsHaveTexts) {
    MCIDEVICEID a = Open("Music/Song.MID");
    Cmd(a, MCI_CLOSE);
    MCIDEVICEID b = Open("Music/Song.MID");
    // The first device is closed before the second is opened, so a larger id shows that a freed
    // number is not handed out again.
    EXPECT_GT(b, a);
    MCIERROR e;
    EXPECT_EQ(0u, Open("Music/none.mid", &e));
    EXPECT_EQ(MCIERR_FILE_NOT_FOUND, e);
    // Room for 15 bytes and the terminator; the eight bytes looked for below must fall within
    // them.
    char text[16];
    EXPECT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, text, sizeof text));
    EXPECT_LT(std::string(text).size(), sizeof text);
    EXPECT_NE(std::string::npos, std::string(text).find("\x83\x74\x83\x40\x83\x43\x83\x8B"));  // "ファイル"
    char generic[64];
    // An unknown code returns false yet still fills the buffer with a text that holds the number.
    EXPECT_FALSE(mciGetErrorString(12345, generic, sizeof generic));
    EXPECT_NE(std::string::npos, std::string(generic).find("12345"));
}

TEST_F(MciTest, AnotherSequencerCannotTakeThePortWhileOnePlays) {
    MCIDEVICEID a = Open("Music/Song.MID");
    MCIDEVICEID b = Open("Music/Song.MID");
    // Both opens succeeded: it is playing, not opening, that takes the port.
    ASSERT_EQ(0u, Play(a));
    EXPECT_EQ(MCIERR_SEQ_PORT_INUSE, Play(b));
    // 5000 ms lies past the 200 ms of the song. The device that holds the port gets the range
    // error and not the port error.
    EXPECT_EQ(MCIERR_OUTOFRANGE, Play(a, 5000));
    Cmd(a, MCI_STOP);
    EXPECT_EQ(0u, Play(b, 100));
    // The two refused plays never reached the device, so index 1 is the play of b from 100 ms.
    ASSERT_EQ(2u, midi.Starts().size());
    EXPECT_EQ(100u, midi.Starts()[1].fromMs);
}

}  // namespace

// A device that a static object closes at exit, after the layer's own
// statics would have been destroyed (the fuzz harness's application does
// this with its music): the close still finds the device table.
struct ClosedAtExit {
    MCIDEVICEID id = 0;
    ~ClosedAtExit() {
        MCI_GENERIC_PARMS p;
        // The abort ends the process abnormally, which the exit code check of the test below tells
        // apart from a clean exit.
        if (id && mciSendCommand(id, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p)) != 0) std::abort();
    }
};

TEST_F(MciTest, AStaticObjectMayCloseItsDeviceAtExit) {
    // A process of its own, so that the table is made only after the static
    // object, as in a program whose first music plays after start-up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The static object is complete before Open() runs, and exit destroys statics in reverse
    // order, so whatever Open() creates as a static would go first. Code 0 needs both a successful
    // open, else 3, and a successful close, else an abort.
    EXPECT_EXIT(
        {
            static ClosedAtExit closer;
            closer.id = Open("music\\song.mid");
            std::exit(closer.id ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
