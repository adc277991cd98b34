// The event script (scene 9) on the real application object and the real
// playing scene, run frame by frame through the scene manager, with stub
// scenes for the message window (7), the stage script (10) and the ending
// (12). The scripts are entries of one realm file; each case is a script
// and the change it makes to the game state, the sounds it plays, the
// scenes it calls and the messages it shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "engine/SvTextReader.h"
#include "gameplay/ReadToken.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "gameplay/Scene_ScriptCall.h"
#include "support/FakeMidiDevice.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"
#include "support/SoundRecorder.h"
#include "support/TestFileSystem.h"

namespace {

using Param = SvSceneManager::Param;
using int32 = std::int32_t;
using testsupport::TestFileSystem;

// What the stub scenes saw.
struct Seen {
    // These are static because the scene factory builds the stubs itself and no test holds a
    // pointer to one. They outlive a game, so the fixture's constructor and Play both call Clear
    // to keep one case's records out of the next.
    static inline std::vector<std::string> messages;
    static inline std::vector<Param> stages;
    static inline int endings = 0;
    static void Clear() {
        messages.clear();
        stages.clear();
        endings = 0;
    }
};

// Scene 7: copies the text of word 0 and returns in its first Update.
class MessageStub : public CScene {
public:
    // Word 0 is a pointer to the text, passed as an integer. The text is copied here, so the
    // record stays valid whatever becomes of the buffer it came from.
    void OnInit() override { Seen::messages.emplace_back(reinterpret_cast<const char*>(GetManager()->GetParams()[0])); }
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

// Scene 10: fills nothing and returns in its first Update.
class StageScriptStub : public CScene {
public:
    // Word 0 is the stage number. A new game adds one entry, so a second entry shows that a warp
    // has started its stage.
    void OnInit() override { Seen::stages.push_back(GetManager()->GetParams()[0]); }
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

// Scene 5: returns in its first Update.
class StageStartStub : public CScene {
public:
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

// Scene 12: stays.
class EndingStub : public CScene {
public:
    // There is no Update that returns, so this scene stays current. RunEvent therefore has to
    // accept the ending as a finished event, or it would run into its limit.
    void OnInit() override { ++Seen::endings; }
    void OnDraw(SvDIB*) override {}
};

// Everything of the game state a script may change, and its neighbours.
struct State {
    struct Chara {
        int32 kind, touch, x, y;
        std::string script, note;
        bool operator==(const Chara&) const = default;
    };
    // The whole flag table. Some named values are flags too: the cases set g.Life and expect the
    // change in flag 705, so such values need no field of their own here.
    std::vector<int32> flags;
    int32 direction = 0, lookDown = 0;
    int32 scrollX = 0, scrollY = 0, speedY = 0, jumpState = 0, warpMode = 0;
    int chip00 = 0, chip23 = 0;
    int32 enemyCount = 0, itemCount = 0, charaCount = 0;
    // These hold every row of the tables, including rows beyond the counts, so a write to a row
    // that is not in use shows up as a difference.
    std::vector<int32> enemyActive, itemVisible;
    std::vector<Chara> charas;
    bool operator==(const State&) const = default;
};

// Copies the values out of the game, so the result does not follow later changes. A test captures
// once before the script, edits that copy into the expected state, and compares it with a second
// capture afterwards.
State Capture(Scene_GameMain& g, CMyApp& app) {
    State s;
    s.flags.assign(g.Flag, g.Flag + Scene_GameMain::kFlagCount);
    s.direction = g.Direction;
    s.lookDown = g.LookDown;
    s.scrollX = g.ScrollX;
    s.scrollY = g.ScrollY;
    s.speedY = g.SpeedY;
    s.jumpState = g.JumpState;
    s.warpMode = g.WarpMode;
    // Two chips stand for the map. REPAINT,258,-253 wraps by 256 to chip (2,3), and chip (0,0) is
    // the neighbour that has to keep its value.
    s.chip00 = app.GetChipMap().GetChip(0, 0);
    s.chip23 = app.GetChipMap().GetChip(2, 3);
    s.enemyCount = g.EnemyCount;
    s.itemCount = g.ItemCount;
    s.charaCount = g.CharaCount;
    for (const auto& e : g.EnemyTable) s.enemyActive.push_back(e.Active);
    for (const auto& i : g.ItemTable) s.itemVisible.push_back(i.Visible);
    for (const auto& c : g.CharaTable) s.charas.push_back({c.Kind, c.Touch, c.X, c.Y, c.Script, c.Note});
    return s;
}

// The fields that differ, one line each.
std::string Diff(const State& want, const State& got) {
    // An empty result means equal. Comparing this text with "" makes a failed case name the fields
    // that went wrong instead of just saying that two states differ.
    std::string out;
    // The lambda formats with std::to_string, which takes numbers only. The two text fields of a
    // character are therefore compared separately below.
    auto field = [&out](const std::string& name, auto a, auto b) {
        if (!(a == b)) out += name + ": want " + std::to_string(a) + ", got " + std::to_string(b) + "\n";
    };
    // The loops run to the sizes in want and index got with the same numbers. That holds because
    // both states come from Capture, which copies tables of fixed size.
    for (size_t f = 0; f < want.flags.size(); ++f) field("F" + std::to_string(f), want.flags[f], got.flags[f]);
    field("Direction", want.direction, got.direction);
    field("LookDown", want.lookDown, got.lookDown);
    field("ScrollX", want.scrollX, got.scrollX);
    field("ScrollY", want.scrollY, got.scrollY);
    field("SpeedY", want.speedY, got.speedY);
    field("JumpState", want.jumpState, got.jumpState);
    field("WarpMode", want.warpMode, got.warpMode);
    field("chip(0,0)", want.chip00, got.chip00);
    field("chip(2,3)", want.chip23, got.chip23);
    field("EnemyCount", want.enemyCount, got.enemyCount);
    field("ItemCount", want.itemCount, got.itemCount);
    field("CharaCount", want.charaCount, got.charaCount);
    for (size_t i = 0; i < want.enemyActive.size(); ++i)
        field("enemy" + std::to_string(i) + ".Active", want.enemyActive[i], got.enemyActive[i]);
    for (size_t i = 0; i < want.itemVisible.size(); ++i)
        field("item" + std::to_string(i) + ".Visible", want.itemVisible[i], got.itemVisible[i]);
    for (size_t i = 0; i < want.charas.size(); ++i) {
        const std::string row = "chara" + std::to_string(i);
        field(row + ".Kind", want.charas[i].kind, got.charas[i].kind);
        field(row + ".Touch", want.charas[i].touch, got.charas[i].touch);
        field(row + ".X", want.charas[i].x, got.charas[i].x);
        field(row + ".Y", want.charas[i].y, got.charas[i].y);
        if (want.charas[i].script != got.charas[i].script) out += row + ".Script: " + got.charas[i].script + "\n";
        if (want.charas[i].note != got.charas[i].note) out += row + ".Note: " + got.charas[i].note + "\n";
    }
    return out;
}

// Keeps the low 32 bits of a result worked out in 64 bits, since overflow in signed 32-bit
// arithmetic is undefined in C++. Example: 2147483647 * 32 + 16 is 68719476720, which wraps to
// -16.
int32 Wrap(std::int64_t v) { return static_cast<int32>(static_cast<std::uint32_t>(v)); }

// Accepts both kinds of slash, so a case can list bare file names whatever folder the game puts in
// front. A path without a slash comes back whole.
std::string BaseName(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The scripts every case may branch to.
const std::vector<std::pair<std::string, std::string>> kSubScripts = {
    {"SUB", "SETFLAG,12,5"},
    {"SHORT", "TAL"},
    {"SELF", "UPFLAG,21,IFNOTPUSH,0,SELF,UPFLAG,22"},
    {"SELFMOVE", "UPFLAG,20,MOVE,1,2,,SELFMOVE,UPFLAG,23"},
    {"WARPMSG", "WARP,1002,5,8,11,MESSAGE,hi"},
};

// Each test gets its own folder with two realms, 10 and 11, and a scene factory in which the
// message, stage script, ending and stage start scenes are stubs. Tests write their scripts first
// and then call Play, which starts the game on those files.
class EventScripts : public testsupport::GameAppFixture {
protected:
    EventScripts() : GameAppFixture(EmptyFolder()) {
        Seen::Clear();
        RegisterGameplayScenes();
        // The factory gets a function that makes a new scene at each call and keeps no pointer to
        // it. What a stub sees must therefore go into Seen.
        CMySceneFactory::Register(SCENE_MESSAGEFACE, []() -> CScene* { return new MessageStub; });
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new StageScriptStub; });
        CMySceneFactory::Register(SCENE_ENDING, []() -> CScene* { return new EndingStub; });
        CMySceneFactory::Register(SCENE_STAGESTART, []() -> CScene* { return new StageStartStub; });
        gametest::WriteFixedPictures(Folder());
        // The last argument ends up as the chip at (0,0). With 40 for realm 10 and 41 for realm
        // 11, the warp test can tell from one chip which map is loaded.
        gametest::WriteRealm(Folder(), 10, 40);
        gametest::WriteRealm(Folder(), 11, 41);
        // The file has to exist for the MOVE cases: MOVE with move.wav is expected to play it, and
        // MOVE with the absent none.wav to play nothing. PLAYWAVE differs, as its case expects
        // none.wav to reach the recorder as well.
        Write("move.wav", "RIFF");
        Folder().Write("material/end3.mid", testsupport::TinyMidiFile(4));
        WriteScripts({});
    }
    void Write(const std::string& name, const std::string& bytes) { Folder().Write("material/DEF/" + name, bytes); }
    // The words passed between scenes. The event script takes a pointer to its name in word 0 and
    // the game state in word 1, and keeps its nesting level in word 4.
    Param* Params() { return Manager().GetParams(); }

