// Warps, the stage-start screen after them, what the playing scene does when
// a scene on top of it ends, and saving and loading, on the real
// application object with stub scenes for the event script (9), the stage
// script (10) and the stage-start screen (5). Music is seen by the fake MIDI
// device, sounds by the recorder, file opens and faults by the test file
// system.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "engine/SvTextReader.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/SaveFile.h"
#include "gameplay/Scene_GameMain.h"
#include "platform/files/Paths.h"
#include "support/GameAppFixture.h"
#include "support/SoundRecorder.h"
#include "support/TestFileSystem.h"

namespace {

using testsupport::TestFileSystem;
using Param = SvSceneManager::Param;

// A u8 literal is an array of char8_t in C++20 and does not convert to const char*; the cast keeps
// its UTF-8 bytes as they are.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// What the stub scenes saw.
struct Seen {
    // The fields are static because the stubs are made by factory lambdas that capture nothing, so
    // a test has no object of its own to look into.
    static inline int stageScripts = 0;
    static inline Param stage = 0;
    static inline int stageStarts = 0;
    static inline int events = 0;
    static inline std::string event;
    static inline Param eventDepth = -1;
    // The event script ends in its OnInit, as one does whose script is
    // missing or empty.
    static inline bool eventEndsAtOnce = false;
    // The statics outlive scenes and fixture. The fixture's constructor clears them for each test,
    // and tests that loop over cases clear them again for each case.
    static void Clear() {
        stageScripts = stageStarts = events = 0;
        stage = 0;
        event.clear();
        eventDepth = -1;
        eventEndsAtOnce = false;
    }
};

// Scene 10: fills nothing and returns in its first Update, as the real
// stage script does.
class StageScriptStub : public CScene {
public:
    // Word 0 is read here, in OnInit, because later scenes write their own values into the same
    // parameter words.
    void OnInit() override {
        ++Seen::stageScripts;
        Seen::stage = GetManager()->GetParams()[0];
    }
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

// Scene 5: stays until the test ends it.
class StageStartStub : public CScene {
public:
    void OnInit() override { ++Seen::stageStarts; }
    void OnDraw(SvDIB*) override {}
};

// Scene 9: notes the event and stays, or ends at once.
class EventStub : public CScene {
public:
    // Word 0 carries a pointer to a std::string as an integer. The text is copied, so a test can
    // compare it without relying on how long the pointed-to string lives.
    void OnInit() override {
        ++Seen::events;
        Param* params = GetManager()->GetParams();
        Seen::event = *reinterpret_cast<const std::string*>(params[0]);
        Seen::eventDepth = params[4];
        if (Seen::eventEndsAtOnce) ReturnScene();
    }
    void OnDraw(SvDIB*) override {}
};

// The fixture for tests that need the running application: real gameplay scenes, stubs for scenes
// 5, 9 and 10, and a small data folder with two realms and two pieces of music.
class Warps : public testsupport::GameAppFixture {
protected:
    Warps() : GameAppFixture(EmptyFolder()) {
        Seen::Clear();
        // The real scenes go in first and the stubs after them, so that the three stubbed ids end
        // with the stub factories.
        RegisterGameplayScenes();
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new StageScriptStub; });
        CMySceneFactory::Register(SCENE_STAGESTART, []() -> CScene* { return new StageStartStub; });
        CMySceneFactory::Register(SCENE_SCRIPTCALL, []() -> CScene* { return new EventStub; });
        gametest::WriteFixedPictures(Folder());
        // Realm 10 gets 40 as the chip a test finds at (0, 0), realm 11 gets 41. GetChip(0, 0)
        // therefore tells which map is loaded.
        gametest::WriteRealm(Folder(), 10, 40);
        gametest::WriteRealm(Folder(), 11, 41);
        Folder().Write("material/end3.mid", testsupport::TinyMidiFile(4));
        Folder().Write(U8(u8"material/ソ.mid"), testsupport::TinyMidiFile(4));
    }
    // Names given to Write, Read and Exists are relative to material/DEF, where the saves,
    // assign.dat and initial.dat lie.
    void Write(const std::string& name, const std::string& bytes) { Folder().Write("material/DEF/" + name, bytes); }
    std::string Read(const std::string& name) { return Folder().Read("material/DEF/" + name); }
    bool Exists(const std::string& name) { return Folder().Exists("material/DEF/" + name); }
    Param* Params() { return Manager().GetParams(); }

