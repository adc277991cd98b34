#include "SvTextLineOutBuffer.h"

#include <algorithm>

#include "GetCharLength.h"
#include "SvTextFont.h"

namespace {

// Records hold 16-bit values; a larger one is kept at the nearest limit
// rather than wrapped to the other sign.
std::int16_t To16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

SvTextLineOutBuffer::SvTextLineOutBuffer() {
    m_bitmap.Create(1, 1, 32);
    m_bitmap.GetDC(false);
    m_bitmap.EnableAlpha(true);
}

SvTextLineOutBuffer::~SvTextLineOutBuffer() = default;

int SvTextLineOutBuffer::LineTextOut(SvTextFont* renderer, SvDIB*, const char*& text, int& length, int room) {
    m_count = 0;
    m_endX = 0;
    if (!renderer) return 0;
    int glyphs = 0;
    m_lineHeight = renderer->GetLineHeight();
    int penX = 0, penY = 0;
    while (length >= 1) {
        if (!text || *text == '\0') {
            length = 0;
            break;
        }
        Record& r = m_records[m_count];
        // A lead byte before the terminator is drawn as a character of one
        // byte; a pair cut by the length alone is drawn whole, as the
        // renderer's OutChar does.
        int bytes = GetCharLength(text);
        if (bytes == 2 && text[1] == '\0') bytes = 1;
        r.x = To16(penX);
        r.bytes = static_cast<std::uint8_t>(bytes);
        glyphs += renderer->OutChar(&m_bitmap, penX, penY, room, text, length);
        if (room < 0) break;
        r.width = To16(renderer->GetLastWidth());
        r.height = To16(renderer->GetLastHeight());
        m_lineHeight = std::max(m_lineHeight, static_cast<int>(r.height));
        m_endX = penX;
        ++m_count;
        if (m_count > kMaxChars) throw "SvTextLineOutBuffer::LineTextOut TLen Overflow";
    }
    return glyphs;
}

void SvTextLineOutBuffer::Resize(int width, int height) {
    m_bitmap.Create(width, height, 32);
    m_bitmap.GetDC(true);
}

void SvTextLineOutBuffer::SetWidth(int width) { Resize(width, m_bitmap.GetHeight()); }

void SvTextLineOutBuffer::SetHeight(int height) { Resize(m_bitmap.GetWidth(), height); }

bool SvTextLineOutBuffer::GetChar(int index, int& x, int& width, int& height, int& bytes) const {
    if (index < 0 || index >= m_count) return false;
    const Record& r = m_records[index];
    x = r.x;
    width = r.width;
    height = r.height;
    bytes = r.bytes;
    return true;
}
