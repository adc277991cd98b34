// Scene 3: the prologue of a new game. The lines of edmes0.dat are typed
// one message box at a time under "SYOUSOU.mid"; the first empty line (or
// the end of the file) starts the game to "Ombrel_1.mid".
#pragma once

#include "StoryText.h"

class Scene_Prologue : public CScene {
public:
    static const char* const kStory;
    static const char* const kMusic;
    static const char* const kGameMusic;

    Scene_Prologue();
    ~Scene_Prologue() override;

    void OnInit() override;
    void OnDraw(SvDIB* target) override { ClearTarget(target); }
    void OnResume(int /*endedId*/) override { ShowNextLine(); }

    void ShowNextLine();

private:
    CSceneTypeText m_typewriter;
    CSceneWaitMark m_prompt;
    CEscapeTextRenderer m_renderer;
    SvFileReader m_file;
    SvTextReader m_lines;
    char m_line[storytext::kLineBytes] = {};
};
