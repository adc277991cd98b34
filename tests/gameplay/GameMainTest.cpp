// The playing scene's set-up on the real application object: the start
// files of fixture folders (initial.dat, assign.dat, maptype.dat,
// device.dat), the fixed pictures with their key rule, a missing picture
// or realm, the registration with the application and its removal, the
// stage script called on top, and F1 through the application's hooks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "gameplay/KeyRule.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "support/GameAppFixture.h"

namespace {

// Scene 10 in place of the stage script: notes what the playing scene
// handed it and stays until the test ends it.
struct StageScriptSeen {
    // These are static because the manager deletes the stub with its scene, while the tests read
    // the values afterwards. They also outlive a test, so the GameMain constructor clears them.
    static inline int count = 0;
    static inline SvSceneManager::Param stage = 0;
    static inline SvSceneManager::Param game = 0;
};

// It does not ask to return, so the playing scene below runs no Update of its own and the tests
// see the state exactly as the set-up left it.
class StageScriptStub : public CScene {
public:
    void OnInit() override {
        ++StageScriptSeen::count;
        // Entry 0 holds the stage number and entry 1 the game state packed as a parameter, the two
        // that ResetStage stores. FromParam turns the second back into a pointer.
        StageScriptSeen::stage = GetManager()->GetParams()[0];
        StageScriptSeen::game = GetManager()->GetParams()[1];
    }
    void OnDraw(SvDIB*) override {}
};

// A hook that counts the key-down messages reaching it.
struct KeyCounter : SvMessageHook {
    LRESULT OnWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM) override {
        if (msg == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_F1)) ++f1;
        // 0 lets the message go on to the next hook. A hook that consumes a message returns
        // non-zero, as the playing scene does for F1.
        return 0;
    }
    int f1 = 0;
};

// Each test gets a folder with all fixed pictures but no start files and no realm map. A test that
// expects the set-up to succeed therefore has to write a map for the start realm before it calls
// StartGame.
class GameMain : public testsupport::GameAppFixture {
protected:
    GameMain() : GameAppFixture(EmptyFolder()) {
        StageScriptSeen::count = 0;
        StageScriptSeen::stage = StageScriptSeen::game = 0;
        RegisterGameplayScenes();
        // A later registration of an id replaces the earlier one, so this has to follow
        // RegisterGameplayScenes for the stub to be sure of its place.
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new StageScriptStub; });
        gametest::WriteFixedPictures(Folder());
    }
    void Write(const std::string& name, const std::string& bytes) { Folder().Write("material/DEF/" + name, bytes); }
    // The result is dropped on purpose: removing a file that is not there is no failure, so the
    // case loop can call this without knowing what the last case wrote.
    void Remove(const std::string& name) { std::remove((Folder().Path() + "material/DEF/" + name).c_str()); }
    // F1 as the window receives it, handled in the next frame's pump.
    void PressF1() {
        PostMessage(App().GetHandle(), WM_KEYDOWN, static_cast<WPARAM>(VK_F1), 1);
        Frame();
    }
    // The playing scene started as the main loop starts a first scene.
    Scene_GameMain* StartGame() {
        // An exception from the set-up passes through here. The tests of a failing set-up call
        // Start themselves, catch it and then fetch the game state.
        Start(SCENE_GAMEMAIN);
        return App().GetGameState();
    }
};

