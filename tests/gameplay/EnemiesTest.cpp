// The touches, enemies and characters of a frame of play on the real
// application object: a small map whose chips the tests set directly, rows
// of the stage tables set directly, a stub event-script scene (9) that
// records the event it was started with, and sounds seen by the recorder.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"
#include "support/SoundRecorder.h"

namespace {

using Enemy = Scene_GameMain::EnemyRow;
using Chara = Scene_GameMain::CharaRow;

// Scene 10: fills nothing and returns in its first Update.
class StageScriptStub : public CScene {
public:
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

// Scene 9: records the event it was started with and stays until the test
// ends it.
class EventStub : public CScene {
public:
    // Shared by all stubs, so the list outlives the scenes that filled it. The fixture's
    // constructor clears it for each test; a test that restarts the game in a loop must clear it
    // itself.
    static inline std::vector<std::string> started;
    void OnInit() override {
        // Parameter 0 is an untyped slot that must hold the address of a std::string; nothing here
        // can check that. The text is copied, so the stub keeps its name after the caller's string
        // is gone.
        name = *reinterpret_cast<const std::string*>(GetManager()->GetParams()[0]);
        started.push_back(name);
    }
    void OnDraw(SvDIB*) override {}
    std::string name;
};

// Chip numbers of the test map and their types.
constexpr int kOpen = 0;
constexpr int kWall = 1;
constexpr int kSpike = 5;
// A chip number of 256 + 1: type 1 when taken modulo 256, open as it is.
constexpr int kWallMod256 = 257;

// Pixel centre of a chip.
constexpr int Centre(int c) { return c * 32 + 16; }

// The map of every test: a floor on row 6 from column 0 to 40, and a floor
// spike at column 4 of row 5, the row the walkers walk in.
constexpr int kFloorRow = 6;
constexpr int kWalkY = Centre(5);  // 176: Y + 16 lies in the floor row

// Cuts after the last slash of either kind, so "a/b\\miss.wav" gives "miss.wav". A path without a
// slash comes back whole.
std::string BaseName(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

class Enemies : public testsupport::GameAppFixture {
protected:
    // The stub factories are registered after RegisterGameplayScenes, so theirs is the later
    // registration for scenes 9 and 10. The pictures and the realm data must be in the folder
    // before Play starts the scene that needs them.
    Enemies() : GameAppFixture(EmptyFolder()) {
        EventStub::started.clear();
        RegisterGameplayScenes();
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new StageScriptStub; });
        CMySceneFactory::Register(SCENE_SCRIPTCALL, []() -> CScene* { return new EventStub; });
        gametest::WriteFixedPictures(Folder());
        gametest::WriteRealm(Folder(), 10, 0);
    }

    // A game whose stage script has returned, on the test map, with the
    // player far from everything and no rows.
    Scene_GameMain* Play() {
        Start(SCENE_GAMEMAIN);
        Scene_GameMain* game = App().GetGameState();
        // Two frames let the stage script stub open and return, so the playing scene is on top
        // again and the tests can call its methods directly.
        RunFrames(2, false);
        EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
        if (!game) return nullptr;
        // The table needs more than 257 entries so that kWallMod256 can be looked up both as 257
        // and as 1. Everything not named below is open.
        game->ChipTypeTable.assign(300, kOpen);
        game->ChipTypeTable[kWall] = 1;
        game->ChipTypeTable[kSpike] = 5;
        game->ChipTypeTable[kWallMod256] = 0;
        for (int column = 0; column <= 40; ++column) SetChip(column, kFloorRow, kWall);
        SetChip(4, 5, kSpike);
        // With the counts at 0, rows that the stage load may have left in the tables are not
        // visited. Each test writes its own rows and raises the counts.
        game->EnemyCount = game->ItemCount = game->CrystalCount = game->CharaCount = 0;
        // Far enough away that no enemy near the test floor sees the player: the turner looks less
        // than 250 px and the chaser less than 195 px along x. A test that wants contact moves the
        // player afterwards.
        PlaceAt(game, 5000, 5000);
        game->SpeedX = game->SpeedY = 0;
        game->JumpState = 0;
        game->InvincibleTimer = 0;
        game->Life = game->MaxLife = 3;
        // The recorder is already listening while the scene starts, so this comes last; the tests
        // then compare whole lists of the sounds made after Play.
        sounds.Clear();
        return game;
    }
    void SetChip(int column, int row, int n) { App().GetChipMap().SetChip(column, row, n); }
    // The player's point P at (x, y).
    static void PlaceAt(Scene_GameMain* game, int x, int y) {
        // The player is fixed on the screen and the map scrolls under him, so his point is
        // (ScrollX + 300, ScrollY + 302). Placing him at (1000, 1000) gives a scroll of (700,
        // 698).
        game->ScrollX = x - 300;
        game->ScrollY = y - 302;
    }
    // Builds a row that is active and ready to move. The tests count on the fields not set here,
    // such as Dir, Wait, AccelX and AccelY, starting at 0.
    static Enemy MakeEnemy(int type, int x, int y, const char* script, int speed) {
        Enemy e;
        e.Type = type;
        e.X = x;
        e.Y = y;
        e.EnemyActScript = script;
        e.Active = 1;
        e.Speed = speed;
        return e;
    }
    // Copies the rows from index 0 on and sets the count to match. Whole rows are replaced, so no
    // counter or direction from an earlier case survives; rows behind the count keep their old
    // content.
    static void SetEnemies(Scene_GameMain* game, const std::vector<Enemy>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) game->EnemyTable[i] = rows[i];
        game->EnemyCount = static_cast<int>(rows.size());
    }
    static Chara MakeChara(int kind, int x, int y, const char* script, int speed) {
        Chara c;
        c.Kind = kind;
        c.X = x;
        c.Y = y;
        c.Script = script;
        c.Speed = speed;
        // Touch must be 1 for a character to move: a patrol with Touch 0 stands still, and the
        // script command "0" clears it.
        c.Touch = 1;
        return c;
    }
    static void SetItem(Scene_GameMain* game, int row, int kind, int x, int y, int flag, const char* event) {
        Scene_GameMain::ItemRow& item = game->ItemTable[row];
        item = Scene_GameMain::ItemRow{};
        item.Kind = kind;
        item.X = x;
        item.Y = y;
        item.Visible = 1;
        item.FlagNo = flag;
        // The row was zeroed just above and at most size - 1 bytes are copied, so the name keeps
        // its final zero even when the text is too long.
        std::strncpy(item.EventName, event, sizeof item.EventName - 1);
        // The count grows to include this row but does not shrink, so rows can be filled in any
        // order. Setting row 1 alone gives a count of 2, and row 0 is then visited as well.
        game->ItemCount = std::max(game->ItemCount, row + 1);
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const std::string& name : sounds.Names()) out.push_back(BaseName(name));
        return out;
    }
    // Searches all recorded scene changes, not just the latest, so a false result means that no
    // change to this scene was asked for at all.
    bool ChangedTo(int id) const {
        for (const Request& r : Changes())
            if (r.id == id) return true;
        return false;
    }
    // Null when the scene on top is not the event stub, so callers assert on it before reading the
    // name.
    EventStub* CurrentEvent() { return dynamic_cast<EventStub*>(Manager().GetScene()); }

    testsupport::SoundRecorder sounds;
    testsupport::LogRecorder log;
};

