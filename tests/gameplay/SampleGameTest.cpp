// The sample game through the real loaders and scenes: the playing scene's
// set-up on the laid-out sample, every stage filled by its own script with
// the sample's realm files, and the route's events run by the real event
// interpreter (messages answered by a held Ctrl, as a player in a hurry
// would). Play itself (walking to a door) is not driven here: the events
// and doors are started the way the frame of play starts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "engine/SvTextReader.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "support/GameAppFixture.h"
#include "support/ScriptedKeys.h"

namespace {

using Game = Scene_GameMain;

struct EndingSeen {
    static inline int count = 0;
};

class EndingStub : public CScene {
public:
    void OnInit() override { ++EndingSeen::count; }
    void OnDraw(SvDIB*) override {}
};

class SampleGame : public testsupport::GameAppFixture {
protected:
    explicit SampleGame(const Content& content = SampleData()) : GameAppFixture(content) {
        RegisterGameplayScenes();
        EndingSeen::count = 0;
        CMySceneFactory::Register(SCENE_ENDING, []() -> CScene* { return new EndingStub; });
    }
    // Frames until play is current again and stays so, every message window
    // on the way answered.
    bool Settle(int limit = 4000) {
        KeyDown(SDL_SCANCODE_LCTRL);
        int quiet = 0;
        for (int i = 0; i < limit && quiet < 3; ++i) {
            // The save point after a warp: walk on without saving.
            const bool savePoint = Manager().GetSceneId() == SCENE_STAGESTART;
            if (savePoint) KeyDown(SDL_SCANCODE_RIGHT);
            if (Frame()) break;
            if (savePoint) KeyUp(SDL_SCANCODE_RIGHT);
            quiet = Manager().GetSceneId() == SCENE_GAMEMAIN ? quiet + 1 : 0;
        }
        KeyUp(SDL_SCANCODE_LCTRL);
        KeyUp(SDL_SCANCODE_RIGHT);
        Frame();
        lastScene = Manager().GetSceneId();
        return lastScene == SCENE_GAMEMAIN;
    }
    int lastScene = -1;
    // A new game from a start of the test's own choosing.
    Game* StartAt(int stage, int realm, int x, int y) {
        for (const char* dir : {"material/DEF/", "material/"})
            Folder().Write(std::string(dir) + "initial.dat", "X=" + std::to_string(x) + "\r\nY=" + std::to_string(y) +
                                                                "\r\nSTAGE=" + std::to_string(stage) +
                                                                "\r\nREALM=" + std::to_string(realm) + "\r\n");
        Start(SCENE_GAMEMAIN);
        EXPECT_TRUE(Settle());
        return App().GetGameState();
    }
    // An event as a search spot, an item or a crystal starts it.
    void Run(Game* game, const std::string& event) {
        game->StartEventScript(event);
        EXPECT_TRUE(Settle()) << event << " ends in scene " << lastScene;
    }
    std::string RealmEntry(const std::string& name) {
        const auto& t = App().GetRealmTable();
        const auto it = t.find(name);
        return it == t.end() ? std::string() : it->second;
    }
    std::vector<std::string> Tunes() {
        std::vector<std::string> out;
        for (const auto& s : Midi().Starts()) out.push_back(std::filesystem::path(s.source).filename().string());
        return out;
    }
};

TEST_F(SampleGame, ANewGameGetsPastItsSetUpIntoTheFirstStage) {
    Start(SCENE_GAMEMAIN);
    ASSERT_TRUE(Settle());
    Game* game = App().GetGameState();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Dialogs().Boxes().empty());
    EXPECT_EQ(game->Stage, 1);
    EXPECT_EQ(game->Realm, 1);
    EXPECT_EQ(game->AssignedStage, 1);
    EXPECT_EQ(game->PlayerX(), 12 * 32 + 9);
    EXPECT_EQ(game->PlayerY(), 21 * 32);
    EXPECT_EQ(game->Life, 3);
    EXPECT_EQ(game->EnemyCount, 2);
    EXPECT_EQ(game->ItemCount, 1);
    EXPECT_EQ(game->CrystalCount, 1);
    EXPECT_EQ(game->HiddenChip, 20);
    // The opening message was shown and answered once.
    EXPECT_EQ(game->Flag[100], 1);
    ASSERT_FALSE(Tunes().empty());
    EXPECT_EQ(Tunes().back(), "Ombrel_2.mid");
    // The player stands on the floor of the first room, the stage's pictures
    // are at hand, and frames of play draw without a failure.
    EXPECT_EQ(game->GetChipType(game->ChipAt(game->PlayerX(), game->PlayerY() + 36)), 1);
    RunFrames(5);
    EXPECT_EQ(Manager().GetSceneId(), SCENE_GAMEMAIN);
    EXPECT_TRUE(game->ItemPictureCache.count("KEYA"));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

struct StageCase {
    int stage, realm, x, y;
    int enemies, items, crystals, charas, lines;
    const char* tune;  // the last tune started, or ""
};

const StageCase kStages[] = {
    {1, 1, 12, 21, 2, 1, 1, 0, 0, "Ombrel_2.mid"},
    {2, 1, 13, 41, 6, 0, 1, 0, 0, ""},
    {3, 2, 13, 21, 2, 4, 1, 0, 0, "Ombrel_3.mid"},
    {4, 2, 13, 41, 1, 0, 0, 0, 0, ""},
    {5, 2, 13, 61, 8, 1, 0, 5, 2, "end3.mid"},
};

TEST_F(SampleGame, EveryStageFillsFromItsScriptAndDraws) {
    for (const StageCase& c : kStages) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        Game* game = StartAt(c.stage, c.realm, c.x, c.y);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->EnemyCount, c.enemies);
        EXPECT_EQ(game->ItemCount, c.items);
        EXPECT_EQ(game->CrystalCount, c.crystals);
        EXPECT_EQ(game->CharaCount, c.charas);
        EXPECT_EQ(game->LineCount, c.lines);
        EXPECT_EQ(game->GetChipType(game->ChipAt(game->PlayerX(), game->PlayerY() + 36)), 1);
        if (*c.tune) {
            ASSERT_FALSE(Tunes().empty());
            EXPECT_EQ(Tunes().back(), c.tune);
        }
        RunFrames(3);
        EXPECT_EQ(Manager().GetSceneId(), SCENE_GAMEMAIN);
        EXPECT_TRUE(Dialogs().Boxes().empty());
        EndScenes();
    }
}