    // Realm 10's file: the sub-scripts and these, "SCRIPT_" + name = text.
    void WriteScripts(const std::vector<std::pair<std::string, std::string>>& scripts) {
        // The file is written anew on each call, so scripts of an earlier call are gone, while the
        // sub-scripts are put back every time because the cases branch to them.
        std::string file;
        for (const auto& [name, text] : kSubScripts) file += "SCRIPT_" + name + "=" + text + "\r\n";
        for (const auto& [name, text] : scripts) file += "SCRIPT_" + name + "=" + text + "\r\n";
        Write("RE10F.dat", file);
    }

    // A new game, in play once its stage script has returned: two enemies,
    // two items and one character in use, and rows beyond them that no
    // statement may touch.
    Scene_GameMain* Play() {
        // The running scenes are ended first, so a pointer returned by an earlier Play must not be
        // used after this call. Callers replace their pointer with the result.
        EndScenes();
        Seen::Clear();
        Start(SCENE_GAMEMAIN);
        Scene_GameMain* game = App().GetGameState();
        // The stage script stub returns in its first Update, so two frames are enough to get from
        // the start of the game into play.
        RunFrames(2, false);
        // This is EXPECT and not ASSERT because the fatal macros need a function that returns
        // void. The callers check the returned pointer with ASSERT_NE instead.
        EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
        if (!game) return nullptr;
        // A direction and a LookDown value set by hand, so that a script resetting either of them
        // would be noticed by Diff.
        game->Direction = Scene_GameMain::DIR_LEFT;
        game->LookDown = 77;
        game->EnemyCount = 2;
        // Rows out of use get 5, which neither VANISH (0) nor one APPEAR from 1 (2) would leave.
        // VANISH,2 or APPEAR,-1 must not disturb them. The two rows in use are then set to 1.
        for (auto& e : game->EnemyTable) e.Active = 5;
        game->EnemyTable[0].Active = game->EnemyTable[1].Active = 1;
        game->ItemCount = 2;
        for (auto& i : game->ItemTable) i.Visible = 7;
        // One item starts hidden and the other shown, so that ITEMSHOW,0 and ITEMHIDE,1 both make
        // a visible change.
        game->ItemTable[0].Visible = 0;
        game->ItemTable[1].Visible = 1;
        game->CharaCount = 1;
        // Fills the unused character rows with 9 before row 0 is reset and filled in, because this
        // loop covers row 0 as well.
        for (auto& c : game->CharaTable) c.Kind = c.Touch = 9;
        game->CharaTable[0] = Scene_GameMain::CharaRow{};
        game->CharaTable[0].Kind = 2;
        game->CharaTable[0].Touch = 1;
        // The middle of chip (1,2): 1 * 32 + 16 is 48 and 2 * 32 + 16 is 80. The CHARAPOS cases
        // aim at other chips, so a position that was never written stands out.
        game->CharaTable[0].X = 48;
        game->CharaTable[0].Y = 80;
        game->CharaTable[0].Script = "6E";
        return game;
    }

