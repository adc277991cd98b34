/*
 * Loads a story file into a line reader, hands out its lines and shows one as a message box typed
 * over a scene. Load comes first, then NextLine for each line. SetUpDisplay prepares the
 * typewriter and prompt that ShowLine later hands to the box.
 */
#include "StoryText.h"

#include <cstdint>

#include "app/CMyApp.h"
#include "app/CSceneMessageBox.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvFont.h"

namespace storytext {

const char* const kLoadFailed = "Load prologue failed";

namespace {
// Any newly pressed button (no direction), or Ctrl held: held Ctrl runs
// through the story.
constexpr std::uint32_t kPromptMask = 0x80FFF0;
constexpr int kMarkX = 530;
constexpr int kMarkY = 420;
}  // namespace

bool Load(const char* name, SvFileReader& file, SvTextReader& lines) {
    // Emptied first, so a failed load leaves no earlier text for NextLine to read.
    lines.SetText("", 0);
    if (!file.Open(GetMyApp().MaterialPath(name), OPEN_EXISTING) || file.ReadAll() != 0) {
        file.Close();
        return false;
    }
    const int size = static_cast<int>(file.GetSize());
    file.Close();
    // The reader works on bytes held by the file object, so that object must outlive its use.
    lines.SetText(file.Lock(), size);
    return true;
}

void NextLine(SvTextReader& lines, char* line) {
    // Cleared before the end test, so the previous line is not shown again.
    line[0] = '\0';
    if (lines.IsEnd()) return;
    lines.ReadLine(line, kLineBytes);
}

void SetUpDisplay(CEscapeTextRenderer& renderer, CSceneTypeText& typewriter, CSceneWaitMark& prompt, int height,
                  int speed, int right) {
    if (SvFont* font = renderer.GetOwnFont()) font->SetFace("ＭＳ Ｐゴシック", height, 0);
    renderer.SetCharSpacing(2);
    typewriter.OnInit();
    typewriter.SetRenderer(&renderer);
    typewriter.SetSpeed(speed);
    typewriter.SetColor(0xFFFFFF);
    typewriter.SetRect(50, 310, right, 480);
    prompt.OnInit();
    prompt.SetKeyMask(kPromptMask);
    prompt.SetPos(kMarkX, kMarkY, 0, 0);
}

void ShowLine(CScene& scene, CSceneTypeText& typewriter, CSceneWaitMark& prompt, const char* line) {
    typewriter.SetShowAll(0);
    SvSceneManager* manager = scene.GetManager();
    if (!manager) return;
    auto* box = dynamic_cast<CSceneMessageBox*>(static_cast<CScene*>(manager->CreateChildScene(SCENE_MESSAGEBOX)));
    if (!box) return;
    // The box gets pointers to the caller's prompt and typewriter, so both must stay alive while
    // it runs.
    box->SetPromptScene(&prompt);
    box->SetTextScene(&typewriter);
    box->SetText(line, -1);
}

}  // namespace storytext