    // A new game, played once its stage script has returned.
    Scene_GameMain* Play() {
        // The stage script lies on top of the playing scene at first. The first frames let the
        // stub return and the playing scene take over again. The scene check is not fatal, so
        // callers test the returned pointer themselves.
        Start(SCENE_GAMEMAIN);
        Scene_GameMain* game = App().GetGameState();
        RunFrames(2, false);
        EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
        return game;
    }
    // The text is what follows a warp command: stage, chip column, chip row, realm. "1002,5,8,11"
    // goes to stage 1002 at chip (5, 8) of realm 11. With wait set, the warp holds back while an
    // event script is still running.
    static void Warp(Scene_GameMain* game, const char* text, bool wait = false) {
        SvTextReader reader(text, static_cast<int>(std::strlen(text)));
        game->DoWarp(reader, wait);
    }

    // As a member it exists before the constructor's body runs, so sounds from Play() are in the
    // list too. Tests look at the last name or clear the list first.
    testsupport::SoundRecorder sounds;
};

// The bytes of a save: the music line, F000 to F799, the crystal lines.
std::string SaveBytes(const std::string& music, const std::vector<std::int32_t>& flags,
                      const std::vector<std::string>& crystals) {
    // An empty music text still gives a line of its own, so F000 is always on the second line. The
    // number of flags is not checked here, which lets tests build saves that are too short.
    std::string out = music + "\r\n";
    for (std::int32_t f : flags) out += std::to_string(f) + "\r\n";
    for (const std::string& c : crystals) out += c + "\r\n";
    return out;
}

std::vector<std::int32_t> Flags(int count, std::int32_t value) { return std::vector<std::int32_t>(count, value); }

// The size is compared first because the unsigned subtraction would wrap for a shorter string.
// Comparing ends keeps the tests independent of any folder in front of a recorded name.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// --- Warps -----------------------------------------------------------------

TEST_F(Warps, ADoorWarpFadesFillsTheStageAtStep32AndShowsTheStageStart) {
    // Only stage 1002 gets an entry, and 7 cannot be confused with a stage number. The 1001 from
    // before the warp must move to PreviousAssignedStage.
    Write("assign.dat", "STAGE_1002=7\r\n");
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Play() has already run the stage script once, so later checks count from here.
    const int scripts = Seen::stageScripts;
    // Values other than 0, so that the warp's clearing of speed and look-down can be seen.
    game->SpeedX = 5;
    game->SpeedY = -3;
    game->LookDown = 12;
    // Created after Play(), so the names it collects are those opened from the warp on.
    TestFileSystem files;
    Warp(game, "1002,5,8,0");
    // WarpMode as these tests see it: 1 while the fade runs, 50 while the filled stage waits for
    // its script to return, 51 while a warp waits for an event script, and 0 when no warp is under
    // way.
    EXPECT_EQ(1, game->WarpMode);
    EXPECT_EQ(0, game->FadeCounter);
    EXPECT_EQ(0, game->SpeedX);
    EXPECT_EQ(0, game->SpeedY);
    EXPECT_EQ(0, game->LookDown);
    EXPECT_EQ(1002, game->Stage);
    EXPECT_EQ(7, game->AssignedStage);
    EXPECT_EQ(1001, game->PreviousAssignedStage);
    // The words of the warp: same realm, reset the stage.
    EXPECT_EQ(0, Params()[0]);
    EXPECT_EQ(0, Params()[1]);
    EXPECT_EQ(1, Params()[2]);
    ASSERT_FALSE(sounds.Names().empty());
    EXPECT_TRUE(EndsWith(sounds.Names().back(), "fall.wav"));

    const int startX = game->ScrollX;
    RunFrames(15, false);
    EXPECT_EQ(15, game->FadeCounter);
    EXPECT_EQ(startX, game->ScrollX);
    RunFrames(1, false);  // step 16: the view jumps
    // A chip is 32 pixels wide, so the view goes to 160 - 291 = -131 and 256 - 302 = -46. The
    // player is then expected at (169, 256), which is 300 and 302 pixels from the view's origin.
    EXPECT_EQ(5 * 32 - 291, game->ScrollX);
    EXPECT_EQ(8 * 32 - 302, game->ScrollY);
    RunFrames(15, false);
    EXPECT_EQ(scripts, Seen::stageScripts);
    RunFrames(1, false);  // the 32nd Check fills the stage
    // 16 + 15 + 1 frames make 32 steps. The stage-start screen must not open yet, because the
    // stage script now lies on top of the playing scene.
    EXPECT_EQ(scripts + 1, Seen::stageScripts);
    EXPECT_EQ(1002, Seen::stage);
    EXPECT_EQ(50, game->WarpMode);
    EXPECT_EQ(0, Seen::stageStarts);
    RunFrames(1, false);  // the stage script has returned
    EXPECT_EQ(1, Seen::stageStarts);
    EXPECT_EQ(SCENE_STAGESTART, Manager().GetSceneId());
    EXPECT_EQ(0, game->WarpMode);
    EXPECT_EQ(0, game->FadeCounter);
    // The player stands at chip (5, 8) of the same realm; nothing loaded.
    EXPECT_EQ(5 * 32 + 9, game->PlayerX());
    EXPECT_EQ(8 * 32, game->PlayerY());
    EXPECT_EQ(10, game->Realm);
    EXPECT_EQ(40, App().GetChipMap().GetChip(0, 0));
    // Realm 0 in the warp means the current one, so no map file may be read again.
    for (const std::string& name : files.OpenedNames())
        EXPECT_EQ(std::string::npos, TestFileSystem::FileName(name).find("m-map")) << name;
    // Once the stage-start screen ends, play goes on.
    Manager().ReturnScene();
    // 40 frames are more than a whole fade, so a warp that wrongly began again would show up as
    // another stage script or stage start.
    RunFrames(40, false);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    EXPECT_EQ(scripts + 1, Seen::stageScripts);
    EXPECT_EQ(1, Seen::stageStarts);
}