    // Starts the event and runs frames until the playing scene (or the
    // ending) is current again; false when that took more than `limit`.
    bool RunEvent(Scene_GameMain* game, const std::string& name, int limit = 50) {
        // A script that is too short or missing ends inside this call. The first pass of the loop
        // then returns true without running a frame.
        game->StartEventScript(name);
        for (int i = 0; i < limit; ++i) {
            // The scene is checked before each frame and not again after the last one, so an event
            // has to be over within limit - 1 frames. Callers add some slack to the number they
            // expect.
            const int id = Manager().GetSceneId();
            if (id == SCENE_GAMEMAIN || id == SCENE_ENDING) return true;
            // A true result from Frame means that the application is ending, and the event can no
            // longer finish.
            if (Frame(false)) return false;
            // A request is carried out at once: the playing scene is seen as
            // the event left it, before a frame of play moves the player on.
            Manager().ProcessRequest();
        }
        return false;
    }

    // The scenes called since request `from`, the event's own first call
    // left out.
    std::vector<int> CalledSince(size_t from) const {
        // Keeps the two kinds of call request and drops the rest, such as returns. For a script
        // with one taken branch the calls are the event itself and the branch. After the first is
        // removed, one SCENE_SCRIPTCALL is left.
        std::vector<int> ids;
        for (size_t i = from; i < Requests().size(); ++i) {
            const Request& r = Requests()[i];
            if (r.kind == SvSceneManager::REQ_CALLKEEP || r.kind == SvSceneManager::REQ_CALL) ids.push_back(r.id);
        }
        // Erasing from an empty vector is undefined, so the list is checked first in case no call
        // was made at all.
        if (!ids.empty()) ids.erase(ids.begin());
        return ids;
    }
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        for (const std::string& n : sounds.Names()) names.push_back(BaseName(n));
        return names;
    }

