// The cleared screen on the game application over the platform fakes,
// through the real scene manager: the entry it appends to record.dat (a
// fixed local time, a temporary program folder), the values it shows (text
// recorder), its pictures and bands in the back surface, the hand-over
// mark, and the Esc that restarts only once it was seen up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "engine/SvDIB.h"
#include "gameplay/Scene_GameMain.h"
#include "platform/system/SystemTime.h"
#include "scenes/Scene_Cleared.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"
#include "support/TestFileSystem.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;

// The path is relative to the temporary program folder and uses forward slashes, so it serves both
// the folder helper's calls and the full path built from Folder().Path() for chmod.
const std::string kRecord = "material/DEF/record.dat";

// Holds the local time at a fixed value for as long as the object lives; the destructor hands over
// nullptr to end that. Month, day, hour, minute and second are all single digits, so the expected
// "2027/1/5 9:3:7" also pins that the date line pads nothing with zeros.
struct FixedTime {
    FixedTime() {
        SYSTEMTIME t{};
        t.wYear = 2027;
        t.wMonth = 1;
        t.wDay = 5;
        t.wHour = 9;
        t.wMinute = 3;
        t.wSecond = 7;
        platform::SetFixedLocalTime(&t);
    }
    ~FixedTime() { platform::SetFixedLocalTime(nullptr); }
};

// Splits at "\r\n" and drops the line ends. A last piece without an end is kept, and a final end
// adds no empty line: "a\r\nb" gives a and b, "a\r\n" gives only a, and empty input gives an empty
// list.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(at));
            break;
        }
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The entry for the fixture's game. The clear time is 2345 / 100 + 1 * 100 = 123. For the
// password, the digits 1 + 2 + 3 make 6, plus route 1 gives "07"; 3 crystals * 7 = 21 leaves the
// units digit 1; 'K' + 6 is 'Q'. A change to the flags or crystals in the fixture must be carried
// through here.
const std::vector<std::string> kEntry = {
    "-------------------------", "Date: 2027/1/5 9:3:7", "Clear Route: 1",      "Clear Time: 123",
    "Gain Crystals: 3",          "Clear Password: 071Q", "Orv Engine: SelvarV0.10",
};

// Ends every line with "\r\n", the last one too, so the result can be compared byte for byte with
// the file, which Lines cannot do.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The cleared screen over a suspended game: F741 2345, F742 1 and three
// crystals collected.
class Cleared : public GameAppFixture {
protected:
    // The base class has built the application by the time this body runs. The application gets
    // only a raw pointer to the game; the fixture stays its owner.
    Cleared() : GameAppFixture(SampleData()) {
        game = std::make_unique<Scene_GameMain>();
        game->Flag[Scene_GameMain::FLAG_PLAYTIME] = 2345;
        game->Flag[Scene_GameMain::FLAG_ROUTE] = 1;
        // The three records are what the entry and the screen count as three crystals.
        game->CrystalRecord = {{"c10-1001-3-4", "OK"}, {"c10-1002-8-1", "OK"}, {"c11-1003-2-2", "OK"}};
        App().SetGameState(game.get());
    }
    // Scenes end first, while the game they may read still exists. The base destructor runs after
    // this one, so the application outlives the game.
    ~Cleared() override {
        EndScenes();
        game.reset();
    }
    // Throws when no scene is running or it is another type. A gtest ASSERT cannot be used here,
    // because it returns without a value.
    Scene_Cleared& Screen() {
        auto* s = dynamic_cast<Scene_Cleared*>(Manager().GetScene());
        if (!s) throw std::runtime_error("no cleared screen");
        return *s;
    }
    std::string Record() { return Folder().Read(kRecord); }

    // Members are built before the constructor body, so the clock is already fixed when a test
    // calls Start.
    FixedTime time;
    std::unique_ptr<Scene_GameMain> game;
};

TEST_F(Cleared, AppendsSevenLinesAfterTheOldBytes) {
    // Must exist before Start, or the screen's first log line would be missed.
    testsupport::LogRecorder log;
    // Old bytes whose last line has no line end stay exactly as they were.
    const std::string old = "an older entry\r\nwithout its line end";
    Folder().Write(kRecord, old);
    Start(SCENE_CLEARED);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front(), "Scene_Cleared OnInit()...");
    EXPECT_EQ(Record(), old + Joined(kEntry));
    EXPECT_EQ(Manager().GetParams()[12], 4);
    EXPECT_EQ(Manager().GetParams()[13], 1);

    // A second clear appends seven more; the first line of each entry is
    // the separator.
    EndScenes();
    // The folder and the game are the same as in the first run, so the second entry is identical
    // and follows directly on the first.
    Start(SCENE_CLEARED);
    EXPECT_EQ(Record(), old + Joined(kEntry) + Joined(kEntry));
}

TEST_F(Cleared, CreatesTheRecordWhenMissing) {
    ASSERT_FALSE(Folder().Exists(kRecord));
    Start(SCENE_CLEARED);
    // Comparing whole lists also shows that nothing stands before the separator when the file is
    // new.
    EXPECT_EQ(Lines(Record()), kEntry);
}