// The cases cover three sources of values: the built-in start when initial.dat is absent or
// unusable, the file's own values, and 0 for keys the file leaves out.
TEST_F(GameMain, StartFilesGiveTheStart) {
    struct Case {
        const char* label;
        const char* initial;  // nullptr: no initial.dat
        const char* assign;   // nullptr: no assign.dat
        int realm;            // the realm whose map the folder holds
        int scrollX, scrollY, stage, assigned, realmOut, life, maxLife, debug;
    };
    // The scroll is the start chip times 32, less 291 across and 302 down. The built-in start is
    // chip (17, 8): 544 - 291 = 253 and 256 - 302 = -46. X=2, Y=3 gives 64 - 291 = -227 and 96 -
    // 302 = -206, and absent X and Y give -291 and -302. A malformed line discards the whole file,
    // not just itself: "LIFE 5" also loses STAGE and REALM. An absent LIFE stays 3 instead of
    // becoming 0.
    const Case cases[] = {
        {"no initial.dat", nullptr, nullptr, 10, 253, -46, 1001, 1001, 10, 3, 3, 0},
        {"LIFE=5", "STAGE=1002\r\nREALM=11\r\nLIFE=5\r\n", nullptr, 11, -291, -302, 1002, 1002, 11, 5, 5, 0},
        {"a line without =", "STAGE=1002\r\nREALM=11\r\nLIFE 5\r\n", nullptr, 10, 253, -46, 1001, 1001, 10, 3, 3, 0},
        {"LIFE= with nothing behind", "X=4\r\nLIFE=\r\n", nullptr, 10, 253, -46, 1001, 1001, 10, 3, 3, 0},
        {"X=2, Y=3", "X=2\r\nY=3\r\nSTAGE=1001\r\nREALM=10\r\n", nullptr, 10, -227, -206, 1001, 1001, 10, 3, 3, 0},
        {"missing keys give 0", "DEBUGONLY=2\r\n", nullptr, 0, -291, -302, 0, 0, 0, 3, 3, 1},
        {"assign.dat maps 1001 to 7", "STAGE=1001\r\nREALM=10\r\n", "STAGE_1002=9\r\nSTAGE_1001=7\r\n", 10, -291, -302,
         1001, 7, 10, 3, 3, 0},
        {"assign.dat without the stage", nullptr, "STAGE_1002=9\r\n", 10, 253, -46, 1001, 1001, 10, 3, 3, 0},
        {"an assigned 0 is the stage itself", nullptr, "STAGE_1001=0\r\n", 10, 253, -46, 1001, 1001, 10, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case's scene has to go before its files are replaced. On the first pass
        // there is nothing to end.
        EndScenes();
        Remove("initial.dat");
        Remove("assign.dat");
        if (c.initial) Write("initial.dat", c.initial);
        if (c.assign) Write("assign.dat", c.assign);
        // The chip number identifies the map: realm 10 holds 50, realm 11 holds 51 and realm 0
        // holds 40. It is the one map in the folder, so a wrong start realm makes the set-up
        // throw.
        gametest::WriteRealm(Folder(), c.realm, 40 + c.realm);
        Scene_GameMain* game = StartGame();
        ASSERT_NE(nullptr, game);
        EXPECT_EQ(c.scrollX, game->ScrollX);
        EXPECT_EQ(c.scrollY, game->ScrollY);
        EXPECT_EQ(c.stage, game->Stage);
        // AssignedStage is the number assign.dat gives for the stage, 7 for 1001 in that case.
        // Without an entry, or with an entry of 0, it equals Stage.
        EXPECT_EQ(c.assigned, game->AssignedStage);
        EXPECT_EQ(c.realmOut, game->Realm);
        EXPECT_EQ(c.life, game->Life);
        EXPECT_EQ(c.maxLife, game->MaxLife);
        // DEBUGONLY is reduced to a switch: the 2 in the file arrives as 1.
        EXPECT_EQ(c.debug, game->DebugOnly);
        // The start realm is loaded and its stage script runs on top.
        EXPECT_EQ(40 + c.realm, App().GetChipMap().GetChip(0, 0));
        EXPECT_EQ(SCENE_STAGESCRIPT, Manager().GetSceneId());
        EXPECT_EQ(c.stage, StageScriptSeen::stage);
        // The handed-over parameter has to lead back to this very object, since the stage script
        // fills the game through it.
        EXPECT_EQ(game, Scene_GameMain::FromParam(StageScriptSeen::game));
        // A map left behind would let a later case load the wrong realm without an exception.
        Remove("m-map" + std::to_string(c.realm) + ".dat");
    }
}

TEST_F(GameMain, ANewGameStartsFromItsFixedValues) {
    gametest::WriteRealm(Folder(), 10);
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(1, StageScriptSeen::count);
    EXPECT_EQ(1, game->Flag[701]);
    int others = 0;
    // Flags 705 and 706 are the storage of Life and MaxLife, both 3 here, so they are left out
    // with 701. The loop counts non-zero flags rather than adding their values, so opposite signs
    // cannot cancel out.
    for (int f = 0; f < Scene_GameMain::kFlagCount; ++f)
        if (f != 701 && f != 705 && f != 706) others += game->Flag[f] != 0;
    EXPECT_EQ(0, others);
    EXPECT_EQ(1, game->PreviousAssignedStage);
    EXPECT_EQ(300, game->ScreenX);
    EXPECT_EQ(302, game->ScreenY);
    EXPECT_EQ(9, game->HitSide);
    EXPECT_EQ(32, game->HitFoot);
    EXPECT_EQ(6, game->HitFootSide);
    EXPECT_EQ(11, game->HitHead);
    EXPECT_EQ(22, game->HitBody);
    EXPECT_EQ(1, game->Direction);
    EXPECT_EQ(16, game->FootProbe);
    EXPECT_EQ(0, game->WarpMode);
    EXPECT_EQ(0, game->ShowFPS);
    // The stage was emptied for the stage script.
    EXPECT_EQ(127, game->IceChip);
    EXPECT_EQ(127, game->DestroyChip);
    EXPECT_EQ(0, game->DestroyedChip);
    EXPECT_EQ(0, game->OnIce);
    // The scene uses the manager's own parameter block, not a copy. That is how values stored in
    // Params reach the scene called on top.
    EXPECT_EQ(Manager().GetParams(), game->Params);
    // The player's world point: (ScrollX + 300, ScrollY + 302).
    EXPECT_EQ(17 * 32 + 9, game->PlayerX());
    EXPECT_EQ(8 * 32, game->PlayerY());
}

// Start chips may be given in hexadecimal and with a sign, and the multiplication by 32 keeps the
// low 32 bits. The expectations are built from unsigned values because signed overflow is
// undefined in C++.
TEST_F(GameMain, HugeStartChipsWrapIn32Bits) {
    Write("initial.dat", "X=0x7FFFFFFF\r\nY=-0x7FFFFFFF\r\nSTAGE=1\r\nREALM=10\r\n");
    gametest::WriteRealm(Folder(), 10);
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    // 0x7FFFFFFF * 32 leaves 0xFFFFFFE0, which is -32, so the scroll is -323.
    EXPECT_EQ(static_cast<std::int32_t>(0xFFFFFFE0u - 291u), game->ScrollX);
    // -0x7FFFFFFF is 0x80000001 in 32 bits. Times 32 that leaves 0x20, so the scroll is 32 - 302 =
    // -270.
    EXPECT_EQ(static_cast<std::int32_t>(0x20u - 302u), game->ScrollY);
}

TEST_F(GameMain, ChipTypesAndDeviceLinesComeFromTheMaterialFolder) {
    gametest::WriteRealm(Folder(), 10);
    Write("maptype.dat", "0111\r\n2");
    Write("device.dat", std::string(130, 'J') + "\r\nRETURN\r\n");
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    // Every byte of maptype.dat is one entry, its value less '0' in 8 bits, line breaks included:
    // '\r' gives 13 - 48 = 221 and '\n' gives 10 - 48 = 218. The "2" on the second line is
    // therefore the type of chip 6, not of chip 4.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 1, 1, 221, 218, 2}), game->ChipTypeTable);
    const int expected[] = {0, 1, 1, 1, 221, 218, 2};
    for (int n = 0; n < 7; ++n) EXPECT_EQ(expected[n], game->GetChipType(n)) << n;
    // Numbers on either side of the table count as open chips instead of reading outside it.
    EXPECT_EQ(0, game->GetChipType(-1));
    EXPECT_EQ(0, game->GetChipType(7));
    EXPECT_EQ(std::string(127, 'J'), App().GetDeviceLine(0));
    EXPECT_STREQ("RETURN", App().GetDeviceLine(1));
}

TEST_F(GameMain, WithoutChipTypesOrDeviceFileEveryChipIsOpenAndTheLinesEmpty) {
    gametest::WriteRealm(Folder(), 10);
    // Old text is put in first, so the empty lines below prove that the set-up clears them and not
    // merely that they started empty.
    std::snprintf(App().GetDeviceLine(0), 128, "old");
    std::snprintf(App().GetDeviceLine(1), 128, "old");
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    EXPECT_TRUE(game->ChipTypeTable.empty());
    EXPECT_EQ(0, game->GetChipType(1));
    EXPECT_STREQ("", App().GetDeviceLine(0));
    EXPECT_STREQ("", App().GetDeviceLine(1));
}

TEST_F(GameMain, ChipAtReadsTheMapAtAWorldPixel) {
    // Row 0: chips 5 and 6, then a row with 7 in column 1; row 255 holds 9
    // in column 255.
    std::string map = "5 6\r\n0 7\r\n";
    // Rows 2 to 254 are fillers that bring the next line to row 255, the last row of the 256 by
    // 256 map.
    for (int row = 2; row < 255; ++row) map += "0\r\n";
    for (int col = 0; col < 255; ++col) map += "0 ";
    map += "9\r\n";
    Write("m-map10.dat", map);
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(5, game->ChipAt(0, 0));
    // Division by 32 rounds toward zero, so -31 still falls in cell 0. From -32 on the cell is -1,
    // which wraps to 255 and finds the 9 below.
    EXPECT_EQ(5, game->ChipAt(-31, -31));
    EXPECT_EQ(6, game->ChipAt(32, 31));
    EXPECT_EQ(7, game->ChipAt(63, 63));
    EXPECT_EQ(9, game->ChipAt(-32, -32));
    // 8192 / 32 = 256 wraps back to cell 0.
    EXPECT_EQ(5, game->ChipAt(8192, 8192));
}

TEST_F(GameMain, PicturesAreKeyedByTheCornerAndEnemiesByTheirSecondColour) {
    auto palette = gametest::DistinctPalette();
    Write("PLT0001.bmp", gametest::CornerPicture(palette));
    auto enemyPalette = palette;
    // Entry 5 gets the enemies' second key colour. The picture uses it in its right column, so
    // both keys are present: the corner's index 3 and this one.
    enemyPalette[5] = gametest::Rgb{41, 140, 90};
    Write("slime001.bmp",
          gametest::MakeBmp8(4, 4, enemyPalette, [](int x, int y) { return x == 3 ? 5 : (x < 2 && y < 2 ? 3 : 4); }));
    gametest::WriteRealm(Folder(), 10);
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);

    SvDIB& player = game->PlayerPictures[0][0];
    EXPECT_TRUE(player.IsColorKeyEnabled());
    EXPECT_EQ(gametest::ToColorref(palette[3]), player.GetPaletteColor(0));
    EXPECT_EQ(gametest::kMarker, gametest::DrawnPixel(player, 1, 1));
    EXPECT_EQ(gametest::ToColorref(palette[6]), gametest::DrawnPixel(player, 2, 1));

    SvDIB& slime = game->EnemyPictures[0][0];
    EXPECT_EQ(RGB(41, 140, 90), slime.GetPaletteColor(0));
    // Two exchanges lead here: the corner colour first moves from entry 3 to entry 0, then trades
    // places with entry 5. Pixels follow their colours, so the corner is drawn again and the right
    // column becomes the hidden part.
    EXPECT_EQ(gametest::ToColorref(palette[3]), slime.GetPaletteColor(5));
    EXPECT_EQ(gametest::ToColorref(palette[3]), gametest::DrawnPixel(slime, 0, 0));
    EXPECT_EQ(gametest::kMarker, gametest::DrawnPixel(slime, 3, 0));
    // Every fixed picture is loaded; frames 2 and 3 of the enemies and the
    // types without a name stay empty.
    for (int pose = 0; pose < 9; ++pose)
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(4, game->PlayerPictures[pose][frame].GetWidth());
    EXPECT_EQ(4, game->HeartPictures[1].GetWidth());
    EXPECT_EQ(4, game->CrystalPictures[3].GetWidth());
    EXPECT_EQ(4, game->EnemyPictures[9][1].GetWidth());  // mud
    EXPECT_EQ(nullptr, game->EnemyPictures[0][2].GetBits());
    // Index 4 is skipped in the table, which is why the ninth named enemy, mud, sits at index 9.
    EXPECT_EQ(nullptr, game->EnemyPictures[4][0].GetBits());  // type 5 has none
}