    // Both recorders live as long as the test, not as long as one game. A test that plays several
    // cases has to clear them between the cases.
    testsupport::SoundRecorder sounds;
    testsupport::LogRecorder log;
};

// --- Every statement -----------------------------------------------------------

struct Case {
    const char* label;
    std::string script;
    // Runs after Play and before the first Capture, so its values belong to both the expected and
    // the actual state and do not count as a change.
    std::function<void(Scene_GameMain&)> setup;
    std::function<void(State&)> change;  // from the state before to the one after
    // The last three members have defaults, so a row may stop after change. A script that plays,
    // calls or shows something it does not list still fails, because an empty list is compared
    // too.
    std::vector<std::string> sounds = {};
    std::vector<int> calls = {};  // scenes called by the script
    std::vector<std::string> messages = {};
};

// Used for rows without a setup or a change. The test calls both functions unconditionally, and
// calling an empty std::function would throw.
void None(Scene_GameMain&) {}
void Same(State&) {}

// Each row runs in a new game, so rows do not depend on their order. A flag not named in setup has
// its new-game value, which the cases take as 0 for the low flags they use as operands.
const Case kCases[] = {
    // Flags.
    {"SETFLAG then UPFLAG", "SETFLAG,10,5,UPFLAG,10", None, [](State& s) { s.flags[10] = 6; }},
    {"DOWNFLAG", "DOWNFLAG,10", None, [](State& s) { s.flags[10] = -1; }},
    {"CLEARFLAG", "CLEARFLAG,10", [](Scene_GameMain& g) { g.Flag[10] = 9; }, [](State& s) { s.flags[10] = 0; }},
    {"UPFLAG wraps", "UPFLAG,10", [](Scene_GameMain& g) { g.Flag[10] = INT_MAX; },
     [](State& s) { s.flags[10] = INT_MIN; }},
    {"DOWNFLAG wraps", "DOWNFLAG,10", [](Scene_GameMain& g) { g.Flag[10] = INT_MIN; },
     [](State& s) { s.flags[10] = INT_MAX; }},
    {"hexadecimal and signed numbers", "SETFLAG, 0x1F ,-7", None, [](State& s) { s.flags[31] = -7; }},
    {"FACE and SETROUTE", "FACE,4,SETROUTE,2", None,
     [](State& s) {
         // As far as the state goes, both statements are plain flag writes: FACE stores its
         // operand in flag 708 and SETROUTE in flag 742.
         s.flags[708] = 4;
         s.flags[742] = 2;
     }},
    {"CLEARFLAGS from 20 to 10 clears nothing", "CLEARFLAGS,20,10",
     [](Scene_GameMain& g) {
         // All flags from 10 to 20 are raised, so a version that swapped the two ends and cleared
         // the range would fail here.
         for (int f = 10; f <= 20; ++f) g.Flag[f] = 1;
     },
     Same},
    {"CLEARFLAGS from 3 to 5", "CLEARFLAGS,3,5",
     [](Scene_GameMain& g) {
         // Raises one flag more on either side of the range. Both ends belong to it: 3, 4 and 5
         // become 0, while 2 and 6 keep their 1.
         for (int f = 2; f <= 6; ++f) g.Flag[f] = 1;
     },
     [](State& s) { s.flags[3] = s.flags[4] = s.flags[5] = 0; }},
    {"UPFLAG,MESSAGE,hi adds 1 to F000 and consumes MESSAGE", "UPFLAG,MESSAGE,hi", None,
     [](State& s) { s.flags[0] = 1; }},
    {"tokens that are no statement are skipped", ",,12, ,UPFLAG ,setflag,11,2,SETFLAG,11,1", None,
     [](State& s) { s.flags[11] = 1; }},
    {"TALK takes no operands", "TALK,SETFLAG,11,1", None, [](State& s) { s.flags[11] = 1; }},

    // Branches.
    {"IFPUSH not taken runs on", "IFPUSH,10,SUB,SETFLAG,11,1", None, [](State& s) { s.flags[11] = 1; }},
    {"IFPUSH taken skips the rest", "IFPUSH,10,SUB,SETFLAG,11,1", [](Scene_GameMain& g) { g.Flag[10] = 1; },
     [](State& s) { s.flags[12] = 5; }, {}, {SCENE_SCRIPTCALL}},
    {"IFNOTPUSH on flag 0 always branches", "IFNOTPUSH,0,SUB,SETFLAG,11,1", None, [](State& s) { s.flags[12] = 5; },
     {}, {SCENE_SCRIPTCALL}},
    {"IFNOTPUSH on a raised flag runs on", "IFNOTPUSH,10,SUB,SETFLAG,11,1",
     [](Scene_GameMain& g) { g.Flag[10] = 3; }, [](State& s) { s.flags[11] = 1; }},
    {"IFONCE branches at 1", "IFONCE,5,SUB,SETFLAG,11,1", [](Scene_GameMain& g) { g.Flag[5] = 1; },
     [](State& s) { s.flags[12] = 5; }, {}, {SCENE_SCRIPTCALL}},
    {"IFONCE does not branch at 0", "IFONCE,5,SUB,SETFLAG,11,1", None, [](State& s) { s.flags[11] = 1; }},
    {"IFONCE does not branch at 2", "IFONCE,5,SUB,SETFLAG,11,1", [](Scene_GameMain& g) { g.Flag[5] = 2; },
     [](State& s) { s.flags[11] = 1; }},
    {"a branch that ends at once ends this script", "IFNOTPUSH,0,SHORT,SETFLAG,11,1", None, Same, {},
     {SCENE_SCRIPTCALL}},
    {"a branch to a missing script ends this script", "IFNOTPUSH,0,NOSUCH,SETFLAG,11,1", None, Same, {},
     {SCENE_SCRIPTCALL}},

    // The view.
    {"MOVE with a label resumes after the branch", "MOVE,3,4,move.wav,SUB,UPFLAG,12", None,
     [](State& s) {
         // The view goes to 96 - 291 = -195 and 128 - 302 = -174. The 6 in flag 12 proves the
         // order: SUB sets it to 5 first, and UPFLAG then adds 1. Had the rest run before the
         // branch, 5 would be left.
         s.scrollX = 3 * 32 - 291;
         s.scrollY = 4 * 32 - 302;
         s.flags[12] = 6;
     },
     {"move.wav"}, {SCENE_SCRIPTCALL}},
    {"MOVE with a one-byte label and a missing sound", "MOVE,3,4,none.wav,S,SETFLAG,11,1", None,
     [](State& s) {
         // The view still moves, but a label of one byte counts as none, so no scene is called and
         // the script runs straight on.
         s.scrollX = 3 * 32 - 291;
         s.scrollY = 4 * 32 - 302;
         s.flags[11] = 1;
     }},
    {"MOVE to a branch that ends at once goes on", "MOVE,0,0,,SHORT,SETFLAG,11,1", None,
     [](State& s) {
         // The view may go negative; MOVE does not hold it at the map's edge. Unlike an IF branch,
         // which ends the script that took it, MOVE continues with SETFLAG even though SHORT ended
         // at once.
         s.scrollX = -291;
         s.scrollY = -302;
         s.flags[11] = 1;
     },
     {}, {SCENE_SCRIPTCALL}},
    {"MOVE wraps", "MOVE,67108864,-67108864", None,
     [](State& s) {
         // 67108864 * 32 is 2147483648, one more than an int32 holds, but subtracting 291 gives
         // 2147483357, which fits. The vertical value, -2147483950, does not fit and wraps to
         // 2147483346.
         s.scrollX = Wrap(67108864LL * 32 - 291);
         s.scrollY = Wrap(-67108864LL * 32 - 302);
     }},
    {"REPAINT wraps the coordinates and keeps 16 bits", "REPAINT,258,-253,70000", None,
     [](State& s) { s.chip23 = 70000 - 65536; }},

    // Messages and the ending.
    {"two MESSAGEs show two windows", "MESSAGE,first,MESSAGE,second", None, Same, {},
     {SCENE_MESSAGEFACE, SCENE_MESSAGEFACE}, {"first", "second"}},
    {"a message keeps its blanks; the script goes on after it", "MESSAGE, a b ,SETFLAG,11,1", None,
     [](State& s) { s.flags[11] = 1; }, {}, {SCENE_MESSAGEFACE}, {" a b "}},
    {"GOENDING calls the ending and runs nothing after it", "GOENDING,SETFLAG,11,1", None, Same, {},
     {SCENE_ENDING}},

    // Enemies, items and characters.
    {"VANISH", "VANISH,1", None, [](State& s) { s.enemyActive[1] = 0; }},
    {"APPEAR", "APPEAR,0", None, [](State& s) { s.enemyActive[0] = 2; }},
    {"APPEAR wraps", "APPEAR,0", [](Scene_GameMain& g) { g.EnemyTable[0].Active = INT_MAX; },
     [](State& s) { s.enemyActive[0] = INT_MIN; }},
    {"ITEMHIDE and ITEMSHOW", "ITEMHIDE,1,ITEMSHOW,0", None,
     [](State& s) {
         // Play starts item 0 hidden and item 1 shown, so both values are the opposite of what
         // they were.
         s.itemVisible[0] = 1;
         s.itemVisible[1] = 0;
     }},
    {"SETCHARATYPE and SETCHARATOUCH", "SETCHARATYPE,0,5,SETCHARATOUCH,0,0", None,
     [](State& s) {
         s.charas[0].kind = 5;
         s.charas[0].touch = 0;
     }},
    {"SET,CHARAPOS with flag operands", "SET,CHARAPOS,F1,F2,F3",
     [](Scene_GameMain& g) {
         // The operands of SET are flag numbers, not values: the row comes from flag 1, the column
         // from flag 2 and the line from flag 3.
         g.Flag[1] = 0;
         g.Flag[2] = 5;
         g.Flag[3] = 6;
     },
     [](State& s) {
         // The character stands in the middle of the chip: 5 * 32 + 16 is 176 and 6 * 32 + 16 is
         // 208.
         s.charas[0].x = 176;
         s.charas[0].y = 208;
     }},
    {"SET,CHARAPOS with f and blanks", "SET,CHARAPOS, f1, f2,f3",
     [](Scene_GameMain& g) {
         g.Flag[2] = 2;
         g.Flag[3] = 3;
     },
     [](State& s) {
         // A small f and blanks before it read the same as F. Flag 1 is still 0 and names row 0; 2
         // * 32 + 16 is 80 and 3 * 32 + 16 is 112.
         s.charas[0].x = 80;
         s.charas[0].y = 112;
     }},
    {"SET,CHARAPOS wraps", "SET,CHARAPOS,F1,F2,F3", [](Scene_GameMain& g) { g.Flag[2] = g.Flag[3] = INT_MAX; },
     [](State& s) { s.charas[0].x = s.charas[0].y = Wrap(2147483647LL * 32 + 16); }},
    {"SET,CHARATYPE with plain operands reads both as 0", "SET,CHARATYPE,0,2", None,
     [](State& s) { s.charas[0].kind = 0; }},
    {"SET,CHARATYPE and SET,CHARATOUCH", "SET,CHARATYPE,F7,F8,SET,CHARATOUCH,F7,F9",
     [](Scene_GameMain& g) { g.Flag[8] = 4; },
     [](State& s) {
         // Flag 7 is 0 and gives the row, flag 8 gives the type, and flag 9, also 0, gives the
         // touch value in place of the 1 set by Play.
         s.charas[0].kind = 4;
         s.charas[0].touch = 0;
     }},
    {"SET,CHARASTAT and SET,CHARAEVENT", "SET,CHARASTAT,F7,44L,SET,CHARAEVENT,F7,EV 2,SETFLAG,11,1", None,
     [](State& s) {
         // Only the row is taken from a flag here. The last operand is stored as text up to the
         // comma with its blank kept, and the script goes on after it.
         s.charas[0].script = "44L";
         s.charas[0].note = "EV 2";
         s.flags[11] = 1;
     }},
    {"SET with another word is skipped", "SET,OTHER,F7,SETFLAG,11,1", None, [](State& s) { s.flags[11] = 1; }},
    {"SET with F and no number gives 0, not F000", "SET,CHARATYPE,F7,F,x", [](Scene_GameMain& g) { g.Flag[0] = 6; },
     [](State& s) { s.charas[0].kind = 0; }},

    // The player.
    {"LIFEGAIN below the maximum", "LIFEGAIN", [](Scene_GameMain& g) { g.Life = 2; },
     [](State& s) { s.flags[705] = 3; }, {"ki.wav"}},
    {"LIFEGAIN at the maximum", "LIFEGAIN", None, Same},
    {"LIFELOSE and GAUGEGAIN", "LIFELOSE,GAUGEGAIN", None,
     [](State& s) {
         // A new game starts with 3 lives, which is also the maximum, since LIFEGAIN changes
         // nothing then. LIFELOSE brings flag 705 down to 2.
         s.flags[705] = 2;
         s.flags[706] = 4;
     }},
    {"LIFELOSE wraps", "LIFELOSE", [](Scene_GameMain& g) { g.Life = INT_MIN; },
     [](State& s) { s.flags[705] = INT_MAX; }},
    {"KEYLOCK", "KEYLOCK", None, [](State& s) { s.jumpState = 3; }},
    {"LANDING", "LANDING,12", None,
     [](State& s) {
         // The operand is stored with its sign reversed, together with jump state 4, whereas
         // KEYLOCK sets state 3 and leaves the speed alone.
         s.speedY = -12;
         s.jumpState = 4;
     }},
    {"LANDING wraps", "LANDING,-2147483648", None,
     [](State& s) {
         // Reversing the sign of -2147483648 gives a number that an int32 cannot hold, so the
         // value wraps back to itself.
         s.speedY = INT_MIN;
         s.jumpState = 4;
     }},
    {"PLAYWAVE", "PLAYWAVE,move.wav,PLAYWAVE,none.wav", None, Same, {"move.wav", "none.wav"}},

    // Indexes outside the tables: the operands are read, nothing changes.
    {"flags 901 and -1", "SETFLAG,901,5,SETFLAG,-1,5,UPFLAG,901,DOWNFLAG,-1,CLEARFLAG,901,SETFLAG,11,1",
     [](Scene_GameMain& g) { g.Flag[900] = 3; }, [](State& s) { s.flags[11] = 1; }},
    {"a condition on flag 901 or -1 does not branch", "IFPUSH,901,SUB,IFNOTPUSH,-1,SUB,IFONCE,901,SUB,SETFLAG,11,1",
     None, [](State& s) { s.flags[11] = 1; }},
    {"enemy rows 30, 2 and -1", "VANISH,30,VANISH,2,APPEAR,-1,APPEAR,2147483647", None, Same},
    {"item rows 50, 2 and -1", "ITEMHIDE,50,ITEMSHOW,2,ITEMHIDE,-1", None, Same},
    {"character rows -1 and 1", "SETCHARATYPE,-1,7,SETCHARATOUCH,1,0,SETCHARATYPE,30,1", None, Same},
    {"SET on character row -1", "SET,CHARAPOS,F900,F2,F3,SET,CHARATYPE,F900,F2,SET,CHARASTAT,F900,X",
     [](Scene_GameMain& g) {
         // A plain -1 as an operand of SET would be read as 0 and hit row 0. The only way to name
         // row -1 is through a flag that holds it.
         g.Flag[900] = -1;
         g.Flag[2] = 5;
     },
     Same},
    {"SET with flag operand 901 gives 0", "SET,CHARATYPE,F7,F901", [](Scene_GameMain& g) { g.Flag[900] = 8; },
     [](State& s) { s.charas[0].kind = 0; }},
    {"CLEARFLAGS,-5,2000 clears F000 to F900 only", "CLEARFLAGS,-5,2000",
     [](Scene_GameMain& g) {
         // Fills the table from end to end, so a range that is cut one flag short at either side
         // leaves a 7 behind.
         for (auto& f : g.Flag) f = 7;
     },
     [](State& s) {
         // The range is cut to the table: -5 becomes 0 and 2000 becomes 900.
         for (auto& f : s.flags) f = 0;
     }},
};

TEST_F(EventScripts, EveryStatementChangesWhatItNames) {
    std::vector<std::pair<std::string, std::string>> scripts;
    // The scripts are named by index because the labels contain blanks and commas. The same "C" +
    // index is built again below to start the script.
    for (size_t i = 0; i < std::size(kCases); ++i) scripts.emplace_back("C" + std::to_string(i), kCases[i].script);
    WriteScripts(scripts);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.label);
        Scene_GameMain* game = Play();
        ASSERT_NE(nullptr, game);
        c.setup(*game);
        State want = Capture(*game, App());
        c.change(want);
        // Taken after Play, so that the calls made while starting the game are not counted as
        // calls of the script.
        const size_t from = Requests().size();
        // The recorder still holds the sounds of the previous cases.
        sounds.Clear();
        ASSERT_TRUE(RunEvent(game, "C" + std::to_string(i)));
        EXPECT_EQ("", Diff(want, Capture(*game, App())));
        EXPECT_EQ(c.sounds, SoundNames());
        EXPECT_EQ(c.calls, CalledSince(from));
        EXPECT_EQ(c.messages, Seen::messages);
        // GOENDING leaves the ending current for good, so a case whose last call is the ending
        // must finish there and all others in play.
        const bool ending = !c.calls.empty() && c.calls.back() == SCENE_ENDING;
        EXPECT_EQ(ending ? SCENE_ENDING : SCENE_GAMEMAIN, Manager().GetSceneId());
        // Back in play every branch has given its level back.
        // Back in play every branch has given its level back; each message
        // takes one more.
        if (!ending) {
            // A taken branch adds a level and gives it back, which leaves 0. A message takes one
            // without having added it, so two messages leave -2. The cast comes before the minus
            // because negating a size_t would give a huge number.
            EXPECT_EQ(-static_cast<Param>(c.messages.size()), Params()[4]);
        }
    }
}

