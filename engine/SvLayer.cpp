/*
 * Keeps a text cursor in surface coordinates alongside a rectangle and passes both to the text
 * renderer, which advances the cursor as it draws. Moving the rectangle carries the cursor along,
 * while resizing leaves it in place. Sums are formed in 64 bits and clamped, because an edge of
 * 0x7FFFFFFF serves as "unbounded" and would overflow in plain int arithmetic.
 */
#include "SvLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "SvBufferedText.h"

namespace {

// Saturates instead of wrapping: 0x7FFFFFFF + 10 stays 0x7FFFFFFF.
int Clamp32(long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

SvLayer::SvLayer() : m_rect(&m_ownRect) {}

SvLayer::~SvLayer() = default;

void SvLayer::Resize(int width, int height) {
    m_rect->right = Clamp32(static_cast<long long>(m_rect->left) + width);
    m_rect->bottom = Clamp32(static_cast<long long>(m_rect->top) + height);
}

void SvLayer::GetSize(int& width, int& height) {
    width = Clamp32(static_cast<long long>(m_rect->right) - m_rect->left);
    height = Clamp32(static_cast<long long>(m_rect->bottom) - m_rect->top);
}

void SvLayer::MoveTo(int x, int y) {
    // The distances are taken before left and top are overwritten; the far edges and the cursor
    // still need them.
    const long long dx = static_cast<long long>(x) - m_rect->left, dy = static_cast<long long>(y) - m_rect->top;
    m_rect->left = x;
    m_rect->top = y;
    m_rect->right = Clamp32(m_rect->right + dx);
    m_rect->bottom = Clamp32(m_rect->bottom + dy);
    m_cursorX = Clamp32(m_cursorX + dx);
    m_cursorY = Clamp32(m_cursorY + dy);
}

void SvLayer::GetPosition(int& x, int& y) {
    x = m_rect->left;
    y = m_rect->top;
}

void SvLayer::SetRect(int left, int top, int right, int bottom) {
    // Resize works from the old corner and MoveTo then shifts both edges. From left 10, a request
    // for 50 to 150 first gives right 110, then a move by 40 gives 50 to 150. The cursor shifts by
    // 40 as well.
    Resize(Clamp32(static_cast<long long>(right) - left), Clamp32(static_cast<long long>(bottom) - top));
    MoveTo(left, top);
}

RECT* SvLayer::GetRect() { return m_rect; }

void SvLayer::SetSurface(SvDIB* bitmap) { m_surface = bitmap; }

int SvLayer::PrintText(const char* text, int& length, int verticalAlign, bool resume) {
    // Here length keeps its value, so the text still counts as unprinted.
    if (!CanPrint()) return 0;
    return m_renderer->DrawText(m_surface, text, length, m_rect, m_cursorX, m_cursorY, verticalAlign, resume);
}

void SvLayer::Clear() {
    if (CanPrint()) m_renderer->ClearBack(m_surface, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    m_cursorX = m_ownRect.left;
    m_cursorY = m_ownRect.top;
}

long long SvLayer::Bottom() const {
    if (m_rect->bottom == 0x7FFFFFFF && m_surface) return m_surface->GetHeight();
    return m_rect->bottom;
}

bool SvLayer::NewLine() {
    if (!CanPrint()) return true;
    const long long lineHeight = m_renderer->GetLineHeight();
    const long long next = m_cursorY + lineHeight + m_renderer->GetLineSpacing();
    // The whole next line must end above the bottom; touching it counts as full. With height 20,
    // spacing 4 and the cursor at 0, the next line spans 24 to 44: it fits for bottom 45 but not
    // for 44.
    if (next + lineHeight >= Bottom()) return true;
    m_cursorY = Clamp32(next);
    m_cursorX = m_rect->left;
    m_renderer->OnNewLine(m_cursorX, m_cursorY);
    return false;
}

void SvLayer::CarriageReturn() {
    m_cursorX = m_rect->left;
    if (CanPrint()) m_renderer->OnNewLine(m_cursorX, m_cursorY);
}

bool SvLayer::Indent(int& x, int) {
    if (m_renderer) x = Clamp32(static_cast<long long>(x) + m_renderer->GetLeftMargin());
    return false;
}

void SvLayer::Locate(int x, int y) {
    m_cursorX = Clamp32(static_cast<long long>(m_ownRect.left) + x);
    m_cursorY = Clamp32(static_cast<long long>(m_ownRect.top) + y);
}

void SvLayer::GetCursorOffset(int& dx, int& dy) const {
    dx = Clamp32(static_cast<long long>(m_cursorX) - m_ownRect.left);
    dy = Clamp32(static_cast<long long>(m_cursorY) - m_ownRect.top);
}

int SvLayer::PrintDirect(const char* text, int verticalAlign, int byteLimit) {
    if (!CanPrint() || !text || byteLimit < 1) return 0;
    // strnlen stops at the limit, so a limited text needs no terminator within those bytes.
    const std::size_t bytes =
        byteLimit == kWholeText ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(byteLimit));
    int length = static_cast<int>(std::min<std::size_t>(bytes, INT32_MAX));
    // The renderer's actual type decides at run time; other renderers draw through DrawText with
    // resume false.
    if (auto* buffered = dynamic_cast<SvBufferedText*>(m_renderer))
        return buffered->DrawTextDirect(m_surface, text, m_rect, m_cursorX, m_cursorY, verticalAlign, length);
    return m_renderer->DrawText(m_surface, text, length, m_rect, m_cursorX, m_cursorY, verticalAlign, false);
}