// --- Movement ------------------------------------------------------------------

TEST_F(Enemies, EnemyMovementByTypeAndScript) {
    struct Case {
        const char* label;
        int type;
        const char* script;
        int speed, x, y, dir;
        int frames;
        int expectX, expectY, expectType, expectActive;
        std::vector<std::string> sounds;
    };
    const int x0 = Centre(10);  // 336
    // The edge cases follow from the chip borders. Column 40 ends at x 1311: the walker goes from
    // 1304 to 1308, spends a frame turning because 1312 has no floor, then steps back to 1304. The
    // diver steps to 1312 and falls 4 in the third frame. At the spike it moves from 164 to 160,
    // the first pixel of column 5, and dies there because the next step would enter column 4.
    const Case cases[] = {
        // Each command lasts until its counter passes 15: four frames of 4.
        {"scripted 6666 4444, 4 frames", 9, "66664444", 4, x0, kWalkY, 0, 4, x0 + 16, kWalkY, 9, 1, {}},
        {"scripted 6666 4444, 16 frames", 9, "66664444", 4, x0, kWalkY, 0, 16, x0 + 64, kWalkY, 9, 1, {}},
        {"scripted 6666 4444, 32 frames", 9, "66664444", 4, x0, kWalkY, 0, 32, x0, kWalkY, 9, 1, {}},
        {"scripted 6666 4444, 40 frames", 9, "66664444", 4, x0, kWalkY, 0, 40, x0 + 32, kWalkY, 9, 1, {}},
        {"scripted keypad 3 goes down-right", 9, "3", 2, x0, Centre(2), 0, 3, x0 + 6, Centre(2) + 6, 9, 1, {}},
        {"scripted keypad 7 goes up-left", 10, "7", 2, x0, Centre(2), 0, 1, x0 - 2, Centre(2) - 2, 10, 1, {}},
        {"scripted 0 is gone", 9, "0", 4, x0, kWalkY, 0, 3, x0, kWalkY, 9, 0, {}},
        // The conversion takes a frame; then it walks right on the floor.
        {"scripted +X becomes a walker heading right", 9, "+X", 4, x0, kWalkY, 0, 5, x0 + 16, kWalkY, 1, 1, {}},
        {"scripted -x becomes a walker heading left", 10, "-x", 4, x0, kWalkY, 0, 5, x0 - 16, kWalkY, 1, 1, {}},
        {"scripted +Y becomes a vertical mover", 9, "+Y", 4, x0, Centre(2), 0, 3, x0, Centre(2) + 8, 2, 1, {}},
        {"walker +X walks right", 1, "+X", 4, x0, kWalkY, 0, 5, x0 + 20, kWalkY, 1, 1, {}},
        {"walker with another script walks left", 1, "+Y", 4, x0, kWalkY, 0, 5, x0 - 20, kWalkY, 1, 1, {}},
        {"walker with no script walks left", 1, "", 4, x0, kWalkY, 0, 5, x0 - 20, kWalkY, 1, 1, {}},
        {"walker walks over a floor spike", 1, "", 4, Centre(5) - 12, kWalkY, 0, 2, Centre(5) - 20, kWalkY, 1, 1, {}},
        {"diver dies walking into a floor spike", 7, "", 4, Centre(5) - 12, kWalkY, 0, 2, Centre(5) - 16, kWalkY, 7, 0,
         {"miss.wav"}},
        // No floor below: it falls by its speed.
        {"walker without a floor falls", 1, "", 3, Centre(50), kWalkY, 0, 2, Centre(50), kWalkY + 6, 1, 1, {}},
        // At the floor's end (column 40) a walker turns, a diver walks on.
        {"walker turns at the floor's end", 1, "+X", 4, Centre(40) + 8, kWalkY, 0, 3, Centre(40) + 8, kWalkY, 1, 1, {}},
        {"diver walks off the floor's end", 7, "+X", 4, Centre(40) + 8, kWalkY, 0, 3, Centre(40) + 16, kWalkY + 4, 7, 1,
         {}},
        {"vertical -Y moves down first", 2, "-Y", 4, x0, Centre(2), 0, 1, x0, Centre(2) + 4, 2, 1, {}},
        {"vertical with another script moves up", 2, "", 4, x0, Centre(2), 0, 1, x0, Centre(2) - 4, 2, 1, {}},
        // The floor below turns it at once.
        {"vertical turns at a wall", 2, "-Y", 4, x0, kWalkY, 0, 3, x0, kWalkY - 8, 2, 1, {}},
        {"types 4 to 6 and 11 to 20 stand", 6, "6", 4, x0, kWalkY, 0, 5, x0, kWalkY, 6, 1, {}},
        {"type 20 stands", 20, "6", 4, x0, kWalkY, 0, 5, x0, kWalkY, 20, 1, {}},
    };
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy e = MakeEnemy(c.type, c.x, c.y, c.script, c.speed);
        e.Dir = c.dir;
        SetEnemies(game, {e});
        // The row is replaced for each case but the recorder is shared, so without this the
        // diver's miss.wav would show up in the cases after it.
        sounds.Clear();
        for (int f = 0; f < c.frames; ++f) game->UpdateEnemies();
        const Enemy& after = game->EnemyTable[0];
        EXPECT_EQ(c.expectX, after.X);
        EXPECT_EQ(c.expectY, after.Y);
        EXPECT_EQ(c.expectType, after.Type);
        EXPECT_EQ(c.expectActive, after.Active);
        EXPECT_EQ(c.sounds, Sounds());
    }
}