TEST_F(Cleared, ScreenValuesEqualTheFileValues) {
    testsupport::TextRecorder text;
    Start(SCENE_CLEARED);
    Frame();
    const std::vector<std::string> file = Lines(Record());
    ASSERT_EQ(file.size(), 7u);
    // One value as the screen words it, its row, and the line of record.dat that must carry the
    // same value.
    struct Shown {
        std::string screen;
        int y;
        std::string fileLine;
    };
    // Only the labels differ.
    const Shown shown[] = {
        {"ClearRoute : 1", 130, "Clear Route: 1"},
        {"Clear Time : 123", 160, "Clear Time: 123"},
        {"Gains Crystal × 3", 190, "Gain Crystals: 3"},
        {"Check Password : 071Q", 220, "Clear Password: 071Q"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.screen);
        bool found = false;
        // Checks every drawing of this text, and found catches a text that was never drawn.
        for (const auto& d : text.All()) {
            if (d.text != s.screen) continue;
            found = true;
            EXPECT_EQ(d.x, 30);
            EXPECT_EQ(d.y, s.y);
            EXPECT_EQ(d.height, 24);
            EXPECT_EQ(d.colour, RGB(255, 255, 255));
        }
        EXPECT_TRUE(found);
        EXPECT_NE(std::find(file.begin(), file.end(), s.fileLine), file.end());
    }
    ASSERT_FALSE(text.All().empty());
    EXPECT_EQ(text.All()[0].text, "CONGRATULATION!!");
    EXPECT_EQ(text.All()[0].x, 30);
    EXPECT_EQ(text.All()[0].y, 30);
    EXPECT_EQ(text.All()[0].height, 28);
    EXPECT_EQ(text.All()[0].colour, RGB(255, 255, 128));
    const std::vector<std::string> notes = {
        "お疲れ様でしたー。ランキングをＨＰの方で行っていますので",
        "是非ぜひ報告してくださいね。",
        "クリアキーワードは、「ＴＯＶＡＮ」です。",
        "[ESC]キーで、タイトルに戻ります。",
    };
    const auto& all = text.All();
    // One title, four values and four notes, each drawn once in the single frame. The notes
    // therefore start at index 5.
    ASSERT_EQ(all.size(), 9u);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(all[5 + i].text, notes[i]);
        EXPECT_EQ(all[5 + i].x, 188);
        EXPECT_EQ(all[5 + i].y, 340 + 20 * static_cast<int>(i));
        EXPECT_EQ(all[5 + i].height, 16);
    }
    EXPECT_EQ(Screen().GetClearTime(), 123);
    EXPECT_STREQ(Screen().GetCode(), "071Q");
}

TEST_F(Cleared, LargeFlagsArePrintedWhole) {
    // The flags are replaced before Start because the entry is written during it.
    game->Flag[Scene_GameMain::FLAG_PLAYTIME] = 2147483647;
    game->Flag[Scene_GameMain::FLAG_ROUTE] = 2147483647;
    testsupport::TextRecorder text;
    Start(SCENE_CLEARED);
    Frame();
    const std::vector<std::string> file = Lines(Record());
    ASSERT_EQ(file.size(), 7u);
    // 21474836 + 214748364700 does not fit 32 bits.
    EXPECT_EQ(file[3], "Clear Time: 214769839536");
    EXPECT_EQ(file[2], "Clear Route: 2147483647");
    bool shown = false;
    for (const auto& d : text.All()) shown = shown || d.text == "Clear Time : 214769839536";
    EXPECT_TRUE(shown);
}

TEST_F(Cleared, PicturesAndBands) {
    Start(SCENE_CLEARED);
    Frame();
    // Allows each colour channel to differ by up to 8 from the expected value.
    auto near = [](COLORREF a, int r, int g, int b) {
        return std::abs(GetRValue(a) - r) <= 8 && std::abs(GetGValue(a) - g) <= 8 && std::abs(GetBValue(a) - b) <= 8;
    };
    EXPECT_TRUE(near(Back().GetPixel(5, 5), 100, 100, 170));
    EXPECT_TRUE(near(Back().GetPixel(639, 479), 100, 100, 170));
    // Row 12 no longer has the band's colour, so the top band ends above it.
    EXPECT_FALSE(near(Back().GetPixel(5, 12), 100, 100, 170));
    // The face's middle (its skin) lands on its centre (100, 382); its
    // transparent corner shows nothing.
    EXPECT_TRUE(near(Back().GetPixel(100, 382), 250, 220, 190));
    // Magenta here would mean that the picture's transparent colour had been drawn.
    EXPECT_FALSE(near(Back().GetPixel(100 - 56, 382 - 56), 255, 0, 255));
    // The window's frame edge at its top-left corner: (390 - 212, 385 - 56).
    EXPECT_TRUE(near(Back().GetPixel(390 - 212 + 10, 385 - 56), 20, 20, 50));
}