TEST_F(Warps, TheRealmChangesAtStep16OnlyForRealms1To299) {
    struct Case {
        const char* text;
        int realm;    // afterwards
        int chip;     // the map's first chip afterwards
        int mapOpens;  // opens of m-map11.dat
        Param word0, word1;
    };
    // Words 0 and 1 say whether the realm changes and to which one. Only 11 lies within 1 to 299;
    // 300, -3 and a missing number all behave like 0 and leave both words at 0.
    const Case cases[] = {
        {"1002,5,8,11", 11, 41, 1, 1, 11},
        {"1002,5,8,300", 10, 40, 0, 0, 0},
        {"1002,5,8,-3", 10, 40, 0, 0, 0},
        // Missing numbers count as 0: stage 0 at chip (0, 0), same realm.
        {"", 10, 40, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The case before leaves the stage-start stub on top, so its scenes are ended first.
        // Clearing comes after that, so that nothing counted on the way out is carried over.
        EndScenes();
        Seen::Clear();
        Scene_GameMain* game = Play();
        ASSERT_NE(nullptr, game);
        TestFileSystem files;
        Warp(game, c.text);
        EXPECT_EQ(c.word0, Params()[0]);
        EXPECT_EQ(c.word1, Params()[1]);
        EXPECT_EQ(1, Params()[2]);
        RunFrames(15, false);
        // The map must stay closed through step 15; loading it earlier would swap the realm before
        // the view jumps.
        EXPECT_EQ(0, files.Opens("m-map11.dat"));
        EXPECT_EQ(10, game->Realm);
        RunFrames(1, false);
        EXPECT_EQ(c.mapOpens, files.Opens("m-map11.dat"));
        EXPECT_EQ(c.realm, game->Realm);
        EXPECT_EQ(c.chip, App().GetChipMap().GetChip(0, 0));
        // 16 + 20 = 36 frames, past the stage reset at step 32 and the opening of the stage-start
        // screen one frame later.
        RunFrames(20, false);
        // One load and one stage reset for the warp.
        EXPECT_EQ(c.mapOpens, files.Opens("m-map11.dat"));
        EXPECT_EQ(0, files.Opens("m-map10.dat"));
        // One run from Play() and one from the warp.
        EXPECT_EQ(2, Seen::stageScripts);
        EXPECT_EQ(1, Seen::stageStarts);
    }
}

TEST_F(Warps, TheFadeReadsItsOwnWarpNotTheWordsALaterSceneOverwrote) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    Warp(game, "1002,5,8,0");
    // A message after WARP: word 0 a text, word 1 the game state.
    static const char text[] = "message";
    // Taken as warp words, these would ask for a realm change, since word 0 is not 0, to a number
    // made from a pointer, and for no stage reset, since word 2 is 0. The fade must still stay in
    // realm 10 and fill stage 1002.
    Params()[0] = reinterpret_cast<Param>(text);
    Params()[1] = game->ToParam();
    Params()[2] = 0;
    // 32 fade steps and one more frame for the stage-start screen.
    EXPECT_NO_THROW(RunFrames(33, false));
    EXPECT_EQ(10, game->Realm);
    EXPECT_EQ(2, Seen::stageScripts);
    EXPECT_EQ(1002, Seen::stage);
    EXPECT_EQ(1, Seen::stageStarts);
}

