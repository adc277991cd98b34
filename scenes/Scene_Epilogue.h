// Scene 14: the epilogue after the staff roll. The lines of edmes1.dat are
// typed over "END001.bmp"; the first empty line or the end of the file
// leads on to the cleared screen. A story that did not open is reported
// once and ends the scene as an empty one does.
#pragma once

#include "StoryText.h"
#include "engine/SvDIB.h"

class Scene_Epilogue : public CScene {
public:
    static const char* const kStory;
    static const char* const kPicture;

    Scene_Epilogue();
    ~Scene_Epilogue() override;

    void OnInit() override;
    void OnDraw(SvDIB* target) override;
    void OnResume(int /*endedId*/) override { ShowNextLine(); }

    void ShowNextLine();

private:
    CSceneTypeText m_typewriter;
    CSceneWaitMark m_prompt;
    SvDIB m_picture;
    CEscapeTextRenderer m_renderer;
    SvFileReader m_file;
    SvTextReader m_lines;
    char m_line[storytext::kLineBytes] = {};
};