// Player and heart pictures fail with a text, the numbered crystal and enemy pictures with the int
// 210. Each catch takes one type, so an exception of the other kind escapes and fails the test.
TEST_F(GameMain, AMissingPictureStopsTheSetUp) {
    struct TextCase {
        const char* missing;
        const char* text;
    };
    const TextCase texts[] = {{"PLT0001.bmp", "PlayerGPC unfind"},
                              {"PLT8003.bmp", "PlayerGPC unfind"},
                              {"heart001.bmp", "HPGPC unfind"},
                              {"heart002.bmp", "HPGPC unfind"}};
    const char* const numbered[] = {"CRY003.bmp", "CRY001.bmp", "slime001.bmp", "mud002.bmp", "SHA001.bmp"};
    gametest::WriteRealm(Folder(), 10);
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.missing);
        Remove(c.missing);
        std::string thrown;
        try {
            Start(SCENE_GAMEMAIN);
        } catch (const char* text) {
            thrown = text;
        }
        EXPECT_EQ(c.text, thrown);
        Scene_GameMain* game = App().GetGameState();
        ASSERT_NE(nullptr, game);
        // The scene registers before it loads its pictures, so a failed set-up leaves it in both
        // the application and the hook list.
        EXPECT_TRUE(App().GetHookList().Contains(game));
        // The scene the throw left behind still unregisters when it goes.
        EndScenes();
        EXPECT_EQ(nullptr, App().GetGameState());
        // The scene is deleted by now; the pointer serves as an address to look for and must not
        // be dereferenced.
        EXPECT_FALSE(App().GetHookList().Contains(game));
        EXPECT_EQ(0, StageScriptSeen::count);
        // The picture is put back so that the next case lacks just its own file.
        Write(c.missing, gametest::CornerPicture());
    }
    for (const char* missing : numbered) {
        SCOPED_TRACE(missing);
        Remove(missing);
        int code = 0;
        try {
            Start(SCENE_GAMEMAIN);
        } catch (int thrown) {
            code = thrown;
        }
        EXPECT_EQ(210, code);
        Scene_GameMain* game = App().GetGameState();
        ASSERT_NE(nullptr, game);
        EndScenes();
        EXPECT_EQ(nullptr, App().GetGameState());
        EXPECT_FALSE(App().GetHookList().Contains(game));
        Write(missing, gametest::CornerPicture());
    }
}

