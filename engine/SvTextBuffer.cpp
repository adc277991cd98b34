/*
 * Keeps the remaining count in step with a cursor over borrowed text.
 */
#include "SvTextBuffer.h"

void SvTextBuffer::SetText(const char* text, int length) {
    m_text = text;
    m_cursor = text;
    m_length = length;
    m_remaining = length;
}

void SvTextBuffer::Seek(const char* position) {
    if (m_length <= 0) return;
    m_cursor = position;
    Remaining();
}

int SvTextBuffer::Remaining() {
    // Offset 3 in 10 bytes leaves 7.
    m_remaining = m_length - static_cast<int>(m_cursor - m_text);
    return m_remaining;
}
