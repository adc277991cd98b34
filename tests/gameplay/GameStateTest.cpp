// The game state as a structure, before any set-up: life and maximum life
// are the flags themselves, the values read before a stage sets them start
// at 0, ResetStage empties the stage and hands the stage and the state to
// the stage script, and the F1 listener consumes its key.
#include <gtest/gtest.h>

#include "engine/SvMessageHookList.h"
#include "gameplay/Scene_GameMain.h"

namespace {

TEST(GameState, LifeAndMaxLifeAreFlags705And706) {
    Scene_GameMain game;
    game.Flag[705] = 4;
    game.Flag[706] = 6;
    EXPECT_EQ(4, game.Life);
    EXPECT_EQ(6, game.MaxLife);
    game.Life = 2;
    ++game.MaxLife;
    EXPECT_EQ(2, game.Flag[Scene_GameMain::FLAG_LIFE]);
    EXPECT_EQ(7, game.Flag[Scene_GameMain::FLAG_MAXLIFE]);
}

TEST(GameState, TablesAndValuesReadBeforeTheyAreSetStartAtZero) {
    Scene_GameMain game;
    EXPECT_EQ(0, game.DestroyedChip);
    EXPECT_EQ(0, game.OnIce);
    EXPECT_EQ(0, game.EnemyCount + game.ItemCount + game.CharaCount + game.CrystalCount + game.LineCount);
    EXPECT_EQ(30, static_cast<int>(std::size(game.EnemyTable)));
    EXPECT_EQ(50, static_cast<int>(std::size(game.ItemTable)));
    EXPECT_EQ(30, static_cast<int>(std::size(game.CharaTable)));
    EXPECT_EQ(10, static_cast<int>(std::size(game.CrystalTable)));
    EXPECT_EQ(13, static_cast<int>(std::size(game.LineTable)));
    EXPECT_EQ(40u, sizeof game.ItemTable[0].EventName);
    EXPECT_EQ(512u, sizeof game.ItemTable[0].Picture);
    EXPECT_EQ(128u, sizeof game.CrystalTable[0].Event);
    for (int f = 0; f < Scene_GameMain::kFlagCount; ++f) ASSERT_EQ(0, game.Flag[f]) << f;
    // Without a chip-type file every chip is open, whatever its number.
    EXPECT_EQ(0, game.GetChipType(-5));
    EXPECT_EQ(0, game.GetChipType(3));
    ASSERT_NE(nullptr, game.Params);
}

TEST(GameState, ResetStageEmptiesTheStageAndHandsOverStageAndState) {
    Scene_GameMain game;
    game.Stage = 1002;
    game.Flag[0] = 9;
    game.Flag[1] = 9;
    game.EnemyCount = 3;
    game.ItemCount = 4;
    game.LineCount = 5;
    game.CharaCount = 6;
    game.CrystalCount = 7;
    game.HiddenChip = 8;
    game.IceChip = 9;
    game.NoGrasses = 1;
    game.DestroyChip = 10;
    game.DestroyedChip = 11;
    game.OnIce = 1;
    game.Wind = 2;
    game.ResetStage(55);  // the argument is not used
    EXPECT_EQ(0, game.Flag[0]);
    EXPECT_EQ(9, game.Flag[1]);
    EXPECT_EQ(0, game.EnemyCount + game.ItemCount + game.LineCount + game.CharaCount + game.CrystalCount);
    EXPECT_EQ(0, game.HiddenChip);
    EXPECT_EQ(127, game.IceChip);
    EXPECT_EQ(0, game.NoGrasses);
    EXPECT_EQ(127, game.DestroyChip);
    EXPECT_EQ(0, game.Wind);
    EXPECT_EQ(11, game.DestroyedChip);
    EXPECT_EQ(1, game.OnIce);
    EXPECT_EQ(1002, game.Params[0]);
    EXPECT_EQ(&game, Scene_GameMain::FromParam(game.Params[1]));
}

// A hook that counts what reaches it.
struct Counter : SvMessageHook {
    LRESULT OnWindowMessage(HWND, UINT, WPARAM, LPARAM) override {
        ++seen;
        return 0;
    }
    int seen = 0;
};

TEST(GameState, F1TogglesTheFrameRateLineAndIsConsumed) {
    SvMessageHookList hooks;
    Counter earlier;
    Scene_GameMain game;
    hooks.Add(&earlier);
    hooks.Add(&game);
    EXPECT_EQ(1, hooks.Dispatch(nullptr, WM_KEYDOWN, VK_F1, 0));
    EXPECT_EQ(1, game.ShowFPS);
    EXPECT_EQ(1, hooks.Dispatch(nullptr, WM_KEYDOWN, VK_F1, 0));
    EXPECT_EQ(0, game.ShowFPS);
    EXPECT_EQ(0, earlier.seen);
    // Other keys and other messages pass.
    EXPECT_EQ(0, hooks.Dispatch(nullptr, WM_KEYDOWN, VK_F1 + 1, 0));
    EXPECT_EQ(0, hooks.Dispatch(nullptr, WM_KEYDOWN + 1, VK_F1, 0));
    EXPECT_EQ(2, earlier.seen);
    EXPECT_EQ(0, game.ShowFPS);
    hooks.Remove(&game);
}

}  // namespace