TEST_F(Enemies, AScriptedEnemyThatTurnsIntoAWalkerSaysSo) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Row 0 has type 9, yet the expected log line says Type10: that part of the message is the
    // same for both scripted types. Just the enemy's index and the new type vary.
    SetEnemies(game, {MakeEnemy(9, Centre(10), kWalkY, "+X", 4), MakeEnemy(10, Centre(12), kWalkY, "-Q", 4)});
    game->UpdateEnemies();
    EXPECT_TRUE(log.Contains("※WARNING※ Enemy(0):EnemyActScript Type10をType 1 へ変更します"));
    EXPECT_EQ(1, game->EnemyTable[0].Dir);
    // Neither X nor Y after the sign: the line is written, the type stays.
    EXPECT_TRUE(log.Contains("※WARNING※ Enemy(1):EnemyActScript Type10をType 10 へ変更します"));
    EXPECT_EQ(10, game->EnemyTable[1].Type);
}

TEST_F(Enemies, AWaitingEnemyStandsAndCountsDown) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    Enemy e = MakeEnemy(9, Centre(10), kWalkY, "6", 4);
    // Two frames use up the wait without a step, bringing it to 0; the third frame moves the enemy
    // by its speed of 4.
    e.Wait = 2;
    Enemy gone = MakeEnemy(9, Centre(12), kWalkY, "6", 4);
    // An inactive row is skipped altogether: the same script and speed leave it at its start after
    // three frames.
    gone.Active = 0;
    SetEnemies(game, {e, gone});
    game->UpdateEnemies();
    game->UpdateEnemies();
    EXPECT_EQ(Centre(10), game->EnemyTable[0].X);
    EXPECT_EQ(0, game->EnemyTable[0].Wait);
    game->UpdateEnemies();
    EXPECT_EQ(Centre(10) + 4, game->EnemyTable[0].X);
    EXPECT_EQ(Centre(12), game->EnemyTable[1].X);
}

TEST_F(Enemies, ATurnerFacesANearPlayerAndWaits) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    const int x = Centre(20);
    struct Case {
        const char* label;
        int playerX, playerY, dir;
        int expectDir, expectWait, expectX;
    };
    // Near means less than 250 px in x and less than 20 px in y, so offsets of 249 and -19 count
    // while 250 and -20 do not. The pause of 10 frames is set only when the direction really
    // changes; a player already faced leaves Wait at 0.
    const Case cases[] = {
        // It turns and takes its step in the same frame.
        {"player left, facing right", x - 100, kWalkY + 5, 1, -1, 10, x - 4},
        {"player right, facing left", x + 249, kWalkY - 19, -1, 1, 10, x + 4},
        {"player already faced", x - 100, kWalkY, -1, -1, 0, x - 4},
        {"player 250 px away", x - 250, kWalkY, 1, 1, 0, x + 4},
        {"player 20 px above", x - 100, kWalkY - 20, 1, 1, 0, x + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Enemy e = MakeEnemy(3, x, kWalkY, "", 4);
        e.Dir = c.dir;
        SetEnemies(game, {e});
        PlaceAt(game, c.playerX, c.playerY);
        game->UpdateEnemies();
        EXPECT_EQ(c.expectDir, game->EnemyTable[0].Dir);
        EXPECT_EQ(c.expectWait, game->EnemyTable[0].Wait);
        EXPECT_EQ(c.expectX, game->EnemyTable[0].X);
    }
}

TEST_F(Enemies, AChaserFollowsANearPlayerElseGoesHome) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    const int home = Centre(10);  // "10-12": (336, 400)
    const int homeY = Centre(12);
    struct Case {
        const char* label;
        const char* script;
        int x, y;  // the enemy
        int playerDx, playerDy;  // the player, from the enemy
        // For this type Dir holds no sign but the x that the enemy is heading for, so it tells
        // whether the player or home was chosen.
        int expectDir;  // the target's x
        int expectX, expectY;
    };
    // The axes are tested separately: the player at (194, -194) is about 274 px away in a straight
    // line and is still chased, while 195 on one axis is too far. Snapping home works alike, since
    // 24 px on both axes snaps and 26 px on one does not. Without a snap the first frame shows no
    // movement, because an acceleration of 1 halves to 0.
    const Case cases[] = {
        {"player 194 px away chased", "10-12", home + 100, homeY, 194, -194, home + 100 + 194, home + 100, homeY},
        {"player 195 px away in x: home", "10-12", home + 100, homeY, 195, 0, home, home + 100, homeY},
        {"player 195 px away in y: home", "10-12", home + 100, homeY, 0, -195, home, home + 100, homeY},
        {"home at 24 px snaps", "10-12", home + 24, homeY - 24, 1000, 0, home, home, homeY},
        {"home at 26 px does not", "10-12", home + 26, homeY, 1000, 0, home, home + 26, homeY},
        // A script that is not column-row reads the missing numbers as 0.
        {"a script of one number", "10", home + 24, Centre(0), 1000, 0, home, home, Centre(0)},
        {"no script: home is chip 0, 0", "", Centre(0), Centre(0) + 20, 1000, 0, Centre(0), Centre(0), Centre(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetEnemies(game, {MakeEnemy(8, c.x, c.y, c.script, 2)});
        // The player is placed relative to the enemy, and 1000 px puts him out of range, which
        // leaves home as the target.
        PlaceAt(game, c.x + c.playerDx, c.y + c.playerDy);
        game->UpdateEnemies();
        EXPECT_EQ(c.expectDir, game->EnemyTable[0].Dir);
        EXPECT_EQ(c.expectX, game->EnemyTable[0].X);
        EXPECT_EQ(c.expectY, game->EnemyTable[0].Y);
    }
}

TEST_F(Enemies, AChaserAcceleratesWithinFourTimesItsSpeed) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    SetEnemies(game, {MakeEnemy(8, Centre(20), Centre(20), "", 2)});
    // The enemy covers 20 px in the twelve frames, so the player stays on the same side of it on
    // both axes and the acceleration builds up in one direction.
    PlaceAt(game, Centre(20) + 100, Centre(20) - 100);
    std::vector<int> xs;
    for (int f = 0; f < 12; ++f) {
        game->UpdateEnemies();
        xs.push_back(game->EnemyTable[0].X - Centre(20));
    }
    // AccelX 1, 2, 3, 4 move by 0, 1, 1, 2; from 5 on (above 2 * 2) by the
    // speed; it stays at 8.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}), xs);
    EXPECT_EQ(8, game->EnemyTable[0].AccelX);
    EXPECT_EQ(-8, game->EnemyTable[0].AccelY);
    // The vertical way mirrors the horizontal one: integer division truncates towards 0, so -1 / 2
    // gives 0 just as 1 / 2 does, and the total is -20.
    EXPECT_EQ(Centre(20) - 20, game->EnemyTable[0].Y);

    // A negative speed: the lower bound, applied last, wins.
    SetEnemies(game, {MakeEnemy(8, Centre(20), Centre(20), "", -3)});
    // With speed -3 the bounds swap over: the upper one is 4 * -3 = -12 and the lower one is 12.
    // The value is first pushed down to -12 and then raised to 12, on both axes, although the
    // player lies above.
    game->UpdateEnemies();
    EXPECT_EQ(12, game->EnemyTable[0].AccelX);
    EXPECT_EQ(12, game->EnemyTable[0].AccelY);
}

