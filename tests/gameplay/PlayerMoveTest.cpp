// The playing scene's frame of play on the real application object: the
// player's movement through a small chip map (walking, wind, friction, ice,
// walls, jumps, hidden and breakable blocks, ceiling corners, spikes,
// healing, looking down, the debug scroll), the play-time counter, the
// action key on memos, doors and search spots, the pause key and the way
// back to the title, and the end of the game when life runs out. Input is
// given as key events, sounds are seen by the recorder; the stage script,
// the event script, the stage-start screen, the message window, the game
// over and the pause are stub scenes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvJoyStick.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "platform/window/KeyState.h"
#include "support/GameAppFixture.h"
#include "support/SoundRecorder.h"
#include "support/TestFileSystem.h"

namespace {

using Param = SvSceneManager::Param;
using int32 = std::int32_t;

// Chip numbers of the fixture map; maptype.dat gives their types.
enum Chip : int {
    OPEN = 0,
    WALL = 1,
    DOOR = 2,
    HIDDEN = 3,
    MEMO = 4,
    FLOORSPIKE = 5,
    CEILINGSPIKE = 6,
    BROKEN = 7,  // open: what a breakable block becomes
    HEAL = 9,
    ICE = 10,        // a wall, slippery
    BREAKABLE = 11,  // a wall that breaks when struck from below
    SHOWN = 12       // a wall: what a struck hidden block becomes
};
constexpr char kMapTypes[] = "0123456009111";

// Input bits as the device packs them (held).
constexpr int R = SvJoyStick::kRight, L = SvJoyStick::kLeft, D = SvJoyStick::kDown, U = SvJoyStick::kUp,
              A = SvJoyStick::kButtonA, DBG = SvJoyStick::kButton4;

// What the stub scenes saw.
struct Seen {
    static inline int stageScripts = 0;
    static inline int events = 0;
    static inline std::string event;
    static inline int messages = 0;
    static inline std::string message;
    static inline int32 lookDownAtMessage = -1;
    static inline int gameOvers = 0;
    static inline int pauses = 0;
    static inline Param pauseGame = 0;
    static inline int titles = 0;
    static inline int stageStarts = 0;
    static void Clear() {
        stageScripts = events = messages = gameOvers = pauses = titles = stageStarts = 0;
        event.clear();
        message.clear();
        lookDownAtMessage = -1;
        pauseGame = 0;
    }
};

// Scene 10: fills nothing and returns in its first Update.
class StageScriptStub : public CScene {
public:
    void OnInit() override { ++Seen::stageScripts; }
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};
// Scene 9: notes the event and stays until the test ends it.
class EventStub : public CScene {
public:
    void OnInit() override {
        ++Seen::events;
        Seen::event = *reinterpret_cast<const std::string*>(GetManager()->GetParams()[0]);
    }
    void OnDraw(SvDIB*) override {}
};
// Scene 6: notes the text and the look-down offset, stays.
class MessageStub : public CScene {
public:
    void OnInit() override {
        ++Seen::messages;
        Seen::message = reinterpret_cast<const char*>(GetManager()->GetParams()[0]);
        if (Scene_GameMain* game = GetMyApp().GetGameState()) Seen::lookDownAtMessage = game->LookDown;
    }
    void OnDraw(SvDIB*) override {}
};
// Scenes 5 and 8: counted, stay.
class StageStartStub : public CScene {
public:
    void OnInit() override { ++Seen::stageStarts; }
    void OnDraw(SvDIB*) override {}
};
class GameOverStub : public CScene {
public:
    void OnInit() override { ++Seen::gameOvers; }
    void OnDraw(SvDIB*) override {}
};
// Scene 11: asks for the title and returns once Esc is up, as the real
// pause does after T.
class PauseStub : public CScene {
public:
    void OnInit() override {
        ++Seen::pauses;
        Seen::pauseGame = GetManager()->GetParams()[15];
    }
    void Update() override {
        if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) return;
        Scene_GameMain::FromParam(Seen::pauseGame)->ReturnToTitle = 1;
        ReturnScene();
    }
    void OnDraw(SvDIB*) override {}
};
// Scene 2: calls the playing scene the first time it is made.
class TitleStub : public CScene {
public:
    void OnInit() override {
        if (++Seen::titles == 1) GetManager()->CallScene(SCENE_GAMEMAIN);
    }
    void OnDraw(SvDIB*) override {}
};

