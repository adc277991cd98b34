/*
 * Blinks a bar until a key from the mask or a left click ends the scene. Check times the blink by
 * counting its own calls, Update reads the input and returns, and OnDraw paints the phase that
 * Check has set.
 */
#include "CSceneWaitPrompt.h"

#include "CMyApp.h"
#include "GetMyApp.h"

CSceneWaitPrompt::CSceneWaitPrompt() = default;

CSceneWaitPrompt::~CSceneWaitPrompt() = default;

void CSceneWaitPrompt::OnInit() {
    m_bright = 1;
    m_counter = 0;
}

void CSceneWaitPrompt::Update() {
    CMyApp& app = GetMyApp();
    SvFrameMouse& mouse = app.GetMouse();
    mouse.UpdateFrame();
    const std::uint32_t packed = static_cast<std::uint32_t>(app.GetKeyStick().Update());
    if ((packed & m_keyMask) != 0 || mouse.LeftPressed()) ReturnScene();
}

void CSceneWaitPrompt::Check() {
    if (GetParent()) GetParent()->Check();
    // The count must pass the period, so a phase lasts one Check longer than it: a period of 10
    // switches on the eleventh.
    if (++m_counter > m_period) {
        m_counter = 0;
        m_bright = m_bright ? 0 : 1;
    }
}

void CSceneWaitPrompt::OnDraw(SvDIB* target) {
    if (GetParent()) GetParent()->OnDraw(target);
    if (!m_visible || !target) return;
    const int left = m_x + m_dx, top = m_y + m_dy;
    // The dark phase paints the key colour, so the bar does not stay.
    if (m_bright) target->FillRect(0xFFFFFF, left, top, left + m_width, top + m_height);
    else target->ClearRect(left, top, left + m_width, top + m_height);
}

void CSceneWaitPrompt::SetPos(int x, int y, int dx, int dy) {
    m_x = x;
    m_y = y;
    m_dx = dx;
    m_dy = dy;
}

void CSceneWaitPrompt::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
}