TEST_F(Warps, AWarpWaitsOnlyForAnEventScriptThatStillRuns) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);

    // An event script that ended at once: the fade starts now.
    Seen::eventEndsAtOnce = true;
    // The stub returns inside its OnInit, so the playing scene is on top again when this call is
    // over. A warp that waited now would wait for a return that has already happened.
    game->StartEventScript("EV_DOOR");
    EXPECT_EQ(1, Seen::events);
    EXPECT_EQ("EV_DOOR", Seen::event);
    EXPECT_EQ(0, Seen::eventDepth);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    Warp(game, "1002,5,8,11", true);
    EXPECT_EQ(1, game->WarpMode);
    EXPECT_EQ(1, Params()[0]);
    EXPECT_EQ(11, Params()[1]);
    RunFrames(34, false);
    EXPECT_EQ(11, game->Realm);
    EXPECT_EQ(1, Seen::stageStarts);
    // Ends the stage-start screen, and the frame after it lets the playing scene resume before the
    // second half of the test.
    Manager().ReturnScene();
    RunFrames(1, false);

    // One that runs on: the warp waits until it returns.
    Seen::eventEndsAtOnce = false;
    game->StartEventScript("EV_DOOR2");
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
    // 77 is a marker: any word the waiting warp wrote too early would no longer hold it.
    Params()[0] = Params()[1] = Params()[2] = 77;
    Warp(game, "1003,6,9,10", true);
    EXPECT_EQ(51, game->WarpMode);
    EXPECT_EQ(77, Params()[0]);  // set when the script has ended
    // Longer than a fade, to show that no step is counted while the event script is on top.
    RunFrames(40, false);
    EXPECT_EQ(51, game->WarpMode);
    EXPECT_EQ(11, game->Realm);
    Manager().ReturnScene();
    RunFrames(1, false);
    EXPECT_EQ(1, game->WarpMode);
    EXPECT_EQ(1, game->FadeCounter);  // the fade's first step ran in this frame
    EXPECT_EQ(1, Params()[0]);
    EXPECT_EQ(10, Params()[1]);
    EXPECT_EQ(1, Params()[2]);
    // With the step already taken this makes 34 frames, enough for the 32 steps and the
    // stage-start screen after them.
    RunFrames(33, false);
    EXPECT_EQ(10, game->Realm);
    EXPECT_EQ(1003, Seen::stage);
    EXPECT_EQ(2, Seen::stageStarts);
}

TEST_F(Warps, AnEmptyEventNameStartsNothing) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    game->StartEventScript("");
    EXPECT_EQ(0, Seen::events);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
}

// --- OnResume ----------------------------------------------------------------

TEST_F(Warps, AResumeReadsTheKeysOnceAndRestartsTheFrameTimer) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    game->StartEventScript("EV");
    // The key that closes the overlay goes down while it runs.
    KeyDown(SDL_SCANCODE_SPACE);
    RunFrames(1, false);
    // Time spent under the other scene. If the resume kept the old frame target, the timer would
    // be 5000 ms behind; the target must equal the present time instead.
    Clock().AdvanceMs(5000);
    Manager().ReturnScene();
    RunFrames(1, false);
    SvAppTimeEx& timer = App().GetFrameTimer();
    EXPECT_EQ(timer.Now(), timer.GetTarget());
    // Held, but not new to the next reader.
    const std::int32_t packed = App().GetKeyStick().Update();
    // The upper 16 bits hold the buttons that are down, the lower 16 those newly pressed since the
    // last reading. A 0 below shows that the resume has already used up the press, so the key that
    // closed the overlay does not act in the game as well.
    EXPECT_EQ(SvJoyStick::kButtonA, packed >> 16);
    EXPECT_EQ(0, packed & 0xFFFF);
    KeyUp(SDL_SCANCODE_SPACE);
}

TEST_F(Warps, TheResultScreensMarkEndsTheGame) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Without word 13 the mark is not taken.
    game->StartEventScript("EV");
    // Word 12 is the mark and word 13 says whether it counts. With word 13 at 0 the 4 must stay
    // untouched and play goes on.
    Params()[12] = 4;
    Params()[13] = 0;
    Manager().ReturnScene();
    EXPECT_FALSE(RunFrames(1, false));
    EXPECT_EQ(4, Params()[12]);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());

    game->StartEventScript("EV");
    Params()[13] = 1;
    // Set to 0 so that the 1 expected afterwards is known to come from the ending scene. Word 12
    // still holds the 4 from the first half and must become 2.
    Params()[0] = 0;
    Manager().ReturnScene();
    // The playing scene ends too; nothing is below it.
    EXPECT_TRUE(RunFrames(1, false));
    EXPECT_EQ(2, Params()[12]);
    EXPECT_EQ(1, Params()[0]);
    EXPECT_EQ(nullptr, App().GetGameState());
}

// --- Saving ------------------------------------------------------------------

