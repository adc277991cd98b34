// The component layer: timers and boxes, the media player's notification,
// the application's loop, forms, string lists and the text helpers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <map>
#include <stdexcept>

#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "components/TMediaPlayer.h"
#include "components/TStringList.h"
#include "components/TTimer.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Paths.h"
#include "platform/files/ProgramFolder.h"
#include "platform/sound/Mci.h"
#include "platform/system/SystemTime.h"
#include "platform/window/AppState.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeMidiDevice.h"
#include "support/TempProgramFolder.h"

namespace {

// Device, message and window state is process-wide, so the fixture runs this before and after each
// test. Without it a playing device, a queued message or an open window would carry over into the
// next test.
void ResetLayers() {
    platform::CloseAllMciDevices();
    platform::ResetMessageLayer();
    platform::ResetWindowLayer();
}

// The members are built before SetUp and destroyed after TearDown, so both resets run while the
// fake clock and the temporary folder still exist.
class Components : public ::testing::Test {
protected:
    void SetUp() override { ResetLayers(); }
    void TearDown() override { ResetLayers(); }
    testsupport::FakeClock clock;
    testsupport::TempProgramFolder folder;
};

// A box that serves the message loop while it waits, as the in-window box
// does, so that timers fall due inside it.
class PumpingDialogs : public platform::IDialogService {
public:
    // Registers itself as the dialog service for its lifetime. The destructor sets the service to
    // null rather than to an earlier one, so it must not be nested inside another recorder. The
    // clock is held by reference and must outlive this object.
    PumpingDialogs(testsupport::FakeClock& c) : clock(c) { platform::SetDialogService(this); }
    ~PumpingDialogs() override { platform::SetDialogService(nullptr); }
    int Show(HWND, const std::string& text, const std::string&, UINT flags) override {
        texts.push_back(text);
        // Five rounds of 20 ms make 100 ms under the box, ten periods of a 10 ms timer, with the
        // queue served after each step. A timer that could fire under a box would get its chance
        // here.
        for (int i = 0; i < 5; ++i) {
            clock.AdvanceMs(20);
            testsupport::PumpMessages();
        }
        // Answers with the button the flags name as default, so the handler that opened the box
        // goes on without a user.
        return platform::DefaultButton(flags);
    }
    testsupport::FakeClock& clock;
    std::vector<std::string> texts;
};

}  // namespace

// The first tick opens a box that pumps messages from inside the handler. Both timers are due at
// 10 ms and again during the box's 100 ms, yet the first must not be entered again and the second
// must stay silent until a later pump.
TEST_F(Components, ATimerIsNotReenteredByABoxItsHandlerShows) {
    PumpingDialogs dialogs(clock);
    TTimer timer;
    TTimer other;
    int ticks = 0, depth = 0, deepest = 0, otherTicks = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        // The depth goes up on entry and down on exit, so a handler entered again while its box is
        // open would record 2 here.
        deepest = std::max(deepest, ++depth);
        // A box on the first tick alone keeps the later tick from moving the clock another 100 ms.
        if (ticks == 1) MessageDlg("stop", mtWarning, {mbOK});
        --depth;
    });
    other.SetInterval(10);
    other.SetOnTimer([&](TObject*) { ++otherTicks; });
    clock.AdvanceMs(10);
    testsupport::PumpMessages();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(otherTicks, 0);  // no timer runs under a box
    EXPECT_EQ(dialogs.texts.size(), 1u);
    // After the box the ticks come again.
    clock.AdvanceMs(10);
    testsupport::PumpMessages();
    // Exactly one more tick: the periods that passed under the box are dropped, not made up for.
    EXPECT_EQ(ticks, 2);
    EXPECT_GE(otherTicks, 1);
}

// Takes the conditions away in turn: first the timer is disabled but has an interval and a
// handler, then it is enabled with both, and last its interval is 0.
TEST_F(Components, ATimerTicksOnlyWhileEnabledWithAnIntervalAndAHandler) {
    TTimer timer;
    int ticks = 0;
    timer.SetEnabled(false);
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    });
    clock.AdvanceMs(20);
    testsupport::PumpMessages();
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    // The 20 ms that passed while disabled earn nothing. A full interval counts from enabling,
    // hence one tick and not three.
    clock.AdvanceMs(10);
    testsupport::PumpMessages();
    EXPECT_EQ(ticks, 1);
    // An interval of 0 stops the timer although it is still enabled and has its handler; 50 ms
    // would have been five of the old periods.
    timer.SetInterval(0);
    clock.AdvanceMs(50);
    testsupport::PumpMessages();
    EXPECT_EQ(ticks, 1);
}