TEST_F(Enemies, AnEmptyOrUnknownActionScriptThrows) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    struct Case {
        int type;
        const char* script;
        // "6" at speed 4 fills its counter in four frames, so "Z" is read in the fifth. An empty
        // script has no command to read and fails in the first frame.
        int frames;  // frames before the failing one
        const char* logLine;
    };
    const Case cases[] = {
        {9, "", 0, "enemy0 Type9 "},
        {10, "", 0, "enemy0 Type10 "},
        {9, "6Z", 4, "enemy0 Type9 6Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetEnemies(game, {MakeEnemy(c.type, Centre(10), kWalkY, c.script, 4)});
        for (int f = 0; f < c.frames; ++f) game->UpdateEnemies();
        // Cleared so that the line found afterwards must come from the failing frame. It carries
        // the enemy's index, its type and the whole script, which the thrown text leaves out.
        log.lines.clear();
        try {
            game->UpdateEnemies();
            ADD_FAILURE() << "no throw";
        } catch (const char* text) {
            EXPECT_STREQ("EnemyActScript Param(Direction) Err", text);
        }
        EXPECT_TRUE(log.Contains(c.logLine));
    }
}

TEST_F(Enemies, AWaitingPlatformStandsUntilRidden) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    Enemy e = MakeEnemy(10, Centre(10), Centre(3), "6", 4);
    // In a platform's row AccelY serves as a waiting mark: while it is 1 the script does not
    // advance, and the first ride clears it.
    e.AccelY = 1;
    SetEnemies(game, {e});
    for (int f = 0; f < 10; ++f) game->UpdateEnemies();
    EXPECT_EQ(Centre(10), game->EnemyTable[0].X);

    // The player stands on it: measured from 11 px below the player's point.
    PlaceAt(game, Centre(10) - 5, Centre(3) - 11 - 20);
    // These values are there to be overwritten by the ride. SpeedY has to be downward, since a
    // rising player passes through a platform.
    game->SpeedX = 7;
    game->SpeedY = 3;
    game->JumpState = 1;
    game->FallCount = 4;
    // The measured point is (331, 92) and the platform is at (336, 112): sqrt(25 + 400) = 20.6
    // counts as 20, within reach. The ride then centres the player on the platform and sets his
    // point to y 80, which is 32 px above its centre.
    EXPECT_FALSE(game->CheckTouch());
    EXPECT_EQ(0, game->EnemyTable[0].AccelY);
    EXPECT_EQ(Centre(10) - 300, game->ScrollX);
    EXPECT_EQ(Centre(3) - 334, game->ScrollY);
    EXPECT_EQ(0, game->SpeedX);
    EXPECT_EQ(0, game->SpeedY);
    EXPECT_EQ(0, game->FallCount);
    EXPECT_EQ(2, game->JumpState);
    EXPECT_EQ(3, game->Life);
    EXPECT_TRUE(Sounds().empty());
    // The platform sets off in the update after the ride, since the touch itself only clears the
    // mark.
    game->UpdateEnemies();
    EXPECT_EQ(Centre(10) + 4, game->EnemyTable[0].X);
}

TEST_F(Enemies, ScriptedCharacterRunsOneByteAFrame) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // One pass through "6E" takes three frames: the step, the event, and an idle frame at the end
    // that puts ScriptPos back to 0.
    Chara c = MakeChara(2, Centre(10), Centre(3), "6E", 3);
    c.Event = "talk";
    game->CharaTable[0] = c;
    game->CharaCount = 1;
    game->UpdateCharas();  // "6"
    EXPECT_EQ(Centre(10) + 3, game->CharaTable[0].X);
    EXPECT_TRUE(EventStub::started.empty());
    game->UpdateCharas();  // "E"
    EXPECT_EQ((std::vector<std::string>{"talk"}), EventStub::started);
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
    EXPECT_EQ(Centre(10) + 3, game->CharaTable[0].X);
    // The event scene is on top now, but the test calls UpdateCharas directly, so the script goes
    // on regardless of which scene is current.
    game->UpdateCharas();  // the idle frame at the end
    EXPECT_EQ(Centre(10) + 3, game->CharaTable[0].X);
    EXPECT_EQ(1u, EventStub::started.size());
    EXPECT_EQ(0, game->CharaTable[0].ScriptPos);
    game->UpdateCharas();  // "6" again
    EXPECT_EQ(Centre(10) + 6, game->CharaTable[0].X);
}

