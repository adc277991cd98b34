// The stage data script (scene 10) on the real application object, the real
// playing scene and the real event script (scene 9), run frame by frame
// through the scene manager, with stub scenes for the message window (7)
// and the stage-start screen (5). Each stage is STAD1001.dat of realm 10;
// the event scripts are entries of RE10F.dat.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "support/FakeMidiDevice.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"

namespace {

using int32 = std::int32_t;
using Game = Scene_GameMain;

// The factory builds the stub scenes, so a test holds no pointer to them; what they saw is left
// here instead. The fixture's constructor empties the list, so it covers one test, while every
// Refill within that test adds to it.
struct Seen {
    static inline std::vector<std::string> messages;
};

// Scene 7: copies the text of word 0 and returns in its first Update.
class MessageStub : public CScene {
public:
    // Word 0 carries the address of the text, not the text itself. The bytes are copied at once so
    // that the test can compare them after the window and the script that called it have gone.
    void OnInit() override { Seen::messages.emplace_back(reinterpret_cast<const char*>(GetManager()->GetParams()[0])); }
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

// Scene 5: returns in its first Update.
class StageStartStub : public CScene {
public:
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

// Reduces a 64-bit result modulo 2^32, as 32-bit position arithmetic would leave it. The step
// through uint32 drops the high half before the sign is read: 0x7FFFFFFF * 32 + 16 is 2^36 - 16,
// which becomes 0xFFFFFFF0, that is -16.
int32 Wrap(std::int64_t v) { return static_cast<int32>(static_cast<std::uint32_t>(v)); }

class StageScripts : public testsupport::GameAppFixture {
protected:
    // The stubs are registered after the real scenes because the tests count on them answering for
    // scenes 7 and 5. Everything written here stays the same for the whole test; only STAD1001.dat
    // is rewritten from stage to stage.
    StageScripts() : GameAppFixture(EmptyFolder()) {
        Seen::messages.clear();
        RegisterGameplayScenes();
        CMySceneFactory::Register(SCENE_MESSAGEFACE, []() -> CScene* { return new MessageStub; });
        CMySceneFactory::Register(SCENE_STAGESTART, []() -> CScene* { return new StageStartStub; });
        gametest::WriteFixedPictures(Folder());
        gametest::WriteRealm(Folder(), 10, 40);
        // The second line is what the CLEARSTRING cases are compared with; it is read back as
        // GetDeviceLine(1), counting from 0.
        Write("device.dat", "KEYBOARD\r\nRETURN\r\n");
        Folder().Write("material/end3.mid", testsupport::TinyMidiFile(4));
        // The scripts leave their traces in flags: ev adds 1 to F050, A adds 1 to F060 on either
        // side of a message, B sets F061 to 7 and C adds 1 to F060. A test tells from these which
        // events ran, and how often.
        Write("RE10F.dat",
              "SCRIPT_ev=UPFLAG,50\r\n"
              "SCRIPT_A=UPFLAG,60,MESSAGE,hi,UPFLAG,60\r\n"
              "SCRIPT_B=SETFLAG,61,7\r\n"
              "SCRIPT_C=UPFLAG,60\r\n");
    }
    void Write(const std::string& name, const std::string& bytes) { Folder().Write("material/DEF/" + name, bytes); }

    // A new game whose first stage is `stage`; nullptr unless it is in play
    // again once its stage and events have run.
    Game* Play(const std::string& stage) {
        // The file has to be in place before Start, since the stage script is already the current
        // scene when Start returns.
        Write("STAD1001.dat", stage);
        Start(SCENE_GAMEMAIN);
        Game* game = App().GetGameState();
        if (!game || !BackInPlay()) return nullptr;
        return game;
    }
    // Runs `stage` again on the running game (as a warp does) after
    // `setup`; false unless the game is in play again once the stage and
    // its events have run.
    bool Refill(Game* game, const std::string& stage, const std::function<void(Game&)>& setup = {}) {
        // The order matters: the new file and the state from setup must both be there when
        // ResetStage sets the stage script going. Flags and crystal records outlive the reset, so
        // setup can plant them, and a case that needs a flag at 0 has to clear it itself.
        Write("STAD1001.dat", stage);
        if (setup) setup(*game);
        game->ResetStage(0);
        return BackInPlay();
    }
    // Looks at the current scene before running a frame, so it returns true at once if the playing
    // scene is still current. Callers therefore need the stage script to have taken over already.
    // A frame that returns true ends the wait as a failure, and the limit of 5000 turns a script
    // that never returns into a failed test instead of a hang.
    bool BackInPlay() {
        for (int i = 0; i < 5000; ++i) {
            if (Manager().GetSceneId() == SCENE_GAMEMAIN) return true;
            if (Frame(false)) return false;
            // A request is carried out at once: the stage is seen as its
            // script left it, before a frame of play moves its enemies.
            Manager().ProcessRequest();
        }
        // Covers the last round of the loop, whose request may have brought the playing scene back
        // after that round's check.
        return Manager().GetSceneId() == SCENE_GAMEMAIN;
    }

