// tovan's ending on its real form and game window over the platform fakes,
// the sample laid out: the clear marker, the staff roll's pages and phases
// as the texts are drawn, the record of a clear and the congratulation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "platform/system/SystemTime.h"
#include "platform/window/KeyState.h"
#include "resources/ClearCode.h"
#include "support/SampleLayout.h"
#include "support/TestFileSystem.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::PushKey;

// Drives the ending step by step without the window's own loop: the helpers set SubState directly
// and Frame runs one frame. SubState is 1 after the init, 2 in the staff roll, 3 in the epilogue
// and 4 on the congratulation.
class Ending : public tovantest::FormFixture {
protected:
    void SetUp() override {
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
        FormFixture::SetUp();
        testsupport::LayOutSample(folder.Path());
        form->GW1_0_Create(nullptr);
        form->GW1_1_TitleInit(nullptr);
        // The third field of SYSTEMTIME is the weekday, so the day is the 5. The record's date
        // line depends on this fixed time.
        const SYSTEMTIME t{2027, 1, 0, 5, 9, 3, 7, 0};
        platform::SetFixedLocalTime(&t);
    }
    void TearDown() override {
        platform::SetFixedLocalTime(nullptr);
        FormFixture::TearDown();
        platform::ResetKeyState();
    }
    // One frame of the ending as the window's frame loop runs it; the
    // texts it drew.
    std::vector<testsupport::TextRecorder::Drawn> Frame() {
        // Emptied first, so the returned list holds this frame's texts alone. Input is polled
        // before the job, so a key pushed before Frame is seen in that same frame.
        text.Clear();
        form->GW1->PollInput();
        form->GW1_6_EndingJob(nullptr);
        form->GW1->FlipScreen();
        form->GW1->ComposeFrame();
        return text.All();
    }
    // The staff roll from its first frame.
    void ToStaffRoll(const std::string& edscr) {
        // The file must exist before the init call below. An empty argument writes none, which the
        // test without edscr relies on.
        if (!edscr.empty()) Write("edscr.dat", edscr);
        form->GW1_5_EndingInit(nullptr);
        form->SubState = 2;
    }
    // The epilogue's end: its pager done at once.
    void FinishEpilogue() {
        // With no message lines left the pager has nothing to show, so a single frame carries the
        // ending from 3 to 4. The failing assertion would leave this helper only, not the calling
        // test.
        form->SubState = 3;
        form->MessageLines.Clear();
        form->PagerPending = true;
        Frame();
        ASSERT_EQ(form->SubState, 4);
    }
    // Sets what the record is made from. Each crystal is one distinct line ending in "=OK", and
    // their number is what the record reports as gained.
    void Clear(int playTime, int route, int crystals) {
        form->Flag[741] = playTime;
        form->Flag[742] = route;
        form->CrystalRecord.Clear();
        for (int i = 0; i < crystals; ++i) form->CrystalRecord.Add("c10-1-" + std::to_string(i) + "-1=OK");
    }
    std::string Record() const { return folder.Read("material/record.dat"); }

    testsupport::TextRecorder text;
};

TEST_F(Ending, TheEndingMarksTheClearInDeviceDat) {
    form->GW1_5_EndingInit(nullptr);
    // No frame has run yet, so the marker is written by the init itself and does not wait for the
    // staff roll to finish.
    EXPECT_EQ(folder.Read("material/device.dat"), "KEYBOARD\r\nRETURN\r\n");
    EXPECT_EQ(form->SubState, 1);
    EXPECT_EQ(form->GW1->FrmInt(), 15);
}

