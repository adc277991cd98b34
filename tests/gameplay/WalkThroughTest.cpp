// Walk-throughs of the sample with the keys: real scenes on the laid-out
// set, the fake clock, input given as key events, driven by conditions
// (the player's place, the stage reached), not by frame counts. A small
// "player" holds the direction towards a goal and jumps whatever stands in
// the way: an enemy ahead, spikes or a wall a step ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "engine/SvDIB.h"
#include "support/GameAppFixture.h"
#include "support/ScriptedKeys.h"
#include "support/SoundRecorder.h"

namespace {

using Game = Scene_GameMain;

class WalkThrough : public testsupport::GameAppFixture {
protected:
    WalkThrough() : GameAppFixture(SampleData()) { RegisterGameplayScenes(); }

    Game* game() { return App().GetGameState(); }
    bool Playing() { return Manager().GetSceneId() == SCENE_GAMEMAIN && game() != nullptr; }

    // One frame; message windows are answered by a held Ctrl, and the save
    // point is left without saving (right held on its middle choice), or
    // saves into `saveSlot` when that is set.
    void Step() {
        const int id = Manager().GetSceneId();
        if (id == SCENE_STAGESTART && saveSlot) {
            FrameWithKey(saveSlot == 1 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN);
            Frame();
            // A goes up at the first read of the save point's wait for it.
            testsupport::ScriptedKeys keys;
            KeyDown(SDL_SCANCODE_Z);
            keys.At(2, SDL_SCANCODE_Z, false);
            Frame();
            saveSlot = 0;
            return;
        }
        const bool message = id != SCENE_GAMEMAIN && id != SCENE_STAGESTART;  // a window and its boxes
        const bool savePoint = id == SCENE_STAGESTART;
        if (message) KeyDown(SDL_SCANCODE_LCTRL);
        if (savePoint) KeyDown(SDL_SCANCODE_RIGHT);
        Frame();
        if (message) KeyUp(SDL_SCANCODE_LCTRL);
        if (savePoint) KeyUp(SDL_SCANCODE_RIGHT);
    }
    void ReleaseAll() {
        for (SDL_Scancode k : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_Z, SDL_SCANCODE_UP}) KeyUp(k);
    }
    // Frames until play runs undisturbed and the player stands still.
    bool Rest(int limit = 3000) {
        ReleaseAll();
        int still = 0;
        for (int i = 0; i < limit && still < 4; ++i) {
            Step();
            still = (Playing() && game()->SpeedX == 0 && game()->SpeedY == 0 && game()->WarpMode == 0) ? still + 1 : 0;
        }
        return still >= 4;
    }
    // Something a jump should clear, ahead of the player in direction d.
    bool Obstacle(int d) {
        Game* g = game();
        const int x = g->PlayerX(), y = g->PlayerY();
        for (int i = 0; i < g->EnemyCount; ++i) {
            const auto& e = g->EnemyTable[i];
            if (e.Active <= 0 || e.Type == 10 || (careful && Overhead(e))) continue;
            const int ahead = (e.X - x) * d;
            if (ahead > -8 && ahead < 110 && std::abs(e.Y - (y + 16)) < 48) return true;
        }
        for (int dx : {24, 44}) {
            const int type = g->GetChipType(g->ChipAt(x + d * dx, y + 18));
            if (type == 1 || type == 5) return true;
            // No floor ahead: a gap or a pit.
            if (g->GetChipType(g->ChipAt(x + d * dx, y + 40)) != 1) return true;
        }
        return false;
    }
    // In the annex: movers that hang above the floor are passed under, never
    // jumped into; the player waits while one hangs low ahead.
    bool careful = false;
    static bool Overhead(const Game::EnemyRow& e) { return e.Type == 2 || e.Type == 4 || e.Type == 5 || e.Type == 6; }
    // One hanging low ahead, or coming down there.
    bool LowAhead(int d) {
        Game* g = game();
        for (int i = 0; i < g->EnemyCount; ++i) {
            const auto& e = g->EnemyTable[i];
            const int ahead = (e.X - g->PlayerX()) * d;
            const bool clear = (e.Dir == -1 && e.Y < g->PlayerY() - 20) || e.Y < g->PlayerY() - 200;
            if (e.Active > 0 && e.Type == 2 && ahead > -30 && ahead < 90 && !clear) return true;
        }
        return false;
    }
    // Towards the world x `target` (the player's point), jumping as needed.
    // True when the player got there.
    bool GoTo(int target, bool jump = true, int limit = 3000) {
        bool jumping = false;
        int hop = 0;
        for (int i = 0; i < limit; ++i) {
            if (!Playing()) {
                ReleaseAll();
                Step();
                continue;
            }
            const int x = game()->PlayerX();
            if (std::abs(x - target) <= 6) {
                ReleaseAll();
                return Rest();
            }
            const int d = target > x ? 1 : -1;
            KeyUp(d > 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT);
            KeyDown(d > 0 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT);
            if (careful && !jumping && game()->JumpState == Game::JUMP_GROUND && LowAhead(d)) {
                ReleaseAll();
                Step();
                continue;
            }
            if (jump && !jumping && game()->JumpState == Game::JUMP_GROUND && Obstacle(d)) {
                KeyDown(SDL_SCANCODE_Z);
                jumping = true;
                hop = 0;
            } else if (jumping && careful && ++hop > 2) {
                KeyUp(SDL_SCANCODE_Z);  // a hop, under what hangs above
                jumping = false;
            } else if (jumping && game()->SpeedY >= 0) {
                KeyUp(SDL_SCANCODE_Z);  // a full jump; let go at the top
                jumping = false;
            }
            Step();
        }
        ReleaseAll();
        return false;
    }
    // Stands where the player is until no walker lies between it and the
    // world x `target`, jumping over each one that comes near meanwhile
    // (nothing hangs above there).
    bool WaitForAClearWay(int target, int limit = 3000) {
        const int way = target > game()->PlayerX() ? 1 : -1;
        for (int i = 0; i < limit; ++i) {
            if (!Playing()) {
                if (!game()) return false;
                Step();  // an event runs
                continue;
            }
            Game* g = game();
            bool inTheWay = false;
            int near = 0;
            for (int k = 0; k < g->EnemyCount; ++k) {
                const auto& e = g->EnemyTable[k];
                if (e.Active <= 0 || e.Type != 1) continue;
                const int ahead = (e.X - g->PlayerX()) * way;
                inTheWay |= ahead > -40;
                if (std::abs(e.X - g->PlayerX()) < 100 && !near) near = e.X > g->PlayerX() ? 1 : -1;
            }
            if (!inTheWay) return Rest();
            if (near && g->JumpState == Game::JUMP_GROUND) {
                // Towards it with a full jump, then back to the ground.
                const SDL_Scancode toward = near > 0 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
                KeyDown(toward);
                KeyDown(SDL_SCANCODE_Z);
                for (int f = 0; f < 40 && Playing() && (f < 3 || game()->SpeedY < 0); ++f) Step();
                KeyUp(SDL_SCANCODE_Z);
                for (int f = 0; f < 60 && Playing() && game()->JumpState != Game::JUMP_GROUND &&
                                game()->JumpState != Game::JUMP_LANDED;
                     ++f)
                    Step();
                KeyUp(toward);
                continue;
            }
            Step();
        }
        return false;
    }
    // GoTo until the player comes to rest near the target, in its chip (a
    // jump or a slide may carry past it).
    bool WalkTo(int target) {
        for (int tries = 0; tries < 6; ++tries)
            if (GoTo(target) && std::abs(game()->PlayerX() - target) <= 12 && game()->PlayerX() / 32 == target / 32 &&
                game()->InvincibleTimer < 1)
                return true;
        return false;
    }
    // The action key once, where the player stands.
    void PressUp() {
        KeyDown(SDL_SCANCODE_UP);
        Step();
        KeyUp(SDL_SCANCODE_UP);
    }
    // Frames until the stage is `stage` and play runs again.
    bool ReachStage(int stage, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (Playing() && game()->Stage == stage && game()->WarpMode == 0 && Rest()) return true;
            Step();
        }
        return false;
    }
    static int ChipX(int chip) { return chip * 32 + 9; }
    std::string Where() {
        if (!game()) return "scene " + std::to_string(Manager().GetSceneId());
        return std::to_string(game()->PlayerX()) + "," + std::to_string(game()->PlayerY()) + " life " +
               std::to_string(game()->Life);
    }
    // Pixels of the lower left of the screen (no text there, and on the
    // stages' entrances no sprite) that differ from the map alone.
    int MapDiffersBottomLeft() {
        Game* g = game();
        SvDIB map, shown;
        map.Create(640, 480, 32);
        App().DrawMap(&map, g->ScrollX, g->ScrollY + g->LookDown);
        shown.Create(640, 480, 32);
        Back().DrawTo(&shown, 0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
        int n = 0;
        for (int y = 400; y < 480; ++y)
            for (int x = 0; x < 200; ++x) n += (map.GetPixel(x, y) & 0xFFFFFF) != (shown.GetPixel(x, y) & 0xFFFFFF);
        return n;
    }
    int saveSlot = 0;
    // Everything the ending chain shows (the ending text, the staff roll,
    // the epilogue), answered by a held Ctrl, until the cleared screen.
    bool ThroughTheEnding(int limit = 20000) {
        KeyDown(SDL_SCANCODE_LCTRL);
        for (int i = 0; i < limit && Manager().GetSceneId() != SCENE_CLEARED; ++i)
            if (Frame()) break;
        KeyUp(SDL_SCANCODE_LCTRL);
        Frame();
        return Manager().GetSceneId() == SCENE_CLEARED;
    }
    // From the start of a new game: both hidden blocks struck into steps,
    // and from the upper one a jump to the key.
    void TakeTheKey() {
        // Under the second hidden block, a jump strikes it into a step.
        ASSERT_TRUE(GoTo(ChipX(22), false)) << Where();
        KeyDown(SDL_SCANCODE_Z);
        int top = game()->PlayerY();
        for (int i = 0; i < 60 && (i < 3 || game()->SpeedY <= 0); ++i) {
            Step();
            top = std::min(top, game()->PlayerY());
        }
        KeyUp(SDL_SCANCODE_Z);
        ASSERT_TRUE(Rest());
        ASSERT_EQ(App().GetChipMap().GetChip(22, 19), 20) << Where() << " rose to " << top;
        EXPECT_EQ(App().GetChipMap().GetChip(21, 19), 19);
        // The first block too, from under its right half, then a short hop
        // from beside the pair lands on the step they make ...
        ASSERT_TRUE(GoTo(ChipX(21) + 4, false)) << Where();
        KeyDown(SDL_SCANCODE_Z);
        for (int i = 0; i < 60 && (i < 3 || game()->SpeedY <= 0); ++i) Step();
        KeyUp(SDL_SCANCODE_Z);
        ASSERT_TRUE(Rest());
        ASSERT_EQ(App().GetChipMap().GetChip(21, 19), 20) << Where();
        ASSERT_TRUE(GoTo(ChipX(19), false)) << Where();
        KeyDown(SDL_SCANCODE_Z);
        KeyDown(SDL_SCANCODE_RIGHT);
        for (int i = 0; i < 5; ++i) Step();
        KeyUp(SDL_SCANCODE_RIGHT);
        for (int i = 0; i < 120 && !(i > 3 && game()->SpeedY == 0 && game()->JumpState != Game::JUMP_AIR); ++i) Step();
        KeyUp(SDL_SCANCODE_Z);
        ASSERT_TRUE(Rest());
        ASSERT_EQ(game()->PlayerY(), 18 * 32) << Where();
        if (game()->PlayerX() < ChipX(22)) {
            ASSERT_TRUE(GoTo(ChipX(22), false)) << Where();
        }
        // ... and from there the key is in reach of a jump.
        KeyDown(SDL_SCANCODE_Z);
        for (int i = 0; i < 80 && game()->Flag[101] == 0; ++i) Step();
        KeyUp(SDL_SCANCODE_Z);
        ASSERT_TRUE(Rest());
    }
    // A new game from a start of the test's own choosing.
    void StartAt(int stage, int realm, int x, int y) {
        Folder().Write("material/DEF/initial.dat", "X=" + std::to_string(x) + "\r\nY=" + std::to_string(y) +
                                                       "\r\nSTAGE=" + std::to_string(stage) +
                                                       "\r\nREALM=" + std::to_string(realm) + "\r\n");
        Start(SCENE_GAMEMAIN);
    }
};

