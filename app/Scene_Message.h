// The plain message window (scene id 6), called over the running game for a
// memo: slot 0 of the parameter block holds the address of the text, which
// is copied while the call runs. A message box types the text into the
// window and waits for an answer; the window ends once the box is done and
// the A input is released. Its Check is empty on purpose: the game below
// stands still while the message shows.
#pragma once

#include "CEscapeTextRenderer.h"
#include "CScene.h"
#include "CSceneTypeText.h"
#include "CSceneWaitPrompt.h"
#include "engine/SvDIB.h"
#include "platform/Win32.h"

class Scene_Message : public CScene {
public:
    static constexpr int kWindowX = 95;
    static constexpr int kWindowY = 51;
    static constexpr int kTextX = 127;

    Scene_Message();
    ~Scene_Message() override;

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
    SvDIB m_frame;
    SvDIB m_back;
    SvDIB m_backdrop;
};