TEST_F(Enemies, CharacterScriptCommands) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    struct Case {
        const char* script;
        int frames;
        int expectKind, expectTouch, expectFacing, expectHold, expectSpeedX, expectX, expectY;
    };
    const int x = Centre(10), y = Centre(3);
    // "H" sets the hold flag and stops the player by zeroing SpeedX; "U" clears the flag but does
    // not give the speed back, so "HU" ends at 0 rather than 5. In "2x5" just the "2" moves the
    // character; the other two bytes each use up a frame.
    const Case cases[] = {
        {"R", 1, 2, 1, 1, 0, 5, x, y},
        {"RL", 2, 2, 1, 0, 0, 5, x, y},
        {"H", 1, 2, 1, 0, 1, 0, x, y},
        {"HU", 2, 2, 1, 0, 0, 0, x, y},
        {"S6", 2, 0, 1, 0, 0, 5, x, y},  // gone: the "6" never runs
        {"06", 2, 2, 0, 0, 0, 5, x, y},  // stopped for good
        {"19", 2, 2, 1, 0, 0, 5, x, y},  // down-left, then up-right
        {"2x5", 3, 2, 1, 0, 0, 5, x, y + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        game->CharaTable[0] = MakeChara(2, x, y, c.script, 2);
        game->CharaCount = 1;
        // All cases share one game, so the flag and the speed that "H" changes are set again
        // before each.
        game->Flag[Scene_GameMain::FLAG_HOLD] = 0;
        game->SpeedX = 5;
        for (int f = 0; f < c.frames; ++f) game->UpdateCharas();
        const Chara& after = game->CharaTable[0];
        EXPECT_EQ(c.expectKind, after.Kind);
        EXPECT_EQ(c.expectTouch, after.Touch);
        EXPECT_EQ(c.expectFacing, after.Facing);
        EXPECT_EQ(c.expectHold, game->Flag[Scene_GameMain::FLAG_HOLD]);
        EXPECT_EQ(c.expectSpeedX, game->SpeedX);
        EXPECT_EQ(c.expectX, after.X);
        EXPECT_EQ(c.expectY, after.Y);
    }
}

TEST_F(Enemies, PatrollingCharacters) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    struct Case {
        const char* label;
        int kind, touch;
        const char* script;
        int x;
        int frames;
        int expectX, expectY;
    };
    const int x = Centre(10);
    // At the floor's end the character goes from 1306 to 1308 and 1310. The third frame finds no
    // floor at 1312, so it turns without a step and stays at 1310.
    const Case cases[] = {
        // The reverse of the enemies' rule.
        {"-X walks right", 1, 1, "-X", x, 3, x + 6, kWalkY},
        {"+X walks left", 1, 1, "+X", x, 3, x - 6, kWalkY},
        {"turns at the floor's end", 1, 1, "-X", Centre(40) + 10, 3, Centre(40) + 14, kWalkY},
        {"falls without a floor", 1, 1, "-X", Centre(60), 2, Centre(60), kWalkY + 4},
        {"switched off", 1, 0, "-X", x, 3, x, kWalkY},
        {"kind 3 does not move", 3, 1, "-X", x, 3, x, kWalkY},
        {"kind 0 does not move", 0, 1, "6", x, 3, x, kWalkY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Chara chara = MakeChara(c.kind, c.x, kWalkY, c.script, 2);
        chara.Touch = c.touch;
        game->CharaTable[0] = chara;
        game->CharaCount = 1;
        for (int f = 0; f < c.frames; ++f) game->UpdateCharas();
        EXPECT_EQ(c.expectX, game->CharaTable[0].X);
        EXPECT_EQ(c.expectY, game->CharaTable[0].Y);
    }
}

TEST_F(Enemies, OnlyEnemiesTakeTheChipNumberAheadModulo256) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // A floor of chip 257 on row 10: type 1 as 257 mod 256 = 1, open as it
    // is.
    for (int column = 60; column <= 70; ++column) SetChip(column, 10, kWallMod256);
    // Both figures stand on the same spot and head right, because "+X" for an enemy and "-X" for a
    // character mean the same way. The difference in the result thus comes from how each looks up
    // the chip.
    SetEnemies(game, {MakeEnemy(1, Centre(65), Centre(9), "+X", 2)});
    game->CharaTable[0] = MakeChara(1, Centre(65), Centre(9), "-X", 2);
    game->CharaCount = 1;
    game->UpdateEnemies();
    game->UpdateCharas();
    // The enemy finds the floor ahead and walks; the character finds no
    // floor at all and falls.
    EXPECT_EQ(Centre(65) + 2, game->EnemyTable[0].X);
    EXPECT_EQ(Centre(9), game->EnemyTable[0].Y);
    EXPECT_EQ(Centre(65), game->CharaTable[0].X);
    EXPECT_EQ(Centre(9) + 2, game->CharaTable[0].Y);
}

// --- Touches -----------------------------------------------------------------

TEST_F(Enemies, AnItemIsTakenWithin24Pixels) {
    // The distance is a square root cut to a whole number and compared with 24, so everything
    // below 25 px is within reach, in any direction.
    struct Case {
        int dx, dy;
        bool taken;
    };
    const Case cases[] = {
        {24, 0, true}, {25, 0, false}, {0, -24, true}, {0, 25, false},
        // sqrt(578) = 24.04, sqrt(613) = 24.76: truncated to 24.
        {17, 17, true}, {-18, 17, true},
        // sqrt(625) = 25, sqrt(648) = 25.46.
        {15, 20, false}, {18, -18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Each case needs a fresh game: a taken item leaves an event scene on top, a raised flag
        // and a hidden row, which would spoil the next case.
        EndScenes();
        EventStub::started.clear();
        Scene_GameMain* game = Play();
        ASSERT_NE(nullptr, game);
        PlaceAt(game, 1000, 1000);
        SetItem(game, 0, 1, 1000 + c.dx, 1000 + c.dy, 12, "gem");
        log.lines.clear();
        // CheckTouch returns false here because no hit was lethal; whether the item was taken
        // shows in its row, the flag, the sound and the event.
        EXPECT_FALSE(game->CheckTouch());
        EXPECT_EQ(c.taken ? 0 : 1, game->ItemTable[0].Visible);
        EXPECT_EQ(c.taken ? 1 : 0, game->Flag[12]);
        EXPECT_EQ(c.taken ? std::vector<std::string>{"puu1.wav"} : std::vector<std::string>{}, Sounds());
        EXPECT_EQ(c.taken ? std::vector<std::string>{"gem"} : std::vector<std::string>{}, EventStub::started);
        EXPECT_EQ(c.taken, log.Contains("Item touched:12/Type=1 def=1th"));
    }
}

TEST_F(Enemies, OneItemAFrameInTableOrder) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    PlaceAt(game, 1000, 1000);
    // Row 0 is in reach but of kind 3 and row 1 is too far away, so the search passes both and
    // takes row 2. It stops there, leaving row 3 for the next frame.
    SetItem(game, 0, 3, 1000, 1000, 10, "hidden");  // kind 3 is never taken
    SetItem(game, 1, 1, 1000, 1000, 11, "far");
    game->ItemTable[1].X = 2000;
    SetItem(game, 2, 0, 1001, 1000, 12, "");  // kind 0 plays nothing
    SetItem(game, 3, 2, 1000, 1002, 13, "second");
    // Starting from 4 shows that the flag is counted up by one and not simply set to 1.
    game->Flag[12] = 4;
    EXPECT_FALSE(game->CheckTouch());
    EXPECT_EQ(5, game->Flag[12]);
    EXPECT_EQ(1, game->ItemTable[0].Visible);
    EXPECT_EQ(0, game->ItemTable[2].Visible);
    EXPECT_EQ(1, game->ItemTable[3].Visible);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(EventStub::started.empty());  // no event for an empty name
    // The row number in the log counts from 1, so row 2 is written as 3th.
    EXPECT_TRUE(log.Contains("Item touched:12/Type=0 def=3th"));
    // Row 2 is no longer visible, so this time the search gets as far as row 3.
    EXPECT_FALSE(game->CheckTouch());
    EXPECT_EQ(0, game->ItemTable[3].Visible);
    EXPECT_EQ(1, game->Flag[13]);
    EXPECT_EQ((std::vector<std::string>{"puu1.wav"}), Sounds());
    EXPECT_EQ((std::vector<std::string>{"second"}), EventStub::started);
}

