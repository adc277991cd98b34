/*
 * Reads numbers, arithmetic, conditions, words and lines from a text held as a cursor and a count
 * of remaining bytes. The readers move both together, so one call carries on where the last
 * stopped. Condition splits at comparison and logic signs and hands its operands to Calc, which
 * splits at arithmetic signs and takes numbers through Term; both call themselves for parentheses.
 * Syntax errors leave as thrown const char* messages. The delimiter table is the only shared
 * state.
 */
#include "SvCalc.h"

#include <array>
#include <cstdint>
#include <cstring>

const char* const kCalcMissingParenthesis = "\"(\"に対する\")\"が不足しています";
const char* const kCalcUnexpectedParenthesis = "予期しない\")\"です";
const char* const kCalcUnexpectedNegation = "予期しない\"!\"です";
const char* const kCalcTermNotNumber =
    "数字でない項を数値へ変換できません。または、10進法でない記述に明示的な進数指定が欠けています";

namespace {

constexpr const char kDelimiterBytes[] = "\t\n\r %()*+,-/";

// One table for every calculator. Marked when the program starts, so the
// base calculator knows its delimiters before any script calculator exists.
constexpr std::array<unsigned char, 256> MakeDelimiters() {
    std::array<unsigned char, 256> t{};
    for (const char* p = kDelimiterBytes; *p; ++p) t[static_cast<unsigned char>(*p)] = 1;
    return t;
}
constinit std::array<unsigned char, 256> g_delimiters = MakeDelimiters();

// Expression arithmetic is 32-bit and wraps; it is done on unsigned values
// so that overflow is defined. Division and remainder by zero give 0, and
// the one quotient that does not fit (INT_MIN / -1) wraps to INT_MIN.
using U = std::uint32_t;
constexpr U ToU(int v) { return static_cast<U>(v); }
constexpr int ToI(U v) { return static_cast<int>(v); }

int Divide(int a, int b) {
    if (b == 0) return 0;
    if (b == -1) return ToI(0u - ToU(a));
    return a / b;
}

int Remainder(int a, int b) {
    // Any number divided by -1 leaves 0, while computing INT_MIN % -1 would be undefined.
    if (b == 0 || b == -1) return 0;
    return a % b;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void Advance(const char*& cursor, int& remaining, int n) {
    cursor += n;
    remaining -= n;
}

}  // namespace

void SvCalc::InitDelimiters() { g_delimiters = MakeDelimiters(); }

bool SvCalc::IsDelimiter(unsigned char c) { return g_delimiters[c] != 0; }

// Returns true only when the text runs out before a number; value is then def. A character that
// starts no number also leaves def, but returns false and stays unread, though blanks and a sign
// before it are consumed.
bool SvCalc::ReadValue(const char*& cursor, int& remaining, int& value, int def) {
    value = def;
    if (SkipBlanks(cursor, remaining)) return true;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-') {
        negative = *cursor == '-';
        Advance(cursor, remaining, 1);
        if (remaining < 1) return true;
    }
    if (*cursor < '0' || *cursor > '9') return false;
    U base = 10;
    // Only a lower-case x marks hexadecimal: "0x1F" gives 1 * 16 + 15 = 31, and "0x" without
    // digits gives 0.
    if (remaining >= 2 && cursor[0] == '0' && cursor[1] == 'x') {
        base = 16;
        Advance(cursor, remaining, 2);
    }
    U v = 0;
    while (remaining >= 1) {
        char c = *cursor;
        U digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<U>(c - '0');
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<U>(c - 'A' + 10);
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<U>(c - 'a' + 10);
        else
            break;
        v = v * base + digit;
        Advance(cursor, remaining, 1);
    }
    value = ToI(negative ? 0u - v : v);
    return false;
}

int SvCalc::Term(const char*& cursor, int& remaining) {
    int value = 0;
    // The base reader itself, not the replaceable one: a derived ReadValue
    // that evaluates a whole expression would otherwise call back here.
    if (SvCalc::ReadValue(cursor, remaining, value, 0)) throw kCalcTermNotNumber;
    return value;
}