TEST_F(Cleared, EscHeldOnEntryDoesNotRestart) {
    // Esc goes down and a frame passes before the screen starts, so the key is already held on
    // entry.
    KeyDown(SDL_SCANCODE_ESCAPE);
    Frame();
    Start(SCENE_CLEARED);
    RunFrames(5);
    EXPECT_FALSE(App().IsRestartRequested()) << "the Esc that answered the epilogue";
    KeyUp(SDL_SCANCODE_ESCAPE);
    // This frame lets the screen see the key up. Without it the next press would look like the
    // same hold.
    Frame();
    EXPECT_FALSE(App().IsRestartRequested());
    KeyDown(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(App().IsRestartRequested());
}

TEST_F(Cleared, EscUpOnEntryCounts) {
    Start(SCENE_CLEARED);
    RunFrames(3);
    EXPECT_FALSE(App().IsRestartRequested());
    // No release is needed first, since the earlier frames already saw Esc up.
    FrameWithKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(App().IsRestartRequested());
}

TEST_F(Cleared, AnUnopenableRecordLeavesTheFileAndShowsTheValues) {
    const std::string old = "kept\r\n";
    Folder().Write(kRecord, old);
    const std::string path = Folder().Path() + kRecord;
    // Read-only mode makes opening for writing fail for an ordinary user; root would not be
    // stopped by it.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    testsupport::TextRecorder text;
    Start(SCENE_CLEARED);
    Frame();
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(Record(), old);
    bool shown = false;
    for (const auto& d : text.All()) shown = shown || d.text == "Check Password : 071Q";
    EXPECT_TRUE(shown);
}

TEST_F(Cleared, TheEntryGoesInOneWrite) {
    testsupport::TestFileSystem files;
    Folder().Write(kRecord, "old\r\n");
    Start(SCENE_CLEARED);
    // The old bytes put there by the folder helper are not part of this count; the one write is
    // the screen's whole entry.
    EXPECT_EQ(files.Count(testsupport::TestFileSystem::Op::Write, "record.dat"), 1);
    EXPECT_EQ(Record(), "old\r\n" + Joined(kEntry));
}

// A file fault while the entry is written leaves record.dat as it was, and
// the screen still shows the values.
TEST_F(Cleared, FileFaultsLeaveTheRecordAsItWas) {
    using Op = testsupport::TestFileSystem::Op;
    struct Case {
        const char* label;
        // The operations on record.dat that are made to fail in this case.
        std::vector<Op> fail;
        int writes;  // writes that reach the file
    };
    const Case cases[] = {
        {"the end is not found", {Op::SeekEnd}, 0},
        {"the size is not told", {Op::GetSize}, 0},
        {"the file does not open", {Op::Open}, 0},
        {"a short write (a full disk)", {Op::Write}, 1},
    };
    // Several entries, so that an entry written at the start would
    // overwrite some and closing would cut the rest.
    const std::string old = Joined(kEntry) + Joined(kEntry) + "a note of the player's\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one fixture, so the previous screen must end before the next Start.
        EndScenes();
        Folder().Write(kRecord, old);
        // Created anew in each round, so faults and counts do not carry over.
        testsupport::TestFileSystem files;
        for (Op op : c.fail) files.Fail(op, "record.dat");
        testsupport::TextRecorder text;
        Start(SCENE_CLEARED);
        // Proves that the planned fault was really met; otherwise an unchanged file would say
        // nothing about it.
        EXPECT_EQ(files.Failures(), static_cast<int>(c.fail.size()));
        EXPECT_EQ(files.Count(Op::Write, "record.dat"), c.writes);
        // In the short write case part of the entry did reach the file, so equality here means it
        // was taken back.
        EXPECT_EQ(Record(), old);
        Frame();
        bool shown = false;
        for (const auto& d : text.All()) shown = shown || d.text == "Check Password : 071Q";
        EXPECT_TRUE(shown);
    }
}

TEST_F(Cleared, AShortWriteThatCannotGoBackKeepsTheOldEntries) {
    using Op = testsupport::TestFileSystem::Op;
    const std::string old = Joined(kEntry);
    Folder().Write(kRecord, old);
    testsupport::TestFileSystem files;
    files.Fail(Op::Write, "record.dat");
    // With this seek failing as well, the screen cannot return to the old end to remove the
    // partial entry.
    files.Fail(Op::SeekTo, "record.dat");
    Start(SCENE_CLEARED);
    // Half the entry reached the disk behind the old entries, which stay.
    const std::string now = Record();
    EXPECT_EQ(now.substr(0, old.size()), old);
    EXPECT_EQ(now.size(), old.size() + Joined(kEntry).size() / 2);
}

// Uses the application fixture as a plain object because Cleared would install a game. With every
// value zero the code is "00", "0" and 'K' + 0, hence 000K.
TEST(ClearedWithoutAGame, ShowsZerosAndWritesNothing) {
    FixedTime time;
    GameAppFixture run(GameAppFixture::SampleData());
    ASSERT_EQ(run.App().GetGameState(), nullptr);
    testsupport::TextRecorder text;
    run.Start(SCENE_CLEARED);
    run.Frame();
    EXPECT_FALSE(run.Folder().Exists(kRecord));
    bool shown = false;
    for (const auto& d : text.All()) shown = shown || d.text == "Check Password : 000K";
    EXPECT_TRUE(shown);
}

}  // namespace