// The exception must be caught between the timer's handler and ProcessMessages' caller, shown as a
// box with its what() text, and must leave the timer running.
TEST_F(Components, AnExceptionEscapingAHandlerIsShownAndTheLoopGoesOn) {
    testsupport::DialogRecorder dialogs;
    TApplication app;
    TTimer timer(&app);
    int ticks = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject*) {
        if (++ticks == 1) throw std::runtime_error("broken tick");
        if (ticks == 3) app.Terminate();
    });
    // Each round moves the clock by one interval and so allows one tick. Three ticks in at most
    // three rounds show that the throwing tick cost none of the later ones, and the third one
    // terminates the application.
    for (int i = 0; i < 3 && !app.Terminated(); ++i) {
        clock.AdvanceMs(10);
        app.ProcessMessages();
    }
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "broken tick");
    EXPECT_TRUE(app.Terminated());
}

// The end of a tune travels through the message queue, so OnNotify runs in PumpMessages and not
// inside Finish. That gap lets a later Play or Close discard an end that is still waiting to be
// delivered.
TEST_F(Components, TheMediaPlayerNotifiesTheNaturalEndOnly) {
    testsupport::FakeMidiDevice midi;
    folder.Write("song.mid", testsupport::TinyMidiFile());
    TMediaPlayer player;
    int notes = 0;
    player.OnNotify = [&](TObject*) { ++notes; };
    player.FileName = "song.mid";
    player.Notify = true;
    ASSERT_TRUE(player.Open());
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(player.Mode(), mpPlaying);
    midi.Finish();
    testsupport::PumpMessages();
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(player.Mode(), mpStopped);

    // The flag persists: the loop of the form plays again after a rewind.
    ASSERT_TRUE(player.Rewind());
    // Notify is not set again before this Play, so the second note depends on the flag surviving
    // the first notification.
    ASSERT_TRUE(player.Play());
    midi.Finish();
    testsupport::PumpMessages();
    EXPECT_EQ(notes, 2);

    // Ended by another Play, even one whose end was already reported.
    player.Play();
    midi.Finish();
    // The end from Finish is still queued when this Play starts. It belongs to the former playback
    // and must be dropped, or the count would reach 3.
    player.Play();
    testsupport::PumpMessages();
    EXPECT_EQ(notes, 2);
    // Ended by Close.
    midi.Finish();
    player.Play();
    player.Close();
    testsupport::PumpMessages();
    EXPECT_EQ(notes, 2);
    // Close leaves the file name in place, which lets the Open further down work without setting
    // it again.
    EXPECT_EQ(player.FileName, "song.mid");
    EXPECT_EQ(player.Mode(), mpNotReady);

    // Without the flag nothing is reported.
    player.Notify = false;
    ASSERT_TRUE(player.Open());
    player.Play();
    midi.Finish();
    testsupport::PumpMessages();
    EXPECT_EQ(notes, 2);
}

// Failures come back as false, with the code in Error() and a text in ErrorMessage(). The steps go
// from no file, through a file with a broken body, to a device that refuses to start.
TEST_F(Components, MediaPlayerFailuresAreReportedNotThrown) {
    testsupport::FakeMidiDevice midi;
    TMediaPlayer player;
    player.FileName = "missing.mid";
    EXPECT_FALSE(player.Open());
    EXPECT_EQ(player.Error(), MCIERR_FILE_NOT_FOUND);
    EXPECT_FALSE(player.ErrorMessage().empty());
    EXPECT_FALSE(player.Play());
    // With no device open there is nothing to close, and that counts as success, while Play in the
    // same state fails.
    EXPECT_TRUE(player.Close());
    folder.Write("bad.mid", "MThd nothing");
    player.FileName = "bad.mid";
    EXPECT_FALSE(player.Open());
    folder.Write("song.mid", testsupport::TinyMidiFile());
    player.FileName = "song.mid";
    ASSERT_TRUE(player.Open());
    // Set after a successful Open, so the hardware error can come from Play alone.
    midi.FailStarts(MCIERR_HARDWARE);
    EXPECT_FALSE(player.Play());
    EXPECT_EQ(player.Error(), MCIERR_HARDWARE);
}