// The last part of a sound's path.
std::string Base(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

class PlayerMove : public testsupport::GameAppFixture {
protected:
    PlayerMove() : GameAppFixture(EmptyFolder()) {
        Seen::Clear();
        platform::ResetKeyState();
        RegisterGameplayScenes();
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new StageScriptStub; });
        CMySceneFactory::Register(SCENE_SCRIPTCALL, []() -> CScene* { return new EventStub; });
        CMySceneFactory::Register(SCENE_MESSAGE, []() -> CScene* { return new MessageStub; });
        CMySceneFactory::Register(SCENE_STAGESTART, []() -> CScene* { return new StageStartStub; });
        CMySceneFactory::Register(SCENE_GAMEOVER, []() -> CScene* { return new GameOverStub; });
        CMySceneFactory::Register(SCENE_PAUSE, []() -> CScene* { return new PauseStub; });
        CMySceneFactory::Register(SCENE_TITLEMENU, []() -> CScene* { return new TitleStub; });
        gametest::WriteFixedPictures(Folder());
        gametest::WriteRealm(Folder(), 10, 0);
        gametest::WriteRealm(Folder(), 11, 41);
        Write("maptype.dat", kMapTypes);
    }
    void Write(const std::string& name, const std::string& bytes) { Folder().Write("material/DEF/" + name, bytes); }

    // A new game (no initial.dat: chip 17, 8 of realm 10), played once its
    // stage script has returned, on the fixture's stage values.
    Scene_GameMain* Play() {
        Start(SCENE_GAMEMAIN);
        game = App().GetGameState();
        RunFrames(2, false);
        EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
        game->HiddenChip = SHOWN;
        game->IceChip = ICE;
        game->DestroyChip = BREAKABLE;
        game->DestroyedChip = BROKEN;
        return game;
    }

    // Chips 0 to 40 of rows 0 to 12 open, with a floor of walls in row 9
    // (the start chip 17, 8 stands on it), then the chips given.
    void LayMap(const std::vector<std::tuple<int, int, int>>& chips) {
        CChipMap& map = App().GetChipMap();
        for (int row = 0; row <= 12; ++row)
            for (int column = 0; column <= 40; ++column) map.SetChip(column, row, row == 9 ? WALL : OPEN);
        for (const auto& [column, row, chip] : chips) map.SetChip(column, row, chip);
    }
    int ChipOf(int column, int row) { return App().GetChipMap().GetChip(column, row); }

    // The keys of an input mask held from the next frame on.
    void Hold(int mask) {
        static const std::pair<int, SDL_Scancode> kKeys[] = {
            {R, SDL_SCANCODE_RIGHT}, {L, SDL_SCANCODE_LEFT}, {D, SDL_SCANCODE_DOWN},
            {U, SDL_SCANCODE_UP},    {A, SDL_SCANCODE_Z},    {DBG, SDL_SCANCODE_LCTRL}};
        for (const auto& [bit, key] : kKeys)
            if ((mask & bit) != (m_held & bit)) testsupport::PushKey(key, (mask & bit) != 0);
        m_held = mask;
    }
    // Every key up, and the device has seen it: the next key down is new.
    void ReleaseAll() {
        Hold(0);
        App().GetKeyStick().Update();
    }
    // Frames with the keys of `mask` held.
    void Frames(int mask, int count) {
        Hold(mask);
        RunFrames(count, false);
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const std::string& name : sounds.Names()) out.push_back(Base(name));
        return out;
    }
    int ChangesTo(int id) const {
        int n = 0;
        for (const Request& r : Changes())
            if (r.id == id) ++n;
        return n;
    }

    Scene_GameMain* game = nullptr;
    testsupport::SoundRecorder sounds;
    int m_held = 0;
};

// Scroll values that put the player's point P at (x, y).
constexpr int32 SX(int32 x) { return x - 300; }
constexpr int32 SY(int32 y) { return y - 302; }
// Standing on the floor of row 9 at chip 17: P = (553, 256).
constexpr int32 kStandX = SX(17 * 32 + 9);
constexpr int32 kStandY = SY(8 * 32);
// High in the air, well below row 5 and above the floor.
constexpr int32 kHighY = SY(6 * 32 + 12);
constexpr int kAny = INT_MIN;

// --- The physics table --------------------------------------------------------