    // As a member it is built before the constructor's body runs, so it exists before any scene is
    // started.
    testsupport::LogRecorder log;
};

// --- One line, its rows and stage values ---------------------------------------

struct LineCase {
    // The label goes into the failure trace; without it a failed check in the shared loop would
    // not show which case it belongs to.
    const char* label;
    std::string text;
    // Runs on the live game after the file is written and before ResetStage, so it suits state
    // that the script looks up, such as flags and crystal records.
    std::function<void(Game&)> setup;
    std::function<void(const Game&)> check;
};

void NoSetup(Game&) {}

// All cases run in turn on one game, so each relies on ResetStage to clear the rows of the one
// before. Cell operands become world points at the middle of a 32-pixel cell, cell * 32 + 16: cell
// 5 gives 176 and cell 3 gives 112.
const LineCase kLines[] = {
    {"ENEMY type 11 waits on the spot", "ENEMY,11,5,3,,1,2\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.EnemyCount);
         const Game::EnemyRow& e = g.EnemyTable[0];
         // Type 11 is stored as type 10 with AccelY 1, whereas the plain type 1 of the next case
         // keeps its number and has AccelY 0.
         EXPECT_EQ(10, e.Type);
         EXPECT_EQ(176, e.X);
         EXPECT_EQ(112, e.Y);
         EXPECT_EQ(1, e.AccelY);
         EXPECT_EQ(0, e.AccelX);
         EXPECT_EQ(2, e.Speed);
         EXPECT_EQ(1, e.Active);
         EXPECT_EQ("", e.EnemyActScript);
     }},
    {"ENEMY defaults", "ENEMY,1\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.EnemyCount);
         const Game::EnemyRow& e = g.EnemyTable[0];
         EXPECT_EQ(1, e.Type);
         // A missing cell counts as 0 and still gets the half-cell offset, 0 * 32 + 16 = 16.
         EXPECT_EQ(16, e.X);
         EXPECT_EQ(16, e.Y);
         EXPECT_EQ(1, e.Active);
         EXPECT_EQ(4, e.Speed);
         EXPECT_EQ(0, e.AccelY);
         EXPECT_EQ(0, e.Wait);
         EXPECT_EQ(0, e.Dir);
     }},
    {"ENEMY hexadecimal type, script and blanks", "ENEMY,0x2, 3 ,x,L3R2 ,0,-1\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.EnemyCount);
         EXPECT_EQ(2, g.EnemyTable[0].Type);
         // Blanks around a number do not matter: " 3 " reads as 3, and 3 * 32 + 16 = 112.
         EXPECT_EQ(112, g.EnemyTable[0].X);
         EXPECT_EQ(16, g.EnemyTable[0].Y);  // not a number: the default
         // A text operand is kept byte for byte, so the blank before the comma stays part of the
         // script.
         EXPECT_EQ("L3R2 ", g.EnemyTable[0].EnemyActScript);
         EXPECT_EQ(0, g.EnemyTable[0].Active);
         EXPECT_EQ(-1, g.EnemyTable[0].Speed);
     }},
    {"positions wrap in 32 bits", "ENEMY,1,0x7FFFFFFF,-1\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.EnemyCount);
         // Both coordinates come to -16: X by wrapping past 32 bits, Y plainly as -1 * 32 + 16.
         EXPECT_EQ(Wrap(std::int64_t{0x7FFFFFFF} * 32 + 16), g.EnemyTable[0].X);
         EXPECT_EQ(-16, g.EnemyTable[0].Y);
     }},
    {"CHARA with every operand", "CHARA,2,girl.bmp,3,4,6E4W,5,0,7,a note,talk,ignored\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.CharaCount);
         const Game::CharaRow& c = g.CharaTable[0];
         EXPECT_EQ(2, c.Kind);
         EXPECT_EQ("girl.bmp", c.Picture);
         EXPECT_EQ(112, c.X);
         EXPECT_EQ(144, c.Y);
         EXPECT_EQ("6E4W", c.Script);
         EXPECT_EQ(5, c.Speed);
         EXPECT_EQ(0, c.Touch);
         EXPECT_EQ(7, c.Option);
         EXPECT_EQ("a note", c.Note);
         // The event name is the tenth operand and ends at its comma; the eleventh does not leak
         // into it.
         EXPECT_EQ("talk", c.Event);
         // No operand sets these three; a new row starts them at 0.
         EXPECT_EQ(0, c.Step);
         EXPECT_EQ(0, c.Facing);
         EXPECT_EQ(0, c.ScriptPos);
     }},
    {"CHARA defaults", "CHARA\r\n", NoSetup,
     [](const Game& g) {
         // The bare keyword is enough to take a row, with every field at its default.
         ASSERT_EQ(1, g.CharaCount);
         const Game::CharaRow& c = g.CharaTable[0];
         EXPECT_EQ(0, c.Kind);
         EXPECT_EQ(16, c.X);
         EXPECT_EQ(16, c.Y);
         EXPECT_EQ(4, c.Speed);
         EXPECT_EQ(1, c.Touch);
         EXPECT_EQ(-1, c.Option);
         EXPECT_EQ("", c.Picture);
         EXPECT_EQ("", c.Event);
     }},
    {"HIDDEN ICEBURN DESTROY WIND", "HIDDEN,5\r\nICEBURN,0x10\r\nDESTROY,3,4\r\nWIND,-2\r\n", NoSetup,
     [](const Game& g) {
         EXPECT_EQ(5, g.HiddenChip);
         EXPECT_EQ(16, g.IceChip);
         EXPECT_EQ(3, g.DestroyChip);
         EXPECT_EQ(4, g.DestroyedChip);
         EXPECT_EQ(-2, g.Wind);
     }},
    {"stage values default to 0", "ICEBURN\r\nDESTROY\r\nHIDDEN,x\r\n",
     [](Game& g) { g.HiddenChip = 9; },
     [](const Game& g) {
         // A keyword without its operand writes 0, which differs from leaving the line out: the
         // next case shows 127 staying in place then.
         EXPECT_EQ(0, g.IceChip);
         EXPECT_EQ(0, g.DestroyChip);
         EXPECT_EQ(0, g.DestroyedChip);
         EXPECT_EQ(0, g.HiddenChip);
     }},
    {"without a line ResetStage's values stay", "", NoSetup,
     [](const Game& g) {
         EXPECT_EQ(127, g.IceChip);
         EXPECT_EQ(127, g.DestroyChip);
         EXPECT_EQ(0, g.NoGrasses);
     }},
    {"GRASSES,NO", "GRASSES,NO\r\n", NoSetup, [](const Game& g) { EXPECT_EQ(1, g.NoGrasses); }},
    {"GRASSES,no", "GRASSES,no\r\n", NoSetup, [](const Game& g) { EXPECT_EQ(0, g.NoGrasses); }},
    {"GRASSES,NO with a blank", "GRASSES,NO \r\n", NoSetup, [](const Game& g) { EXPECT_EQ(0, g.NoGrasses); }},
    {"ITEM with every operand", "ITEM,2,3,4,1,120,get,gem.bmp,more\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.ItemCount);
         const Game::ItemRow& i = g.ItemTable[0];
         EXPECT_EQ(2, i.Kind);
         EXPECT_EQ(112, i.X);
         EXPECT_EQ(144, i.Y);
         EXPECT_EQ(1, i.Visible);
         EXPECT_EQ(120, i.FlagNo);
         EXPECT_STREQ("get", i.EventName);
         EXPECT_STREQ("gem.bmp", i.Picture);
     }},
    {"an ITEM already taken stays hidden", "ITEM,2,3,4,1,120,get,gem.bmp\r\n", [](Game& g) { g.Flag[120] = 1; },
     [](const Game& g) {
         // The row is still taken, only hidden: F120 is raised, so the 1 given for visible is
         // overruled. A recorded crystal, by contrast, gets no row.
         ASSERT_EQ(1, g.ItemCount);
         EXPECT_EQ(0, g.ItemTable[0].Visible);
     }},
    {"an ITEM with a flag outside the flags stays visible", "ITEM,2,3,4,1,901\r\nITEM,2,3,4,1,-1\r\n", NoSetup,
     [](const Game& g) {
         // Flags run from F000 to F900, so neither 901 nor -1 can be looked up. The line's own
         // visible value then stands, and the number is stored as given.
         ASSERT_EQ(2, g.ItemCount);
         EXPECT_EQ(1, g.ItemTable[0].Visible);
         EXPECT_EQ(901, g.ItemTable[0].FlagNo);
         EXPECT_EQ(1, g.ItemTable[1].Visible);
     }},
    {"item texts are cut to their fields",
     "ITEM,0,0,0,1,0," + std::string(45, 'e') + "," + std::string(600, 'p') + "\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.ItemCount);
         // 39 characters and the terminating NUL fill 40 bytes; likewise 511 and the NUL fill 512
         // for the picture.
         EXPECT_EQ(std::string(39, 'e'), g.ItemTable[0].EventName);
         EXPECT_EQ(std::string(511, 'p'), g.ItemTable[0].Picture);
     }},
    {"CRYSTAL", "CRYSTAL,7,9,shine\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.CrystalCount);
         EXPECT_EQ(240, g.CrystalTable[0].X);
         EXPECT_EQ(304, g.CrystalTable[0].Y);
         EXPECT_EQ(1, g.CrystalTable[0].State);
         EXPECT_STREQ("shine", g.CrystalTable[0].Event);
     }},
    {"a recorded CRYSTAL is skipped", "CRYSTAL,7,9,shine\r\nCRYSTAL,7,8,other\r\n",
     [](Game& g) { g.CrystalRecord["c10-1001-7-9"] = "OK"; },
     [](const Game& g) {
         // The record's key is made of the realm, the stage file's number and the two cells,
         // 10-1001-7-9, so only the first line matches. That line uses no row, and the second
         // crystal lands in row 0.
         ASSERT_EQ(1, g.CrystalCount);
         EXPECT_STREQ("other", g.CrystalTable[0].Event);
     }},
    {"the crystal event is cut to 127", "CRYSTAL,1,1," + std::string(200, 'c') + "\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.CrystalCount);
         EXPECT_EQ(std::string(127, 'c'), g.CrystalTable[0].Event);
     }},
    {"LINE", "LINE,1,2,3,4,5,6,7,8\r\nLINE\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(2, g.LineCount);
         const Game::LineRow& l = g.LineTable[0];
         EXPECT_EQ(48, l.X1);
         EXPECT_EQ(80, l.Y1);
         EXPECT_EQ(112, l.X2);
         EXPECT_EQ(144, l.Y2);
         EXPECT_EQ(5, l.Width);
         EXPECT_EQ(6, l.R);
         EXPECT_EQ(7, l.G);
         EXPECT_EQ(8, l.B);
         // A bare LINE gives a white line of width 1 with both ends in cell 0.
         const Game::LineRow& d = g.LineTable[1];
         EXPECT_EQ(16, d.X1);
         EXPECT_EQ(1, d.Width);
         EXPECT_EQ(255, d.R);
         EXPECT_EQ(255, d.G);
         EXPECT_EQ(255, d.B);
     }},
    {"comments, blank lines and leading blanks", "  // x\r\n\t//ENEMY,1\r\n\r\n   \r\n \tENEMY,3\r\n", NoSetup,
     [](const Game& g) {
         ASSERT_EQ(1, g.EnemyCount);
         EXPECT_EQ(3, g.EnemyTable[0].Type);
     }},
    {"keywords are exact", "ENEMY ,1,2,3\r\nenemy,1\r\nBGM,a.mid\r\n/ENEMY,1\r\nENEMYX,1\r\n", NoSetup,
     [](const Game& g) { EXPECT_EQ(0, g.EnemyCount); }},
    {"a line ends at its CR alone", "WIND,3\rENEMY,5\r\n", NoSetup,
     [](const Game& g) {
         EXPECT_EQ(3, g.Wind);
         ASSERT_EQ(1, g.EnemyCount);
         EXPECT_EQ(5, g.EnemyTable[0].Type);
     }},
    // 8191 bytes make a line; the rest of a longer one is the next line.
    {"a long line goes on as the next", "WIND,3," + std::string(8191 - 7, 'x') + "ENEMY,4\r\n", NoSetup,
     [](const Game& g) {
         // "WIND,3," is 7 bytes and the filler 8184, together exactly 8191, so ENEMY,4 starts the
         // next line although no line end stands before it.
         EXPECT_EQ(3, g.Wind);
         ASSERT_EQ(1, g.EnemyCount);
         EXPECT_EQ(4, g.EnemyTable[0].Type);
     }},
    {"a line of 8192 bytes goes on by one byte", "ENEMY,4," + std::string(8192 - 8, 'x') + "\r\n", NoSetup,
     [](const Game& g) { EXPECT_EQ(1, g.EnemyCount); }},
};