namespace {

class TestForm : public TForm {
public:
    // The handlers are assigned in the constructor and the caption after them, yet the log later
    // reads "create タイトル". OnCreate must therefore run once the constructor is done, not from the
    // base class.
    explicit TestForm(TComponent* owner, std::vector<std::string>* log) : TForm(owner), FLog(log) {
        OnCreate = [this](TObject*) { FLog->push_back("create " + Caption()); };
        OnDestroy = [this](TObject*) { FLog->push_back("destroy"); };
        SetCaption("タイトル");
    }
    // Not owned. OnDestroy still writes to it, so the log has to outlive the form; the tests
    // declare it before the application.
    std::vector<std::string>* FLog;
};

}  // namespace

TEST_F(Components, AFormHasItsClientSizeCaptionAndEventsAndACloseRequestEndsTheApplication) {
    std::vector<std::string> log;
    {
        // The inner block ends the application while the log is still alive, so the destroy entry
        // can be checked afterwards.
        TApplication app;
        TestForm* form = app.CreateForm<TestForm>(&log);
        ASSERT_TRUE(IsWindow(form->Handle()));
        EXPECT_EQ(app.MainForm(), form);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "create タイトル");
        form->SetClientSize(640, 480);
        form->SetPosition(12, 34);
        EXPECT_EQ(form->ClientWidth(), 640);
        EXPECT_EQ(form->ClientHeight(), 480);
        EXPECT_EQ(form->Left(), 12);
        EXPECT_EQ(form->Top(), 34);
        const platform::WindowState* state = platform::GetWindowState(form->Handle());
        ASSERT_NE(state, nullptr);
        // Without the thick frame the user cannot drag the border to resize the form.
        EXPECT_EQ(state->style & WS_THICKFRAME, 0u);
        EXPECT_EQ(state->title, "タイトル");
        // Posted before Run, so the loop finds the request waiting and returns instead of blocking
        // the test.
        PostMessage(form->Handle(), WM_CLOSE, 0, 0);
        app.Run();
        EXPECT_TRUE(app.Terminated());
        EXPECT_FALSE(form->Visible());
        // Closing the main form hides it and ends the loop but does not destroy it. The second log
        // entry comes when the application goes out of scope.
        EXPECT_EQ(log.size(), 1u);
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "destroy");
}

TEST_F(Components, ATerminationSignalClosesTheMainForm) {
    std::vector<std::string> log;
    TApplication app;
    TestForm* form = app.CreateForm<TestForm>(&log);
    ASSERT_TRUE(IsWindow(form->Handle()));
    form->Show();
    EXPECT_TRUE(form->Visible());
    // The default action of SIGTERM ends the process, so a handler must already be in place here.
    raise(SIGTERM);
    // The watch posts the close request from its own thread.
    for (int i = 0; i < 200 && !app.Terminated(); ++i) {
        app.ProcessMessages();
        // Real time, because the other thread does not follow the fake clock. 200 rounds of 10 ms
        // give it about two seconds before the test fails.
        struct timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(platform::QuitRequested());
    // The quit request is process-wide and would otherwise still be set for the tests that follow.
    platform::SetQuitRequested(false);
}

TEST_F(Components, ExeNameIsTheProgramFileInTheProgramFolder) {
    TApplication app;
    platform::SetProgramFileNameOverride("Tovan.exe");
    EXPECT_EQ(UpperCase(ExtractFileName(app.ExeName())), "TOVAN.EXE");
    EXPECT_EQ(ExtractFilePath(app.ExeName()), platform::ProgramDirectory());
    platform::SetProgramFileNameOverride("");
}

// In the table -1 stands for refused text. The range is lopsided: -2147483648 is accepted but
// 2147483648 is not, so the sign has to count in the overflow check.
TEST(SysUtils, StrToIntDefTakesOnlyWholeSignedDecimalNumbersOf32Bits) {
    const std::map<std::string, int> cases = {
        {"12", 12},          {"+4", 4},     {"-7", -7},         {" 5", -1},         {"5 ", -1},
        {"0x10", -1},        {"$10", -1},   {"2147483648", -1}, {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN}, {"-2147483649", -1}, {"", -1}, {"+", -1}, {"-", -1}, {"1e3", -1},
        {"99999999999999999999", -1}, {"007", 7},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StrToIntDef(text, -1), expected) << "'" << text << "'";
        // StrToInt shares the parsing but throws where StrToIntDef returns the default. The text
        // "-1" is excepted because its real value equals that default.
        if (expected == -1 && text != "-1")
            EXPECT_THROW(StrToInt(text), EConvertError) << "'" << text << "'";
        else
            EXPECT_EQ(StrToInt(text), expected);
    }
}