TEST_F(Ending, AClearAppendsSixLinesToTheRecordAfterItsOldBytes) {
    Write("record.dat", "an older entry\r\n");
    Clear(2345, 1, 3);
    FinishEpilogue();
    // The code is built from the clear time as the record shows it, 123, and not from the raw play
    // time of 2345.
    const std::string code = clearcode::MakeClearCodeText(123, 1, 3);
    EXPECT_EQ(form->ClearCheckCode, code);
    const std::string entry = "-------------------------\r\nDate: 2027/01/05 9:03:07\r\nClear Route: 1\r\n"
                              "Clear Time: 123\r\nGain Crystals: 3\r\nClear Password: " +
                              code + "\r\n";
    EXPECT_EQ(Record(), "an older entry\r\n" + entry);

    // A second clear appends again and keeps both the old bytes and the first entry, even though
    // the two entries are identical.
    FinishEpilogue();
    EXPECT_EQ(Record(), "an older entry\r\n" + entry + entry);

    // The congratulation shows the same values.
    bool shown = false;
    for (const auto& d : Frame()) shown |= d.text == "Check Password : " + code;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(Ending, AFailedWriteOrAnUnreadableRecordLeavesTheFileAsItWas) {
    Write("record.dat", "kept\r\n");
    Clear(2345, 1, 3);
    {
        testsupport::TestFileSystem files;
        // The old record must survive a save that fails at the final rename, and the half-done new
        // file must be removed.
        files.Fail(testsupport::TestFileSystem::Op::Rename);
        FinishEpilogue();
    }
    EXPECT_EQ(Record(), "kept\r\n");
    EXPECT_FALSE(folder.Exists("material/record.dat.new"));
    {
        testsupport::TestFileSystem files;
        // A record that exists but cannot be read must not be taken for an empty one, or the save
        // would replace its old entries with the new one.
        files.Fail(testsupport::TestFileSystem::Op::Read, "record.dat", 0, true);
        FinishEpilogue();
    }
    EXPECT_EQ(Record(), "kept\r\n");
    EXPECT_EQ(form->ClearCheckCode, clearcode::MakeClearCodeText(123, 1, 3));  // the screen still shows it

    // A missing record is made.
    std::filesystem::remove(folder.Path() + "material/record.dat");
    FinishEpilogue();
    // 25 dashes and CR LF make the 27 characters compared; nothing comes before the first entry of
    // a new file.
    EXPECT_EQ(Record().substr(0, 27), "-------------------------\r\n");
}

// The expected look of the texts at one frame of a page, counted from 1. The angle is in degrees,
// while the recorded escapement is in tenths of a degree, hence the factor of 10 in the check.
struct Phase {
    int frame, height, red, green, blue, angle;
};

TEST_F(Ending, TheStaffTextsFlyInHoldAndFlyOutAndThePageGoesDark) {
    ToStaffRoll("2,x,AB,-,CDE\r\n1,y,AB\r\n");
    // The texts fly in up to frame 40, hold from 41 to 180 and fly out from 181 to 220. The height
    // falls from 184 to 28 over 39 steps, 4 a frame, and grows back the same way.
    const Phase phases[] = {
        {1, 184, 6, 6, 3, 323},       {40, 28, 255, 255, 127, 0},   {41, 28, 255, 255, 255, 0},
        {180, 28, 255, 255, 255, 0},  {181, 28, 248, 248, 248, -9}, {220, 184, 0, 0, 0, -331},
    };
    // One slot more than the 240 frames of a page, so that the index is the frame number; slot 0
    // stays unused.
    std::vector<std::vector<testsupport::TextRecorder::Drawn>> frames(241);
    for (int a = 1; a <= 240; ++a) frames[static_cast<std::size_t>(a)] = Frame();
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.frame);
        const auto& drawn = frames[static_cast<std::size_t>(p.frame)];
        ASSERT_EQ(drawn.size(), 2u);  // "-" is an empty field
        EXPECT_EQ(drawn[0].text, "AB");
        // 136 in every phase, although the height changes. The -320 is the page's horizontal
        // scroll, so the text moves along with it.
        EXPECT_EQ(drawn[0].x, -320 - 14 + 470);
        EXPECT_EQ(drawn[0].y, 130);
        EXPECT_EQ(drawn[1].text, "CDE");
        // The "-" draws nothing but keeps its place: 60 pixels below "AB" is two rows of 30.
        EXPECT_EQ(drawn[1].y, 190);
        EXPECT_EQ(drawn[0].height, p.height);
        EXPECT_EQ(drawn[0].red(), p.red);
        EXPECT_EQ(drawn[0].green(), p.green);
        EXPECT_EQ(drawn[0].blue(), p.blue);
        EXPECT_EQ(drawn[0].escapement, p.angle * 10);
    }
    // The texts are gone after frame 220, yet the page lasts until 240 while it goes dark.
    EXPECT_TRUE(frames[221].empty());
    EXPECT_EQ(form->GW1->FloatLayer(0).ScrollY, 7200);
    EXPECT_EQ(form->GW1->MainScrollX(), -320);
    EXPECT_EQ(form->GW1->MainScrollY(), 2 * 640);
    EXPECT_EQ(form->StaffPage, 1);

    // The second page: 320 pixels to the right, row 1.
    const auto second = Frame();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].x, frames[1][0].x + 320);
    EXPECT_EQ(form->GW1->MainScrollX(), 0);
    EXPECT_EQ(form->GW1->MainScrollY(), 640);
    for (int a = 2; a <= 240; ++a) Frame();
    // Frame 240 completes the second page; it takes one more frame to find no third page and move
    // on to the epilogue.
    Frame();
    EXPECT_EQ(form->SubState, 3);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(Ending, WithoutEdscrTheEpilogueFollowsAtOnceAndARowThatIsNotANumberIsRow0) {
    ToStaffRoll("");
    ASSERT_FALSE(folder.Exists("material/edscr.dat"));
    Frame();
    EXPECT_EQ(form->SubState, 3);

    ToStaffRoll("x,1,A\r\n");
    // 60 frames are well inside a page's 240, so the roll must still be running while the scroll
    // is checked.
    for (int a = 1; a <= 60; ++a) Frame();
    EXPECT_EQ(form->GW1->MainScrollY(), 0);
    EXPECT_EQ(form->SubState, 2);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(Ending, WithTheDebugSwitchBSkipsTheTextsAndTheEpilogueWritesNoRecord) {
    Clear(2345, 1, 3);
    form->DebugSwitch = true;
    form->GW1_5_EndingInit(nullptr);
    // Kept to show that skipping the texts does not change the tune.
    const std::string tune = form->MediaPlayer1->FileName;
    PushKey(SDL_SCANCODE_X, true);
    Frame();
    EXPECT_EQ(form->SubState, 2);
    EXPECT_EQ(form->MediaPlayer1->FileName, tune);
    // Released for one frame, so that the next push counts as a new press and not as the same key
    // still held.
    PushKey(SDL_SCANCODE_X, false);
    Frame();

    form->SubState = 3;
    form->MessageLines.Clear();
    // A page with text does not finish by itself as the empty one in FinishEpilogue does, so it is
    // the key that ends it here.
    form->MessageLines.Add("a page");
    form->PagerPending = true;
    Frame();
    PushKey(SDL_SCANCODE_X, true);
    Frame();
    EXPECT_EQ(form->SubState, 4);
    EXPECT_EQ(form->ClearCheckCode, "");
    EXPECT_FALSE(folder.Exists("material/record.dat"));
    bool shown = false;
    // The congratulation still draws its line, with nothing after the colon because no code was
    // made.
    for (const auto& d : Frame()) shown |= d.text == "Check Password : ";
    EXPECT_TRUE(shown);
}

TEST_F(Ending, EscapeOnTheCongratulationGoesToTheTitlesAttract) {
    Clear(100, 0, 0);
    FinishEpilogue();
    // Without a key the congratulation stays, so the change below comes from Escape and not from
    // time passing.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(form->SubState, 4);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Frame();
    EXPECT_EQ(form->SubState, 0);
    EXPECT_EQ(form->GW1->Phase(), 1);
}

}  // namespace
