// The reader operations every parser uses: areas of definition files
// ("[name]" headers), lines, words, strings and values. Each forwards to the
// scanner with the reader's own cursor, so a reader with a script
// calculator as its scanner reads names and expressions where the base
// reads number literals. Operations that return bool return true when the
// text has ended after them.
#pragma once

#include <string>

#include "SvCalc.h"
#include "SvTextBuffer.h"

class SvTextReaderBase : public SvTextBuffer {
public:
    SvTextReaderBase() = default;
    ~SvTextReaderBase() override = default;

    // Finds the area headed by "[name]" in the first column (exact bytes).
    // The body runs from behind the "]" to the line before the next line
    // whose first non-blank byte is "[". 0 when found, 1 when not (body
    // null, length 0).
    int FindSection(const char* name, const char*& body, int& length);
    // The name of the last FindSection.
    const char* GetAreaName() const { return m_areaName.c_str(); }
    // True at the end (nothing read); else one byte, true when it was the last.
    bool ReadChar(char& c);
    // Advances n bytes without a check.
    bool Skip(int n);
    // Consumes the literal when the text at the cursor begins with it.
    bool Match(const char* literal);
    // SvCalc::ReadString: 0 read, 1 nothing left, 2 unclosed quote.
    int ReadString(std::string& out);
    bool ReadValue(int& value);
    bool ReadValueComma(int& value, int def);
    int ReadInt(int def);
    bool SkipPast(const char* text);
    bool NextLine();
    bool SkipComma();
    // false when found.
    bool IndexOf(char c, int& index);
    bool ReadWord(std::string& out);
    bool ReadUntil(std::string& out, char c);
    // 0 at a CR within the limit, 20 otherwise (see SvCalc::ReadLine).
    int ReadLine(char* buffer, int max);
    int ReadLine(std::string& out, int max);
    bool SkipBlanks();
    // The rest of the text as a condition; true when it holds.
    bool Condition();

protected:
    std::string m_areaName;
    SvCalc* m_scanner = nullptr;  // set by the most derived class; not owned
};