TEST_F(StageScripts, EveryKeywordFillsItsRowOrValue) {
    Game* game = Play("");
    ASSERT_NE(nullptr, game);
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Refill(game, c.text, c.setup));
        // A failed ASSERT inside a check leaves only that lambda, so the loop goes on and the
        // remaining cases are still tried.
        c.check(*game);
        // Rows a case set up do not reach the next one.
        game->Flag[120] = 0;
        game->CrystalRecord.clear();
    }
}

// Rows are numbered from 1 in their first operand, so the last slot must hold the table's own
// size. That shows the first rows were kept and the extra ones dropped, not written over the last
// slot. The loop bounds have to stay above the kMax constants if those ever grow.
TEST_F(StageScripts, RowsBeyondEachTableAreDropped) {
    Game* game = Play("");
    ASSERT_NE(nullptr, game);
    std::string text;
    for (int i = 1; i <= 31; ++i) text += "ENEMY," + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 51; ++i) text += "ITEM," + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 11; ++i) text += "CRYSTAL," + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 31; ++i) text += "CHARA," + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 14; ++i) text += "LINE," + std::to_string(i) + "\r\n";
    text += "WIND,9\r\n";
    ASSERT_TRUE(Refill(game, text));
    EXPECT_EQ(Game::kMaxEnemies, game->EnemyCount);
    EXPECT_EQ(Game::kMaxEnemies, game->EnemyTable[Game::kMaxEnemies - 1].Type);
    EXPECT_EQ(Game::kMaxItems, game->ItemCount);
    EXPECT_EQ(Game::kMaxItems, game->ItemTable[Game::kMaxItems - 1].Kind);
    EXPECT_EQ(Game::kMaxCrystals, game->CrystalCount);
    // The first operand of a crystal is its cell, so the last one kept shows its number as a
    // position, number * 32 + 16; the same goes for X1 of the last line.
    EXPECT_EQ(Game::kMaxCrystals * 32 + 16, game->CrystalTable[Game::kMaxCrystals - 1].X);
    EXPECT_EQ(Game::kMaxCharas, game->CharaCount);
    EXPECT_EQ(Game::kMaxCharas, game->CharaTable[Game::kMaxCharas - 1].Kind);
    EXPECT_EQ(Game::kMaxLines, game->LineCount);
    EXPECT_EQ(Game::kMaxLines * 32 + 16, game->LineTable[Game::kMaxLines - 1].X1);
    // Reading goes on after the full tables.
    EXPECT_EQ(9, game->Wind);

    // The next stage starts from the first row again.
    ASSERT_TRUE(Refill(game, "ENEMY,7\r\n"));
    EXPECT_EQ(1, game->EnemyCount);
    EXPECT_EQ(0, game->ItemCount);
    EXPECT_EQ(7, game->EnemyTable[0].Type);
}

