// Runs one message over the scene that pushed it as a child: a typewriter
// reveals the text (A, B, a click or held Ctrl show the rest at once), then
// a key-wait prompt waits and its answer ends the box. Neither the
// typewriter nor the prompt is owned: both are members of the pushing
// scene. Scene id 26.
#pragma once

#include <cstdint>

#include "CScene.h"
#include "platform/Win32.h"

class CSceneTypeText;
class CSceneWaitPrompt;

class CSceneMessageBox : public CScene {
public:
    enum State { kStart = 0, kTyping = 1, kTextDone = 2, kPromptWaiting = 3 };

    CSceneMessageBox();
    ~CSceneMessageBox() override;

    void OnInit() override;
    void Update() override;
    void Check() override;
    void OnDraw(SvDIB* target) override;

    void SetTextScene(CSceneTypeText* text) { m_text = text; }
    void SetPromptScene(CSceneWaitPrompt* prompt) { m_prompt = prompt; }
    // Hands the text on to the typewriter (length -1: the whole text).
    void SetText(const char* text, int length);
    void SetPromptAtTextEnd(BYTE on) { m_promptAtTextEnd = on ? 1 : 0; }

    int GetState() const { return m_state; }

private:
    CSceneTypeText* m_text = nullptr;     // not owned
    CSceneWaitPrompt* m_prompt = nullptr; // not owned
    std::int32_t m_state = kStart;
    BYTE m_drawn = 0;
    BYTE m_promptAtTextEnd = 0;
};
