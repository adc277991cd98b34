// A cursor over a text it does not own (usually the block of a loaded file).
// Operations that advance without checking may drive the remaining count
// below zero; every test for the end is remaining < 1.
#pragma once

class SvTextBuffer {
public:
    SvTextBuffer() = default;
    virtual ~SvTextBuffer() = default;

    // Text and cursor become the pointer, length and remaining the length.
    void SetText(const char* text, int length);
    // Moves the cursor to a place in the text; nothing happens while there
    // is no text.
    void Seek(const char* position);
    // Recomputes and returns the bytes from the cursor to the end.
    int Remaining();
    bool IsEnd() const { return m_remaining < 1; }

    const char* GetText() const { return m_text; }
    int GetLength() const { return m_length; }
    const char* GetCursor() const { return m_cursor; }

protected:
    const char* m_text = nullptr;
    int m_length = 0;
    const char* m_cursor = nullptr;
    int m_remaining = 0;
};