TEST_F(StageScripts, NobgmPlaysEnd3Looping) {
    Game* game = Play("NOBGM,whatever\r\nWIND,2\r\n");
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(2, game->Wind);
    EXPECT_STREQ("end3.mid", App().GetBGM().GetFileName());
    // Exactly one start so far, so the second one counted below can only come from the end of the
    // piece.
    ASSERT_EQ(1u, Midi().Starts().size());
    EXPECT_NE(std::string::npos, Midi().Starts()[0].source.find("end3.mid"));
    // At its end the piece starts again.
    Midi().Finish();
    // The queue is pumped before the starts are counted again, so that a restart which hangs on a
    // message has had its chance to happen.
    testsupport::PumpMessages();
    EXPECT_EQ(2u, Midi().Starts().size());
}

TEST_F(StageScripts, MissingFileGivesAnEmptyStageAndReturnsInTheFirstUpdate) {
    // Play is not used here because it would write the stage file, whose absence is the point of
    // this test.
    Start(SCENE_GAMEMAIN);
    Game* game = App().GetGameState();
    ASSERT_NE(nullptr, game);
    // The stage script is current after the playing scene's set-up and has
    // asked for nothing yet.
    EXPECT_EQ(SCENE_STAGESCRIPT, Manager().GetSceneId());
    for (const Request& r : Requests()) EXPECT_NE(SvSceneManager::REQ_RETURN, r.kind);
    Frame(false);
    bool returned = false;
    for (const Request& r : Requests())
        if (r.kind == SvSceneManager::REQ_RETURN) {
            // The request must carry frame 1: an empty stage costs a single Update, not a wait.
            EXPECT_EQ(1, r.frame);
            returned = true;
        }
    EXPECT_TRUE(returned);
    // The manager carries the return out at the start of the next frame.
    Frame(false);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    EXPECT_EQ(0, game->EnemyCount + game->ItemCount + game->CrystalCount + game->CharaCount + game->LineCount);
    EXPECT_TRUE(log.Contains("※WARNING※ StageData unfind"));
    EXPECT_TRUE(log.Contains(".ステージスクリプトを実行します"));
}