TEST_F(Enemies, AnItemsFlagOutsideTheFlagsRaisesNothing) {
    struct Case {
        int flag;
        int raised;  // the flag that reads 1 afterwards, or -1
    };
    // Flags 1 to 900 can be raised. The item disappears in every case, even when its number is
    // outside that range and no flag changes.
    const Case cases[] = {{901, -1}, {-1, -1}, {INT_MAX, -1}, {INT_MIN, -1}, {0, -1}, {900, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        EndScenes();
        Scene_GameMain* game = Play();
        ASSERT_NE(nullptr, game);
        std::vector<std::int32_t> before(game->Flag, game->Flag + Scene_GameMain::kFlagCount);
        // Set after the copy was made, and left out of the comparison loop, because flag 0 is
        // expected to be 0 after the touch whatever number the item has.
        game->Flag[0] = 5;
        PlaceAt(game, 1000, 1000);
        SetItem(game, 0, 1, 1000, 1000, c.flag, "");
        EXPECT_FALSE(game->CheckTouch());
        EXPECT_EQ(0, game->ItemTable[0].Visible);
        EXPECT_EQ(0, game->Flag[0]);
        for (int i = 1; i < Scene_GameMain::kFlagCount; ++i)
            EXPECT_EQ(before[static_cast<size_t>(i)] + (i == c.raised ? 1 : 0), game->Flag[i]) << "F" << i;
    }
}

TEST_F(Enemies, AnItemsFlagWrapsIn32Bits) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    game->Flag[20] = INT_MAX;
    PlaceAt(game, 1000, 1000);
    SetItem(game, 0, 1, 1000, 1000, 20, "");
    game->CheckTouch();
    // INT_MAX + 1 comes out as INT_MIN. Signed overflow is undefined in C++, so the addition must
    // not be made on plain signed values.
    EXPECT_EQ(INT_MIN, game->Flag[20]);
}

