// The scanner and integer calculator behind every text reader: number
// literals, expressions with two precedence levels, conditions, and the
// byte-level reading steps. Every operation works on the caller's cursor and
// remaining count, passed by reference; a text has ended when remaining < 1.
// Texts are CP932 bytes; bytes of 0x80 and above are ordinary characters.
//
// Derived calculators (the script scenes) replace ReadValue (a whole
// expression) and Term (names such as flags and variables) and reuse the
// expression and condition machinery as it stands.
#pragma once

#include <string>

class SvCalc {
public:
    SvCalc() = default;

    // One value: true only when the text ended before a value could be read;
    // `value` then holds `def`. The base reads one number literal.
    virtual bool ReadValue(const char*& cursor, int& remaining, int& value, int def);
    // An integer expression; throws a message text on a malformed one.
    virtual int Calc(const char*& cursor, int& remaining);
    // One operand of an expression.
    virtual int Term(const char*& cursor, int& remaining);
    // A condition: 0 or 1.
    virtual int Condition(const char*& cursor, int& remaining);
    // The number of bytes before the first delimiter within length.
    virtual int CountToDelimiter(const char* text, int length);
    // Copies the bytes before the first delimiter and leaves the cursor on
    // the delimiter; returns the number copied.
    virtual int CopyToDelimiter(const char*& cursor, int& remaining, std::string& out);

    // Marks the delimiters (tab, LF, CR, space and "%()*+,-/"). The table is
    // marked from the start as well; marking again changes nothing.
    static void InitDelimiters();
    static bool IsDelimiter(unsigned char c);

    // The value of a whole C string through ReadValue; 0 for null or when
    // the text holds no value.
    int Evaluate(const char* text);

    // Byte-level steps. Those returning bool return true when the text has
    // ended after the step.
    bool Match(const char*& cursor, int& remaining, const char* literal);
    // 0 read (quoted, or the rest of the text), 1 nothing left, 2 the closing
    // quote is missing (out holds what followed the opening quote).
    int ReadString(const char*& cursor, int& remaining, std::string& out);
    bool SkipBlanks(const char*& cursor, int& remaining);
    // Stops on the next occurrence of the byte, or at the end.
    bool SkipTo(const char*& cursor, int& remaining, char c);
    // Stops just behind the next occurrence of the text, or at the end.
    bool SkipPast(const char*& cursor, int& remaining, const char* text);
    // To the next CR, past it and one LF behind it.
    bool NextLine(const char*& cursor, int& remaining);
    // On a CR: past it and one LF behind it.
    bool SkipLineEnd(const char*& cursor, int& remaining);
    // To the next comma and past it.
    bool SkipComma(const char*& cursor, int& remaining);
    // false when found (index = its offset), true when absent (index =
    // what remains); the cursor stays.
    bool IndexOf(const char* cursor, int remaining, char c, int& index);
    // Skips blanks, copies up to CR, space, tab or comma, then steps over
    // that byte.
    bool ReadWord(const char*& cursor, int& remaining, std::string& out);
    // ReadValue, then SkipComma; returns the ReadValue result.
    bool ReadValueComma(const char*& cursor, int& remaining, int& value, int def);
    // Copies up to the byte (not consumed) or the end.
    bool ReadUntil(const char*& cursor, int& remaining, std::string& out, char c);
    // Copies at most max - 1 bytes up to the byte into a buffer of max bytes
    // and ends it with a zero byte.
    bool ReadUntilMax(const char*& cursor, int& remaining, char* buffer, int max, char c);
    // A line of at most max - 1 bytes up to CR, then the CR and one LF:
    // 0 when the CR was reached, 20 when the limit was used up or the text
    // ended first (a longer line goes on with the next call).
    int ReadLine(const char*& cursor, int& remaining, char* buffer, int max);
    int ReadLine(const char*& cursor, int& remaining, std::string& out, int max);

    // The deepest nesting of parentheses an expression or condition may have.
    static constexpr int kMaxParenthesisDepth = 256;

protected:
    // Finds the ")" that closes a "(" already consumed: the length of the
    // enclosed text. Throws the missing-parenthesis message, also for
    // nesting deeper than kMaxParenthesisDepth.
    static int EnclosedLength(const char* cursor, int remaining);
};

// Messages thrown by the calculator (CP932 texts).
extern const char* const kCalcMissingParenthesis;
extern const char* const kCalcUnexpectedParenthesis;
extern const char* const kCalcUnexpectedNegation;
extern const char* const kCalcTermNotNumber;
