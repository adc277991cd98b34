// The event script's message window (scene id 7): the plain window moved to
// the right, with the face picture to its left. The text "*ENDING" (exactly)
// opens no window but calls the ending (scene 12) instead.
#pragma once

#include "CEscapeTextRenderer.h"
#include "CScene.h"
#include "CSceneTypeText.h"
#include "CSceneWaitPrompt.h"
#include "engine/SvDIB.h"
#include "platform/Win32.h"

class Scene_MessageFace : public CScene {
public:
    static constexpr int kWindowX = 160;
    static constexpr int kWindowY = 51;
    static constexpr int kFaceX = 36;
    static constexpr int kFaceY = 48;
    static constexpr int kTextX = 189;

    Scene_MessageFace();
    ~Scene_MessageFace() override;

    void OnInit() override;
    void Update() override;
    void Check() override {}
    void OnDraw(SvDIB* target) override;
    void OnResume(int endedId) override;

    void ShowMessage(const char* text);

    CSceneTypeText& GetTypewriter() { return m_typewriter; }
    bool IsResumed() const { return m_resumed != 0; }

private:
    CSceneTypeText m_typewriter;
    CSceneWaitPrompt m_prompt;
    CEscapeTextRenderer m_renderer;
    BYTE m_resumed = 0;
    SvDIB m_face;
    SvDIB m_frame;
    SvDIB m_back;
    SvDIB m_backdrop;
};