TEST_F(EventScripts, AScriptShorterThan4BytesEndsAtOnce) {
    // The two sides of the limit: "TAL" has 3 bytes and never gets a frame, while "TALK" has 4 and
    // runs as a script.
    WriteScripts({{"THREE", "TAL"}, {"FOUR", "TALK"}});
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Inside the call that starts it: the playing scene is current again
    // before any frame ran.
    game->StartEventScript("THREE");
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    game->StartEventScript("NOSUCH");
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    // A missing name gets an empty entry in the realm table.
    EXPECT_EQ(1u, App().GetRealmTable().count("SCRIPT_NOSUCH"));
    // This one is long enough to stay current after the call and needs frames to finish, unlike
    // the two before it.
    game->StartEventScript("FOUR");
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
    RunFrames(2, false);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
}

TEST_F(EventScripts, WithoutANameOrAGameNothingRuns) {
    WriteScripts({{"", "SETFLAG,11,1"}, {"NOGAME", "SETFLAG,11,2"}});
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // No name is the empty name; no game state runs nothing.
    const std::string name = "NOGAME";
    // The words are filled in by hand because StartEventScript always supplies a name and a game.
    // Word 0 points to a std::string, so name has to stay alive until the frames below have run.
    const struct {
        Param word0, word1;
    } cases[] = {{0, game->ToParam()}, {reinterpret_cast<Param>(&name), 0}};
    for (const auto& c : cases) {
        Params()[0] = c.word0;
        Params()[1] = c.word1;
        Params()[4] = 0;
        Manager().CallSceneKeepNow(SCENE_SCRIPTCALL);
        RunFrames(2, false);
        EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    }
    // The script with the empty name sets flag 11 to 1. If the second one had run without a game
    // in word 1 and still reached this state, the flag would be 2.
    EXPECT_EQ(1, game->Flag[11]);
}

