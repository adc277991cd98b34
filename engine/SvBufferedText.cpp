#include "SvBufferedText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/GdiTextDC.h"

namespace {

constexpr int kEdge = 0x7FFFFFFF;  // a rectangle edge that means the target's edge

int Clamp32(long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// Sets a value for the life of a scope, restoring the old one on any exit
// (the line buffer throws when a line takes too many characters).
class ScopedValue {
public:
    ScopedValue(int& slot, int value) : m_slot(slot), m_old(slot) { slot = value; }
    ~ScopedValue() { m_slot = m_old; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    int& m_slot;
    int m_old;
};

BYTE* PixelRow(SvDIB& dib, int y) {
    return static_cast<BYTE*>(dib.GetBits()) + static_cast<std::ptrdiff_t>(dib.GetHeight() - 1 - y) * dib.GetStride();
}

}  // namespace

SvBufferedText::SvBufferedText() {
    m_work.Create(1, 1, 32);
    m_work.GetDC(true);
}

SvBufferedText::~SvBufferedText() = default;

int SvBufferedText::DrawText(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y,
                             int verticalAlign, bool resume) {
    return Flow(target, text, length, rect, x, y, verticalAlign, resume, false);
}

int SvBufferedText::DrawTextDirect(SvDIB* target, const char* text, const RECT* rect, int& x, int& y,
                                   int verticalAlign, int length) {
    return Flow(target, text, length, rect, x, y, verticalAlign, false, true);
}

int SvBufferedText::Flow(SvDIB* target, const char* text, int& length, const RECT* rect, int& x, int& y,
                         int verticalAlign, bool resume, bool direct) {
    if (!target || !rect) return 0;
    // A prepared line is drawn by a call that continues even when nothing
    // of the text is left: it may have been the text's last line.
    const bool drawPrepared = resume && m_prepared;
    if (!text || length < 1 || *text == '\0') {
        length = 0;
        if (!drawPrepared) return 0;
    }
    // A target without pixels (never made, or refused) is of no size.
    const bool drawable = target->GetBits() != nullptr;
    const int targetWidth = drawable ? std::max(target->GetWidth(), 0) : 0;
    const int targetHeight = drawable ? std::max(target->GetHeight(), 0) : 0;
    m_clip = direct ? 1 : 0;
    if (direct) {
        m_clipRight = targetWidth;
        m_clipBottom = targetHeight;
    } else {
        m_charBoxes.clear();
    }
    const ScopedValue drawMode(m_drawMode, 2);
    m_lineBuffer.GetBitmap()->EnableAlpha(false);

    const int right = rect->right == kEdge ? targetWidth : rect->right;
    const long long bottom = rect->bottom == kEdge ? targetHeight : rect->bottom;
    const int lineLeft = Clamp32(static_cast<long long>(rect->left) + m_leftMargin);
    // The line bitmap never needs to be wider than the target.
    const int lineWidth = Clamp32(std::min<long long>(static_cast<long long>(right) - rect->left, targetWidth));
    const char* p = text;

    int result;
    if (resume) {
        result = m_lastResult;
    } else {
        m_originX = x;
        m_originY = y;
        result = m_lastResult = LayOutLine(target, p, length, RoomTo(right, x), lineWidth);
    }
    m_prepared = false;
    for (;;) {
        const int lineHeight = m_lineBuffer.GetLineHeight();
        DrawLine(target, x, y, verticalAlign, !direct);
        if (length <= 0) break;
        // The next line starts at the left edge, so it is laid out in the
        // room of a line from there.
        const int nextY = Clamp32(static_cast<long long>(y) + lineHeight);
        m_originX = lineLeft;
        m_originY = nextY;
        const int lengthBefore = length;
        m_lastResult = LayOutLine(target, p, length, RoomTo(right, lineLeft), lineWidth);
        m_prepared = !direct;
        if (static_cast<long long>(y) + lineHeight + m_lineSpacing + m_lineBuffer.GetLineHeight() >= bottom) break;
        // A line that takes nothing never reaches the bottom when lines do
        // not advance: nothing more will fit.
        if (length == lengthBefore && lineHeight <= 0) break;
        x = lineLeft;
        y = nextY;
        if (OnNewLine(x, y)) break;
        if (direct && y >= targetHeight) break;
        m_prepared = false;
    }
    return result;
}

int SvBufferedText::LayOutLine(SvDIB* target, const char*& text, int& length, int room, int lineWidth) {
    m_prepared = false;
    SvDIB* bitmap = m_lineBuffer.GetBitmap();
    const int needWidth = std::max(lineWidth, 1);
    const int needHeight = Clamp32(std::clamp<long long>(3LL * GetLineHeight(), 1, platform::kMaxBitmapSide));
    if (!bitmap->GetBits()) {
        m_lineBuffer.Resize(needWidth, needHeight);
    } else if (bitmap->GetWidth() < needWidth || bitmap->GetHeight() < needHeight) {
        m_lineBuffer.Resize(std::max(bitmap->GetWidth(), needWidth), std::max(bitmap->GetHeight(), needHeight));
    }
    return m_lineBuffer.LineTextOut(this, target, text, length, room);
}

void SvBufferedText::DrawLine(SvDIB* target, int& x, int y, int verticalAlign, bool boxes) {
    SvDIB* bitmap = m_lineBuffer.GetBitmap();
    const long long k = static_cast<long long>(verticalAlign) * 128 / 100;
    const int lineHeight = m_lineBuffer.GetLineHeight();
    // Each character goes where the layout put it in the line: the pen
    // already holds the character spacing, the renderer's own extra
    // advances, and no spacing after glyph cells.
    const long long start = x;
    for (int i = 0; i < m_lineBuffer.GetCount(); ++i) {
        int cx = 0, width = 0, height = 0, bytes = 0;
        m_lineBuffer.GetChar(i, cx, width, height, bytes);
        const int at = Clamp32(start + cx);
        const int dy = Clamp32(static_cast<long long>(y) + (((static_cast<long long>(lineHeight) - height) * k) >> 7));
        bitmap->DrawTo(target, at, dy, cx, 0, cx + width, height);
        if (boxes) m_charBoxes.push_back(CharBox{at, y, width, lineHeight});
    }
    if (m_lineBuffer.GetCount() > 0) x = Clamp32(start + m_lineBuffer.GetEndX());
}

void SvBufferedText::ClearBack(SvDIB* target, int left, int top, int right, int bottom) {
    if (!target || (m_drawMode != 0 && m_drawMode != 2)) return;
    target->FillRect(target->GetColorKey() & 0xFFFFFF, left, top, right, bottom);
}

bool SvBufferedText::ClippedAway(int x, int y, int length) const {
    if (!m_clip) return false;
    const long long left = static_cast<long long>(m_originX) + x;
    const long long top = static_cast<long long>(m_originY) + y;
    const SvDIB* line = m_lineBuffer.GetBitmap();
    return left + static_cast<long long>(GetCharWidth()) * (length + 1) < 1 || m_clipRight < left ||
           top + line->GetHeight() < 0 || m_clipBottom < top;
}

void SvBufferedText::DrawString(SvDIB* target, HDC hdc, int x, int y, const char* text, int length) {
    if (ClippedAway(x, y, length)) return;
    switch (m_quality) {
    case 0: DrawAA1(target, hdc, x, y, text, length); break;
    case 1: DrawAA2(target, x, y, text, length); break;
    case 2: DrawAA4(target, x, y, text, length); break;
    default: SvTextFont::DrawString(target, hdc, x, y, text, length); break;
    }
}

void SvBufferedText::DrawAA1(SvDIB* target, HDC hdc, int x, int y, const char* text, int length) {
    if (!target) return;
    if (m_drawMode != 0) {
        DrawSupersampled(target, 1, x, y, text, length);
        return;
    }
    // Plain GDI text on an opaque black box.
    target->ConvertDepth(32);
    const int right = Clamp32(static_cast<long long>(x) + 1 + static_cast<long long>(GetCharWidth()) * length);
    const int bottom = Clamp32(static_cast<long long>(y) + 1 + GetLineHeight());
    target->FillRect(0xFF000000, x, y, right, bottom);
    SvTextFont::DrawString(target, hdc ? hdc : target->GetDC(false), x, y, text, length);
    target->SetAlphaRect(255, x, y, right, bottom);
}

void SvBufferedText::DrawAA2(SvDIB* target, int x, int y, const char* text, int length) {
    DrawSupersampled(target, 2, x, y, text, length);
}

void SvBufferedText::DrawAA4(SvDIB* target, int x, int y, const char* text, int length) {
    DrawSupersampled(target, 4, x, y, text, length);
}

bool SvBufferedText::PrepareWorkFont(int scale) {
    SvFont* font = GetFont();
    if (!font) return false;
    LOGFONTA lf = *font->GetLogFont();
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lf.lfHeight = Clamp32(static_cast<long long>(lf.lfHeight) * scale);
    lf.lfWidth = Clamp32(static_cast<long long>(lf.lfWidth) * scale);
    // Made anew only when the renderer's font or the scale changed.
    if (!m_workFontMade || std::memcmp(&lf, m_workFont.GetLogFont(), sizeof lf) != 0) {
        m_workFont.SetLogFont(&lf);
        m_workFontMade = true;
    }
    return m_workFont.GetHandle() != nullptr;
}

void SvBufferedText::DrawSupersampled(SvDIB* target, int s, int x, int y, const char* text, int length) {
    if (!target || !text || length < 1) return;
    target->ConvertDepth(32);
    if (!target->GetBits() || target->GetBitCount() != 32) return;
    long long w = static_cast<long long>(GetCharWidth()) * length + 1;
    if (length == 1) w = w * 15 / 10;
    const long long h = static_cast<long long>(GetLineHeight()) + 1;
    const int targetWidth = target->GetWidth(), targetHeight = target->GetHeight();
    if (!(x + w > 0 && x <= targetWidth && y + h > 0 && y <= targetHeight)) return;

    // Only the part of the box on the target is sampled: the work bitmap
    // covers it, and the glyph is drawn offset into it.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = static_cast<int>(std::min<long long>(x + w, targetWidth));
    const int bottom = static_cast<int>(std::min<long long>(y + h, targetHeight));
    if (right <= left || bottom <= top) return;
    const long long sw = static_cast<long long>(s) * (right - left), sh = static_cast<long long>(s) * (bottom - top);
    if (sw > platform::kMaxBitmapSide || sh > platform::kMaxBitmapSide) return;
    if (!m_work.GetBits() || m_work.GetWidth() < sw || m_work.GetHeight() < sh) {
        const int haveW = m_work.GetBits() ? m_work.GetWidth() : 0, haveH = m_work.GetBits() ? m_work.GetHeight() : 0;
        // Grown to cover both the old and the new size; when that is too
        // large, to the new size alone; when even that cannot be made, the
        // character is not drawn.
        if (!m_work.Create(std::max<int>(haveW, static_cast<int>(sw)), std::max<int>(haveH, static_cast<int>(sh)), 32))
            m_work.Create(static_cast<int>(sw), static_cast<int>(sh), 32);
        m_work.GetDC(true);
        if (!m_work.GetBits()) return;
    }
    for (int row = 0; row < sh; ++row) std::memset(PixelRow(m_work, row), 0, static_cast<std::size_t>(sw) * 4);
    if (!PrepareWorkFont(s)) return;

    HDC dc = m_work.GetDC(true);
    HFONT old = SelectObject(dc, m_workFont.GetHandle());
    SetTextColor(dc, 0xFFFFFF);
    const int gx = Clamp32(static_cast<long long>(s) * (x - left)), gy = Clamp32(static_cast<long long>(s) * (y - top));
    TextOutA(dc, gx, gy, text, length);
    if (m_bold) TextOutA(dc, Clamp32(static_cast<long long>(gx) + (s == 1 ? 1 : s / 2)), gy, text, length);
    SelectObject(dc, old);

    const DWORD rgb = (static_cast<DWORD>(GetRValue(m_color)) << 16) | (static_cast<DWORD>(GetGValue(m_color)) << 8) |
                      GetBValue(m_color);
    const unsigned samples = static_cast<unsigned>(s * s);
    for (int ty = top; ty < bottom; ++ty) {
        DWORD* out = reinterpret_cast<DWORD*>(PixelRow(*target, ty)) + left;
        const int wy = s * (ty - top);
        for (int tx = left; tx < right; ++tx, ++out) {
            const int wx = s * (tx - left);
            unsigned sum = 0;
            for (int j = 0; j < s; ++j) {
                const BYTE* sample = PixelRow(m_work, wy + j) + 4 * wx;
                for (int i = 0; i < s; ++i) sum += sample[4 * i];
            }
            const DWORD c = sum / samples;
            if (m_drawMode == 2) {
                *out = (c << 24) | rgb;
                continue;
            }
            const DWORD shaded = (((rgb & 0xFF00FF) * (c + 1) >> 8) & 0xFF00FF) | (((rgb & 0xFF00) * (c + 1) >> 8) & 0xFF00);
            // Draw mode 1 shades the colour and keeps the mask; every other
            // mode writes it opaque.
            *out = m_drawMode == 1 ? (*out & 0xFF000000) | shaded : 0xFF000000 | shaded;
        }
    }
}