// Expects the cursor just after an opening parenthesis and returns the offset of its partner. In
// "2*(3+4))" the inner pair takes depth to 2 and back, and the last byte, offset 7, brings it to
// 0.
int SvCalc::EnclosedLength(const char* cursor, int remaining) {
    int depth = 1;
    for (int i = 0; i < remaining; ++i) {
        if (cursor[i] == '(') {
            // Each level is a nested call and a scan of the rest of the
            // text: deeper nesting would exhaust the stack on a long script
            // line, so it counts as a parenthesis that is never closed.
            if (++depth > kMaxParenthesisDepth) break;
        } else if (cursor[i] == ')') {
            if (--depth == 0) return i;
        }
    }
    throw kCalcMissingParenthesis;
}

// Works in one pass: sum holds finished terms, product the multiplication in progress, pending the
// operator before the current operand. An operand is applied only once the sign after it is known.
// In "1+2*3" the 1 goes to sum, the 2 to product because * follows, and the 3 closes the term with
// sum += 2 * 3, giving 7. Empty text gives 0.
int SvCalc::Calc(const char*& cursor, int& remaining) {
    U sum = 0;
    U product = 0;
    char pending = '+';
    bool ended = false;
    while (remaining >= 1 && !ended) {
        SkipBlanks(cursor, remaining);
        int operand;
        if (remaining >= 1 && *cursor == '(') {
            Advance(cursor, remaining, 1);
            int length = EnclosedLength(cursor, remaining);
            // The inner call gets copies limited to the enclosed text, so wherever it stops, the
            // outer cursor still lands just past the closing parenthesis.
            const char* inner = cursor;
            int innerRemaining = length;
            operand = Calc(inner, innerRemaining);
            Advance(cursor, remaining, length + 1);
        } else if (remaining >= 1 && *cursor == ')') {
            throw kCalcUnexpectedParenthesis;
        } else {
            operand = Term(cursor, remaining);
        }

        SkipBlanks(cursor, remaining);
        char op = '+';
        if (remaining >= 1) {
            char c = *cursor;
            if (c == '+' || c == '-' || c == '*' || c == '/' || c == '%') {
                op = c;
                Advance(cursor, remaining, 1);
            } else if (c == ')') {
                throw kCalcUnexpectedParenthesis;
            } else {
                // An unknown character ends the expression and stays unread; this is how Condition
                // finds its comparison signs.
                ended = true;
            }
        }

        if (op == '+' || op == '-') {
            switch (pending) {
            case '+': sum += ToU(operand); break;
            case '-': sum -= ToU(operand); break;
            case '*': sum += product * ToU(operand); break;
            case '/': sum += ToU(Divide(ToI(product), operand)); break;
            case '%': sum += ToU(Remainder(ToI(product), operand)); break;
            }
            // The next term is added into product, not assigned, so it must start from 0.
            if (pending == '*' || pending == '/' || pending == '%') product = 0;
        } else {
            switch (pending) {
            case '+': product += ToU(operand); break;
            // A minus before a term goes into its first factor: "10-6/4" makes product -6, -6 / 4
            // is -1, and sum becomes 9.
            case '-': product -= ToU(operand); break;
            case '*': product *= ToU(operand); break;
            case '/': product = ToU(Divide(ToI(product), operand)); break;
            case '%': product = ToU(Remainder(ToI(product), operand)); break;
            }
        }
        pending = op;
    }
    // Here product can be non-zero only when the text stops right after *, / or %: "2*" gives 2.
    return ToI(sum + product);
}