TEST_F(EventScripts, MusicStatementsReachThePlayer) {
    WriteScripts({{"PLAY", "PLAYMIDI,end3.mid"}, {"STOP", "BGMSTOP"}});
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    ASSERT_TRUE(RunEvent(game, "PLAY"));
    // The fixture's MIDI device records each start. Exactly one shows that the new game started no
    // music of its own.
    ASSERT_EQ(1u, Midi().Starts().size());
    EXPECT_STREQ("end3.mid", App().GetBGM().GetFileName());
    EXPECT_TRUE(App().GetBGM().IsMIDIPlaying());
    ASSERT_TRUE(RunEvent(game, "STOP"));
    EXPECT_FALSE(App().GetBGM().IsMIDIPlaying());
}

TEST_F(EventScripts, WarpReadsItsNumbersAgainAsTokensAndTheFadeLoadsTheRealm) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    ASSERT_TRUE(RunEvent(game, "WARPMSG"));
    // The message after the four numbers shows; the numbers did nothing.
    EXPECT_EQ(std::vector<std::string>{"hi"}, Seen::messages);
    EXPECT_EQ(std::vector<std::string>{"fall.wav"}, SoundNames());
    // The stage number changes as soon as WARP is read, but the realm and its map do not follow
    // until the fade is under way.
    EXPECT_EQ(1002, game->Stage);
    EXPECT_EQ(Scene_GameMain::WARP_FADE, game->WarpMode);
    EXPECT_EQ(1u, Seen::stages.size());  // the start's only

    // Play resumed; no frame of the fade has run yet.
    EXPECT_EQ(0, game->FadeCounter);
    // Created after the event has ended, so that the files it reports are those opened during the
    // fade.
    TestFileSystem files;
    int loadedAt = 0, stageAt = 0;
    for (int frame = 1; frame <= 40 && !stageAt; ++frame) {
        // Read before the frame runs, so it is the fade step which that frame carries out, even if
        // the frame resets the counter.
        const int step = game->FadeCounter + 1;
        ASSERT_NO_THROW(Frame(false));
        if (!loadedAt && files.Opens("m-map11.dat")) loadedAt = step;
        // The first entry came from the start of the game; the second one is the warp's and ends
        // the loop.
        if (Seen::stages.size() > 1) stageAt = step;
    }
    // The new realm is loaded at step 16, halfway through, and its stage script is called at step
    // 32.
    EXPECT_EQ(16, loadedAt);
    EXPECT_EQ(32, stageAt);
    EXPECT_EQ(1, files.Opens("re11f.dat"));
    EXPECT_EQ(11, game->Realm);
    EXPECT_EQ(41, App().GetChipMap().GetChip(0, 0));
    ASSERT_EQ(2u, Seen::stages.size());
    EXPECT_EQ(1002, Seen::stages[1]);
    // Operands 5 and 8 are chip coordinates. The player is placed 9 pixels into the column, at
    // 169, and at the top of the line, at 256.
    EXPECT_EQ(5 * 32 + 9, game->PlayerX());
    EXPECT_EQ(8 * 32, game->PlayerY());
}

