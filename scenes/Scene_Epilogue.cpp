/*
 * Text flow runs in a loop through ShowNextLine: OnInit calls it for the first line, and OnResume
 * calls it again when a child scene ends, until an empty m_line asks for the scene change instead.
 * The fields set up in OnInit are reused for each line.
 */
#include "Scene_Epilogue.h"

#include "app/CMyApp.h"
#include "app/CSystemApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"

const char* const Scene_Epilogue::kStory = "edmes1.dat";
const char* const Scene_Epilogue::kPicture = "END001.bmp";

Scene_Epilogue::Scene_Epilogue() = default;

Scene_Epilogue::~Scene_Epilogue() = default;

void Scene_Epilogue::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_Epilogue OnInit()...");
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();
    if (!storytext::Load(kStory, m_file, m_lines)) ErrorBox(storytext::kLoadFailed, MB_ICONHAND);
    // A missing picture stays empty and draws nothing.
    m_picture.Load(app.MaterialPath(kPicture));
    storytext::SetUpDisplay(m_renderer, m_typewriter, m_prompt, 16, 35, 620);
    ShowNextLine();
}

void Scene_Epilogue::OnDraw(SvDIB* target) {
    if (!target) return;
    target->ClearRect(0, 0, 0x7fffffff, 0x7fffffff);
    // Centres the picture on (320, 150): one of 400 x 200 is drawn at (120, 50).
    if (m_picture.GetWidth() > 0 && m_picture.GetHeight() > 0)
        m_picture.DrawTo(target, nullptr, 320 - m_picture.GetWidth() / 2, 150 - m_picture.GetHeight() / 2);
}

void Scene_Epilogue::ShowNextLine() {
    storytext::NextLine(m_lines, m_line);
    if (m_line[0] == '\0') {
        if (SvSceneManager* manager = GetManager()) manager->ChangeScene(SCENE_CLEARED);
        return;
    }
    storytext::ShowLine(*this, m_typewriter, m_prompt, m_line);
}