// Works strictly from left to right and returns 1 or 0. With previous at 1 and pending at &, the
// first operand alone decides the first result: "5" gives 1, "0" gives 0. Empty text gives 1.
int SvCalc::Condition(const char*& cursor, int& remaining) {
    bool result = true;
    int previous = 1;
    char pending = '&';
    bool negate = false;
    bool ended = false;
    while (remaining >= 1 && !ended) {
        SkipBlanks(cursor, remaining);
        if (remaining >= 1 && *cursor == '!') {
            negate = true;
            Advance(cursor, remaining, 1);
            SkipBlanks(cursor, remaining);
        }
        int operand;
        if (remaining >= 1 && *cursor == '(') {
            Advance(cursor, remaining, 1);
            int length = EnclosedLength(cursor, remaining);
            const char* inner = cursor;
            int innerRemaining = length;
            operand = Condition(inner, innerRemaining);
            Advance(cursor, remaining, length + 1);
        } else if (remaining >= 1 && *cursor == ')') {
            throw kCalcUnexpectedParenthesis;
        } else {
            operand = Calc(cursor, remaining);
        }
        if (negate) {
            // Calc has taken the whole arithmetic operand by now, so "!2-2" turns 0 into 1.
            operand = operand == 0 ? 1 : 0;
            negate = false;
        }

        switch (pending) {
        case '=': result = previous == operand; break;
        case '>': result = previous > operand; break;
        case '<': result = previous < operand; break;
        case '&': result = previous != 0 && operand != 0; break;
        case '|': result = previous != 0 || operand != 0; break;
        }

        SkipBlanks(cursor, remaining);
        if (remaining < 1) {
            ended = true;
        } else {
            char c = *cursor;
            // A ! is accepted only in front of an operand, so "1!=2" throws instead of comparing.
            if (c == '!') throw kCalcUnexpectedNegation;
            if (c == '&' || c == '|') {
                pending = c;
                Advance(cursor, remaining, 1);
                // Either one settles the whole condition as it stands.
                if ((c == '&' && !result) || (c == '|' && result)) ended = true;
            } else if (c == '<' || c == '=' || c == '>') {
                pending = c;
                Advance(cursor, remaining, 1);
            } else {
                ended = true;
            }
        }
        previous = operand;
    }
    return result ? 1 : 0;
}

// Returns length when no delimiter occurs. The cast keeps bytes from 0x80 up from becoming
// negative indexes.
int SvCalc::CountToDelimiter(const char* text, int length) {
    int n = 0;
    while (n < length && !IsDelimiter(static_cast<unsigned char>(text[n]))) ++n;
    return n;
}

int SvCalc::CopyToDelimiter(const char*& cursor, int& remaining, std::string& out) {
    int n = CountToDelimiter(cursor, remaining);
    out.assign(cursor, static_cast<size_t>(n));
    Advance(cursor, remaining, n);
    return n;
}

int SvCalc::Evaluate(const char* text) {
    if (!text) return 0;
    const char* cursor = text;
    int remaining = static_cast<int>(std::strlen(text));
    int value = 0;
    // The replaceable ReadValue decides what is read here; the base reader takes a single number,
    // so with it "12+3" gives 12.
    if (ReadValue(cursor, remaining, value, 0)) return 0;
    return value;
}

bool SvCalc::Match(const char*& cursor, int& remaining, const char* literal) {
    size_t n = std::strlen(literal);
    if (n == 0) return true;
    if (remaining < 0 || static_cast<size_t>(remaining) < n) return false;
    if (std::memcmp(cursor, literal, n) != 0) return false;
    Advance(cursor, remaining, static_cast<int>(n));
    return true;
}

// Returns 0 for a string, 1 when nothing is left and 2 when the closing quote is absent, though
// out still gets the rest. Without an opening quote the whole rest is taken, line ends included.
int SvCalc::ReadString(const char*& cursor, int& remaining, std::string& out) {
    out.clear();
    if (SkipBlanks(cursor, remaining)) return 1;
    if (*cursor == '"') {
        Advance(cursor, remaining, 1);
        const void* quote = std::memchr(cursor, '"', static_cast<size_t>(remaining > 0 ? remaining : 0));
        if (!quote) {
            out.assign(cursor, static_cast<size_t>(remaining > 0 ? remaining : 0));
            Advance(cursor, remaining, remaining > 0 ? remaining : 0);
            return 2;
        }
        int n = static_cast<int>(static_cast<const char*>(quote) - cursor);
        out.assign(cursor, static_cast<size_t>(n));
        Advance(cursor, remaining, n + 1);
        return 0;
    }
    out.assign(cursor, static_cast<size_t>(remaining));
    Advance(cursor, remaining, remaining);
    return 0;
}

bool SvCalc::SkipBlanks(const char*& cursor, int& remaining) {
    while (remaining >= 1 && IsBlank(*cursor)) Advance(cursor, remaining, 1);
    return remaining < 1;
}

bool SvCalc::SkipTo(const char*& cursor, int& remaining, char c) {
    while (remaining >= 1 && *cursor != c) Advance(cursor, remaining, 1);
    return remaining < 1;
}

// The result true means that nothing is left, whether the text was found at the very end or not at
// all; only false proves a match.
bool SvCalc::SkipPast(const char*& cursor, int& remaining, const char* text) {
    size_t n = std::strlen(text);
    while (remaining >= 1) {
        if (static_cast<size_t>(remaining) >= n && std::memcmp(cursor, text, n) == 0) {
            Advance(cursor, remaining, static_cast<int>(n));
            return remaining < 1;
        }
        Advance(cursor, remaining, 1);
    }
    return true;
}

