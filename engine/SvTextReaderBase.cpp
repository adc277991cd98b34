#include "SvTextReaderBase.h"

int SvTextReaderBase::FindSection(const char* name, const char*& body, int& length) {
    body = nullptr;
    length = 0;
    m_areaName = name ? name : "";
    m_cursor = m_text;
    Remaining();

    // The header counts only in the first column of a line.
    const std::string header = "[" + m_areaName + "]";
    for (;;) {
        if (m_remaining < 1) return 1;
        if (m_scanner->Match(m_cursor, m_remaining, header.c_str())) break;
        m_scanner->NextLine(m_cursor, m_remaining);
    }

    // The rest of the header line belongs to the body; it ends at the first
    // line whose first non-blank byte is "[", indented or not.
    const char* start = m_cursor;
    for (;;) {
        m_scanner->NextLine(m_cursor, m_remaining);
        m_scanner->SkipBlanks(m_cursor, m_remaining);
        if (m_remaining < 1 || *m_cursor == '[') break;
    }
    int n;
    if (m_remaining >= 1) {
        // Without the line feed in front of the next header line.
        n = static_cast<int>(m_cursor - start) - 1;
    } else {
        // At the end of the text: without the line feed of a final CR LF;
        // a last line without a line end keeps its last byte.
        const char* end = m_text + m_length;
        n = static_cast<int>(end - start);
        if (n > 0 && end[-1] == '\n') --n;
    }
    body = start;
    length = n < 0 ? 0 : n;
    return 0;
}

bool SvTextReaderBase::ReadChar(char& c) {
    if (m_remaining < 1) return true;
    c = *m_cursor++;
    --m_remaining;
    return m_remaining < 1;
}

bool SvTextReaderBase::Skip(int n) {
    m_cursor += n;
    m_remaining -= n;
    return m_remaining < 1;
}

bool SvTextReaderBase::Match(const char* literal) { return m_scanner->Match(m_cursor, m_remaining, literal); }

int SvTextReaderBase::ReadString(std::string& out) { return m_scanner->ReadString(m_cursor, m_remaining, out); }

bool SvTextReaderBase::ReadValue(int& value) { return m_scanner->ReadValue(m_cursor, m_remaining, value, 0); }

bool SvTextReaderBase::ReadValueComma(int& value, int def) {
    return m_scanner->ReadValueComma(m_cursor, m_remaining, value, def);
}

int SvTextReaderBase::ReadInt(int def) {
    int value = def;
    ReadValueComma(value, def);
    return value;
}

bool SvTextReaderBase::SkipPast(const char* text) { return m_scanner->SkipPast(m_cursor, m_remaining, text); }

bool SvTextReaderBase::NextLine() { return m_scanner->NextLine(m_cursor, m_remaining); }

bool SvTextReaderBase::SkipComma() { return m_scanner->SkipComma(m_cursor, m_remaining); }

bool SvTextReaderBase::IndexOf(char c, int& index) { return m_scanner->IndexOf(m_cursor, m_remaining, c, index); }

bool SvTextReaderBase::ReadWord(std::string& out) { return m_scanner->ReadWord(m_cursor, m_remaining, out); }

bool SvTextReaderBase::ReadUntil(std::string& out, char c) {
    return m_scanner->ReadUntil(m_cursor, m_remaining, out, c);
}

int SvTextReaderBase::ReadLine(char* buffer, int max) { return m_scanner->ReadLine(m_cursor, m_remaining, buffer, max); }

int SvTextReaderBase::ReadLine(std::string& out, int max) {
    return m_scanner->ReadLine(m_cursor, m_remaining, out, max);
}

bool SvTextReaderBase::SkipBlanks() { return m_scanner->SkipBlanks(m_cursor, m_remaining); }

bool SvTextReaderBase::Condition() { return m_scanner->Condition(m_cursor, m_remaining) != 0; }
