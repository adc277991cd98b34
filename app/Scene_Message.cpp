/*
 * Lends its own typewriter and prompt to a message box pushed at the end of OnInit, then idles
 * until OnResume sets m_resumed. From then on Update waits for the A input to be up and returns.
 */
#include "Scene_Message.h"

#include "MessageWindowParts.h"

Scene_Message::Scene_Message() = default;

Scene_Message::~Scene_Message() = default;

void Scene_Message::OnInit() {
    messagewindow::TakeFreshInput();
    m_resumed = 0;
    messagewindow::LoadWindowPictures(m_frame, m_back, m_backdrop);
    messagewindow::SetUpText(m_renderer, m_typewriter, m_prompt, kTextX);
    SvSceneManager* manager = GetManager();
    ShowMessage(manager ? reinterpret_cast<const char*>(manager->GetParams()[0]) : nullptr);
}

void Scene_Message::ShowMessage(const char* text) { messagewindow::ShowMessage(*this, m_typewriter, m_prompt, text); }

void Scene_Message::Update() {
    // The flag is tested first, so the key stick is not polled here before the resume.
    if (m_resumed && messagewindow::AReleased()) ReturnScene();
}

void Scene_Message::OnDraw(SvDIB* target) {
    if (GetParent()) GetParent()->OnDraw(target);
    messagewindow::DrawWindow(target, m_frame, m_back, m_backdrop, kWindowX, kWindowY);
}

void Scene_Message::OnResume(int /*endedId*/) { m_resumed = 1; }