TEST_F(PlayerMove, PhysicsTable) {
    struct Start {
        int32 scrollX = kStandX, scrollY = kStandY;
        int speedX = 0, speedY = 0, jump = 0, life = 3, timer = 0;
        int onIce = 0, noGrasses = 0, debug = 0, lookDown = 0;
    };
    struct Expect {
        int32 scrollX = kAny, scrollY = kAny;
        int speedX = kAny, speedY = kAny, jump = kAny, life = kAny, timer = kAny, lookDown = kAny, onIce = kAny;
        std::vector<std::string> sounds = {};
        std::vector<std::tuple<int, int, int>> chips = {};  // column, row, chip after
    };
    struct Row {
        const char* label;
        std::vector<std::tuple<int, int, int>> chips;
        Start start;
        int wind, f700;
        std::vector<std::pair<int, int>> input;  // mask, frames
        Expect expect;
    };
    const Row rows[] = {
        // Walking: 2 and then + 1 from rest; 1 more a frame up to 12; the
        // move is SpeedX / 2.
        {"walk right, first frame", {}, {}, 0, 0, {{R, 1}}, {.scrollX = kStandX + 1, .scrollY = kStandY, .speedX = 3, .speedY = 0, .jump = 0}},
        {"walk right, ten frames", {}, {}, 0, 0, {{R, 10}}, {.scrollX = kStandX + 35, .speedX = 12}},
        {"walk right, twelve frames", {}, {}, 0, 0, {{R, 12}}, {.scrollX = kStandX + 47, .speedX = 12}},
        {"walk left, first frame", {}, {}, 0, 0, {{L, 1}}, {.scrollX = kStandX - 1, .speedX = -3}},
        // Wind 1: start speeds 2 - 1 and -2 - 1, the step SpeedX / 2 + 1.
        {"wind 1, right", {}, {}, 1, 0, {{R, 1}}, {.scrollX = kStandX + 2, .speedX = 2}},
        {"wind 1, left", {}, {}, 1, 0, {{L, 1}}, {.scrollX = kStandX - 1, .speedX = -4}},
        {"wind 1 drifts at rest", {}, {}, 1, 0, {{0, 5}}, {.scrollX = kStandX + 5, .speedX = 0}},
        {"wind 1, drift stopped by a wall", {{18, 8, WALL}}, {.scrollX = SX(18 * 32 - 17)}, 1, 0, {{0, 5}},
         {.scrollX = SX(18 * 32 - 17), .speedX = 0}},
        // Friction: 2 a frame, 1 on ice, down to rest and no further.
        {"friction", {}, {.speedX = 6}, 0, 0, {{0, 2}}, {.scrollX = kStandX + 3, .speedX = 2}},
        {"friction on ice", {{17, 9, ICE}}, {.speedX = 6, .onIce = 1}, 0, 0, {{0, 2}},
         {.scrollX = kStandX + 4, .speedX = 4, .onIce = 1}},
        {"friction stops at rest", {}, {.speedX = 3}, 0, 0, {{0, 3}}, {.scrollX = kStandX, .speedX = 0}},
        {"friction stops at rest, left", {}, {.speedX = -3}, 0, 0, {{0, 3}}, {.scrollX = kStandX, .speedX = 0}},
        {"landing off ice", {}, {.onIce = 1}, 0, 0, {{0, 1}}, {.onIce = 0}},
        {"no friction in the air", {}, {.scrollY = kHighY, .speedX = 6, .jump = 1}, 0, 0, {{0, 2}},
         {.scrollX = kStandX + 6, .speedX = 6}},
        {"no walking while knocked back", {}, {.scrollY = kHighY, .speedX = 4, .jump = 3}, 0, 0, {{L, 2}},
         {.scrollX = kStandX + 4, .speedX = 4, .jump = 3}},
        // A wall ahead halves the speed and the player stays.
        {"wall halves the speed", {{18, 8, WALL}}, {.scrollX = SX(17 * 32 + 20), .speedX = 12}, 0, 0, {{R, 1}},
         {.scrollX = SX(17 * 32 + 20), .speedX = 6}},
        {"wall at the knees", {{18, 8, WALL}}, {.scrollX = SX(17 * 32 + 20), .scrollY = SY(8 * 32 - 10), .speedX = 12, .jump = 1}, 0, 0, {{R, 1}},
         {.scrollX = SX(17 * 32 + 20), .speedX = 6}},
        // Jumps: -15 - F700 - |SpeedX / 4|, then 1 more in the air.
        {"jump from rest", {}, {}, 0, 0, {{A, 1}},
         {.scrollY = kStandY - 15, .speedY = -14, .jump = 1, .sounds = {"puu1.wav"}}},
        {"jump at full speed", {}, {.speedX = 12}, 0, 0, {{A | R, 1}},
         {.scrollX = kStandX + 6, .scrollY = kStandY - 18, .speedX = 12, .speedY = -17, .jump = 1, .sounds = {"puu1.wav"}}},
        {"jump bonus F700", {}, {}, 0, 2, {{A, 1}}, {.scrollY = kStandY - 17, .speedY = -16, .jump = 1, .sounds = {"puu1.wav"}}},
        {"short jump halves", {}, {}, 0, 0, {{A, 1}, {0, 1}}, {.scrollY = kStandY - 22, .speedY = -6, .jump = 1, .sounds = {"puu1.wav"}}},
        {"long jump", {}, {}, 0, 0, {{A, 2}}, {.scrollY = kStandY - 29, .speedY = -13, .jump = 1, .sounds = {"puu1.wav"}}},
        {"landed waits for the button's release", {}, {.jump = 2}, 0, 0, {{A, 3}},
         {.scrollY = kStandY, .speedY = 0, .jump = 2, .sounds = {}}},
        {"released after landing, the next press jumps", {}, {.jump = 2}, 0, 0, {{0, 1}, {A, 1}},
         {.speedY = -14, .jump = 1, .sounds = {"puu1.wav"}}},
        {"falling off a ledge: 4 frames on the ground", {{17, 9, OPEN}, {16, 9, OPEN}, {18, 9, OPEN}}, {}, 0, 0, {{0, 4}},
         {.scrollY = kStandY + 6, .speedY = 4, .jump = 0}},
        {"falling off a ledge: in the air after 5", {{17, 9, OPEN}, {16, 9, OPEN}, {18, 9, OPEN}}, {}, 0, 0, {{0, 5}},
         {.scrollY = kStandY + 10, .speedY = 5, .jump = 1}},
        {"fall speed at most 15", {}, {.scrollY = SY(0), .speedY = 15, .jump = 1}, 0, 0, {{0, 1}},
         {.scrollY = SY(15), .speedY = 15}},
        {"landing ends a knock-back", {}, {.scrollY = kStandY - 3, .speedY = 5, .jump = 3}, 0, 0, {{0, 1}},
         {.scrollY = kStandY, .speedY = 0, .jump = 2}},
        {"landing after LANDING", {}, {.scrollY = kStandY - 3, .speedY = 5, .jump = 4}, 0, 0, {{0, 1}},
         {.scrollY = kStandY, .speedY = 0, .jump = 2}},
        // Blocks above the head (row 5), rising at -10 with the button held.
        {"hidden block from below", {{17, 5, HIDDEN}}, {.scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollY = SY(6 * 32 + 11), .speedY = 0, .jump = 1, .sounds = {"kick.wav"}, .chips = {{17, 5, SHOWN}}}},
        {"hidden block on the left, no bounce off what it became", {{16, 5, HIDDEN}},
         {.scrollX = SX(17 * 32 + 2), .scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollX = SX(17 * 32 + 2), .scrollY = SY(6 * 32 + 11), .speedY = 0, .sounds = {"kick.wav"}, .chips = {{16, 5, SHOWN}, {17, 5, OPEN}}}},
        {"hidden block does nothing to a fall", {{17, 6, HIDDEN}}, {.scrollY = SY(6 * 32 + 20), .speedY = 2, .jump = 1}, 0, 0, {{0, 1}},
         {.scrollY = SY(6 * 32 + 22), .speedY = 3, .sounds = {}, .chips = {{17, 6, HIDDEN}}}},
        {"rising with nothing overhead is not slowed", {}, {.scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollY = kHighY - 10, .speedY = -9, .jump = 1, .sounds = {}}},
        {"breakable block", {{17, 5, BREAKABLE}}, {.scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollY = kHighY - 10, .speedY = -4, .sounds = {"STAB1.wav"}, .chips = {{17, 5, BROKEN}}}},
        {"ceiling corner: slide left", {{17, 5, WALL}}, {.scrollX = SX(17 * 32 + 2), .scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollX = SX(17 * 32 + 2) - 6, .scrollY = kHighY - 10, .speedY = -9, .jump = 1, .sounds = {}}},
        {"ceiling corner: slide right", {{17, 5, WALL}}, {.scrollX = SX(17 * 32 + 30), .scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollX = SX(17 * 32 + 30) + 6, .scrollY = kHighY - 10, .speedY = -9, .sounds = {}}},
        {"ceiling: bounce", {{16, 5, WALL}, {17, 5, WALL}}, {.scrollX = SX(17 * 32 + 2), .scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollX = SX(17 * 32 + 2), .scrollY = SY(6 * 32 + 11), .speedY = 4, .jump = 1, .sounds = {"kick.wav"}}},
        // Spikes: -1 life and 50 frames without harm.
        {"floor spike", {{17, 8, FLOORSPIKE}}, {}, 0, 0, {{0, 1}},
         {.scrollY = kStandY - 10, .speedY = -9, .jump = 3, .life = 2, .timer = 50, .sounds = {"STAB2.wav"}}},
        {"floor spike while invincible", {{17, 8, FLOORSPIKE}}, {.timer = 2}, 0, 0, {{0, 1}},
         {.scrollY = kStandY, .speedY = 0, .life = 3, .timer = 1, .sounds = {}}},
        {"ceiling spike at rest", {{17, 7, CEILINGSPIKE}}, {}, 0, 0, {{0, 1}}, {.life = 3, .timer = 0, .sounds = {}}},
        {"ceiling spike while rising", {{17, 5, CEILINGSPIKE}}, {.scrollY = kHighY, .speedY = -10, .jump = 1}, 0, 0, {{A, 1}},
         {.scrollY = kHighY - 10, .speedY = -9, .life = 2, .timer = 50, .sounds = {"STAB2.wav"}}},
        // Healing spots with the action key.
        {"healing at full life is silent", {{17, 8, HEAL}}, {}, 0, 0, {{U, 1}}, {.life = 3, .timer = 0, .sounds = {}}},
        {"healing", {{17, 8, HEAL}}, {.life = 2}, 0, 0, {{U, 1}}, {.life = 3, .timer = 9, .sounds = {"ki.wav"}}},
        {"healing needs the key newly pressed", {{17, 8, HEAL}}, {.life = 1}, 0, 0, {{U, 12}}, {.life = 2, .sounds = {"ki.wav"}}},
        // Looking down: 6 a frame up to 132 on the ground.
        {"look down", {}, {}, 0, 0, {{D, 22}}, {.lookDown = 132}},
        {"look down stops at 132", {}, {}, 0, 0, {{D, 30}}, {.lookDown = 132}},
        {"look down comes back", {}, {}, 0, 0, {{D, 22}, {0, 21}}, {.lookDown = 6}},
        {"look down comes back whole", {}, {}, 0, 0, {{D, 22}, {0, 22}}, {.lookDown = 0}},
        {"no looking down with GRASSES,NO", {}, {.noGrasses = 1}, 0, 0, {{D, 10}}, {.lookDown = 0}},
        {"no looking down in the air", {}, {.scrollY = kHighY, .jump = 1}, 0, 0, {{D, 5}}, {.lookDown = 0}},
        // The debug scroll: 16 a frame, wrapped into the world.
        {"debug scroll left from 0", {}, {.scrollX = 0, .scrollY = 100, .debug = 1}, 0, 0, {{DBG | L, 1}},
         {.scrollX = 8176, .scrollY = 100, .speedY = 0}},
        {"debug scroll right past the end", {}, {.scrollX = 8180, .scrollY = 100, .debug = 1}, 0, 0, {{DBG | R, 1}},
         {.scrollX = 4, .scrollY = 100}},
        {"debug scroll up and down", {}, {.scrollX = 40, .scrollY = 8, .debug = 1}, 0, 0, {{DBG | U, 1}},
         {.scrollX = 40, .scrollY = 8184}},
        {"button D without DebugOnly is play", {}, {.scrollX = 40, .scrollY = kStandY}, 0, 0, {{DBG | L, 1}},
         {.scrollX = 39, .scrollY = kStandY, .speedX = -3}},
    };

    Play();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ReleaseAll();
        LayMap(row.chips);
        game->ScrollX = row.start.scrollX;
        game->ScrollY = row.start.scrollY;
        game->SpeedX = row.start.speedX;
        game->SpeedY = row.start.speedY;
        game->JumpState = row.start.jump;
        game->FallCount = 0;
        game->Life = row.start.life;
        game->MaxLife = 3;
        game->InvincibleTimer = row.start.timer;
        game->OnIce = static_cast<Scene_GameMain::byte>(row.start.onIce);
        game->NoGrasses = static_cast<Scene_GameMain::byte>(row.start.noGrasses);
        game->DebugOnly = static_cast<Scene_GameMain::byte>(row.start.debug);
        game->LookDown = row.start.lookDown;
        game->Wind = row.wind;
        game->Flag[Scene_GameMain::FLAG_JUMPBONUS] = row.f700;
        sounds.Clear();

        for (const auto& [mask, count] : row.input) Frames(mask, count);

        ASSERT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
        const Expect& e = row.expect;
        if (e.scrollX != kAny) {
            EXPECT_EQ(e.scrollX, game->ScrollX);
        }
        if (e.scrollY != kAny) {
            EXPECT_EQ(e.scrollY, game->ScrollY);
        }
        if (e.speedX != kAny) {
            EXPECT_EQ(e.speedX, game->SpeedX);
        }
        if (e.speedY != kAny) {
            EXPECT_EQ(e.speedY, game->SpeedY);
        }
        if (e.jump != kAny) {
            EXPECT_EQ(e.jump, game->JumpState);
        }
        if (e.life != kAny) {
            EXPECT_EQ(e.life, game->Life);
        }
        if (e.timer != kAny) {
            EXPECT_EQ(e.timer, game->InvincibleTimer);
        }
        if (e.lookDown != kAny) {
            EXPECT_EQ(e.lookDown, game->LookDown);
        }
        if (e.onIce != kAny) {
            EXPECT_EQ(e.onIce, game->OnIce);
        }
        EXPECT_EQ(e.sounds, Sounds());
        for (const auto& [column, r, chip] : e.chips) EXPECT_EQ(chip, ChipOf(column, r)) << column << "," << r;
    }
}