// A game with flags, crystals and a place of its own.
void Furnish(Scene_GameMain* game) {
    // Each flag gets a value different from its neighbours and none is 0 (F428 is -4, F429 is 3),
    // so a lost or shifted line shows. F005 and F006 then take the ends of the 32-bit range.
    for (int f = 0; f < Scene_GameMain::kFlagCount; ++f) game->Flag[f] = f * 7 - 3000;
    game->Flag[5] = INT_MIN;
    game->Flag[6] = INT_MAX;
    game->Realm = 10;
    game->Stage = 1004;
    game->ScrollX = -291;
    game->ScrollY = 1234;
    // Entered with c11 first, though the save must list c10 first: the map writes its keys in
    // sorted order.
    game->CrystalRecord = {{"c11-2-3-4", "OK"}, {"c10-1001-7-9", "OK"}};
}

std::vector<std::int32_t> FurnishedFlags() {
    std::vector<std::int32_t> flags;
    // A save holds 800 flags. SaveGame puts realm, stage and scroll position into F710 to F713, so
    // those differ from the formula: F710 is 10, not 710 * 7 - 3000 = 1970.
    for (int f = 0; f < 800; ++f) flags.push_back(f * 7 - 3000);
    flags[5] = INT_MIN;
    flags[6] = INT_MAX;
    flags[710] = 10;
    flags[711] = 1004;
    flags[712] = -291;
    flags[713] = 1234;
    return flags;
}

TEST_F(Warps, ASaveIsTheGoldenFileWhateverTheSlotHeldBefore) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    Furnish(game);
    const std::string golden =
        SaveBytes("", FurnishedFlags(), {"c10-1001-7-9=OK", "c11-2-3-4=OK"});
    // An older, longer save and a leftover of a failed one.
    Write("save1.dat", std::string(20000, 'x'));
    Write("save1.tmp", std::string(30000, 'y'));
    EXPECT_TRUE(game->SaveGame(1));
    EXPECT_EQ(golden, Read("save1.dat"));
    EXPECT_FALSE(Exists("save1.tmp"));
    // SaveGame changes the game's own flags too, not just the copy in the file.
    EXPECT_EQ(10, game->Flag[710]);
    EXPECT_EQ(1004, game->Flag[711]);
    ASSERT_FALSE(sounds.Names().empty());
    EXPECT_TRUE(EndsWith(sounds.Names().back(), "stab2.wav"));
    // Twice: the same file.
    EXPECT_TRUE(game->SaveGame(1));
    EXPECT_EQ(golden, Read("save1.dat"));
    // Slot 2 is a file of its own.
    EXPECT_TRUE(game->SaveGame(2));
    EXPECT_EQ(golden, Read("save2.dat"));
}

TEST_F(Warps, TheMusicLineIsTheMaterialPathOfThePlayingPiece) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    Furnish(game);
    ASSERT_TRUE(App().GetBGM().PlayMIDI("end3.mid", true));
    ASSERT_TRUE(App().GetBGM().IsMIDIPlaying());
    EXPECT_TRUE(game->SaveGame(1));
    const std::string line = platform::ProgramDirectory() + "material\\DEF\\end3.mid";
    EXPECT_EQ(SaveBytes(line, FurnishedFlags(), {"c10-1001-7-9=OK", "c11-2-3-4=OK"}), Read("save1.dat"));
    // A piece that has ended is not written.
    App().GetBGM().StopMIDI();
    EXPECT_TRUE(game->SaveGame(1));
    EXPECT_EQ(SaveBytes("", FurnishedFlags(), {"c10-1001-7-9=OK", "c11-2-3-4=OK"}), Read("save1.dat"));
}

