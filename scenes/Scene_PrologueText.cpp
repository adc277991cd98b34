/*
 * Feeds story lines to message boxes through one set of display objects. OnInit ties the text
 * buffer to the layout and readies the prompt; ShowNextLine then reads a line and ShowLine lends
 * layout and prompt to a new box, with OnResume asking for the next line.
 */
#include "Scene_PrologueText.h"

#include <cstdint>

#include "app/CMyApp.h"
#include "app/CSceneMessageBox.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvFont.h"

const char* const Scene_PrologueText::kStory = "edmes0.dat";

namespace {
// Any newly pressed button (no direction), or Ctrl held.
constexpr std::uint32_t kPromptMask = 0x80FFF0;
}  // namespace

Scene_PrologueText::Scene_PrologueText() = default;

Scene_PrologueText::~Scene_PrologueText() = default;

void Scene_PrologueText::OnInit() {
    CMyApp& app = GetMyApp();
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();

    if (SvFont* font = m_buffer.GetFont()) font->SetFace("ＭＳ Ｐゴシック", 18, 0);
    m_buffer.SetCharSpacing(2);
    m_buffer.Resize(600, 200);
    m_buffer.SetColor(0xFFFFFFFF);
    m_buffer.SetQuality(2);
    m_buffer.MoveTo(20, 260);

    m_layout.OnInit();
    m_layout.SetSpeed(35);
    m_layout.SetTextLayer(static_cast<SvLayer*>(&m_buffer));

    m_prompt.OnInit();
    m_prompt.SetKeyMask(kPromptMask);

    if (!storytext::Load(kStory, m_file, m_lines)) throw storytext::kLoadFailed;
    ShowNextLine();
}

void Scene_PrologueText::ShowNextLine() {
    storytext::NextLine(m_lines, m_line);
    if (m_line[0] == '\0') {
        ReturnScene();
        return;
    }
    // Clears the previous line's text, as the same layer serves for each line.
    if (SvLayer* layer = m_layout.GetTextLayer()) layer->Clear();
    ShowLine();
}

void Scene_PrologueText::ShowLine() {
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    // The dynamic_cast yields null if the child is not a message box; the line is then not handed
    // on.
    auto* box = dynamic_cast<CSceneMessageBox*>(static_cast<CScene*>(manager->CreateChildScene(SCENE_MESSAGEBOX)));
    if (!box) return;
    box->SetPromptScene(&m_prompt);
    box->SetTextScene(&m_layout);
    box->SetText(m_line, -1);
    box->SetPromptAtTextEnd(1);
}
