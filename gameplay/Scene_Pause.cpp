/*
 * Runs a small key guard around a menu drawn over the game's state. OnInit finds the game through
 * parameter word 15, OnDraw moves the guard on after the first picture, and Update then waits for
 * Esc to come up before it reads any choice. The waits block inside Update, so the picture has to
 * be drawn beforehand.
 */
#include "Scene_Pause.h"

#include "CrystalCounter.h"
#include "Scene_GameMain.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "engine/SvApp.h"
#include "engine/SvJoyStick.h"
#include "platform/sound/Sound.h"
#include "platform/window/AppState.h"
#include "platform/window/KeyState.h"
#include "platform/window/Messages.h"

namespace {

constexpr int kKeyT = 84;
constexpr int kKeyQ = 81;
constexpr SHORT kHeldNow = static_cast<SHORT>(0x8000);

// Polls the key until it is up (held bit clear); with `untilQuiet` until it
// reports nothing at all. The loop reads the keyboard state only: no window
// message is handled while the key is down. A request to end the program
// ends it too.
void WaitForRelease(int vk, bool untilQuiet) {
    for (;;) {
        const SHORT state = GetAsyncKeyState(vk);
        // The low bit of GetAsyncKeyState can report a press since the last call even when the key
        // is up; waiting for 0 uses that up too, so the press is not reported again.
        if (untilQuiet ? state == 0 : (state & kHeldNow) == 0) return;
        if (platform::QuitRequested()) return;
    }
}

}  // namespace

void Scene_Pause::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_Pause OnInit()...");
    app.GetKeyStick().Update();
    m_keyState = KEYS_NOTDRAWN;
    m_params = GetManager() ? GetManager()->GetParams() : nullptr;
    // Stays null without a manager; OnDraw then leaves out the game picture and T merely returns.
    m_game = m_params ? Scene_GameMain::FromParam(m_params[15]) : nullptr;
    sndPlaySoundA(app.MaterialPath("ki.wav"), SND_ASYNC);
    gameplay::LoadPanel(m_info[0], "INFO001.bmp", 56);
    gameplay::LoadPanel(m_info[1], "INFO002.bmp", 96);
    gameplay::LoadPanel(m_infoB[0], "INFOB001.bmp", 56);
    gameplay::LoadPanel(m_infoB[1], "INFOB002.bmp", 96);
}

void Scene_Pause::Update() {
    if (m_keyState == KEYS_WAITRELEASE) {
        WaitForRelease(VK_ESCAPE, false);
        m_keyState = KEYS_READING;
    }
    if (m_keyState != KEYS_READING) return;

    // Any nonzero state counts, so an Esc tapped between two frames is noticed, while T and Q must
    // be down at this moment.
    if (GetAsyncKeyState(VK_ESCAPE) != 0) {
        WaitForRelease(VK_ESCAPE, true);
        ReturnScene();
    } else if (GetAsyncKeyState(kKeyT) & kHeldNow) {
        WaitForRelease(kKeyT, true);
        if (m_game) m_game->ReturnToTitle = 1;
        ReturnScene();
    } else if (GetAsyncKeyState(kKeyQ) & kHeldNow) {
        WaitForRelease(kKeyQ, true);
        // No question asked: the window goes, and with it the program.
        DestroyWindow(SvApp::GetWindowHandle());
    } else if (GetMyApp().GetKeyStick().Update() & SvJoyStick::kButtonB) {
        ReturnScene();
    }
}

void Scene_Pause::OnDraw(SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    if (m_game) {
        Scene_GameMain& game = *m_game;
        gameplay::DrawGameMap(game, target);
        game.DrawItems(target);
        game.DrawCrystals(target);
        // Darkens only what is drawn so far: the map, items and crystals. Life, stage plate,
        // player and crystal counter come after it and keep their full brightness.
        app.DrawFade(target, 50);
        game.DrawLife(target);
        game.DrawStagePlate(target);
        game.DrawPlayer(target, 0);
        gameplay::DrawCrystalCounter(game, target);
    }
    gameplay::DrawCentred(m_info[0], target, 250, 83);
    gameplay::DrawCentred(m_info[1], target, 250, 83);
    app.DrawText(target, 178, 74, 23, 210, 210, 230, "GAME PAUSE", 0, 0);
    gameplay::DrawCentred(m_infoB[0], target, 250, 173);
    gameplay::DrawCentred(m_infoB[1], target, 250, 173);
    app.DrawText(target, 120, 147, 23, 240, 240, 150, "RETURN TITLE -> [T]", 0, 0);
    app.DrawText(target, 120, 182, 23, 240, 240, 150, "GAME QUIT -> [Q]", 0, 0);
    // Only the first drawing moves the guard; later ones leave KEYS_READING alone.
    if (m_keyState == KEYS_NOTDRAWN) m_keyState = KEYS_WAITRELEASE;
}