// Lines end at \r or \r\n; a lone \n does not end one.
bool SvCalc::NextLine(const char*& cursor, int& remaining) {
    SkipTo(cursor, remaining, '\r');
    return SkipLineEnd(cursor, remaining);
}

bool SvCalc::SkipLineEnd(const char*& cursor, int& remaining) {
    if (remaining >= 1 && *cursor == '\r') {
        Advance(cursor, remaining, 1);
        if (remaining >= 1 && *cursor == '\n') Advance(cursor, remaining, 1);
    }
    return remaining < 1;
}

bool SvCalc::SkipComma(const char*& cursor, int& remaining) {
    SkipTo(cursor, remaining, ',');
    if (remaining >= 1) Advance(cursor, remaining, 1);
    return remaining < 1;
}

// Looks ahead without moving the cursor. Without a hit, index becomes the whole remaining length,
// so it can serve as a field length either way.
bool SvCalc::IndexOf(const char* cursor, int remaining, char c, int& index) {
    if (remaining < 1) {
        index = 0;
        return true;
    }
    const void* at = std::memchr(cursor, c, static_cast<size_t>(remaining));
    if (!at) {
        index = remaining;
        return true;
    }
    index = static_cast<int>(static_cast<const char*>(at) - cursor);
    return false;
}

// Consumes one stopping byte, so "a,,b" reads as a, an empty word and b. Reading that last word
// already returns true, so out can hold a word even then.
bool SvCalc::ReadWord(const char*& cursor, int& remaining, std::string& out) {
    out.clear();
    SkipBlanks(cursor, remaining);
    const char* start = cursor;
    while (remaining >= 1) {
        char c = *cursor;
        if (c == '\r' || c == ' ' || c == '\t' || c == ',') break;
        Advance(cursor, remaining, 1);
    }
    out.assign(start, static_cast<size_t>(cursor - start));
    if (remaining >= 1) Advance(cursor, remaining, 1);  // the stopping byte
    return remaining < 1;
}

// The result comes from the number, not from the comma search: with the base reader the 7 in "3,7"
// still returns false, and the next call returns true with def. An empty field gives def too.
bool SvCalc::ReadValueComma(const char*& cursor, int& remaining, int& value, int def) {
    bool ended = ReadValue(cursor, remaining, value, def);
    SkipComma(cursor, remaining);
    return ended;
}

bool SvCalc::ReadUntil(const char*& cursor, int& remaining, std::string& out, char c) {
    out.clear();
    const char* start = cursor;
    SkipTo(cursor, remaining, c);
    out.assign(start, static_cast<size_t>(cursor - start));
    return remaining < 1;
}

// Stores at most max - 1 bytes and a closing zero. With max below 1 the buffer is not touched at
// all.
bool SvCalc::ReadUntilMax(const char*& cursor, int& remaining, char* buffer, int max, char c) {
    if (max < 1) return remaining < 1;
    int n = 0;
    while (n + 1 < max && remaining >= 1 && *cursor != c) {
        buffer[n++] = *cursor;
        Advance(cursor, remaining, 1);
    }
    buffer[n] = '\0';
    return remaining < 1;
}

// Returns 0 once the line end is consumed, and 20 when the buffer fills or the text ends first.
// With max 4, "abc\r" gives 0, while "abcd\r" gives "abc" and 20, and the next call continues at
// d.
int SvCalc::ReadLine(const char*& cursor, int& remaining, char* buffer, int max) {
    ReadUntilMax(cursor, remaining, buffer, max, '\r');
    if (remaining >= 1 && *cursor == '\r') {
        SkipLineEnd(cursor, remaining);
        return 0;
    }
    return 20;
}

int SvCalc::ReadLine(const char*& cursor, int& remaining, std::string& out, int max) {
    out.clear();
    int n = 0;
    while (n + 1 < max && remaining >= 1 && *cursor != '\r') {
        out += *cursor;
        ++n;
        Advance(cursor, remaining, 1);
    }
    if (remaining >= 1 && *cursor == '\r') {
        SkipLineEnd(cursor, remaining);
        return 0;
    }
    return 20;
}