TEST_F(StageScripts, AfterAWarpTheStageStartScreenFollows) {
    // The stage script of a warp that resets the stage returns from its
    // Update, after the fade has marked its end: the playing scene then
    // shows the stage-start screen.
    Game* game = Play("ENEMY,1\r\n");
    ASSERT_NE(nullptr, game);
    // Set before Refill, since the playing scene looks at the warp state once the stage script has
    // returned.
    game->WarpMode = Game::WARP_FADED;
    // Requests pile up over the whole test, and Play has already made some. Only those from this
    // index on belong to the warp.
    const size_t from = Requests().size();
    ASSERT_TRUE(Refill(game, "ENEMY,2\r\n"));
    bool stageStart = false;
    for (size_t i = from; i < Requests().size(); ++i)
        if (Requests()[i].id == SCENE_STAGESTART) stageStart = true;
    EXPECT_TRUE(stageStart);
    EXPECT_EQ(2, game->EnemyTable[0].Type);
}

// --- Events -------------------------------------------------------------------

struct EventCase {
    const char* line;
    int flag5;  // F005 before the stage
    bool runs;
};

// The pairs mark the edges of each condition. IFPUSH wants a flag above 0, so -1 fails.
// IFMORETHANFLG includes equality, with 3 against 3 passing, while IFLESSTHANFLG is strict and
// fails on the same pair. Numbers may be hexadecimal or negative, but keywords and the CLEARSTRING
// text must match exactly.
const EventCase kEvents[] = {
    {"EVENT,IFPUSH,5,ev", 0, false},
    {"EVENT,IFPUSH,5,ev", 2, true},
    {"EVENT,IFPUSH,0x5,ev", -1, false},
    {"EVENT,IFNOTPUSH,5,ev", 0, true},
    {"EVENT,IFNOTPUSH,5,ev", 1, false},
    {"EVENT,IFONCE,5,ev", 0, true},
    {"EVENT,IFONCE,5,ev", 1, false},
    {"EVENT,IFONCE,5,ev", 2, false},
    {"EVENT,IFEQUALFLG,5,3,ev", 3, true},
    {"EVENT,IFEQUALFLG,5,3,ev", 2, false},
    {"EVENT,IFEQUALFLG,5,-3,ev", -3, true},
    {"EVENT,IFMORETHANFLG,5,3,ev", 3, true},
    {"EVENT,IFMORETHANFLG,5,3,ev", 4, true},
    {"EVENT,IFMORETHANFLG,5,3,ev", 2, false},
    {"EVENT,IFLESSTHANFLG,5,3,ev", 2, true},
    {"EVENT,IFLESSTHANFLG,5,3,ev", 3, false},
    {"EVENT,IFPUSH,5,ev,more,text", 1, true},
    {"EVENT,ifpush,5,ev", 1, false},
    {"EVENT,IFWHAT,5,ev", 1, false},
    {"EVENT", 1, false},
    // Flags outside F000 to F900 make every condition false.
    {"EVENT,IFPUSH,901,ev", 0, false},
    {"EVENT,IFNOTPUSH,901,ev", 0, false},
    {"EVENT,IFONCE,-1,ev", 0, false},
    {"EVENT,IFEQUALFLG,901,0,ev", 0, false},
    {"EVENT,IFLESSTHANFLG,0x7FFFFFFF,5,ev", 0, false},
    {"CLEARSTRING,RETURN,ev", 0, true},
    {"CLEARSTRING,RETURN ,ev", 0, false},
    {"CLEARSTRING,return,ev", 0, false},
    {"CLEARSTRING,KEYBOARD,ev", 0, false},
};