TEST_F(PlayerMove, WalkingSpeedGrowsByOneAFrameUpTo12) {
    Play();
    LayMap({});
    game->ScrollX = kStandX;
    game->ScrollY = kStandY;
    Hold(R);
    int32 x = game->ScrollX;
    for (int frame = 1; frame <= 14; ++frame) {
        Frame(false);
        const int expected = frame < 10 ? frame + 2 : 12;
        EXPECT_EQ(expected, game->SpeedX) << frame;
        EXPECT_EQ(x + expected / 2, game->ScrollX) << frame;
        x = game->ScrollX;
    }
}

TEST_F(PlayerMove, AFloorSpikeIsHarmlessForThe49FramesAfterItAndHurtsInThe50th) {
    Play();
    LayMap({{17, 8, FLOORSPIKE}});
    // Standing on the spike, put back there before every frame.
    const auto stand = [&] {
        game->ScrollX = kStandX;
        game->ScrollY = kStandY;
        game->SpeedY = 0;
        game->JumpState = 0;
    };
    game->Life = 3;
    stand();
    Frame(false);
    ASSERT_EQ(2, game->Life);
    ASSERT_EQ(50, game->InvincibleTimer);
    for (int frame = 1; frame <= 49; ++frame) {
        stand();
        Frame(false);
        ASSERT_EQ(2, game->Life) << frame;
    }
    stand();
    Frame(false);
    EXPECT_EQ(1, game->Life);
    EXPECT_EQ(50, game->InvincibleTimer);
    EXPECT_EQ(-9, game->SpeedY);
}

