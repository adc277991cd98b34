// Scene 11, opened by Esc during play with the game kept alive below it: a
// "GAME PAUSE" panel over the still game picture. Esc or button B resumes,
// T returns to the title (through the game's return-to-title byte), Q ends
// the program. Its keys are read straight from the keyboard state, apart
// from the input device.
#pragma once

#include <cstdint>

#include "app/CScene.h"
#include "engine/SvDIB.h"
#include "engine/SvSceneManager.h"

class Scene_GameMain;

class Scene_Pause : public CScene {
public:
    // The key guard: the Esc that opened the pause must be let go before
    // any key counts.
    enum KeyStateValue : int { KEYS_NOTDRAWN = 0, KEYS_WAITRELEASE = 1, KEYS_READING = 2 };

    void OnInit() override;
    void Update() override;
    void OnDraw(SvDIB* target) override;

    int KeyState() const { return m_keyState; }

private:
    SvSceneManager::Param* m_params = nullptr;
    Scene_GameMain* m_game = nullptr;
    std::int32_t m_keyState = KEYS_NOTDRAWN;
    SvDIB m_info[2];   // INFO001 and INFO002, behind "GAME PAUSE"
    SvDIB m_infoB[2];  // INFOB001 and INFOB002, behind the two choices
};