TEST_F(Warps, ASaveThatFailsLeavesTheOldFileAndKicks) {
    struct Case {
        const char* label;
        TestFileSystem::Op op;
        const char* name;
        int after;
        bool readOnly;
    };
    // The number is how many operations succeed before one fails. An empty music line takes one
    // write, each flag and each crystal line two (text, then line end): 1 + 1600 + 4 = 1605.
    // Letting 1604 through makes just the last one fail.
    const Case cases[] = {
        {"the disk fills half-way", TestFileSystem::Op::Write, "save1.tmp", 400, false},
        {"the first write", TestFileSystem::Op::Write, "save1.tmp", 0, false},
        {"the last line's end", TestFileSystem::Op::Write, "save1.tmp", 1 + 2 * 800 + 2 * 2 - 1, false},
        {"the rename", TestFileSystem::Op::Rename, "save1.dat", 0, false},
        {"the new file does not open", TestFileSystem::Op::Open, "save1.tmp", 0, false},
        {"a save without the write bit", TestFileSystem::Op::Open, "nothing", 0, true},
    };
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    Furnish(game);
    const std::string old = SaveBytes("old", Flags(800, 3), {"c1-1-1-1=OK"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Write("save1.dat", old);
        const std::string path = Folder().Path() + "material/DEF/save1.dat";
        if (c.readOnly) {
            // On POSIX systems a rename may replace a file that is read-only, so the failed save
            // expected here depends on SaveGame looking at the old file's write bit.
            ASSERT_EQ(0, chmod(path.c_str(), 0444));
        }
        sounds.Clear();
        {
            // The inner block ends the failing file system before the checks below read the
            // folder.
            TestFileSystem files;
            files.Fail(c.op, c.name, c.after, true);
            EXPECT_FALSE(game->SaveGame(1));
            // The read-only case names a file that is never opened, so no fault is injected there
            // and the refusal comes from the file mode alone.
            EXPECT_EQ(c.readOnly ? 0 : 1, files.Failures());
        }
        EXPECT_EQ(old, Read("save1.dat"));
        EXPECT_FALSE(Exists("save1.tmp"));
        ASSERT_EQ(1u, sounds.Names().size());
        EXPECT_TRUE(EndsWith(sounds.Names()[0], "kick.wav"));
        if (c.readOnly) {
            // The write bit is put back because the save after the loop has to replace this file.
            ASSERT_EQ(0, chmod(path.c_str(), 0644));
        }
    }
    // With the disk well again the save is written.
    EXPECT_TRUE(game->SaveGame(1));
    EXPECT_EQ(SaveBytes("", FurnishedFlags(), {"c10-1001-7-9=OK", "c11-2-3-4=OK"}), Read("save1.dat"));
}

// --- Loading -----------------------------------------------------------------

TEST_F(Warps, SaveChangeLoadGivesTheSavedGameBack) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    Furnish(game);
    game->JumpState = 0;
    ASSERT_TRUE(game->SaveGame(2));
    const int scripts = Seen::stageScripts;
    const int starts = static_cast<int>(Midi().Starts().size());

    // Everything the load has to restore is first set to something else, including a warp that
    // waits, which the load must drop.
    for (int f = 0; f < Scene_GameMain::kFlagCount; ++f) game->Flag[f] = 99;
    game->CrystalRecord = {{"c99-9-9-9", "OK"}};
    game->Realm = 11;
    game->Stage = 1;
    game->WarpMode = 51;
    game->FadeCounter = 9;
    ASSERT_TRUE(game->LoadGame(2));

    const std::vector<std::int32_t> saved = FurnishedFlags();
    EXPECT_EQ(0, game->Flag[0]);  // the stage reset clears the scratch flag
    for (int f = 1; f < 800; ++f) EXPECT_EQ(saved[static_cast<size_t>(f)], game->Flag[f]) << f;
    // Flags from F800 on are not in the file, so they keep the 99.
    for (int f = 800; f < Scene_GameMain::kFlagCount; ++f) EXPECT_EQ(99, game->Flag[f]) << f;
    EXPECT_EQ((std::map<std::string, std::string>{{"c11-2-3-4", "OK"}, {"c10-1001-7-9", "OK"}}),
              game->CrystalRecord);
    EXPECT_EQ(10, game->Realm);
    EXPECT_EQ(1004, game->Stage);
    EXPECT_EQ(-291, game->ScrollX);
    EXPECT_EQ(1234, game->ScrollY);
    // There is no assign.dat here, so the stage stands for itself, and a load sets the previous
    // stage to the same number.
    EXPECT_EQ(1004, game->AssignedStage);
    EXPECT_EQ(1004, game->PreviousAssignedStage);
    EXPECT_EQ(2, game->JumpState);
    EXPECT_EQ(0, game->WarpMode);
    EXPECT_EQ(0, game->FadeCounter);
    EXPECT_EQ(40, App().GetChipMap().GetChip(0, 0));
    EXPECT_EQ(scripts + 1, Seen::stageScripts);
    EXPECT_EQ(1004, Seen::stage);
    // An empty music line leaves the music alone.
    EXPECT_EQ(starts, static_cast<int>(Midi().Starts().size()));
}