TEST_F(Enemies, EnemyContacts) {
    struct Case {
        const char* label;
        int type;
        int dx;      // the enemy from the player's point; it lies 11 px below
        int dy;
        int invincible, speedY;
        int dir;
        // afterwards
        bool hit;
        int speedX, life, timer, expectDir;
        std::vector<std::string> sounds;
    };
    // A hit throws the player away from the enemy: SpeedX is 9 when the enemy is to the left and
    // -9 otherwise, including straight above or below. Dir 1 becomes -1, while -1, 0 and 5 become
    // 1. The last two cases fix the measuring point: an enemy at y 986 is 14 px from the player's
    // point but 25 from y 1011, so it misses; one at 1035 is 35 and 24 px away, so it hits.
    const Case cases[] = {
        {"walker left of the player", 1, -10, 0, 0, 0, 1, true, 9, 2, 40, -1, {"stab1.wav"}},
        {"walker right of the player", 1, 10, 0, 0, 0, -1, true, -9, 2, 40, 1, {"stab1.wav"}},
        {"vertical reverses", 2, 0, 5, 0, 0, 5, true, -9, 2, 40, 1, {"stab1.wav"}},
        {"turner reverses", 3, 0, -5, 0, 3, 0, true, -9, 2, 40, 1, {"stab1.wav"}},
        {"chaser keeps its target", 8, 3, 0, 0, 0, 77, true, -9, 2, 40, 77, {"stab1.wav"}},
        // Thrown back without harm: life and the timer stay.
        {"thrower left", 6, -3, 0, 0, 0, 1, true, 9, 3, 0, 1, {"kick.wav"}},
        {"thrower right", 6, 3, 0, 0, 0, 1, true, -9, 3, 0, 1, {"kick.wav"}},
        {"invincible: no hit", 1, 3, 0, 30, 0, 1, false, 0, 3, 30, 1, {}},
        {"measured from 11 px below: 25 px is far", 1, 0, -25, 0, 0, 1, false, 0, 3, 0, 1, {}},
        {"measured from 11 px below: 24 px is near", 1, 0, 24, 0, 0, 1, true, -9, 2, 40, -1, {"stab1.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EndScenes();
        Scene_GameMain* game = Play();
        ASSERT_NE(nullptr, game);
        PlaceAt(game, 1000, 1000);
        // With dy 0 the enemy lies exactly on the measuring point, 11 px below the player's, so dx
        // and dy are the true distances.
        Enemy e = MakeEnemy(c.type, 1000 + c.dx, 1011 + c.dy, "", 4);
        e.Dir = c.dir;
        SetEnemies(game, {e});
        game->InvincibleTimer = c.invincible;
        game->SpeedY = c.speedY;
        EXPECT_FALSE(game->CheckTouch());
        // A hit replaces the vertical speed instead of adding to it, so the 3 of the turner case
        // also becomes -10. Without a hit the speed stays as it was.
        EXPECT_EQ(c.hit ? -10 : c.speedY, game->SpeedY);
        EXPECT_EQ(c.hit ? 3 : 0, game->JumpState);
        EXPECT_EQ(c.speedX, game->SpeedX);
        EXPECT_EQ(c.life, game->Life);
        // CheckTouch does not count the timer down, so 30 is still 30 afterwards; a harmful hit
        // sets it to 40.
        EXPECT_EQ(c.timer, game->InvincibleTimer);
        EXPECT_EQ(c.expectDir, game->EnemyTable[0].Dir);
        EXPECT_EQ(c.sounds, Sounds());
        EXPECT_FALSE(ChangedTo(SCENE_GAMEOVER));
    }
}

TEST_F(Enemies, TheFirstEnemyThatRidesOrHitsEndsTheLoop) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    PlaceAt(game, 1000, 1000);
    // An invincible player: the walker lets the loop go on to the platform,
    // which is ridden; the walker after it is not reached.
    Enemy gone = MakeEnemy(1, 1000, 1011, "", 4);
    gone.Active = 0;
    SetEnemies(game, {MakeEnemy(1, 1000, 1011, "", 4), gone, MakeEnemy(10, 1005, 1011, "6", 4),
                      MakeEnemy(1, 1000, 1011, "", 4)});
    game->InvincibleTimer = 30;
    game->SpeedY = 2;
    EXPECT_FALSE(game->CheckTouch());
    // The player has been moved 5 px to the platform's x, which shows that the ride happened
    // although he is invincible: that state blocks hits, not rides.
    EXPECT_EQ(1005 - 300, game->ScrollX);
    EXPECT_EQ(1011 - 334, game->ScrollY);
    EXPECT_EQ(0, game->SpeedY);
    EXPECT_EQ(3, game->Life);
    // Rising onto a platform does not ride it; nothing hits while invincible.
    PlaceAt(game, 1000, 1000);
    game->SpeedY = -1;
    game->EnemyTable[2].X = 1000;
    EXPECT_FALSE(game->CheckTouch());
    EXPECT_EQ(1000 - 300, game->ScrollX);
    // With the platform at x 1000 a ride would leave ScrollX unchanged, so the speed is the
    // telling value: a ride would have set it to 0.
    EXPECT_EQ(-1, game->SpeedY);
    // Not invincible: the first walker hits, the platform is not reached.
    game->InvincibleTimer = 0;
    game->SpeedY = 0;
    EXPECT_FALSE(game->CheckTouch());
    EXPECT_EQ(2, game->Life);
    // A direction of 0 reverses to 1.
    EXPECT_EQ(1, game->EnemyTable[0].Dir);
    // Dir is still 0 in the last row, so that walker took no part in the hit.
    EXPECT_EQ(0, game->EnemyTable[3].Dir);
    EXPECT_EQ(1000 - 300, game->ScrollX);
}

TEST_F(Enemies, ALethalHitChangesToGameOver) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    PlaceAt(game, 1000, 1000);
    SetEnemies(game, {MakeEnemy(1, 1000, 1011, "", 4)});
    game->CrystalTable[0] = Scene_GameMain::CrystalRow{};
    game->CrystalTable[0].X = 1000;
    game->CrystalTable[0].Y = 1011;
    game->CrystalTable[0].State = 1;
    game->CrystalCount = 1;
    game->Life = 1;
    // True tells the caller that the player has died in this touch. The crystal lies right on the
    // measuring point and would have been taken if the crystals had still been looked at.
    EXPECT_TRUE(game->CheckTouch());
    EXPECT_EQ(0, game->Life);
    EXPECT_TRUE(ChangedTo(SCENE_GAMEOVER));
    // The touch ended there: the crystal is still present.
    EXPECT_EQ(1, game->CrystalTable[0].State);
}

TEST_F(Enemies, AnItemTakenInTheFrameOfALethalHitKeepsItsEvent) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    PlaceAt(game, 1000, 1000);
    SetItem(game, 0, 1, 1000, 1000, 30, "last");
    SetEnemies(game, {MakeEnemy(1, 1000, 1011, "", 4)});
    game->Life = 1;
    // Items are handled before enemies, so the event is already on top when the hit takes the last
    // life. The result is still true and Life is 0, but no change to game over is asked for, which
    // would have thrown the event away.
    EXPECT_TRUE(game->CheckTouch());
    EXPECT_EQ(0, game->Life);
    EXPECT_EQ((std::vector<std::string>{"last"}), EventStub::started);
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
    EXPECT_FALSE(ChangedTo(SCENE_GAMEOVER));
    // The event scene still runs its frames.
    RunFrames(3, false);
    EXPECT_EQ(SCENE_SCRIPTCALL, Manager().GetSceneId());
}

TEST_F(Enemies, TwoCrystalsInOneFrameAreBothTaken) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // Realm and Stage become part of the key under which a taken crystal is recorded, so they are
    // set to known values.
    game->Realm = 10;
    game->Stage = 1001;
    // Between two crystals of neighbouring chips, 24 px from each.
    PlaceAt(game, Centre(20) + 24, Centre(20) - 11);
    auto crystal = [&](int row, int x, int y, const char* event) {
        Scene_GameMain::CrystalRow& c = game->CrystalTable[row];
        c = Scene_GameMain::CrystalRow{};
        c.X = x;
        c.Y = y;
        c.State = 1;
        std::strncpy(c.Event, event, sizeof c.Event - 1);
    };
    crystal(0, Centre(20), Centre(20), "first");
    // Its x is 720, which is 40 px from the player's 680, so it stays. It sits between the other
    // two in the table to show that a miss does not end the search.
    crystal(1, Centre(22), Centre(20), "far");
    crystal(2, Centre(21), Centre(20), "second");
    game->CrystalCount = 3;
    // Unlike items, crystals do not stop at the first one taken. The measuring point is (680,
    // 656); the crystals at x 656 and 688 are both within reach and are taken in table order.
    EXPECT_FALSE(game->CheckTouch());
    EXPECT_EQ(0, game->CrystalTable[0].State);
    EXPECT_EQ(1, game->CrystalTable[1].State);
    EXPECT_EQ(0, game->CrystalTable[2].State);
    // The size is checked first because operator[] adds a missing key. The key is realm, stage,
    // column and row, the last two found from the pixel position: 656 / 32 = 20.
    EXPECT_EQ(2u, game->CrystalRecord.size());
    EXPECT_EQ("OK", game->CrystalRecord["c10-1001-20-20"]);
    EXPECT_EQ("OK", game->CrystalRecord["c10-1001-21-20"]);
    EXPECT_TRUE(log.Contains("Crystal ++ (c10-1001-20-20)"));
    EXPECT_TRUE(log.Contains("Crystal ++ (c10-1001-21-20)"));
    EXPECT_EQ((std::vector<std::string>{"ki.wav", "ki.wav"}), Sounds());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), EventStub::started);
    // The second was pushed on top of the first and runs first.
    ASSERT_NE(nullptr, CurrentEvent());
    EXPECT_EQ("second", CurrentEvent()->name);
    // ReturnScene only files a request and ProcessRequest carries it out, so both are needed to
    // uncover the scene beneath.
    Manager().ReturnScene();
    Manager().ProcessRequest();
    ASSERT_NE(nullptr, CurrentEvent());
    EXPECT_EQ("first", CurrentEvent()->name);
    Manager().ReturnScene();
    Manager().ProcessRequest();
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
}

