// One line of laid-out text: a 32-bit line bitmap the characters are drawn
// into from its left edge, and a record per character (its x in the line
// bitmap, its size and its bytes), so that a buffered renderer can copy the
// characters to a target one by one, each aligned inside the line.
#pragma once

#include <cstdint>

#include "SvDIB.h"

class SvTextFont;

class SvTextLineOutBuffer {
public:
    // At most this many characters a line; one record more is kept, as the
    // character that overflows is recorded before the count is checked.
    static constexpr int kMaxChars = 500;

    SvTextLineOutBuffer();

    // Lays one line of the text out into the line bitmap through the
    // renderer's OutChar, from the pen at (0, 0) within room. text and
    // length move past what the line took. The target is not drawn into.
    // Returns the sum of the OutChar results (bytes drawn as glyph cells).
    // A 501st character throws "SvTextLineOutBuffer::LineTextOut TLen
    // Overflow" (a plain message text).
    virtual int LineTextOut(SvTextFont* renderer, SvDIB* target, const char*& text, int& length, int room);
    virtual ~SvTextLineOutBuffer();

    SvTextLineOutBuffer(const SvTextLineOutBuffer&) = delete;
    SvTextLineOutBuffer& operator=(const SvTextLineOutBuffer&) = delete;

    // Make the line bitmap anew at 32 bits (transparent-background DC);
    // SetWidth and SetHeight keep the other side.
    void Resize(int width, int height);
    void SetWidth(int width);
    void SetHeight(int height);

    // Record `index` of the line; false (outputs untouched) outside it.
    bool GetChar(int index, int& x, int& width, int& height, int& bytes) const;
    int GetCount() const { return m_count; }
    int GetLineHeight() const { return m_lineHeight; }
    // The pen's x behind the line's last character: where the line ends.
    int GetEndX() const { return m_endX; }
    SvDIB* GetBitmap() { return &m_bitmap; }
    const SvDIB* GetBitmap() const { return &m_bitmap; }

private:
    struct Record {
        std::int16_t x;
        std::int16_t width;
        std::int16_t height;
        std::uint8_t bytes;
    };

    SvDIB m_bitmap;
    int m_lineHeight = 0;
    Record m_records[kMaxChars + 1] = {};
    int m_count = 0;
    int m_endX = 0;
};
