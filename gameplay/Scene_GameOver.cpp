/*
 * Counts frames in Check, ends on button A or B or once the counter reaches kFrames, and derives
 * the fade over the kept picture from that same counter, so OnInit must reset it for each run.
 */
#include "Scene_GameOver.h"

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "engine/SvJoyStick.h"

namespace {

// The fade grows one step every two frames up to this step.
constexpr std::int32_t kDarkestStep = 14;
constexpr int kFadePerStep = 15;

}  // namespace

void Scene_GameOver::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_GameOver OnInit()...");
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();
    m_counter = 0;
    app.GetBGM().PlayMIDI("end3.mid", false);
}

void Scene_GameOver::Check() { ++m_counter; }

void Scene_GameOver::Update() {
    CMyApp& app = GetMyApp();
    const std::int32_t input = app.GetKeyStick().Update();
    if ((input & (SvJoyStick::kButtonA | SvJoyStick::kButtonB)) || m_counter >= kFrames) {
        app.GetBGM().PlayMIDI("Ombrel_6.mid", true);
        ReturnScene();
    }
}

void Scene_GameOver::OnDraw(SvDIB* target) {
    if (!target) return;
    CMyApp& app = GetMyApp();
    // Two counts make one step: count 10 gives step 5 and a fade of 75, and from count 28 on it
    // stays at 14, a fade of 210.
    const std::int32_t step = (m_counter >= 1 && m_counter <= 2 * kDarkestStep) ? m_counter / 2 : kDarkestStep;
    app.DrawFade(target, static_cast<int>(step) * kFadePerStep);
    app.DrawText(target, 160, 160, 34, 240, 200, 100, "She captured eternity..", 0, 0);
    app.DrawText(target, 170, 200, 50, 240, 20, 20, "GAME OVER", 0, 0);
}