// --- Mends ---------------------------------------------------------------------

TEST_F(Enemies, APatrolTurnedIntoAScriptedCharacterIdlesThenStartsAtZero) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    game->CharaTable[0] = MakeChara(1, Centre(10), kWalkY, "6", 2);
    game->CharaCount = 1;
    game->UpdateCharas();
    // A patrol leaves ScriptPos at -1. When the kind then changes to 2, the first update uses that
    // value for an idle frame and moves it to 0, so the script's first byte is run and not
    // skipped.
    EXPECT_EQ(-1, game->CharaTable[0].ScriptPos);
    EXPECT_EQ(Centre(10) - 2, game->CharaTable[0].X);
    // As SET,CHARATYPE does.
    game->CharaTable[0].Kind = 2;
    game->UpdateCharas();
    EXPECT_EQ(Centre(10) - 2, game->CharaTable[0].X);
    EXPECT_EQ(0, game->CharaTable[0].ScriptPos);
    game->UpdateCharas();
    EXPECT_EQ(Centre(10), game->CharaTable[0].X);
}

TEST_F(Enemies, FiguresFarOffMoveAndTouchSafely) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    // An enemy that fell for minutes, one at the edge of the 32-bit range,
    // chasers with extreme speeds, characters far to the left.
    Enemy edge = MakeEnemy(1, INT_MAX - 1, INT_MAX - 1, "+X", 4);
    // The script's numbers do not fit in 32 bits, and both the distance to the player and four
    // times the speed overflow them too. For most of these rows no position is expected; the point
    // is that the calls return.
    Enemy farChaser = MakeEnemy(8, INT_MIN, INT_MAX, "99999999999-99999999999", INT_MAX);
    Enemy negChaser = MakeEnemy(8, 0, 0, "", INT_MIN);
    Enemy turner = MakeEnemy(3, INT_MIN + 1, 60000, "", INT_MIN);
    Enemy scripted = MakeEnemy(9, INT_MAX, INT_MIN, "9", INT_MAX);
    scripted.AccelX = INT_MAX;
    SetEnemies(game, {MakeEnemy(1, Centre(50), 60000, "", 4), edge, farChaser, negChaser, turner, scripted});
    // Column -156 of the character is column 100 of the map.
    SetChip(100, kFloorRow, kWall);
    // -5000 / 32 is -156, and -156 + 256 = 100, so columns wrap round every 256. Without the chip
    // set above, this character would fall instead of walking.
    game->CharaTable[0] = MakeChara(1, -5000, kWalkY, "-X", 2);
    game->CharaTable[1] = MakeChara(2, INT_MIN, INT_MAX, "3", INT_MAX);
    game->CharaTable[1].Step = INT_MAX;
    game->CharaTable[2] = MakeChara(2, 0, 0, "6", 1);
    // A position far behind the end of a one-byte script: it has to be checked against the length
    // before the byte is read.
    game->CharaTable[2].ScriptPos = INT_MAX;
    game->CharaCount = 3;
    for (int f = 0; f < 3; ++f) {
        EXPECT_FALSE(game->CheckTouch());
        game->UpdateEnemies();
        game->UpdateCharas();
    }
    // The first enemy is far below the map, finds no floor and falls 4 px in each of the three
    // frames.
    EXPECT_EQ(60000 + 12, game->EnemyTable[0].Y);
    EXPECT_EQ(-5000 + 6, game->CharaTable[0].X);
    // These arguments make both scroll values exactly INT_MIN without overflowing in PlaceAt
    // itself; adding the player's offsets is fine, but differences to distant figures are not
    // representable in 32 bits.
    PlaceAt(game, INT_MIN + 300, INT_MIN + 302);
    EXPECT_FALSE(game->CheckTouch());
    game->UpdateEnemies();
    game->UpdateCharas();
}

TEST_F(Enemies, RowsBeyondTheCountsAreLeftAlone) {
    Scene_GameMain* game = Play();
    ASSERT_NE(nullptr, game);
    PlaceAt(game, 1000, 1000);
    SetEnemies(game, {MakeEnemy(9, 1000, 1011, "6", 4), MakeEnemy(9, 1000, 1011, "6", 4)});
    game->EnemyCount = 1;
    SetItem(game, 1, 1, 1000, 1000, 40, "x");
    game->ItemCount = 1;
    // Keeps the enemies, which lie right on the measuring point, from hitting and changing the
    // player.
    game->InvincibleTimer = 5;
    game->UpdateEnemies();
    game->CheckTouch();
    EXPECT_EQ(1004, game->EnemyTable[0].X);
    EXPECT_EQ(1000, game->EnemyTable[1].X);
    EXPECT_EQ(1, game->ItemTable[1].Visible);
    // Counts out of range stay within the tables.
    game->EnemyCount = 1000;
    game->ItemCount = -4;
    game->CharaCount = INT_MAX;
    game->CrystalCount = 11;
    // Nothing is compared after this; the loops have to cut each count to its table's size, and
    // treat a negative one as 0, to return without leaving the tables.
    game->CheckTouch();
    game->UpdateCharas();
}

}  // namespace
