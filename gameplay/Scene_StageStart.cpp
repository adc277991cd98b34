/*
 * Runs the save prompt for a change of the assigned stage. OnInit loads the panels and puts the
 * cursor on the middle choice, Update moves the cursor, saves or leaves, and OnDraw paints the
 * game picture with the panels on top. All three ask Unchanged first, so with an unchanged stage
 * no panel is loaded and the first Update returns.
 */
#include "Scene_StageStart.h"

#include <cstdio>

#include "CrystalCounter.h"
#include "Scene_GameMain.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "engine/SvJoyStick.h"
#include "platform/sound/Sound.h"
#include "platform/window/AppState.h"

namespace {

void PlayCursorSound() { sndPlaySoundA(GetMyApp().MaterialPath("ki.wav"), SND_ASYNC); }

// Shifting by this lines the held bits up with the SvJoyStick masks used on the lower half.
constexpr int kHeldShift = 16;  // held bits in the upper half of the input

}  // namespace

// The null test comes first, so code that has passed this check may use m_game freely.
bool Scene_StageStart::Unchanged() const { return !m_game || m_game->PreviousAssignedStage == m_game->AssignedStage; }

void Scene_StageStart::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_StageStart OnInit()...");
    m_game = app.GetGameState();
    if (Unchanged()) return;

    gameplay::LoadPanel(m_info[0], "INFO001.bmp", 32);
    gameplay::LoadPanel(m_info[1], "INFO002.bmp", 96);
    char name[32];
    for (int i = 0; i < 3; ++i) {
        // File numbers start at 1 while the array follows the cursor: cursor 2 shows SAVE003.bmp.
        std::snprintf(name, sizeof name, "SAVE00%d.bmp", i + 1);
        gameplay::LoadPanel(m_choice[i], name, 110);
    }
    m_cursor = CHOICE_NOSAVE;
    // Keys held through the warp do not count as pressed here.
    app.GetKeyStick().Update();
}

void Scene_StageStart::Update() {
    if (Unchanged()) {
        ReturnScene();
        return;
    }
    SvKeyStick& keys = GetMyApp().GetKeyStick();
    const std::int32_t input = keys.Update();
    const std::int32_t held = input >> kHeldShift;
    // The cursor stops at both ends without wrapping, and then no sound plays.
    if ((input & SvJoyStick::kUp) && m_cursor > CHOICE_SAVE1) {
        --m_cursor;
        PlayCursorSound();
    } else if ((input & SvJoyStick::kDown) && m_cursor < CHOICE_SAVE2) {
        ++m_cursor;
        PlayCursorSound();
    }
    // Walking on from the middle choice leaves without saving.
    if ((held & (SvJoyStick::kRight | SvJoyStick::kLeft)) && m_cursor == CHOICE_NOSAVE) ReturnScene();

    if (input & SvJoyStick::kButtonA) {
        // The middle choice matches neither test and leaves without saving.
        if (m_cursor == CHOICE_SAVE1) m_game->SaveGame(1);
        else if (m_cursor == CHOICE_SAVE2) m_game->SaveGame(2);
        // The press must not reach the game as a jump: wait until A is let
        // go (or the program is asked to end).
        while (((keys.Update() >> kHeldShift) & SvJoyStick::kButtonA) && !platform::QuitRequested()) {
        }
        ReturnScene();
    }
}

void Scene_StageStart::OnDraw(SvDIB* target) {
    if (!target || Unchanged()) return;
    CMyApp& app = GetMyApp();
    Scene_GameMain& game = *m_game;
    gameplay::DrawGameMap(game, target);
    // The fade comes after the map and before the figures, so it does not cover them.
    app.DrawFade(target, 15);
    game.DrawPlayer(target, 0);
    game.DrawEnemies(target);
    game.DrawItems(target);
    game.DrawCrystals(target);
    game.DrawLife(target);
    game.DrawStagePlate(target);
    gameplay::DrawCrystalCounter(game, target);

    // Both panels share one centre, so the drawing order decides which lies on top.
    gameplay::DrawCentred(m_info[0], target, 250, 113);
    gameplay::DrawCentred(m_info[1], target, 250, 113);
    char text[64];
    std::snprintf(text, sizeof text, "STAGE:%d → %d", static_cast<int>(game.PreviousAssignedStage),
                  static_cast<int>(game.AssignedStage));
    app.DrawText(target, 120, 100, 28, 240, 240, 100, text, 0, 0);
    if (m_cursor >= CHOICE_SAVE1 && m_cursor <= CHOICE_SAVE2) gameplay::DrawCentred(m_choice[m_cursor], target, 500, 230);
}
