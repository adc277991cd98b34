/*
 * Reveals a text over time by turning milliseconds into a byte count. SetText copies the text and
 * restarts the count, Check adds each frame's time and steps it, and OnDraw hands it to the
 * renderer. OnInit drops the text and resets rectangle, renderer and colour, so these are to be
 * set after it; the speed is kept. Derived classes replace the drawing and the finished test.
 */
#include "CSceneTypeText.h"

#include <cstring>

#include "CMyApp.h"
#include "GetMyApp.h"
#include "engine/SvTextFont.h"

CSceneTypeText::CSceneTypeText() = default;

CSceneTypeText::~CSceneTypeText() = default;

void CSceneTypeText::OnInit() {
    m_text.reset();
    m_textLength = 0;
    m_elapsed = 0;
    m_shown = -1;
    m_showAll = 0;
    m_escapeBytes = 0;
    CMyApp& app = GetMyApp();
    RECT client{0, 0, 0, 0};
    app.GetClientSize(&client);
    m_rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    m_renderer = &app.GetTextRenderer();
    m_color = 0x7F7F7F;
}

void CSceneTypeText::Update() {
    if (GetParent()) GetParent()->Update();
}

void CSceneTypeText::Check() {
    if (GetParent()) GetParent()->Check();
    // A count of -1 is the largest unsigned number, so it returns here as well. Leaving at speed 0
    // also keeps the loop below from running without end.
    if (m_showAll || m_speed == 0 || !HasText() || ShownBytes() >= m_textLength) return;
    // A timer without a rate would divide by zero; it counts as one frame
    // a second.
    const int fps = GetMyApp().GetFrameTimer().GetFPS();
    // Whole milliseconds: 60 frames a second give 16. At 35 per byte the third frame reaches 48,
    // which shows one byte and carries 13 over.
    m_elapsed += 1000u / static_cast<std::uint32_t>(fps > 0 ? fps : 1);
    // A slow frame can reveal several bytes: 100 ms at 35 per byte gives two and leaves 30.
    while (m_elapsed > m_speed && ShownBytes() < m_textLength) {
        m_elapsed -= m_speed;
        ++m_shown;
    }
}

void CSceneTypeText::OnDraw(SvDIB* target) {
    if (GetParent()) GetParent()->OnDraw(target);
    if (!HasText() || !m_renderer) return;
    // At speed 0 nothing is ever revealed: such a text is shown whole.
    int count = (m_showAll || m_speed == 0) ? static_cast<int>(m_textLength) : m_shown + m_escapeBytes;
    m_renderer->SetColor(m_color);
    int x = m_rect.left, y = m_rect.top;
    m_escapeBytes = m_renderer->DrawText(target, m_text.get(), count, &m_rect, x, y, 0, false);
}

RECT* CSceneTypeText::GetRect() { return &m_rect; }

void CSceneTypeText::OnTextChanged() {}

bool CSceneTypeText::IsFinished() {
    if (m_showAll || m_speed == 0) return true;
    // Without a text, typing at a non-zero speed is unfinished until show-all is set.
    if (!HasText()) return false;
    return ShownBytes() >= m_textLength;
}

void CSceneTypeText::GetEndPoint(int& x, int& y) {
    x = 0;
    y = 0;
}

void CSceneTypeText::SetText(const char* text, int length) {
    // Frees the old copy first, so the argument must not point into it, as the result of GetText
    // does.
    m_text.reset();
    m_textLength = 0;
    if (text) {
        // The copy ends at the text's terminator even when a longer length
        // is given, so nothing past the text is read.
        const std::size_t bytes = length < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(length));
        m_text.reset(new char[bytes + 1]);
        std::memcpy(m_text.get(), text, bytes);
        m_text[bytes] = '\0';
        m_textLength = static_cast<std::uint32_t>(bytes);
    }
    m_elapsed = 0;
    m_shown = m_speed != 0 ? 1 : -1;
    m_showAll = 0;
    // Called last, so that an override finds the new text and counters in place.
    OnTextChanged();
}

void CSceneTypeText::SetSpeed(std::uint32_t msPerByte) {
    m_speed = msPerByte;
    m_elapsed = 0;
    // Changing the speed in mid-text starts the reveal again from one byte; show-all stays as it
    // was.
    m_shown = 1;
}

void CSceneTypeText::SetRect(int left, int top, int right, int bottom) { m_rect = RECT{left, top, right, bottom}; }

void CSceneTypeText::SetPos(int x, int y) {
    const long width = m_rect.right - m_rect.left, height = m_rect.bottom - m_rect.top;
    m_rect = RECT{x, y, static_cast<LONG>(x + width), static_cast<LONG>(y + height)};
}
