// Scene 8, in place of the playing scene once the player's life is gone: the
// last game picture darkens, two lines and a short tune follow, and after a
// while (or on button A or B) the road back to the title menu goes on.
#pragma once

#include <cstdint>

#include "app/CScene.h"

class Scene_GameOver : public CScene {
public:
    static constexpr std::int32_t kFrames = 391;  // the counter value that ends it

    void OnInit() override;
    void Check() override;
    void Update() override;
    // Draws over what the target holds (the last game picture), never
    // clearing it.
    void OnDraw(SvDIB* target) override;

    std::int32_t Counter() const { return m_counter; }

private:
    std::int32_t m_counter = 0;
};
