/*
 * Reveals a text by copying its laid-out characters from a layer, box by box. OnInit or a text
 * change raises a flag, the next Check prints the whole text into the layer, and OnDraw copies as
 * many boxes as the count kept by the base class allows. The layer comes from outside, so the
 * methods that use it also handle its absence.
 */
#include "CSceneLayoutText.h"

#include <algorithm>

#include "CMyApp.h"
#include "GetMyApp.h"
#include "engine/SvBufferedText.h"
#include "engine/SvLayer.h"

CSceneLayoutText::CSceneLayoutText() = default;

CSceneLayoutText::~CSceneLayoutText() = default;

void CSceneLayoutText::OnInit() {
    CSceneTypeText::OnInit();
    CMyApp& app = GetMyApp();
    // Keys already held give no newly-pressed bits at the next update.
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();
    m_relayout = 1;
}

void CSceneLayoutText::Update() {
    if (GetParent()) GetParent()->Update();
}

void CSceneLayoutText::Check() {
    CSceneTypeText::Check();
    if (!m_relayout) return;
    // Cleared before the tests below: without a layer or text the request is dropped, and a layer
    // set later stays unprinted until the text changes or OnInit runs again.
    m_relayout = 0;
    if (!m_layer || !HasText()) return;
    int count = SvLayer::kWholeText;
    m_layer->PrintText(m_text.get(), count, 50, false);
}

const SvBufferedText* CSceneLayoutText::BoxRenderer() const {
    // Only a buffered renderer records boxes; any other has none to show.
    return m_layer ? dynamic_cast<const SvBufferedText*>(m_layer->GetTextRenderer()) : nullptr;
}

int CSceneLayoutText::BoxCount() const {
    const SvBufferedText* boxes = BoxRenderer();
    return boxes ? boxes->GetCharBoxCount() : 0;
}

void CSceneLayoutText::OnDraw(SvDIB* target) {
    if (GetParent()) GetParent()->OnDraw(target);
    // A finished text takes the full box count, so show-all and speed 0 copy the entire layout
    // whatever the typing count was.
    if (IsFinished()) m_shown = BoxCount();
    const SvBufferedText* renderer = BoxRenderer();
    SvDIB* surface = m_layer ? m_layer->GetSurface() : nullptr;
    if (!renderer || !surface || !target || m_shown <= 0) return;
    int px = 0, py = 0;
    m_layer->GetPosition(px, py);
    // shown counts bytes while typing; there are no more boxes than glyphs.
    const auto& boxes = renderer->GetCharBoxes();
    // A count of 9 with 6 boxes copies 6. The count is positive here, so the cast cannot wrap.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(m_shown), boxes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const SvBufferedText::CharBox& b = boxes[i];
        const RECT source{b.x, b.y, b.x + b.width, b.y + b.height};
        // Boxes are relative to the layer's surface: a box at x 10 on a layer at x 100 lands at
        // 110.
        surface->DrawTo(target, &source, px + b.x, py + b.y);
    }
}

RECT* CSceneLayoutText::GetRect() { return m_layer ? m_layer->GetRect() : CSceneTypeText::GetRect(); }

void CSceneLayoutText::OnTextChanged() { m_relayout = 1; }

bool CSceneLayoutText::IsFinished() {
    if (m_showAll || m_speed == 0) return true;
    // Without a layer or a buffered renderer the box count is 0, so the text counts as finished at
    // once.
    return ShownBytes() >= static_cast<std::uint32_t>(BoxCount());
}

void CSceneLayoutText::GetEndPoint(int& x, int& y) {
    if (!m_layer) {
        CSceneTypeText::GetEndPoint(x, y);
        return;
    }
    int dx = 0, dy = 0, px = 0, py = 0;
    m_layer->GetCursorOffset(dx, dy);
    m_layer->GetPosition(px, py);
    x = px + dx;
    y = py + dy;
}