TEST_F(SampleGame, TheStagesSetTheirChipRules) {
    Game* game = StartAt(2, 1, 13, 41);
    EXPECT_EQ(game->IceChip, 25);
    EXPECT_EQ(game->DestroyChip, 26);
    EXPECT_EQ(game->DestroyedChip, 27);
    EXPECT_EQ(game->EnemyTable[0].Type, 10);  // the waiting platform
    EXPECT_EQ(game->EnemyTable[0].AccelY, 1);
    EndScenes();
    game = StartAt(3, 2, 13, 21);
    EXPECT_EQ(game->NoGrasses, 1);
    EXPECT_EQ(game->ItemTable[3].Visible, 0);
    EXPECT_STREQ(game->ItemTable[0].Picture, "ring");
    EndScenes();
    game = StartAt(4, 2, 13, 41);
    EXPECT_EQ(game->Wind, 1);
    EXPECT_EQ(game->AssignedStage, 3);  // assign.dat: stage 4 shares map number 3
    EXPECT_EQ(game->Flag[105], 1);  // the hall's greeting (its KEYLOCK ends at the first landing)
}

TEST_F(SampleGame, TheCaveEventsChangeLifeFlagsAndTheMap) {
    Game* game = StartAt(1, 1, 12, 21);
    Run(game, RealmEntry("SEARCH37_21"));  // the lantern
    EXPECT_EQ(game->MaxLife, 4);
    EXPECT_EQ(game->Life, 4);
    EXPECT_EQ(game->Flag[103], 1);
    Run(game, "LANTERN");  // once only: the second time it just burns
    EXPECT_EQ(game->MaxLife, 4);
    EXPECT_EQ(game->Flag[103], 1);
    Run(game, "KEY");
    EXPECT_EQ(game->Flag[742], 1);
    EndScenes();

    game = StartAt(2, 1, 13, 41);
    EXPECT_EQ(App().GetChipMap().GetChip(61, 41), 17);
    Run(game, RealmEntry("SEARCH59_41"));  // the lever
    EXPECT_EQ(game->Flag[104], 1);
    EXPECT_EQ(App().GetChipMap().GetChip(61, 40), 16);
    EXPECT_EQ(App().GetChipMap().GetChip(61, 41), 16);
    const int ground = game->PlayerY();
    Run(game, RealmEntry("SEARCH56_41"));  // the spring throws her up
    EXPECT_LT(game->SpeedY, -15);
    EXPECT_LT(game->PlayerY(), ground - 60);
    const int life = game->Life;
    Run(game, RealmEntry("SEARCH18_41"));  // the mushroom
    EXPECT_EQ(game->Life, life - 1);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(SampleGame, TheRuinsEventsMoveTheWardenAndTheRings) {
    Game* game = StartAt(3, 2, 13, 21);
    ASSERT_EQ(game->EnemyTable[1].Type, 6);
    Run(game, "RING");
    EXPECT_EQ(game->EnemyTable[1].Active, 0);
    EXPECT_EQ(game->ItemTable[3].Visible, 1);
    EXPECT_EQ(game->ItemTable[1].Visible, 0);
    // The inscription leads into the annex, which only this program reaches.
    Run(game, RealmEntry("SEARCH51_21"));
    EXPECT_EQ(game->Stage, 5);
    EXPECT_EQ(game->WarpMode, Game::WARP_FADE);
    RunFrames(40);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(game->Stage, 5);
    EXPECT_EQ(game->PlayerY(), 61 * 32);
    EXPECT_EQ(game->CharaCount, 5);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(SampleGame, DoorsOfTheRouteWarpWhereTheRoomsAre) {
    struct DoorCase {
        int stage, realm, x, y;
        const char* door;
        int toStage, toRealm, toX, toY;
    };
    const DoorCase doors[] = {
        {1, 1, 12, 21, "DOOR49_21", 2, 1, 13, 41},  // within the realm (realm 0)
        {2, 1, 13, 41, "DOOR63_41", 3, 2, 13, 21},  // to the ruins
        {3, 2, 13, 21, "DOOR55_21", 4, 2, 13, 41},  // realm 300: stays
        {4, 2, 13, 41, "DOOR16_41", 1, 1, 12, 21},  // back to the cave
        {5, 2, 13, 61, "DOOR54_61", 2, 1, 13, 41},  // out of the annex
    };
    for (const DoorCase& d : doors) {
        SCOPED_TRACE(d.door);
        Game* game = StartAt(d.stage, d.realm, d.x, d.y);
        const std::string text = RealmEntry(d.door);
        ASSERT_FALSE(text.empty());
        SvTextReader reader(text.c_str(), static_cast<int>(text.size()));
        game->DoWarp(reader, false);
        RunFrames(40);
        EXPECT_TRUE(Settle());
        EXPECT_EQ(game->Stage, d.toStage);
        EXPECT_EQ(game->Realm, d.toRealm);
        EXPECT_NEAR(game->PlayerX(), d.toX * 32 + 9, 8);  // (a frame of play or wind since)
        EXPECT_EQ(game->PlayerY(), d.toY * 32);
        EXPECT_EQ(game->GetChipType(game->ChipAt(game->PlayerX(), game->PlayerY() + 36)), 1);
        EXPECT_TRUE(Dialogs().Boxes().empty());
        EndScenes();
    }
}

TEST_F(SampleGame, TheAltarWantsTheKeyAndThenEndsTheGame) {
    Game* game = StartAt(4, 2, 13, 41);
    Run(game, RealmEntry("SEARCH44_41"));
    EXPECT_EQ(EndingSeen::count, 0);
    game->Flag[101] = 1;
    game->StartEventScript("ALTAR");
    KeyDown(SDL_SCANCODE_LCTRL);
    for (int i = 0; i < 400 && EndingSeen::count == 0; ++i) Frame();
    KeyUp(SDL_SCANCODE_LCTRL);
    EXPECT_EQ(EndingSeen::count, 1);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(SampleGame, TheAnnexRunsEveryCharacterStatement) {
    Game* game = StartAt(5, 2, 13, 61);
    // The stage's conditions on flags against values.
    EXPECT_EQ(game->Flag[130], 1);
    EXPECT_EQ(game->Flag[141], 1);
    EXPECT_EQ(game->Flag[142], 1);
    EXPECT_EQ(game->Flag[143], 1);
    EXPECT_EQ(game->MaxLife, 3);  // no clear yet: CLEARSTRING holds back
    EXPECT_EQ(game->EnemyTable[7].Active, 0);
    Run(game, RealmEntry("SEARCH16_61"));  // the puppets
    EXPECT_NEAR(game->CharaTable[2].X, 30 * 32 + 16, 8);  // walking its new script since
    EXPECT_EQ(game->CharaTable[2].Y, 61 * 32 + 16);
    EXPECT_EQ(game->CharaTable[2].Kind, 2);
    EXPECT_EQ(game->CharaTable[2].Touch, 1);
    EXPECT_EQ(game->CharaTable[2].Script, "4466");
    EXPECT_EQ(game->CharaTable[2].Note, "puppet");
    EXPECT_EQ(game->CharaTable[4].Kind, 2);
    EXPECT_EQ(game->CharaTable[4].Touch, 1);
    EXPECT_EQ(game->EnemyTable[7].Active, 1);
    RunFrames(3);
    EXPECT_TRUE(game->CharaPictureCache.count("npc"));
    Run(game, RealmEntry("SEARCH45_61"));  // back to the door of the room
    EXPECT_NEAR(game->PlayerX(), 13 * 32 + 9, 8);
    EXPECT_EQ(game->Flag[138], 1);
    const int stops = Midi().Stops();
    Run(game, RealmEntry("SEARCH49_61"));  // silence before the door
    EXPECT_GT(Midi().Stops(), stops);
    game->StartEventScript(RealmEntry("SEARCH52_61"));  // the annex's own way out
    KeyDown(SDL_SCANCODE_LCTRL);
    for (int i = 0; i < 400 && EndingSeen::count == 0; ++i) Frame();
    KeyUp(SDL_SCANCODE_LCTRL);
    EXPECT_EQ(EndingSeen::count, 1);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(SampleGame, EnemiesAndCharactersKeepToTheirRooms) {
    // A minute of enemy and character steps on every stage, the player
    // standing at the stage's entrance: no action script fails, and
    // nothing leaves its room or walks into rock.
    for (const StageCase& c : kStages) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        Game* game = StartAt(c.stage, c.realm, c.x, c.y);
        ASSERT_NE(game, nullptr);
        const int left = (c.x - 3) * 32, top = (c.y - 11) * 32;  // the room's corner
        for (int step = 0; step < 3600; ++step) {
            ASSERT_NO_THROW(game->UpdateEnemies()) << step;
            ASSERT_NO_THROW(game->UpdateCharas()) << step;
            for (int i = 0; i < game->EnemyCount; ++i) {
                const auto& e = game->EnemyTable[i];
                if (e.Active <= 0) continue;
                SCOPED_TRACE("enemy " + std::to_string(i) + " type " + std::to_string(e.Type));
                ASSERT_GE(e.X, left + 32);
                ASSERT_GE(e.Y, top + 32);
                ASSERT_LT(e.X, left + 56 * 32);
                ASSERT_LT(e.Y, top + 13 * 32);  // the spike pit lies a row lower
                ASSERT_NE(game->GetChipType(game->ChipAt(e.X, e.Y)), 1) << e.X << "," << e.Y << " at " << step;
            }
        }
        // The bubble of the wind passage walks into the spike pit and bursts.
        if (c.stage == 2) {
            EXPECT_EQ(game->EnemyTable[1].Active, 0);
        }
        EndScenes();
    }
}

// The lines of a save file.
std::vector<std::string> SaveLines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) break;
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

class SampleSaves : public SampleGame {
protected:
    // Through a door of the route to its save point, then A on a choice:
    // up for slot 1, down for slot 2.
    void SaveThroughDoor(Game* game, const std::string& door, SDL_Scancode choice) {
        const std::string text = RealmEntry(door);
        ASSERT_FALSE(text.empty());
        SvTextReader reader(text.c_str(), static_cast<int>(text.size()));
        game->DoWarp(reader, false);
        // The new stage's messages come first, answered by a held Ctrl.
        KeyDown(SDL_SCANCODE_LCTRL);
        for (int i = 0; i < 600 && Manager().GetSceneId() != SCENE_STAGESTART; ++i) Frame();
        KeyUp(SDL_SCANCODE_LCTRL);
        ASSERT_EQ(Manager().GetSceneId(), SCENE_STAGESTART);
        FrameWithKey(choice);
        Frame();
        // A goes up at the first read of the save point's wait for it.
        testsupport::ScriptedKeys keys;
        KeyDown(SDL_SCANCODE_Z);
        keys.At(2, SDL_SCANCODE_Z, false);
        Frame();
        EXPECT_TRUE(Settle());
    }
};

TEST_F(SampleSaves, TheSavePointOfTheFirstDoorSavesTheCaveAndItsTune) {
    Game* game = StartAt(1, 1, 12, 21);
    game->Flag[101] = 1;  // the key
    SaveThroughDoor(game, "DOOR49_21", SDL_SCANCODE_UP);
    const auto lines = SaveLines(Folder().Read("material/DEF/save1.dat"));
    ASSERT_GE(lines.size(), 801u);
    EXPECT_EQ(std::filesystem::path(lines[0].substr(lines[0].rfind('\\') + 1)).string(), "Ombrel_2.mid");
    EXPECT_EQ(lines[1 + 101], "1");
    EXPECT_EQ(lines[1 + 710], "1");  // realm
    EXPECT_EQ(lines[1 + 711], "2");  // stage
    EXPECT_FALSE(Folder().Exists("material/save1.dat"));  // tovan keeps its own
    EndScenes();

    // A later game loads it: the second stage of the cave, its tune again.
    game = StartAt(3, 2, 13, 21);
    ASSERT_TRUE(game->LoadGame(1));
    EXPECT_TRUE(Settle());
    EXPECT_EQ(game->Stage, 2);
    EXPECT_EQ(game->Realm, 1);
    EXPECT_EQ(game->Flag[101], 1);
    EXPECT_EQ(game->EnemyCount, 6);
    ASSERT_FALSE(Tunes().empty());
    EXPECT_EQ(Tunes().back(), "Ombrel_2.mid");
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(SampleSaves, TheAnnexSavesInSilenceAfterItsQuietSpot) {
    Game* game = StartAt(5, 2, 13, 61);
    Run(game, RealmEntry("SEARCH49_61"));
    SaveThroughDoor(game, "DOOR54_61", SDL_SCANCODE_DOWN);
    const auto lines = SaveLines(Folder().Read("material/DEF/save2.dat"));
    ASSERT_GE(lines.size(), 801u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1 + 711], "2");
    EXPECT_EQ(game->Stage, 2);
}

TEST_F(SampleSaves, AWarpThatKeepsTheMapNumberOffersNoSave) {
    Game* game = StartAt(3, 2, 13, 21);
    const std::string text = RealmEntry("DOOR55_21");
    SvTextReader reader(text.c_str(), static_cast<int>(text.size()));
    game->DoWarp(reader, false);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(game->Stage, 4);
    EXPECT_EQ(game->AssignedStage, 3);
    EXPECT_FALSE(Folder().Exists("material/DEF/save1.dat"));
    EXPECT_FALSE(Folder().Exists("material/DEF/save2.dat"));
}

class SampleGameAfterAClear : public SampleGame {
protected:
    SampleGameAfterAClear() : SampleGame(Cleared()) {}
    static Content Cleared() {
        Content c = SampleData();
        c.files.push_back({"material/DEF/device.dat", "KEYBOARD\r\nRETURN\r\n"});
        return c;
    }
};

TEST_F(SampleGameAfterAClear, TheAnnexGreetsASecondGame) {
    Game* game = StartAt(5, 2, 13, 61);
    EXPECT_EQ(game->MaxLife, 4);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

}  // namespace