// No map is written, and without initial.dat the start realm is 10. The pictures are complete, so
// the realm is what fails.
TEST_F(GameMain, AStartRealmWithoutAMapStopsTheSetUp) {
    std::string thrown;
    try {
        Start(SCENE_GAMEMAIN);
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_EQ("Load Realm failed", thrown);
    EXPECT_EQ(0, StageScriptSeen::count);
    Scene_GameMain* game = App().GetGameState();
    EndScenes();
    EXPECT_EQ(nullptr, App().GetGameState());
    EXPECT_FALSE(App().GetHookList().Contains(game));
}

TEST_F(GameMain, ALoadRequestWithoutASaveStartsANewGame) {
    Write("initial.dat", "STAGE=1005\r\nREALM=12\r\nLIFE=4\r\n");
    gametest::WriteRealm(Folder(), 12, 3);
    SvSceneManager::Param* params = Manager().GetParams();
    // The request is placed before the start, and the folder has no save file. The values of
    // initial.dat below show that the set-up fell back to a new game.
    params[0] = 4;
    params[1] = 2;
    params[2] = 1;
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(1005, game->Stage);
    EXPECT_EQ(4, game->Life);
    EXPECT_EQ(3, App().GetChipMap().GetChip(0, 0));
    EXPECT_EQ(1, StageScriptSeen::count);
    EXPECT_EQ(1005, StageScriptSeen::stage);
}

TEST_F(GameMain, TheSceneRegistersWithTheApplicationUntilItIsDeleted) {
    gametest::WriteRealm(Folder(), 10);
    EXPECT_EQ(nullptr, App().GetGameState());
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    EXPECT_TRUE(App().GetHookList().Contains(game));
    // The stage script ends: the playing scene is the current scene again.
    Manager().ReturnScene();
    Frame();
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    EXPECT_EQ(game, App().GetGameState());
    RunFrames(3);
    EndScenes();
    EXPECT_EQ(nullptr, App().GetGameState());
    EXPECT_FALSE(App().GetHookList().Contains(game));
    // The application is a hook in the same list and must survive the scene's removal.
    EXPECT_TRUE(App().GetHookList().Contains(&App()));
}

TEST_F(GameMain, F1ThroughTheWindowsHooksTogglesTheFrameRateLine) {
    gametest::WriteRealm(Folder(), 10);
    KeyCounter earlier;
    // Hooks added later are asked first, so the playing scene gets F1 before this one.
    App().AddMessageHook(&earlier);
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(0, game->ShowFPS);
    PressF1();
    EXPECT_EQ(1, game->ShowFPS);
    PressF1();
    EXPECT_EQ(0, game->ShowFPS);
    // Consumed: the hook added before the scene never saw it.
    EXPECT_EQ(0, earlier.f1);
    EndScenes();
    // Without the scene F1 reaches the earlier hook.
    PressF1();
    EXPECT_EQ(1, earlier.f1);
    // The list keeps the address of a local object, so it has to be taken out before the test
    // returns.
    App().RemoveMessageHook(&earlier);
}

}  // namespace