// --- Nesting -----------------------------------------------------------------------

TEST_F(EventScripts, BranchesAreTracedOneLevelDeeper) {
    WriteScripts({{"TOP", "IFNOTPUSH,0,SUB"}});
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Drops what the start of the game logged, so a match below can only come from the event.
    log.lines.clear();
    ASSERT_TRUE(RunEvent(game, "TOP"));
    EXPECT_TRUE(log.Contains("Call SCRIPT_TOP IFNOTPUSH,0,SUB")) << ::testing::PrintToString(log.lines);
    // Flag 0 is 0, so IFNOTPUSH holds and its result is 1. The nesting level is printed as nst0
    // here and as nst1 in the branch, whose lines also begin with one dot.
    EXPECT_TRUE(log.Contains("\t->‘IFNOTPUSH’結果 1 Ok. (nst0) (Flag[0]=0)"));
    EXPECT_TRUE(log.Contains("  ↓GOSUB"));
    EXPECT_TRUE(log.Contains(".Call SCRIPT_SUB SETFLAG,12,5"));
    EXPECT_TRUE(log.Contains(".\t->‘SETFLAG’ Flag[12]=5 Ok. (nst1)"));
    EXPECT_TRUE(log.Contains(".return"));
}

TEST_F(EventScripts, AScriptThatBranchesIntoItselfStopsAtTheDepthCapAndReturns) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Flag 24 is not named by the script; it has to keep its value while thousands of statements
    // run beside it.
    const int32 before = game->Flag[24];
    // Each level starts in a frame of its own, so the limit follows the depth cap with some frames
    // to spare.
    ASSERT_TRUE(RunEvent(game, "SELF", Scene_ScriptCall::kMaxDepth + 20));
    // SELF raises flag 21 and then branches to itself, as flag 0 is 0. An IF branch ends the
    // script that took it, so UPFLAG,22 is never reached at any level.
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    // Levels 0 to 1000 each ran up to their branch; none ran on after it.
    EXPECT_EQ(Scene_ScriptCall::kMaxDepth + 1, game->Flag[21]);
    EXPECT_EQ(0, game->Flag[22]);
    EXPECT_EQ(before, game->Flag[24]);
    EXPECT_EQ(0, Params()[4]);
    // Play goes on.
    EXPECT_FALSE(RunFrames(3, false));
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
}

TEST_F(EventScripts, AMoveIntoItselfGoesOnAtTheDepthCap) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Each level goes on in a frame of its own as the branches return.
    ASSERT_TRUE(RunEvent(game, "SELFMOVE", 2 * Scene_ScriptCall::kMaxDepth + 20));
    // Every level ran on after its branch.
    EXPECT_EQ(Scene_ScriptCall::kMaxDepth + 1, game->Flag[20]);
    EXPECT_EQ(Scene_ScriptCall::kMaxDepth + 1, game->Flag[23]);
    EXPECT_EQ(0, Params()[4]);
    EXPECT_EQ(1 * 32 - 291, game->ScrollX);
}

// --- Cut and corrupted scripts ---------------------------------------------------------

// A script with every statement.
const std::string kLongScript =
    "REPAINT,1,2,3,FACE,1,UPFLAG,30,SETFLAG,31,4,DOWNFLAG,32,CLEARFLAG,33,CLEARFLAGS,34,36,SETROUTE,1,"
    "BGMSTOP,PLAYMIDI,end3.mid,PLAYWAVE,move.wav,MOVE,5,6,move.wav,SUB,IFPUSH,39,SUB,IFNOTPUSH,31,SUB,"
    "IFONCE,39,SUB,MESSAGE,text,TALK,VANISH,0,APPEAR,1,ITEMHIDE,0,ITEMSHOW,1,SETCHARATYPE,0,2,"
    "SETCHARATOUCH,0,1,LIFEGAIN,KEYLOCK,LANDING,3,LIFELOSE,GAUGEGAIN,WARP,1002,5,8,0,SET,CHARASTAT,F7,6E,"
    "SET,CHARAEVENT,F7,EV,SET,CHARAPOS,F1,F2,F3,SET,CHARATYPE,F7,F8,SET,CHARATOUCH,F7,F9,GOENDING";