TEST_F(StageScripts, EventConditionsDecideWhetherTheEventRuns) {
    Game* game = Play("");
    ASSERT_NE(nullptr, game);
    // Without this line in device.dat the CLEARSTRING cases expected to be false would pass for
    // the wrong reason.
    ASSERT_STREQ("RETURN", App().GetDeviceLine(1));
    for (const EventCase& c : kEvents) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(Refill(game, std::string(c.line) + "\r\nENEMY,1\r\n", [&c](Game& g) {
            g.Flag[5] = c.flag5;
            // Flags survive a Refill and ev adds to F050, so without this a second event that runs
            // would leave 2 where 1 is expected.
            g.Flag[50] = 0;
        }));
        EXPECT_EQ(c.runs ? 1 : 0, game->Flag[50]);
        EXPECT_EQ(1, game->EnemyCount);  // the line after it is read either way
    }
}

// F050 is deliberately not cleared between the stages, which makes it a count of runs: 1 after the
// first, still 1 while F005 is 1, and 2 once F005 is back at 0.
TEST_F(StageScripts, IfonceRunsItsEventOnlyWhileTheFlagIs0) {
    Game* game = Play("EVENT,IFONCE,5,ev\r\n");
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(1, game->Flag[50]);
    ASSERT_TRUE(Refill(game, "EVENT,IFONCE,5,ev\r\n", [](Game& g) { g.Flag[5] = 1; }));
    EXPECT_EQ(1, game->Flag[50]);
    ASSERT_TRUE(Refill(game, "EVENT,IFONCE,5,ev\r\n", [](Game& g) { g.Flag[5] = 0; }));
    EXPECT_EQ(2, game->Flag[50]);
}