// --- Life running out ----------------------------------------------------------

TEST_F(PlayerMove, TheLastLifeLostEndsTheGameOnce) {
    struct Case {
        const char* label;
        std::vector<std::tuple<int, int, int>> chips;
        int32 scrollY, speedY, jump;
        int input;
        int life;
        // The frame ended there: what the rest of it would have changed
        // stays.
        int32 expectedScrollY, expectedSpeedY;
    };
    const Case cases[] = {
        {"floor spike", {{17, 8, FLOORSPIKE}}, kStandY, 0, 0, 0, 1, kStandY, -10},
        {"ceiling spike", {{17, 5, CEILINGSPIKE}}, kHighY, -10, 1, A, 1, kHighY - 10, -10},
        {"life lost elsewhere (LIFELOSE)", {}, kStandY - 5, 3, 1, 0, 0, kStandY - 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Seen::Clear();
        Play();
        LayMap(c.chips);
        ReleaseAll();
        game->ScrollX = kStandX;
        game->ScrollY = c.scrollY;
        game->SpeedY = c.speedY;
        game->JumpState = c.jump;
        game->Life = c.life;
        const int before = ChangesTo(SCENE_GAMEOVER);
        Frames(c.input, 1);
        EXPECT_EQ(before + 1, ChangesTo(SCENE_GAMEOVER));
        EXPECT_EQ(c.expectedScrollY, game->ScrollY);
        EXPECT_EQ(c.expectedSpeedY, game->SpeedY);
        RunFrames(3, false);
        EXPECT_EQ(SCENE_GAMEOVER, Manager().GetSceneId());
        EXPECT_EQ(1, Seen::gameOvers);
        EXPECT_EQ(before + 1, ChangesTo(SCENE_GAMEOVER));
        EndScenes();
    }
}

TEST_F(PlayerMove, ALethalSpikeInTheFrameOfAnItemsEventLeavesTheEventAndEndsTheGameAfterIt) {
    Play();
    LayMap({{17, 8, FLOORSPIKE}});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = kStandY;
    game->Life = 1;
    // An item at the player's point, with an event.
    game->ItemCount = 1;
    Scene_GameMain::ItemRow& item = game->ItemTable[0];
    item = Scene_GameMain::ItemRow{};
    item.Kind = 1;
    item.Visible = 1;
    item.X = game->PlayerX();
    item.Y = game->PlayerY();
    std::snprintf(item.EventName, sizeof item.EventName, "%s", "GOTKEY");
    Frames(0, 1);
    EXPECT_EQ(0, game->Life);
    EXPECT_EQ(1, Seen::events);
    EXPECT_EQ("GOTKEY", Seen::event);
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
    EXPECT_EQ(0, ChangesTo(SCENE_GAMEOVER));
    RunFrames(3, false);
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
    EXPECT_EQ(0, Seen::gameOvers);
    // The event ends: the first frame of play after it brings the game
    // over, once.
    Manager().ReturnScene();
    RunFrames(1, false);
    EXPECT_EQ(1, ChangesTo(SCENE_GAMEOVER));
    RunFrames(3, false);
    EXPECT_EQ(SCENE_GAMEOVER, Manager().GetSceneId());
    EXPECT_EQ(1, Seen::gameOvers);
    EXPECT_EQ(1, ChangesTo(SCENE_GAMEOVER));
}

TEST_F(PlayerMove, ALethalSpikeInTheFrameOfAMemoLeavesTheMemoAndEndsTheGameAfterIt) {
    Write("RE10F.dat", "MEMO17_6 = 石板の文字\r\n");
    Play();
    // The memo at the head as the frame starts; the spike overhead once the
    // player has risen by 15.
    LayMap({{17, 6, MEMO}, {17, 5, CEILINGSPIKE}});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = SY(6 * 32 + 20);
    game->SpeedY = -15;
    game->JumpState = 1;
    game->Life = 1;
    Frames(U | A, 1);
    EXPECT_EQ(0, game->Life);
    EXPECT_EQ(1, Seen::messages);
    EXPECT_EQ(SCENE_MESSAGE, Manager().GetSceneId());
    EXPECT_EQ(0, ChangesTo(SCENE_GAMEOVER));
    RunFrames(3, false);
    EXPECT_EQ(SCENE_MESSAGE, Manager().GetSceneId());
    // The memo ends: the next frame of play brings the game over, once.
    Manager().ReturnScene();
    RunFrames(1, false);
    EXPECT_EQ(1, ChangesTo(SCENE_GAMEOVER));
    RunFrames(3, false);
    EXPECT_EQ(SCENE_GAMEOVER, Manager().GetSceneId());
    EXPECT_EQ(1, Seen::gameOvers);
    EXPECT_EQ(1, ChangesTo(SCENE_GAMEOVER));
}

TEST_F(PlayerMove, ALethalSpikeInTheFrameOfASearchEventLeavesTheEventAndEndsTheGameAfterIt) {
    Write("RE10F.dat", "SEARCH17_8 = TRAP\r\n");
    Play();
    LayMap({{17, 8, FLOORSPIKE}});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = kStandY;
    game->Life = 1;
    // The spike of this frame comes first: the search does not start.
    Frames(U, 1);
    EXPECT_EQ(0, Seen::events);
    EXPECT_EQ(1, ChangesTo(SCENE_GAMEOVER));
}

// --- Check: counters and play time -------------------------------------------

TEST_F(PlayerMove, PlayTimeCarriesIntoF742AndStandsStillDuringAWarp) {
    Play();
    struct Case {
        int warpMode;
        int32 playTime;
        int32 expectedTime, expectedRoute;
    };
    const Case cases[] = {
        {0, 9999, 0, 6}, {0, 41, 42, 5}, {0, 12345, 0, 6}, {1, 9999, 9999, 5}, {50, 9999, 9999, 5}, {51, 9999, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "WarpMode " << c.warpMode << ", F741 " << c.playTime);
        game->WarpMode = c.warpMode;
        game->FadeCounter = 0;
        game->Flag[Scene_GameMain::FLAG_PLAYTIME] = c.playTime;
        game->Flag[Scene_GameMain::FLAG_ROUTE] = 5;
        const int32 frames = game->FrameCount;
        game->Check();
        EXPECT_EQ(c.expectedTime, game->Flag[Scene_GameMain::FLAG_PLAYTIME]);
        EXPECT_EQ(c.expectedRoute, game->Flag[Scene_GameMain::FLAG_ROUTE]);
        EXPECT_EQ(frames + 1, game->FrameCount);
    }
    game->WarpMode = 0;
}

TEST_F(PlayerMove, AnimationCounterAndWalkPhase) {
    Play();
    struct Case {
        int warpMode;
        int32 anim;
        int32 expectedAnim, expectedPhase;
    };
    const Case cases[] = {
        {0, 5, 6, 1}, {0, 71, 72, 0}, {0, 65535, 65536, 10922 % 12}, {0, 65536, 1, 0}, {1, 5, 5, -1}, {50, 5, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "WarpMode " << c.warpMode << ", AnimCount " << c.anim);
        game->WarpMode = c.warpMode;
        game->FadeCounter = 0;
        game->AnimCount = c.anim;
        game->WalkPhase = -1;
        game->Check();
        EXPECT_EQ(c.expectedAnim, game->AnimCount);
        EXPECT_EQ(c.expectedPhase, game->WalkPhase);
    }
    game->WarpMode = 0;
}

// --- The action key ---------------------------------------------------------------

TEST_F(PlayerMove, AMemoShowsItsTextWithTheViewBackAtRest) {
    Write("RE10F.dat", "MEMO17_7 = 古い石板に文字が刻まれている。\r\n");
    Play();
    LayMap({{17, 7, MEMO}});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = kStandY;
    game->LookDown = 30;
    Frames(U, 1);
    EXPECT_EQ(1, Seen::messages);
    EXPECT_EQ("古い石板に文字が刻まれている。", Seen::message);
    EXPECT_EQ(0, Seen::lookDownAtMessage);
    EXPECT_EQ(SCENE_MESSAGE, Manager().GetSceneId());
    Manager().ReturnScene();
    // Held up is no new press: the memo does not open again.
    RunFrames(5, false);
    EXPECT_EQ(1, Seen::messages);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
}

TEST_F(PlayerMove, AMemoWithoutTextAndAChipThatIsNoMemoShowNothing) {
    Write("RE10F.dat", "MEMO17_7 =\r\nMEMO18_7 = つかない\r\n");
    Play();
    LayMap({{17, 7, MEMO}, {18, 7, OPEN}});
    for (const int32 x : {kStandX, kStandX + 32}) {
        ReleaseAll();
        game->ScrollX = x;
        game->ScrollY = kStandY;
        Frames(U, 1);
    }
    EXPECT_EQ(0, Seen::messages);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
}

TEST_F(PlayerMove, ADoorWithAnEmptyTextOrNoneDoesNothing) {
    Write("RE10F.dat", "DOOR17_8 =\r\n");
    Play();
    LayMap({{17, 8, DOOR}, {18, 8, DOOR}});
    const size_t entries = App().GetRealmTable().size();
    for (const int32 x : {kStandX, kStandX + 32}) {
        ReleaseAll();
        sounds.Clear();
        game->ScrollX = x;
        game->ScrollY = kStandY;
        Frames(U, 1);
        EXPECT_EQ(0, game->WarpMode);
        EXPECT_EQ(std::vector<std::string>{}, Sounds());
    }
    // Looking up a key does not add it.
    EXPECT_EQ(entries, App().GetRealmTable().size());
}

TEST_F(PlayerMove, ADoorWithASearchEventWaitsForTheEventAndWarpsAfterIt) {
    Write("RE10F.dat", "DOOR17_8 = 1002,5,3,0\r\nSEARCH17_8 = OPENDOOR\r\n");
    Play();
    LayMap({{17, 8, DOOR}});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = kStandY;
    const int scripts = Seen::stageScripts;
    Frames(U, 1);
    EXPECT_EQ(1, Seen::events);
    EXPECT_EQ("OPENDOOR", Seen::event);
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
    EXPECT_EQ(51, game->WarpMode);
    EXPECT_EQ(5, game->InvincibleTimer);
    EXPECT_EQ(1002, game->Stage);
    // Nothing moves on while the event runs.
    RunFrames(10, false);
    EXPECT_EQ(51, game->WarpMode);
    EXPECT_EQ(kStandX, game->ScrollX);
    // The event ends: the fade runs, the view jumps, the stage is filled.
    Manager().ReturnScene();
    Frames(0, 1);
    EXPECT_EQ(1, game->WarpMode);
    RunFrames(31, false);
    EXPECT_EQ(5 * 32 - 291, game->ScrollX);
    EXPECT_EQ(3 * 32 - 302, game->ScrollY);
    EXPECT_EQ(scripts + 1, Seen::stageScripts);
    RunFrames(3, false);
    EXPECT_EQ(1, Seen::stageStarts);
    EXPECT_EQ(SCENE_STAGESTART, Manager().GetSceneId());
}

TEST_F(PlayerMove, ASearchSpotStartsItsEventOnlyWhenNotInvincible) {
    Write("RE10F.dat", "SEARCH17_8 = LOOK\r\n");
    Play();
    LayMap({});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = kStandY;
    game->InvincibleTimer = 3;
    Frames(U, 1);
    EXPECT_EQ(0, Seen::events);
    ReleaseAll();
    game->InvincibleTimer = 0;
    Frames(U, 1);
    EXPECT_EQ(1, Seen::events);
    EXPECT_EQ("LOOK", Seen::event);
    EXPECT_EQ(5, game->InvincibleTimer);
    // The frame goes on below the event: the player still lands.
    EXPECT_EQ(kStandY, game->ScrollY);
}

TEST_F(PlayerMove, ADoorWarpToAnotherRealmLoadsItOnceAndFillsTheStageOnce) {
    Write("RE10F.dat", "DOOR17_8 = 1003,4,6,11\r\n");
    Play();
    LayMap({{17, 8, DOOR}});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = kStandY;
    const int scripts = Seen::stageScripts;
    testsupport::TestFileSystem files;
    Frames(U, 1);
    EXPECT_EQ(1, game->WarpMode);
    EXPECT_EQ(std::vector<std::string>{"fall.wav"}, Sounds());
    // The door's frame ends there: the player does not land or move on.
    RunFrames(40, false);
    EXPECT_EQ(1, files.Opens("m-map11.dat"));
    EXPECT_EQ(0, files.Opens("m-map10.dat"));
    EXPECT_EQ(scripts + 1, Seen::stageScripts);
    EXPECT_EQ(11, game->Realm);
    EXPECT_EQ(1003, game->Stage);
    EXPECT_EQ(41, App().GetChipMap().GetChip(0, 0));
    EXPECT_EQ(4 * 32 + 9, game->PlayerX());
    EXPECT_EQ(6 * 32, game->PlayerY());
    EXPECT_EQ(1, Seen::stageStarts);
    EXPECT_EQ(SCENE_STAGESTART, Manager().GetSceneId());
}

// --- The pause and the way back to the title ---------------------------------

TEST_F(PlayerMove, EscPausesAndThePausesTitleRequestEndsThePlayingSceneOnce) {
    Start(SCENE_TITLEMENU);
    RunFrames(3, false);
    ASSERT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    game = App().GetGameState();
    ASSERT_NE(nullptr, game);

    KeyDown(SDL_SCANCODE_ESCAPE);
    Frame(false);
    EXPECT_EQ(1, Seen::pauses);
    EXPECT_EQ(game->ToParam(), Seen::pauseGame);
    EXPECT_EQ(SCENE_PAUSE, Manager().GetSceneId());
    RunFrames(3, false);  // Esc still down: the pause waits
    EXPECT_EQ(SCENE_PAUSE, Manager().GetSceneId());
    EXPECT_EQ(0, game->ReturnToTitle);
    KeyUp(SDL_SCANCODE_ESCAPE);
    Frame(false);  // the pause asks for the title and returns
    EXPECT_EQ(1, game->ReturnToTitle);
    const size_t before = Requests().size();
    Frame(false);  // the playing scene clears the flag and ends
    EXPECT_EQ(0, game->ReturnToTitle);
    ASSERT_EQ(before + 1, Requests().size());
    EXPECT_EQ(SvSceneManager::REQ_RETURN, Requests().back().kind);
    RunFrames(3, false);
    EXPECT_EQ(SCENE_TITLEMENU, Manager().GetSceneId());
    EXPECT_EQ(2, Seen::titles);
    EXPECT_EQ(1, Seen::pauses);
    EXPECT_EQ(nullptr, App().GetGameState());
}

TEST_F(PlayerMove, NothingMovesDuringAWarpsFade) {
    Play();
    LayMap({});
    ReleaseAll();
    game->ScrollX = kStandX;
    game->ScrollY = kStandY - 40;  // in the air
    game->SpeedX = 0;
    game->SpeedY = 0;
    game->WarpMode = 1;
    game->FadeCounter = 0;
    game->InvincibleTimer = 7;
    Frames(R | A, 3);
    EXPECT_EQ(kStandX, game->ScrollX);
    EXPECT_EQ(kStandY - 40, game->ScrollY);
    EXPECT_EQ(0, game->SpeedX);
    EXPECT_EQ(0, game->SpeedY);
    EXPECT_EQ(7, game->InvincibleTimer);
    EXPECT_EQ(3, game->FadeCounter);
}

TEST_F(PlayerMove, ScrollAndSpeedsWrapInsteadOfOverflowing) {
    Play();
    LayMap({});
    ReleaseAll();
    game->ScrollX = INT_MAX - 1;
    game->ScrollY = INT_MAX - 5;
    game->Wind = INT_MAX;
    game->SpeedY = 15;
    game->JumpState = 1;
    game->Flag[Scene_GameMain::FLAG_JUMPBONUS] = INT_MAX;
    Frames(R | A, 3);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    game->DebugOnly = 1;
    game->ScrollX = INT_MIN;
    game->ScrollY = INT_MIN + 3;
    Frames(DBG | L | U, 1);
    EXPECT_GE(game->ScrollX, 0);
    EXPECT_LT(game->ScrollX, 8192);
    EXPECT_GE(game->ScrollY, 0);
    EXPECT_LT(game->ScrollY, 8192);
}

}  // namespace
