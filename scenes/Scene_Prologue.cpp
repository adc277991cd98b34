/*
 * Plays a story line by line: OnInit prepares the reader and the display, then ShowNextLine runs
 * once from there and once for each OnResume until it meets an empty line.
 */
#include "Scene_Prologue.h"

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"

const char* const Scene_Prologue::kStory = "edmes0.dat";
const char* const Scene_Prologue::kMusic = "SYOUSOU.mid";
const char* const Scene_Prologue::kGameMusic = "Ombrel_1.mid";

Scene_Prologue::Scene_Prologue() = default;

Scene_Prologue::~Scene_Prologue() = default;

void Scene_Prologue::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_Prologue OnInit()...");
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();
    // Loading comes before PlayMIDI, so a failed load throws without having started the prologue's
    // tune.
    if (!storytext::Load(kStory, m_file, m_lines)) throw storytext::kLoadFailed;
    app.GetBGM().PlayMIDI(kMusic, true);
    storytext::SetUpDisplay(m_renderer, m_typewriter, m_prompt, 18, 35, 590);
    ShowNextLine();
}

void Scene_Prologue::ShowNextLine() {
    storytext::NextLine(m_lines, m_line);
    if (m_line[0] == '\0') {
        // The music changes even if there is no manager to change the scene.
        GetMyApp().GetBGM().PlayMIDI(kGameMusic, true);
        if (SvSceneManager* manager = GetManager()) manager->ChangeScene(SCENE_GAMEMAIN);
        return;
    }
    storytext::ShowLine(*this, m_typewriter, m_prompt, m_line);
}