TEST_F(StageScripts, LinesAndEventsRunInFileOrder) {
    // A raises F060 twice around a message; B runs only when both raises
    // came first; C only after B; the enemy between them is read in turn.
    Game* game = Play(
        "EVENT,IFNOTPUSH,0,A\r\n"
        "ENEMY,3\r\n"
        "EVENT,IFEQUALFLG,60,2,B\r\n"
        "EVENT,IFEQUALFLG,61,7,C\r\n"
        "EVENT,IFEQUALFLG,60,2,C\r\n"
        "ENEMY,4\r\n");
    ASSERT_NE(nullptr, game);
    // A brings F060 to 2, B then sets F061 to 7, and C brings F060 to 3. The last condition asks
    // for 2 again and fails, so C does not run twice; 4 here would mean that conditions were
    // judged before the earlier events had finished.
    EXPECT_EQ(3, game->Flag[60]);
    EXPECT_EQ(7, game->Flag[61]);
    EXPECT_EQ(std::vector<std::string>{"hi"}, Seen::messages);
    ASSERT_EQ(2, game->EnemyCount);
    EXPECT_EQ(3, game->EnemyTable[0].Type);
    EXPECT_EQ(4, game->EnemyTable[1].Type);
    // Scene 9 was called three times, each on top of scene 10.
    int events = 0;
    // Both the kind and the scene are compared, so the call of the message window from within A is
    // not counted.
    for (const Request& r : Requests())
        if (r.kind == SvSceneManager::REQ_CALLKEEP && r.id == SCENE_SCRIPTCALL) ++events;
    EXPECT_EQ(3, events);
}

// All three conditions hold, so each line really starts an event: one with an unknown name, one
// with an empty name and one with no name operand. That Play returns a game shows that none of
// them holds up the script.
TEST_F(StageScripts, AnEventWithoutAScriptEndsAndReadingGoesOn) {
    Game* game = Play("EVENT,IFNOTPUSH,0,nosuch\r\nEVENT,IFNOTPUSH,0,\r\nCLEARSTRING,RETURN\r\nENEMY,1\r\n");
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(1, game->EnemyCount);
}

// --- Cut and corrupted files ------------------------------------------------------

const std::string kFullStage =
    "// a stage\r\n"
    "ENEMY,11,5,3,L2R2,1,2\r\n"
    "CHARA,2,girl.bmp,3,4,6E4W,5,0,7,note,talk\r\n"
    "HIDDEN,5\r\nGRASSES,NO\r\nICEBURN,16\r\nDESTROY,3,4\r\nNOBGM,x\r\nWIND,-2\r\n"
    "ITEM,2,3,4,1,120,get,gem.bmp\r\n"
    "CRYSTAL,7,9,shine\r\n"
    "LINE,1,2,3,4,5,6,7,8\r\n"
    "CLEARSTRING,RETURN,ev\r\n"
    "EVENT,IFNOTPUSH,0,A\r\n"
    "EVENT,IFEQUALFLG,60,2,B\r\n";