TEST(SysUtils, TextHelpersStepOverTwoByteCharacters) {
    // Positions count from 1, which leaves 0 free to mean not found; an empty search text counts
    // as not found too.
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("bc", "abcbc"), 2);
    EXPECT_EQ(Pos("x", ""), 0);
    // ソ is 0x83 0x5C: its trail byte is no backslash, 表 (0x95 0x5C) neither.
    EXPECT_EQ(ExtractFileName("material\\ソフト"), "ソフト");
    EXPECT_EQ(ExtractFileName("a/b\\表"), "表");
    EXPECT_EQ(ExtractFileName("name"), "name");
    EXPECT_EQ(ExtractFileExt("dir.x\\pic.BMP"), ".BMP");
    // The dot in "dir.x" belongs to the folder, so the search for an extension must stop at the
    // last separator.
    EXPECT_EQ(ExtractFileExt("dir.x\\pic"), "");
    // Ａ is 0x82 0x60, ｚ 0x82 0x9A: their trail bytes are no letters to change.
    EXPECT_EQ(UpperCase("abｚc"), "ABｚC");
    EXPECT_EQ(LowerCase("ABＡC"), "abＡc");
    // The trail byte 0x61 has the value of the letter a. Changing case byte by byte would turn it
    // into 0x41 and make another character.
    EXPECT_EQ(std::string("\x83\x61"), std::string(UpperCase("\x83\x61")));
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // A count that runs past the end is cut: from position 3 of "abc" one character is left,
    // however many are asked for.
    EXPECT_EQ(Copy("abc", 3, 10), "c");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    EXPECT_EQ(IntToStr(-42), "-42");
    // Cuts towards zero; rounding down would give -3.
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(6.375 * 40), 255);
}

TEST(SysUtils, RandomIsSeededAndInRange) {
    RandSeed = 77;
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random(100));
    RandSeed = 77;
    // The same seed must give the same 50 numbers in the same order, so the generator may keep no
    // state besides RandSeed.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random(100), first[static_cast<std::size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 100);
    }
    // An empty or negative range has no valid number to draw, and gives 0 instead of failing.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
}

TEST(SysUtils, DateAndTimeTexts) {
    SYSTEMTIME t{};
    t.wYear = 2003;
    t.wMonth = 4;
    t.wDay = 9;
    t.wHour = 7;
    t.wMinute = 5;
    t.wSecond = 3;
    platform::SetFixedLocalTime(&t);
    const SYSTEMTIME now = Now();
    // Month and day are padded to two digits. In the time below, minutes and seconds are padded
    // but the hour is not.
    EXPECT_EQ(DateToStr(now), "2003/04/09");
    EXPECT_EQ(TimeToStr(now), "7:05:03");
    platform::SetFixedLocalTime(nullptr);
}

TEST(StringList, ValuesFindTheFirstNameDirectlyFollowedByTheEqualsSign) {
    TStringList list;
    list.Add("name =spaced");
    list.Add("Script_A=first");
    list.Add("SCRIPT_A=second");
    list.Add("Ａ=wide");       // 0x82 0x60: the trail byte is a backtick, no letter
    list.Add("\x82\x80=other");  // a trail byte in the letter range
    list.Add("x=");
    // Names match without regard to case and the first match wins, so the second SCRIPT_A line is
    // never reached.
    EXPECT_EQ(list.Values("script_a"), "first");
    EXPECT_EQ(list.Values("name"), "");
    EXPECT_EQ(list.Values("name "), "spaced");
    EXPECT_EQ(list.Values("Ａ"), "wide");
    // 0x40 and 0x60 differ by 0x20, the distance between ASCII upper and lower case; so do 0x80
    // and 0xA0 in the next check. Folding trail bytes could make these names match.
    EXPECT_EQ(list.Values("\x82\x40"), "");  // Ａ's lead byte with another trail byte
    EXPECT_EQ(list.Values("\x82\xA0"), "");  // case folding never touches a trail byte
    EXPECT_EQ(list.Values("\x82\x80"), "other");
    EXPECT_EQ(list.Values("x"), "");
    // An empty value and a missing name both read as empty text. IndexOfName tells them apart.
    EXPECT_EQ(list.IndexOfName("x"), 5);
    EXPECT_EQ(list.Values("missing"), "");

    list.SetValues("script_a", "third");
    // The whole line is replaced, so the name takes the caller's spelling. The later duplicate is
    // left alone.
    EXPECT_EQ(list.Strings(1), "script_a=third");
    EXPECT_EQ(list.Strings(2), "SCRIPT_A=second");
    list.SetValues("new", "v");
    EXPECT_EQ(list.Strings(list.Count() - 1), "new=v");
    const int before = list.Count();
    // Setting an empty value removes the line, so this call cannot produce a line like "x=".
    list.SetValues("new", "");
    EXPECT_EQ(list.Count(), before - 1);
}

