/*
 * Runs a message window with a face picture beside it, or passes control on to the ending when the
 * text is the command for it. OnInit prepares pictures and text before ShowMessage decides between
 * the two. After a message, OnResume sets m_resumed and Update leaves once the A input is up.
 */
#include "Scene_MessageFace.h"

#include <cstring>

#include "CMyApp.h"
#include "GetMyApp.h"
#include "MessageWindowParts.h"
#include "SceneId.h"

Scene_MessageFace::Scene_MessageFace() = default;

Scene_MessageFace::~Scene_MessageFace() = default;

void Scene_MessageFace::OnInit() {
    messagewindow::TakeFreshInput();
    m_resumed = 0;
    m_face.Load(GetMyApp().MaterialPath("f_ra001.bmp"));
    m_face.EnableColorKey(TRUE);
    messagewindow::LoadWindowPictures(m_frame, m_back, m_backdrop);
    messagewindow::SetUpText(m_renderer, m_typewriter, m_prompt, kTextX);
    SvSceneManager* manager = GetManager();
    // Slot 0 holds an address stored as a number; without a manager the text is null, which
    // ShowMessage checks before comparing.
    ShowMessage(manager ? reinterpret_cast<const char*>(manager->GetParams()[0]) : nullptr);
}

void Scene_MessageFace::ShowMessage(const char* text) {
    // The event script's way to start the ending; the manager then deletes
    // this window before it is ever drawn.
    if (text && std::strcmp(text, "*ENDING") == 0) {
        if (GetManager()) GetManager()->CallScene(SCENE_ENDING);
        return;
    }
    messagewindow::ShowMessage(*this, m_typewriter, m_prompt, text);
}

void Scene_MessageFace::Update() {
    if (m_resumed && messagewindow::AReleased()) ReturnScene();
}

void Scene_MessageFace::OnDraw(SvDIB* target) {
    // The scene below is painted first, as the window covers only part of it.
    if (GetParent()) GetParent()->OnDraw(target);
    messagewindow::DrawWindow(target, m_frame, m_back, m_backdrop, kWindowX, kWindowY);
    m_face.DrawTo(target, kFaceX, kFaceY, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
}

void Scene_MessageFace::OnResume(int /*endedId*/) { m_resumed = 1; }