namespace {

TEST_F(GameMain, KeyedPicturesOfTheMaterialFolder) {
    const auto palette = gametest::DistinctPalette();
    Write("KEYA001.bmp", gametest::CornerPicture(palette));
    SvDIB picture;
    // The bare name is enough: the loader looks in the material folder itself and applies the
    // corner key rule.
    EXPECT_TRUE(gameplay::LoadKeyedPicture(picture, "KEYA001.bmp"));
    EXPECT_TRUE(picture.IsColorKeyEnabled());
    EXPECT_EQ(gametest::ToColorref(palette[3]), picture.GetPaletteColor(0));
    SvDIB missing;
    // This name is not among the fixed pictures. A missing file is reported by the return value,
    // without an exception, and the picture stays empty.
    EXPECT_FALSE(gameplay::LoadKeyedPicture(missing, "hide001.bmp"));
    EXPECT_EQ(nullptr, missing.GetBits());
}

}  // namespace

namespace {

TEST_F(GameMain, WithoutAStageScriptSceneTheGameWaitsBelow) {
    // A null creator takes the stub's place, so the factory treats scene 10 as undefined.
    CMySceneFactory::Register(SCENE_STAGESCRIPT, nullptr);
    gametest::WriteRealm(Folder(), 10);
    Scene_GameMain* game = StartGame();
    ASSERT_NE(nullptr, game);
    // The factory's box for an unknown scene; no scene runs on top and the
    // game is kept below, neither running nor deleted.
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ("CMySceneFactory::CreateScene シーン未定義", Dialogs().Boxes()[0].text);
    // -1 means that no scene is current. The frames below still run without ending the main loop.
    EXPECT_EQ(-1, Manager().GetSceneId());
    EXPECT_FALSE(RunFrames(3));
    EXPECT_EQ(game, App().GetGameState());
    EndScenes();
    EXPECT_EQ(nullptr, App().GetGameState());
}

}  // namespace