TEST_F(EventScripts, EveryCutAndCorruptionOfAScriptEndsCleanly) {
    std::vector<std::pair<std::string, std::string>> scripts;
    // (An empty value is no entry of a realm file.)
    for (size_t n = 1; n <= kLongScript.size(); ++n)
        scripts.emplace_back("CUT" + std::to_string(n), kLongScript.substr(0, n));
    // Bytes replaced by the kinds that steer the reader: a comma, a blank,
    // "F", a sign, a digit and a byte of 0x80 or above.
    const char kBytes[] = {',', ' ', 'F', '-', '9', '\x83'};
    int corrupted = 0;
    for (size_t at = 0; at < kLongScript.size(); at += 5) {
        std::string s = kLongScript;
        // Positions advance by 5 and there are 6 kinds, so the kinds take turns: positions 0, 5,
        // 10, 15, 20 and 25 use entries 0, 5, 4, 3, 2 and 1. A step sharing a factor with 6 would
        // leave some out.
        s[at] = kBytes[at % sizeof kBytes];
        scripts.emplace_back("BAD" + std::to_string(corrupted++), s);
    }
    WriteScripts(scripts);
    // Every realm a corrupted warp may name.
    for (int realm = 1; realm < 100; ++realm) gametest::WriteRealm(Folder(), realm);

    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    int frames = 0;
    for (const auto& [name, text] : scripts) {
        SCOPED_TRACE(name);
        // Makes sure the exact bytes got through the realm file, including commas, blanks and
        // 0x83. A missing entry would be created empty by operator[] and fail the comparison, as
        // no script here is empty.
        ASSERT_EQ(text, App().GetRealmTable()["SCRIPT_" + name]);
        const int first = FrameNumber();
        // A script that reached GOENDING left the ending on screen, so a new game is needed.
        // Otherwise the same game goes on, with whatever the earlier scripts did to it.
        if (Manager().GetSceneId() != SCENE_GAMEMAIN) {
            game = Play();
            ASSERT_NE(nullptr, game);
        }
        ASSERT_TRUE(RunEvent(game, name, 200));
        if (Manager().GetSceneId() == SCENE_GAMEMAIN) {
            // The same balance as in the statement test: the level is minus the number of
            // messages, so the sum is 0.
            EXPECT_EQ(0, Params()[4] + static_cast<Param>(Seen::messages.size()));
        }
        // Play clears this only when a new game starts. Without it the messages of earlier scripts
        // would be counted in the next check.
        Seen::messages.clear();
        // A warp's fade and the stage start after it run out before the
        // next script.
        for (int i = 0; i < 60 && Manager().GetSceneId() != SCENE_ENDING &&
                        (game->WarpMode != 0 || Manager().GetSceneId() != SCENE_GAMEMAIN);
             ++i)
            ASSERT_FALSE(Frame(false));
        frames += FrameNumber() - first;
    }
    // The scripts ran: messages, branches and warps took frames.
    EXPECT_GT(frames, static_cast<int>(scripts.size()) * 10);
}

// --- The token reader -------------------------------------------------------------------------

TEST(ReadToken, ReadsUpToTheDelimiterAndStepsOverIt) {
    const struct {
        std::string text;
        std::vector<std::string> tokens;  // read until the end
        // The return values of ReadToken, one per token: true when the text ran out, false when a
        // delimiter ended the token. "abc," therefore gives one token with false and no empty
        // token after it, since the reader is already at its end.
        std::vector<bool> ended;
    } cases[] = {
        {"abc,def", {"abc", "def"}, {false, true}},
        {"abc,", {"abc"}, {false}},
        {",x", {"", "x"}, {false, true}},
        {" a b ,c", {" a b ", "c"}, {false, true}},
        {"", {}, {}},
        {",,", {"", ""}, {false, false}},
        {"\x83\x2c,x", {"\x83", "", "x"}, {false, false, true}},  // bytes, not characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A block of its own, so that the sanitizer sees a read past the end.
        std::vector<char> bytes(c.text.begin(), c.text.end());
        SvTextReader reader(bytes.data(), static_cast<int>(bytes.size()));
        std::vector<std::string> tokens;
        std::vector<bool> ended;
        std::string token;
        // Each read takes at least one byte, a delimiter if nothing else, so the loop ends. An
        // empty text never enters it, which is why that case expects no tokens.
        while (!reader.IsEnd()) {
            ended.push_back(ReadToken(reader, token));
            tokens.push_back(token);
        }
        EXPECT_EQ(c.tokens, tokens);
        EXPECT_EQ(c.ended, ended);
        // At the end it reads nothing and stays there.
        EXPECT_TRUE(ReadToken(reader, token));
        EXPECT_EQ("", token);
        EXPECT_EQ(0, reader.Remaining());
        EXPECT_TRUE(ReadToken(reader, token));
        EXPECT_EQ(0, reader.Remaining());
    }
}

TEST(ReadToken, AnotherDelimiterAndALongToken) {
    // A token of 8191 bytes has to come back whole, without being cut or split.
    const std::string text = std::string(8191, 'x') + "|rest";
    SvTextReader reader(text.data(), static_cast<int>(text.size()));
    std::string token;
    // With '|' as the delimiter the first token ends there and returns false. The second ends with
    // the text and returns true.
    EXPECT_FALSE(ReadToken(reader, token, '|'));
    EXPECT_EQ(std::string(8191, 'x'), token);
    EXPECT_TRUE(ReadToken(reader, token, '|'));
    EXPECT_EQ("rest", token);
}

}  // namespace