TEST(StringList, MissingLinesReadEmptyAndAreNotChanged) {
    TStringList list;
    EXPECT_EQ(list.Strings(0), "");
    EXPECT_EQ(list.Strings(-1), "");
    list.Delete(3);
    // Writing past the end is ignored; it does not grow the list to reach the index.
    list.SetStrings(2, "x");
    EXPECT_EQ(list.Count(), 0);
    list.Add("a");
    list.Add("b");
    list.Delete(0);
    EXPECT_EQ(list.Strings(0), "b");
}

TEST_F(Components, AStringListFileRoundTripsByteForByte) {
    const std::string text = "JOYSTICK\r\n\r\n表示=ソ\\\r\nlast\r\n";
    folder.Write("device.dat", text);
    TStringList list;
    ASSERT_TRUE(list.LoadFromFile("device.dat"));
    // The final CR LF ends the fourth line and does not start a fifth, while the empty line in the
    // middle counts.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Strings(1), "");
    ASSERT_TRUE(list.SaveToFile("device.dat"));
    EXPECT_EQ(folder.Read("device.dat"), text);
    // Saving goes through a second file with this suffix, which must be gone once the save
    // succeeds.
    EXPECT_FALSE(folder.Exists("device.dat.new"));
    // LF and CR alone end lines too; a last line without an end gets one.
    folder.Write("mixed.dat", "a\nb\rc");
    list.LoadFromFile("mixed.dat");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\n");
    // A missing file is an empty list.
    EXPECT_FALSE(list.LoadFromFile("none.dat"));
    // The three lines of the earlier load are gone, so a failed load clears the list rather than
    // leaving old content.
    EXPECT_EQ(list.Count(), 0);
}

namespace {

// The real file system, except that renames fail.
class NoRenames : public platform::IFileSystem {
public:
    NoRenames() { platform::SetFileSystem(this); }
    ~NoRenames() override { platform::SetFileSystem(nullptr); }
    // Opening and removing reach the real files, so the new content is really written and can be
    // cleaned up. Renaming is not forwarded, which breaks the save at its last step.
    std::unique_ptr<platform::IFile> Open(std::string_view name, DWORD access, DWORD disposition) override {
        return platform::SystemFiles().Open(name, access, disposition);
    }
    bool Remove(std::string_view name) override { return platform::SystemFiles().Remove(name); }
};

}  // namespace

TEST_F(Components, AFailedSaveKeepsTheOldFile) {
    folder.Write("record.dat", "old\r\n");
    TStringList list;
    list.Add("new");
    {
        // The block puts the real file system back before the files are examined.
        NoRenames files;
        EXPECT_FALSE(list.SaveToFile("record.dat"));
    }
    EXPECT_EQ(folder.Read("record.dat"), "old\r\n");
    EXPECT_FALSE(folder.Exists("record.dat.new"));

    // A target without the owner's write bit stays as it is.
    ASSERT_EQ(::chmod((folder.Path() + "record.dat").c_str(), 0444), 0);
    EXPECT_FALSE(list.SaveToFile("record.dat"));
    EXPECT_EQ(folder.Read("record.dat"), "old\r\n");
    ASSERT_EQ(::chmod((folder.Path() + "record.dat").c_str(), 0644), 0);
    // The same list saves once the write bit is back, so the mode alone caused the refusal.
    EXPECT_TRUE(list.SaveToFile("record.dat"));
    EXPECT_EQ(folder.Read("record.dat"), "new\r\n");
    // A name outside the program folder is refused.
    EXPECT_FALSE(list.SaveToFile("..\\..\\outside.dat"));
}