TEST_F(Warps, TheTitleMenusLoadRequestStartsTheSavedGame) {
    // initial.dat names another stage, realm and life than the save, so each value checked below
    // shows which of the two it came from.
    Write("initial.dat", "STAGE=1005\r\nREALM=12\r\nLIFE=4\r\n");
    gametest::WriteRealm(Folder(), 12, 42);
    std::vector<std::int32_t> flags = Flags(800, 0);
    flags[705] = 2;
    flags[706] = 6;
    flags[710] = 11;
    flags[711] = 1003;
    Write("save2.dat", SaveBytes("C:\\game\\material\\DEF\\end3.mid", flags, {"c11-1003-1-2=OK"}));
    // Word 0 = 4 with word 1 = 2 asks the playing scene to load a save, and word 2 is the slot.
    Params()[0] = 4;
    Params()[1] = 2;
    Params()[2] = 2;
    Start(SCENE_GAMEMAIN);
    Scene_GameMain* game = App().GetGameState();
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(1003, game->Stage);
    EXPECT_EQ(11, game->Realm);
    EXPECT_EQ(2, game->Life);
    EXPECT_EQ(6, game->MaxLife);
    // A new game sets F701 to 1, so the 0 proves that the saved flags replaced the new game's.
    EXPECT_EQ(0, game->Flag[701]);
    EXPECT_EQ(1u, game->CrystalRecord.count("c11-1003-1-2"));
    EXPECT_EQ(41, App().GetChipMap().GetChip(0, 0));
    EXPECT_EQ(1, Seen::stageScripts);
    EXPECT_EQ(1003, Seen::stage);
    ASSERT_EQ(1u, Midi().Starts().size());
    EXPECT_STREQ("end3.mid", App().GetBGM().GetFileName());
}

TEST_F(Warps, ASaveCutShortOrMissingStartsANewGameWithNothingOfIt) {
    Write("initial.dat", "STAGE=1005\r\nREALM=12\r\nLIFE=4\r\n");
    gametest::WriteRealm(Folder(), 12, 42);
    struct Case {
        const char* label;
        bool present;
        std::string bytes;
    };
    // The first two have a usable music line, and the first a crystal line too. Neither reaches
    // 800 flag lines, so not even those parts may be taken over.
    const Case cases[] = {
        {"700 flag lines", true, SaveBytes("C:\\a\\material\\DEF\\end3.mid", Flags(700, 5), {"c10-1001-7-9=OK"})},
        {"799 flag lines", true, SaveBytes("C:\\a\\end3.mid", Flags(799, 5), {})},
        {"an empty file", true, ""},
        {"no save", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EndScenes();
        Seen::Clear();
        // Removes the file of the case before; the last case needs the slot to be empty.
        std::remove((Folder().Path() + "material/DEF/save1.dat").c_str());
        if (c.present) Write("save1.dat", c.bytes);
        Params()[0] = 4;
        Params()[1] = 2;
        Params()[2] = 1;
        Start(SCENE_GAMEMAIN);
        Scene_GameMain* game = App().GetGameState();
        ASSERT_NE(nullptr, game);
        EXPECT_EQ(1005, game->Stage);
        EXPECT_EQ(12, game->Realm);
        EXPECT_EQ(4, game->Life);
        int taken = 0;
        // F701, F705 and F706 are left out because a new game fills them itself. Any other flag
        // that is not 0 would be one of the 5s from the short save.
        for (int f = 0; f < Scene_GameMain::kFlagCount; ++f)
            if (f != 701 && f != 705 && f != 706) taken += game->Flag[f] != 0;
        EXPECT_EQ(0, taken);
        EXPECT_EQ(1, game->Flag[701]);
        EXPECT_TRUE(game->CrystalRecord.empty());
        EXPECT_EQ(42, App().GetChipMap().GetChip(0, 0));
        EXPECT_EQ(1, Seen::stageScripts);
        EXPECT_EQ(1005, Seen::stage);
        EXPECT_TRUE(Midi().Starts().empty());
    }
}

TEST_F(Warps, TheMusicLinesFileNameStartsTheMusic) {
    // The file name is what follows the last separator, which may be a backslash or a slash; a
    // line without one is a name already.
    const struct {
        std::string line;
        const char* file;
    } cases[] = {
        {"C:\\a\\material\\DEF\\end3.mid", "end3.mid"},
        {"/h/material/DEF/end3.mid", "end3.mid"},
        {"end3.mid", "end3.mid"},
        {"C:\\a\\ソ.mid", "ソ.mid"},  // the second byte of ソ is 0x5C
        {"C:\\a/b\\ソ.mid", "ソ.mid"},
    };
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Stopped first, so that the extra start counted below belongs to this load.
        App().GetBGM().StopMIDI();
        const size_t before = Midi().Starts().size();
        Write("save1.dat", SaveBytes(c.line, FurnishedFlags(), {}));
        ASSERT_TRUE(game->LoadGame(1));
        EXPECT_STREQ(c.file, App().GetBGM().GetFileName());
        EXPECT_EQ(before + 1, Midi().Starts().size());
        EXPECT_TRUE(App().GetBGM().IsMIDIPlaying());
        // The load has started a stage script; these frames let it return before the next case
        // loads again.
        RunFrames(2, false);
    }
}

