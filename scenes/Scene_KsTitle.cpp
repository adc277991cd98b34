#include "Scene_KsTitle.h"

#include "app/CMyApp.h"
#include "app/GetMyApp.h"

// Relative names are found from the program folder by the file layer, never
// from the working directory, so the logo shows wherever the program was
// started from.
const char* const Scene_KsTitle::kPictureA = "cg/TitleKs1a.mag";
const char* const Scene_KsTitle::kPictureB = "cg/TitleKs1b.mag";

Scene_KsTitle::Scene_KsTitle() = default;

Scene_KsTitle::~Scene_KsTitle() = default;

void Scene_KsTitle::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_KsTitle OnInit()...");
    m_phase = 0;
    m_x = kStartX;
    m_y = kStartY;
    // A picture that does not load stays empty and draws nothing.
    m_pictureA.Load(kPictureA);
    m_pictureB.Load(kPictureB);
    m_pictureA.ConvertDepth(8);
    m_pictureB.ConvertDepth(8);
    m_pictureA.SetOpacity(0);
    m_pictureB.SetOpacity(0);
    app.GetFrameTimer().Reset();
}

void Scene_KsTitle::Check() {
    // The opacities run past 0 while fading out; the copy clamps them.
    if (m_phase != 0) {
        m_pictureA.SetOpacity(m_pictureA.GetOpacity() - 2);
        ++m_phase;
        if (m_phase > 55) m_pictureB.SetOpacity(m_pictureB.GetOpacity() - 3);
    } else if (m_pictureA.GetOpacity() >= 127) {
        m_pictureB.SetOpacity(m_pictureB.GetOpacity() + 3);
        if (m_pictureB.GetOpacity() > 110) ++m_phase;
    } else {
        m_pictureA.SetOpacity(m_pictureA.GetOpacity() + 2);
        --m_y;
    }
    CMyApp& app = GetMyApp();
    app.GetFrameTimer().Wait(kFrameMs, false, true);
    if (m_phase == kEndPhase) {
        app.Log("Scene_KsTitle Exit.");
        ReturnScene();
    }
}

void Scene_KsTitle::OnDraw(SvDIB* target) {
    if (!target) return;
    target->ClearRect(0, 0, 0x7fffffff, 0x7fffffff);
    m_pictureA.DrawTo(target, nullptr, m_x / 10, m_y / 10);
    m_pictureB.DrawTo(target, nullptr, m_x / 10 + 1, m_y / 10);
}
