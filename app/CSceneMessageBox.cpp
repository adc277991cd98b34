/*
 * Leads a message through four states. Check moves them on: it runs the typewriter until that
 * reports finished, waits for a drawing, then starts the prompt. Update reads input itself while
 * typing and leaves it to the prompt afterwards. Both scenes are held as bare pointers, so they
 * must live as long as the box uses them.
 */
#include "CSceneMessageBox.h"

#include "CMyApp.h"
#include "CSceneTypeText.h"
#include "CSceneWaitPrompt.h"
#include "GetMyApp.h"

namespace {
constexpr std::uint32_t kCtrlHeld = 0x800000;
// Two bits, 0x10 and 0x20, so either button alone passes the test.
constexpr std::uint32_t kABPressed = 0x30;
}  // namespace

CSceneMessageBox::CSceneMessageBox() = default;

CSceneMessageBox::~CSceneMessageBox() = default;

void CSceneMessageBox::OnInit() {
    m_state = kStart;
    m_promptAtTextEnd = 0;
    // The key or click that opened the message counts as seen.
    CMyApp& app = GetMyApp();
    app.GetMouse().UpdateFrame();
    app.GetKeyStick().Update();
}

void CSceneMessageBox::SetText(const char* text, int length) {
    if (m_text) m_text->SetText(text, length);
}

void CSceneMessageBox::Check() {
    if (GetParent()) GetParent()->Check();
    switch (m_state) {
    case kStart:
        // The prompt's return must end this box.
        if (m_prompt) m_prompt->SetManager(GetManager());
        // Must come before GetEndPoint: a laid-out text prints its layer in this call, and the end
        // point is read from that layer.
        if (m_text) m_text->Check();
        m_state = kTyping;
        if (m_promptAtTextEnd && m_text && m_prompt) {
            int x = 0, y = 0;
            m_text->GetEndPoint(x, y);
            m_prompt->SetPos(x, y, 0, 0);
        }
        break;
    case kTyping:
        // Without a typewriter there is nothing to wait for.
        if (m_text) m_text->Check();
        if (!m_text || m_text->IsFinished()) {
            // Drops the mark left by drawings of the typing phase, so that the next state waits
            // for a fresh one.
            m_drawn = 0;
            m_state = kTextDone;
        }
        break;
    case kTextDone:
        // The finished text is on screen at least once before the prompt.
        if (!m_drawn) break;
        if (m_prompt) m_prompt->OnInit();
        m_state = kPromptWaiting;
        if (m_prompt) m_prompt->Check();
        break;
    case kPromptWaiting:
        if (m_prompt) m_prompt->Check();
        break;
    default: break;
    }
}

// The parent is not updated here, so the scene below does not react to the message's input, though
// Check and OnDraw still reach it.
void CSceneMessageBox::Update() {
    if (m_state == kTyping) {
        CMyApp& app = GetMyApp();
        SvFrameMouse& mouse = app.GetMouse();
        mouse.UpdateFrame();
        const std::uint32_t packed = static_cast<std::uint32_t>(app.GetKeyStick().Update());
        if ((packed & kCtrlHeld) || (packed & kABPressed) || mouse.LeftPressed()) {
            if (m_text) m_text->SetShowAll(1);
        }
    } else if (m_state == kPromptWaiting) {
        // The prompt updates mouse and keys itself; updating them here as well would use up the
        // new presses before it sees them.
        if (m_prompt) m_prompt->Update();
        else ReturnScene();
    }
}

void CSceneMessageBox::OnDraw(SvDIB* target) {
    if (GetParent()) GetParent()->OnDraw(target);
    m_drawn = 1;
    if (m_state == kTyping || m_state == kTextDone) {
        if (m_text) m_text->OnDraw(target);
    } else if (m_state == kPromptWaiting) {
        if (m_text) m_text->OnDraw(target);
        if (m_prompt) m_prompt->OnDraw(target);
    }
}
