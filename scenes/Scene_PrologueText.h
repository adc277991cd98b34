// Scene 17: the prologue text again, without music, laid out and anti-
// aliased in a 600 x 200 text window at (20, 260). Each line of edmes0.dat
// is typed into the cleared window by a message box with the prompt at the
// text's end; the first empty line (or the end of the file) returns.
#pragma once

#include "PrologueTextBuffer.h"
#include "StoryText.h"
#include "app/CSceneLayoutText.h"
#include "app/CSceneWaitPrompt.h"

class Scene_PrologueText : public CScene {
public:
    static const char* const kStory;

    Scene_PrologueText();
    ~Scene_PrologueText() override;

    void OnInit() override;
    void OnDraw(SvDIB* target) override { ClearTarget(target); }
    void OnResume(int /*endedId*/) override { ShowNextLine(); }

    void ShowNextLine();
    void ShowLine();

    PrologueTextBuffer& GetTextBuffer() { return m_buffer; }
    const CSceneWaitPrompt& GetPrompt() const { return m_prompt; }

private:
    CSceneLayoutText m_layout;
    CSceneWaitPrompt m_prompt;
    PrologueTextBuffer m_buffer;
    SvFileReader m_file;
    SvTextReader m_lines;
    char m_line[storytext::kLineBytes] = {};
};