TEST_F(WalkThrough, FromTheTitleThroughTheCaveEntranceToTheWindPassage) {
    // GAME START on the title, the prologue answered, then play.
    Start(SCENE_TITLEMENU);
    RunFrames(30);
    FrameWithKey(SDL_SCANCODE_Z);
    for (int i = 0; i < 3000 && !Playing(); ++i) Step();
    ASSERT_TRUE(Playing()) << "scene " << Manager().GetSceneId();
    bool prologue = false;
    for (const auto& start : Midi().Starts()) prologue |= start.source.find("SYOUSOU.mid") != std::string::npos;
    EXPECT_TRUE(prologue);
    ASSERT_TRUE(Rest());
    ASSERT_EQ(game()->Stage, 1);
    EXPECT_EQ(game()->Flag[110], 0);  // no clear yet: no welcome back
    const int life = game()->Life;
    // Past the spikes and over the step to the lantern, which is searched.
    ASSERT_TRUE(GoTo(ChipX(37))) << Where();
    PressUp();
    ASSERT_TRUE(Rest());
    EXPECT_EQ(game()->Flag[103], 1);
    EXPECT_EQ(game()->MaxLife, 4);
    // On to the door, over the slime and the stump, and through it; the
    // save point after it saves into slot 1.
    ASSERT_TRUE(GoTo(ChipX(49))) << Where();
    saveSlot = 1;
    PressUp();
    ASSERT_TRUE(ReachStage(2));
    EXPECT_EQ(saveSlot, 0);
    const std::string save = Folder().Read("material/DEF/save1.dat");
    const std::string music = save.substr(0, save.find("\r\n"));
    EXPECT_EQ(music.substr(music.find_last_of("\\/") + 1), "Ombrel_2.mid") << music;
    // Line 713 holds F711, the stage.
    std::size_t at = 0;
    for (int line = 1; line < 1 + 1 + 711; ++line) at = save.find("\r\n", at) + 2;
    EXPECT_EQ(save.substr(at, save.find("\r\n", at) - at), "2");
    Frame();
    EXPECT_EQ(MapDiffersBottomLeft(), 0);
    EXPECT_EQ(game()->Realm, 1);
    EXPECT_EQ(game()->AssignedStage, 2);
    EXPECT_GE(game()->Life, life - 1);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, TheKeyAboveTheHiddenBlocks) {
    Start(SCENE_GAMEMAIN);
    ASSERT_TRUE(Rest());
    TakeTheKey();
    if (HasFatalFailure()) return;
    EXPECT_EQ(game()->Flag[101], 1);
    EXPECT_EQ(game()->Flag[742], 1);  // the key's route
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, TheWindPassageToTheRuins) {
    StartAt(2, 1, 13, 41);
    ASSERT_TRUE(Rest());
    // Over the ice, under the spiked ceiling, over the pit and past the
    // flames to the lever, which opens the wall before the door.
    ASSERT_TRUE(GoTo(ChipX(59))) << Where();
    PressUp();
    ASSERT_TRUE(Rest());
    EXPECT_EQ(game()->Flag[104], 1);
    ASSERT_TRUE(GoTo(ChipX(63))) << Where();
    PressUp();
    ASSERT_TRUE(ReachStage(3)) << Where();
    EXPECT_EQ(game()->Realm, 2);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, TheRuinsGalleryToTheWindHall) {
    StartAt(3, 2, 13, 21);
    ASSERT_TRUE(Rest());
    ASSERT_TRUE(GoTo(ChipX(55))) << Where();
    PressUp();
    ASSERT_TRUE(ReachStage(4)) << Where();
    EXPECT_EQ(game()->AssignedStage, 3);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, StandingOnTheSpikesEndsTheGame) {
    Start(SCENE_GAMEMAIN);
    ASSERT_TRUE(Rest());
    // Onto the first spike and back, again and again: every step onto it
    // costs a heart once the last one's grace has run out.
    for (int tries = 0; tries < 40 && Manager().GetSceneId() != SCENE_GAMEOVER; ++tries) {
        GoTo(ChipX(23), false, 300);
        if (Manager().GetSceneId() == SCENE_GAMEOVER) break;
        GoTo(ChipX(24) + 8, false, 300);
    }
    EXPECT_EQ(Manager().GetSceneId(), SCENE_GAMEOVER);
    EXPECT_EQ(App().GetGameState(), nullptr);
    ASSERT_FALSE(Midi().Starts().empty());
    EXPECT_NE(Midi().Starts().back().source.find("end3.mid"), std::string::npos);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, TheAltarWithTheKeyLeadsThroughTheEndingToTheRecord) {
    // An earlier game takes the key and saves at the first door into slot 1.
    Start(SCENE_GAMEMAIN);
    ASSERT_TRUE(Rest());
    TakeTheKey();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GoTo(ChipX(49))) << Where();
    saveSlot = 1;
    PressUp();
    ASSERT_TRUE(ReachStage(2));
    EndScenes();
    // This one loads it from the title (its second item) and plays on:
    // the wind passage, the ruins' gallery, the wind hall.
    Start(SCENE_TITLEMENU);
    RunFrames(30);
    FrameWithKey(SDL_SCANCODE_DOWN);
    RunFrames(5);
    FrameWithKey(SDL_SCANCODE_Z);
    for (int i = 0; i < 3000 && !Playing(); ++i) Step();
    ASSERT_TRUE(Rest());
    ASSERT_EQ(game()->Stage, 2);
    ASSERT_EQ(game()->Flag[101], 1);
    ASSERT_TRUE(GoTo(ChipX(59))) << Where();
    PressUp();
    ASSERT_TRUE(Rest());
    ASSERT_TRUE(GoTo(ChipX(63))) << Where();
    PressUp();
    ASSERT_TRUE(ReachStage(3)) << Where();
    ASSERT_TRUE(GoTo(ChipX(55))) << Where();
    PressUp();
    ASSERT_TRUE(ReachStage(4)) << Where();
    // Against the slime, with the wind, to the altar.
    ASSERT_TRUE(GoTo(ChipX(44))) << Where();
    PressUp();
    ASSERT_TRUE(ThroughTheEnding());
    const std::string device = Folder().Read("material/DEF/device.dat");
    EXPECT_NE(device.find("\r\nRETURN\r\n"), std::string::npos) << device;
    const std::string record = Folder().Read("material/DEF/record.dat");
    EXPECT_NE(record.find("Clear"), std::string::npos) << record;
    EXPECT_FALSE(Folder().Exists("material/record.dat"));  // tovan keeps its own
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, ASecondGameFindsTheAnnexGreetingItsReturn) {
    Folder().Write("material/DEF/device.dat", "KEYBOARD\r\nRETURN\r\n");
    StartAt(3, 2, 13, 21);
    ASSERT_TRUE(Rest());
    // Along the ruins' gallery, over the walls, the skeleton and the
    // warden, to the inscription, which only this program reads as a way.
    ASSERT_TRUE(GoTo(ChipX(51))) << Where();
    PressUp();
    ASSERT_TRUE(ReachStage(5));
    EXPECT_EQ(game()->Flag[130], 1);
    EXPECT_EQ(game()->MaxLife, 4);  // the annex's CLEARSTRING greeting
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, TheAnnexPuppetsTheWayBackAndTheStoneDoorToTheEnding) {
    testsupport::SoundRecorder sounds;
    careful = true;
    StartAt(5, 2, 13, 61);
    // The greeting (with a face, put back after it) and the flag tests of
    // the stage script; the room plays the silent tune of NOBGM.
    ASSERT_TRUE(Rest());
    ASSERT_EQ(game()->Stage, 5);
    EXPECT_EQ(game()->Flag[130], 1);
    EXPECT_EQ(game()->Flag[708], 0);
    for (int flag : {141, 142, 143}) EXPECT_EQ(game()->Flag[flag], 1) << flag;
    ASSERT_FALSE(Midi().Starts().empty());
    EXPECT_NE(Midi().Starts().back().source.find("end3.mid"), std::string::npos);
    Frame();
    EXPECT_EQ(MapDiffersBottomLeft(), 0);
    // The holder has held the player and let go, and is gone; the dancer
    // starts its event on every pass, the patrols walk their ways.
    const Game::CharaRow* chara = game()->CharaTable;
    for (int i = 0; i < 200 && chara[3].Kind != 0; ++i) Step();
    EXPECT_EQ(chara[3].Kind, 0);
    EXPECT_EQ(game()->Flag[730], 0);
    const int patrolRight = chara[0].X, patrolLeft = chara[1].X, steps = game()->Flag[132];
    RunFrames(40);
    EXPECT_EQ(chara[0].ScriptPos, 1);
    EXPECT_EQ(chara[1].ScriptPos, -1);
    EXPECT_NE(chara[0].X, patrolRight);
    EXPECT_NE(chara[1].X, patrolLeft);
    EXPECT_GT(game()->Flag[132], steps);
    // The puppet stand, searched: the dancer moves to the middle of the room
    // with a new script, the idle one starts its pass, the warden appears.
    ASSERT_TRUE(WalkTo(ChipX(16))) << Where();
    PressUp();
    ASSERT_TRUE(Rest());
    EXPECT_EQ(chara[2].Script, "4466");
    EXPECT_EQ(chara[2].Note, "puppet");
    EXPECT_NEAR(chara[2].X, 30 * 32 + 16, 8);
    EXPECT_EQ(chara[2].Y, 61 * 32 + 16);
    EXPECT_EQ(chara[4].Kind, 2);
    EXPECT_EQ(game()->EnemyTable[7].Active, 1);
    for (int i = 0; i < 100 && chara[4].Touch != 0; ++i) Step();
    EXPECT_EQ(chara[4].Touch, 0);  // its pass ends on "0", for good
    const int stoppedX = chara[4].X, stoppedY = chara[4].Y;
    RunFrames(10);
    EXPECT_EQ(chara[4].X, stoppedX);
    EXPECT_EQ(chara[4].Y, stoppedY);
    // Along the room, past the movers and the warden, to the far stand,
    // which sends the player back to the entrance.
    ASSERT_TRUE(WalkTo(ChipX(45))) << Where();
    EXPECT_GE(game()->Life, 1);
    EXPECT_EQ(game()->EnemyTable[3].Type, 1);  // "+X" made walkers of the
    EXPECT_EQ(game()->EnemyTable[5].Type, 1);  // scripted movers
    EXPECT_EQ(game()->EnemyTable[4].Type, 2);  // and "-Y" a vertical one
    sounds.Clear();
    PressUp();
    ASSERT_TRUE(Rest());
    EXPECT_NEAR(game()->PlayerX(), ChipX(13), 8) << Where();
    EXPECT_EQ(game()->Flag[138], 1);
    bool fell = false;
    for (const auto& name : sounds.Names()) fell |= name.find("fall.wav") != std::string::npos;
    EXPECT_TRUE(fell);
    // Once more along the room: the quiet stand stops the music, the stone
    // door at the end leads into the ending.
    ASSERT_TRUE(WalkTo(ChipX(49))) << Where();
    const int stops = Midi().Stops();
    PressUp();
    ASSERT_TRUE(Rest());
    EXPECT_GT(Midi().Stops(), stops);
    ASSERT_TRUE(WalkTo(ChipX(52))) << Where();
    EXPECT_GE(game()->Life, 1);
    PressUp();
    ASSERT_TRUE(ThroughTheEnding());
    const std::string record = Folder().Read("material/DEF/record.dat");
    EXPECT_NE(record.find("Clear"), std::string::npos) << record;
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, TheAnnexQuietSpotThenItsDoorSavesInSilenceAndLeadsToTheCave) {
    careful = true;
    StartAt(5, 2, 13, 61);
    ASSERT_TRUE(Rest());
    // To the quiet stand, past the stone door without a look, to the door
    // back into the cave; the save point after it saves into slot 2.
    ASSERT_TRUE(WalkTo(ChipX(49))) << Where();
    const int stops = Midi().Stops();
    PressUp();
    ASSERT_TRUE(Rest());
    EXPECT_GT(Midi().Stops(), stops);
    ASSERT_TRUE(WaitForAClearWay(ChipX(54))) << Where();
    ASSERT_TRUE(WalkTo(ChipX(54))) << Where();
    saveSlot = 2;
    PressUp();
    ASSERT_TRUE(ReachStage(2)) << Where();
    EXPECT_EQ(saveSlot, 0);
    EXPECT_EQ(game()->Realm, 1);
    EXPECT_EQ(game()->AssignedStage, 2);
    EXPECT_NEAR(game()->PlayerX(), ChipX(13), 8) << Where();
    const std::string save = Folder().Read("material/DEF/save2.dat");
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(save.substr(0, save.find("\r\n")), "");  // no music played
    std::size_t at = 0;
    for (int line = 1; line < 1 + 1 + 711; ++line) at = save.find("\r\n", at) + 2;
    EXPECT_EQ(save.substr(at, save.find("\r\n", at) - at), "2");
    EXPECT_FALSE(Folder().Exists("material/DEF/save1.dat"));
    Frame();
    EXPECT_EQ(MapDiffersBottomLeft(), 0);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(WalkThrough, ASecondGameIsWelcomedBackInTheCaveAsInTovan) {
    Folder().Write("material/DEF/device.dat", "KEYBOARD\r\nRETURN\r\n");
    Start(SCENE_GAMEMAIN);
    ASSERT_TRUE(Rest());
    ASSERT_EQ(game()->Stage, 1);
    EXPECT_EQ(game()->Flag[100], 1);
    EXPECT_EQ(game()->Flag[110], 1);  // the stage's CLEARSTRING ran
    EXPECT_EQ(game()->MaxLife, 3);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

}  // namespace
