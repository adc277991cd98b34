// libFuzzer target: the stage data script STAD1001.dat, run by the stage
// script scene (10) as a stage reset starts it, over a fixed realm (the
// harness's one-line map of realm 10 and the realm table below), until the
// scene returns. Its EVENT and CLEARSTRING lines start the table's event
// scripts by name (the nesting cap has the event script target: a branch
// costs a frame, and a thousand of them would cost this one its speed).
// The message windows are answered: Return goes down and up every other
// frame. The ending is the story target's, so a stand-in that returns at
// once takes its place. The game state is one playing scene that is
// never started, emptied before every input as a stage reset empties it.
// Once the script has returned, the stage's figures run kFigureFrames
// frames of their own (touches, enemies with their action scripts,
// characters with their movement scripts), as the playing scene's frame
// runs them, until an action script stops the program.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "engine/SvSceneManager.h"
#include "gameplay/Scene_GameMain.h"
#include "support/SdlInput.h"

namespace {

constexpr int kRealm = Scene_GameMain::kStartRealm;
constexpr int kStage = Scene_GameMain::kStartStage;
// Far more than the fixed table's events need.
constexpr int kFrames = 256;
// Several commands of an action script (each lasts 15 frames).
constexpr int kFigureFrames = 64;

// Every statement kind of the event scripts, short enough to be named.
constexpr std::string_view kRealmTable =
    "SCRIPT_ev=UPFLAG,50,SETFLAG,51,7,DOWNFLAG,52\r\n"
    "SCRIPT_msg=FACE,2,MESSAGE,hello,UPFLAG,60\r\n"
    "SCRIPT_move=UPFLAG,61,MOVE,1,2,,ev\r\n"
    "SCRIPT_if=IFPUSH,50,ev,IFNOTPUSH,53,msg,IFONCE,50,ev\r\n"
    "SCRIPT_rows=VANISH,0,APPEAR,1,ITEMHIDE,0,ITEMSHOW,2,SETCHARATYPE,0,3,SETCHARATOUCH,1,0\r\n"
    "SCRIPT_set=SET,CHARASTAT,F50,walk,SET,CHARAPOS,0,F51,3,SET,CHARATYPE,1,2\r\n"
    "SCRIPT_warp=WARP,1002,3,4,9\r\n"
    "SCRIPT_end=GOENDING\r\n"
    "SCRIPT_life=LIFEGAIN,LIFELOSE,GAUGEGAIN,KEYLOCK,LANDING,12,REPAINT,1,1,5\r\n"
    "SCRIPT_sound=PLAYWAVE,ki.wav,PLAYMIDI,none.mid,BGMSTOP,CLEARFLAGS,0,900\r\n";

Scene_GameMain& Game() {
    // Never started and never destroyed after the harness.
    static Scene_GameMain& game = *new Scene_GameMain;
    return game;
}

void SetUp(fuzzsupport::GameHarness& harness) {
    static bool done = false;
    if (done) return;
    done = true;
    harness.WriteMaterialFile("RE" + std::to_string(kRealm) + "F.dat", kRealmTable);
    try {
        harness.App().LoadRealm(kRealm);
    } catch (const char*) {
        std::abort();
    }
    harness.StubScene(SCENE_ENDING);
}

// What a stage reset leaves, on a new game's flags.
void Empty(Scene_GameMain& g) {
    std::fill(std::begin(g.Flag), std::end(g.Flag), 0);
    g.Life = Scene_GameMain::kStartLife;
    g.MaxLife = Scene_GameMain::kStartLife;
    g.EnemyCount = g.ItemCount = g.LineCount = g.CharaCount = g.CrystalCount = 0;
    g.CrystalRecord.clear();
    g.Realm = kRealm;
    g.Stage = kStage;
    g.HiddenChip = 0;
    g.IceChip = 127;
    g.NoGrasses = 0;
    g.DestroyChip = 127;
    g.Wind = 0;
}

template <std::size_t N>
void Terminated(const char (&field)[N]) {
    if (!std::memchr(field, '\0', N)) std::abort();
}

void CheckTables(const Scene_GameMain& g) {
    if (g.EnemyCount < 0 || g.EnemyCount > Scene_GameMain::kMaxEnemies) std::abort();
    if (g.ItemCount < 0 || g.ItemCount > Scene_GameMain::kMaxItems) std::abort();
    if (g.CharaCount < 0 || g.CharaCount > Scene_GameMain::kMaxCharas) std::abort();
    if (g.CrystalCount < 0 || g.CrystalCount > Scene_GameMain::kMaxCrystals) std::abort();
    if (g.LineCount < 0 || g.LineCount > Scene_GameMain::kMaxLines) std::abort();
    for (int i = 0; i < g.ItemCount; ++i) {
        Terminated(g.ItemTable[i].EventName);
        Terminated(g.ItemTable[i].Picture);
    }
    for (int i = 0; i < g.CrystalCount; ++i) Terminated(g.CrystalTable[i].Event);
}

// Return down on even frames, up on odd ones: a message window types its
// text out at one press and closes at the next.
void AnswerMessages(int frame) { testsupport::PushKey(SDL_SCANCODE_RETURN, frame % 2 == 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& harness = fuzzsupport::GameHarness::Get();
    SetUp(harness);
    CMyApp& app = harness.App();
    Scene_GameMain& game = Game();
    Empty(game);
    app.SetGameState(&game);
    harness.WriteMaterialFile("STAD" + std::to_string(kStage) + ".dat",
                              std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzsupport::GameHarness::SceneRun run;
    run.frames = kFrames;
    run.eachFrame = AnswerMessages;
    run.before = [&game](SvSceneManager& manager) {
        SvSceneManager::Param* params = manager.GetParams();
        params[0] = kStage;
        params[1] = game.ToParam();
    };
    harness.StartScene(SCENE_STAGESCRIPT, run);
    CheckTables(game);
    try {
        for (int frame = 0; frame < kFigureFrames; ++frame) {
            game.CheckTouch();
            game.UpdateEnemies();
            game.UpdateCharas();
        }
    } catch (const char*) {
    }
    CheckTables(game);
    app.SetGameState(nullptr);
    harness.ForgetBoxes();
    return 0;
}
