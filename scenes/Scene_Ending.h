// Scene 12: the start of the ending. It marks the game cleared in
// device.dat ("RETURN" as the second device line, which the stage
// script's CLEARSTRING tests), stops the music and types edmes2.dat; the
// first empty line, the end of the file or a file that did not open leads
// on to the staff roll.
#pragma once

#include "StoryText.h"

class Scene_Ending : public CScene {
public:
    static const char* const kStory;
    static const char* const kDeviceFile;
    static const char* const kClearMark;

    Scene_Ending();
    ~Scene_Ending() override;

    void OnInit() override;
    void OnDraw(SvDIB* target) override { ClearTarget(target); }
    void OnResume(int /*endedId*/) override { ShowNextLine(); }

    void ShowNextLine();

private:
    void WriteDeviceFile();

    CSceneTypeText m_typewriter;
    CSceneWaitMark m_prompt;
    CEscapeTextRenderer m_renderer;
    SvFileReader m_file;
    SvTextReader m_lines;
    char m_line[storytext::kLineBytes] = {};
};
