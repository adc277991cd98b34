// Scene 5, the save point the playing scene opens after a warp: it shows the
// stage change over the game picture and offers to save into slot 1, not to
// save, or to save into slot 2. A warp that stayed on the same map shows
// nothing and ends in its first frame.
#pragma once

#include <cstdint>

#include "app/CScene.h"
#include "engine/SvDIB.h"

class Scene_GameMain;

class Scene_StageStart : public CScene {
public:
    // The choices, from the top.
    enum Choice : int { CHOICE_SAVE1 = 0, CHOICE_NOSAVE = 1, CHOICE_SAVE2 = 2 };

    void OnInit() override;
    void Update() override;
    void OnDraw(SvDIB* target) override;

    int Cursor() const { return m_cursor; }

private:
    // The warp kept the assigned stage (or there is no game): nothing to
    // show or save.
    bool Unchanged() const;

    Scene_GameMain* m_game = nullptr;
    std::int32_t m_cursor = CHOICE_NOSAVE;
    SvDIB m_info[2];     // INFO001 and INFO002
    SvDIB m_choice[3];   // SAVE001 to SAVE003, by cursor
};
