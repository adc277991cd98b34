/*
 * Sets up, draws and ends a text window out of pictures, a renderer, a typewriter and a prompt
 * that the calling scene owns; nothing is kept here between calls. A scene first takes fresh
 * input, then loads pictures and sets up text, and only then pushes the message box, which is
 * handed pointers to that scene's typewriter and prompt.
 */
#include "MessageWindowParts.h"

#include <cstdint>

#include "CEscapeTextRenderer.h"
#include "CMyApp.h"
#include "CScene.h"
#include "CSceneMessageBox.h"
#include "CSceneTypeText.h"
#include "CSceneWaitPrompt.h"
#include "GetMyApp.h"
#include "SceneId.h"
#include "engine/SvDIB.h"
#include "engine/SvFont.h"

namespace messagewindow {

namespace {
constexpr std::uint32_t kAHeld = 0x100000;
// Any newly pressed input, or Ctrl held: held Ctrl runs through messages.
constexpr std::uint32_t kPromptMask = 0x80FFFF;
constexpr int kWholeRight = 0x7FFFFFFF;
}  // namespace

void TakeFreshInput() {
    CMyApp& app = GetMyApp();
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();
}

void LoadWindowPictures(SvDIB& frame, SvDIB& back, SvDIB& backdrop) {
    CMyApp& app = GetMyApp();
    frame.Load(app.MaterialPath("bod001.bmp"));
    back.Load(app.MaterialPath("bod002.bmp"));
    // The frame is drawn with index 0 and keyed on the colour of index 255.
    frame.EnableColorKey(TRUE);
    frame.SwapPaletteIndex(0, 255);
    back.EnableColorKey(TRUE);
    back.SetOpacity(50);
    // Takes its size from the back picture, so that one must be loaded first.
    backdrop.Create(back.GetWidth(), back.GetHeight(), 24);
    backdrop.SetColorKey(0);
    backdrop.ClearRect(0, 0, backdrop.GetWidth(), backdrop.GetHeight());
    backdrop.SetOpacity(96);
}

void SetUpText(CEscapeTextRenderer& renderer, CSceneTypeText& typewriter, CSceneWaitPrompt& prompt, int textX) {
    if (SvFont* font = renderer.GetOwnFont()) font->SetFace("ＭＳ Ｐゴシック", 18, 0);
    renderer.SetCharSpacing(1);
    // Called by hand because typewriter and prompt are members of the window, not scenes made
    // through the manager.
    typewriter.OnInit();
    typewriter.SetRenderer(&renderer);
    typewriter.SetSpeed(35);
    typewriter.SetColor(0xFFFFFF);
    typewriter.SetRect(0, 0, 432, 120);
    typewriter.SetPos(textX, 70);
    prompt.OnInit();
    prompt.SetKeyMask(kPromptMask);
    prompt.SetVisible(0);
}

void ShowMessage(CScene& window, CSceneTypeText& typewriter, CSceneWaitPrompt& prompt, const char* text) {
    typewriter.SetShowAll(0);
    SvSceneManager* manager = window.GetManager();
    if (!manager) return;
    // A null scene or one of another type fails the cast, and the text is then dropped without an
    // error.
    auto* box = dynamic_cast<CSceneMessageBox*>(static_cast<CScene*>(manager->CreateChildScene(SCENE_MESSAGEBOX)));
    if (!box) return;
    box->SetPromptScene(&prompt);
    box->SetTextScene(&typewriter);
    box->SetText(text, -1);
}

// Drawn from bottom to top, so the frame's border ends up over the back picture and the backdrop.
void DrawWindow(SvDIB* target, SvDIB& frame, SvDIB& back, SvDIB& backdrop, int x, int y) {
    backdrop.DrawTo(target, x, y, 0, 0, kWholeRight, kWholeRight);
    back.DrawTo(target, x, y, 0, 0, kWholeRight, kWholeRight);
    frame.DrawTo(target, x, y, 0, 0, kWholeRight, kWholeRight);
}

// Polls the key stick itself: a packed state of 0x100000 gives false, 0x000001 gives true.
bool AReleased() {
    const auto packed = static_cast<std::uint32_t>(GetMyApp().GetKeyStick().Update());
    return (packed & kAHeld) == 0;
}

}  // namespace messagewindow