// Checks the bounds that must hold for any input, whatever rows a damaged file happens to give.
// The checks are not fatal, so one call can report several broken tables.
void ExpectWithinTables(const Game& g) {
    EXPECT_GE(g.EnemyCount, 0);
    EXPECT_LE(g.EnemyCount, Game::kMaxEnemies);
    EXPECT_LE(g.ItemCount, Game::kMaxItems);
    EXPECT_LE(g.CrystalCount, Game::kMaxCrystals);
    EXPECT_LE(g.CharaCount, Game::kMaxCharas);
    EXPECT_LE(g.LineCount, Game::kMaxLines);
    for (int i = 0; i < g.ItemCount; ++i) {
        // The length has to be strictly below the field's size, because the terminating NUL needs
        // the last byte.
        EXPECT_LT(std::string(g.ItemTable[i].EventName).size(), size_t{Game::kItemEventBytes});
        EXPECT_LT(std::string(g.ItemTable[i].Picture).size(), size_t{Game::kItemPictureBytes});
    }
}

TEST_F(StageScripts, CutFilesFillWhatTheyHold) {
    Game* game = Play("");
    ASSERT_NE(nullptr, game);
    // Both ends are included, from the empty file to the whole one, so the cut falls once at every
    // byte: inside keywords and numbers, after a comma and between CR and LF. Flags are not reset
    // between the cuts, so F060 keeps growing.
    for (size_t n = 0; n <= kFullStage.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Refill(game, kFullStage.substr(0, n)));
        ExpectWithinTables(*game);
    }
    ASSERT_TRUE(Refill(game, kFullStage));
    // Only the whole file has known counts, one row of each kind; for the cuts only the bounds are
    // checked.
    EXPECT_EQ(1, game->EnemyCount);
    EXPECT_EQ(1, game->CharaCount);
    EXPECT_EQ(1, game->ItemCount);
    EXPECT_EQ(1, game->CrystalCount);
    EXPECT_EQ(1, game->LineCount);
    EXPECT_EQ(1, game->NoGrasses);
}

TEST_F(StageScripts, CorruptedFilesNeverEscapeTheTables) {
    Game* game = Play("");
    ASSERT_NE(nullptr, game);
    // A fixed seed makes every run damage the files in the same way, so the round number in a
    // failure trace is enough to find the case again.
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very few steps, the lowest one simply
        // alternating, so they are dropped before the remainders are taken.
        return seed >> 8;
    };
    // Bytes that mean something to the reader: the NUL, line ends, separators, blanks, the comment
    // slash, a sign, a digit, a letter that is no digit, and two with the high bit set. The array
    // has no terminator, so sizeof is the number of choices.
    const char kNasty[] = {'\0', '\r', '\n', ',', ' ', '\t', '/', '-', 'x', static_cast<char>(0x81),
                           static_cast<char>(0xFF), '9'};
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        std::string text = kFullStage;
        const int changes = 1 + static_cast<int>(next() % 12);
        for (int i = 0; i < changes; ++i) {
            const size_t at = next() % text.size();
            const char c = kNasty[next() % sizeof kNasty];
            switch (next() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(at, 1, c); break;
                // Removes 1 to 8 bytes; std::string::erase stops at the end of the text, so a
                // place near the end is fine.
                default: text.erase(at, 1 + next() % 8); break;
            }
            // Keeps the text from becoming empty, as the next change takes a remainder by its size
            // and would divide by 0.
            if (text.empty()) text = "E";
        }
        // Every other round also repeats the lines past every table.
        if (round % 2) {
            std::string many;
            // The full stage has one row of each kind, and 51 rows are already enough to overrun
            // the longest table in the row test, so 60 copies go past every limit unless the
            // damage removed the line.
            for (int k = 0; k < 60; ++k) many += text;
            text = many;
        }
        // Being back in play is part of the test: a damaged file may lose rows or events, but it
        // must not leave the game stuck in the script.
        ASSERT_TRUE(Refill(game, text));
        ExpectWithinTables(*game);
    }
}

}  // namespace