TEST_F(Warps, CrystalLinesAreTakenByTheirKey) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    const std::string longKey = "c" + std::string(300, '1');
    // The key is the text before the first =, and the value is always recorded as OK, even for xyz
    // or nothing. Lines that do not begin with c or have no = are dropped. The 301-character key
    // is cut to 256, and c10-1=2=3 gives c10-1.
    Write("save1.dat", SaveBytes("", FurnishedFlags(),
                                 {"c10-1001-7-9=xyz", "c10-1001-8-9=", "x10-1-1-1=OK", "c10-1-2-3", "", longKey + "=OK",
                                  "c10-1=2=3"}));
    // This crystal is not in the file and must be gone, since a load replaces the record and does
    // not add to it.
    game->CrystalRecord = {{"c5-5-5-5", "OK"}};
    ASSERT_TRUE(game->LoadGame(1));
    EXPECT_EQ((std::map<std::string, std::string>{{"c10-1001-7-9", "OK"},
                                                  {"c10-1001-8-9", "OK"},
                                                  {longKey.substr(0, 256), "OK"},
                                                  {"c10-1", "OK"}}),
              game->CrystalRecord);
}

// --- The save file's reader ----------------------------------------------------

TEST(SaveFile, FlagLinesAreDecimalNumbersWrappedTo32Bits) {
    // Blanks and one sign may come first, then digits up to the first other character, so 0x10
    // gives 0 and a blank after the sign gives 0 too. Larger numbers keep their low 32 bits:
    // 4294967297 is 2^32 + 1 and gives 1.
    const struct {
        const char* line;
        std::int32_t value;
    } cases[] = {
        {"12", 12},          {"-12", -12},      {"+7", 7},          {"  \t42x9", 42},     {"abc", 0},
        {"", 0},             {"-", 0},          {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"4294967297", 1},   {"2147483648", INT_MIN}, {"0x10", 0},  {"- 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, gameplay::FlagValueOf(c.line)) << c.line;
}

TEST(SaveFile, EveryCutOfASaveIsReadSafely) {
    std::vector<std::int32_t> flags;
    for (int f = 0; f < 800; ++f) flags.push_back(f - 400);
    const std::string full = SaveBytes("C:\\a\\end3.mid", flags, {"c10-1001-7-9=OK", "c11-2-3-4=OK"});
    // The last flag line starts behind the music line and 799 flag lines.
    size_t lastFlag = 0;
    // Each round steps over one line end, 800 in all, which leaves the offset at the first byte of
    // F799.
    for (int lines = 0; lines < 800; ++lines) lastFlag = full.find("\r\n", lastFlag) + 2;
    for (size_t n = 0; n <= full.size(); ++n) {
        // A block of its own, so that the sanitizer sees every byte read
        // past the cut.
        std::vector<char> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        gameplay::SaveData save;
        // For n = 0 the vector is empty and data() may be null, so the reader has to accept that
        // together with a length of 0.
        const bool read = gameplay::ReadSave(bytes.data(), static_cast<int>(n), save);
        // One byte of the last flag line is enough: F799 is 399 here, and a cut that leaves only
        // its 3 still counts as a whole set of flags. A cut right before that byte has 799 flags
        // and is refused.
        ASSERT_EQ(n > lastFlag, read) << n;
        if (read && n == full.size()) {
            EXPECT_EQ(2u, save.crystals.size());
        }
    }
    // Corrupted bytes anywhere read without harm.
    std::string broken = full;
    // Every seventh byte is replaced, which hits digits, signs and line ends alike. What is read
    // from that is not checked; the call only has to finish.
    for (size_t i = 0; i < broken.size(); i += 7) broken[i] = static_cast<char>(i * 37);
    gameplay::SaveData save;
    gameplay::ReadSave(broken.data(), static_cast<int>(broken.size()), save);
}

TEST(SaveFile, AnOverlongLineGoesOnAsTheNextLine) {
    // A music line longer than 8191 bytes: the bytes past them are F000.
    std::string music(8191, 'a');
    music += "123";
    std::string bytes = music + "\r\n";
    // 123 is left over from the music line and fills F000, so 799 more lines complete the 800
    // flags and the last one lands in F799.
    for (int f = 0; f < 799; ++f) bytes += "1\r\n";
    gameplay::SaveData save;
    ASSERT_TRUE(gameplay::ReadSave(bytes.data(), static_cast<int>(bytes.size()), save));
    EXPECT_EQ(std::string(8191, 'a'), save.music);
    EXPECT_EQ(123, save.flags[0]);
    EXPECT_EQ(1, save.flags[799]);
}

}  // namespace
