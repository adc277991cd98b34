// The calculator: expressions and conditions as tables of text and result
// (or the message thrown), and a derived calculator of the kind the script
// scenes use.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <variant>

#include "engine/SvCalc.h"
#include "engine/SvTextReaderBase.h"

namespace {

using Outcome = std::variant<int, const char*>;  // a value, or the message thrown

struct Case {
    const char* text;
    Outcome expected;
};

template <typename F>
Outcome Eval(const char* text, F&& f) {
    // An exact-size copy, so that reading past the end is caught.
    std::string copy(text);
    const char* cursor = copy.data();
    int remaining = static_cast<int>(copy.size());
    try {
        return f(cursor, remaining);
    } catch (const char* message) {
        return message;
    }
}

std::string Show(const Outcome& o) {
    if (std::holds_alternative<int>(o)) return std::to_string(std::get<int>(o));
    return std::string("throws ") + std::get<const char*>(o);
}

void Check(const Case& c, const Outcome& got) {
    SCOPED_TRACE(std::string("text: ") + c.text);
    EXPECT_EQ(Show(c.expected), Show(got));
    if (std::holds_alternative<const char*>(c.expected) && std::holds_alternative<const char*>(got)) {
        EXPECT_EQ(std::get<const char*>(c.expected), std::get<const char*>(got));
    }
}

TEST(SvCalc, Expressions) {
    const Case cases[] = {
        {"2+3*4", 14},
        {"2*3+4", 10},
        {"7-2-1", 4},
        {"10/3", 3},
        {"-7/2", -3},
        {"-7%3", -1},
        {"7%3*2", 2},
        {"8/2/2", 2},
        {"2*3*4", 24},
        {"(1+2)*3", 9},
        {"2*(3+4)", 14},
        {"(1+(2*3))*2", 14},
        {" 1 + 2 * 3 ", 7},
        {"0x1F", 31},
        {"0X1F", 0},  // only a lower-case x selects base 16; the X ends it
        {"0xff", 255},
        {"+5", 5},
        {"5+abc", 5},
        {"1+2 3", 3},  // the 3 is no operator: the expression ends
        {"-(2)", 0},   // a sign belongs to a number, not to a parenthesis
        {"2--3", 5},
        {"3+", 3},
        {"", 0},
        // Wrapping 32-bit arithmetic.
        {"0xFFFFFFFF", -1},
        {"2147483648", INT_MIN},
        {"4294967297", 1},
        {"-2147483648", INT_MIN},
        {"2147483647+1", INT_MIN},
        {"-2147483648-1", INT_MAX},
        {"0x7FFFFFFF*2", -2},
        // Guarded division and remainder.
        {"7/0", 0},
        {"7%0", 0},
        {"-2147483648/-1", INT_MIN},
        {"-2147483648%-1", 0},
        {"1+6/0*5", 1},
        // Errors.
        {"3+ ", kCalcTermNotNumber},
        {"   ", kCalcTermNotNumber},
        {"-", kCalcTermNotNumber},
        {"(1+2", kCalcMissingParenthesis},
        {"((1)", kCalcMissingParenthesis},
        {"1+2)", kCalcUnexpectedParenthesis},
        {")", kCalcUnexpectedParenthesis},
        {"2*)", kCalcUnexpectedParenthesis},
    };
    SvCalc calc;
    for (const Case& c : cases)
        Check(c, Eval(c.text, [&](const char*& p, int& r) { return calc.Calc(p, r); }));
}

TEST(SvCalc, Conditions) {
    const Case cases[] = {
        {"1", 1},
        {"0", 0},
        {"!0", 1},
        {"! 1", 0},
        {"2 = 2", 1},
        {"2 > 1", 1},
        {"3 < 2", 0},
        {"-1 < 0", 1},
        {"1 = 2 | 3 = 3", 1},
        {"1 = 1 & 0", 0},
        {"2 = 2 & 3", 1},
        {"(1 = 2) = 0", 1},
        {"!(1 = 2)", 1},
        {"1 == 1", 0},
        {"(2+3) = 5", 0},  // a parenthesised condition is 0 or 1
        {"2+(3) = 5", 1},
        {"", 1},
        {"0 & 1 | 1", 0},  // "&" on false settles the whole condition
        {"1 | 0 & 0", 1},  // and "|" on true
        {"1 = 1 & 0 | 1", 1},
        {"1 = 2 = 0", 0},  // a chain compares operands, not results
        {"1 = 0x1", 1},
        {"1 ! 2", kCalcUnexpectedNegation},
        {"(1", kCalcMissingParenthesis},
        {")", kCalcUnexpectedParenthesis},
        {"1 = )", kCalcUnexpectedParenthesis},
        {"1 = ", 0},  // the blank is skipped before the operand: nothing left is 0
    };
    SvCalc calc;
    for (const Case& c : cases)
        Check(c, Eval(c.text, [&](const char*& p, int& r) { return calc.Condition(p, r); }));
}

std::string Nested(int depth, const char* inner) {
    return std::string(static_cast<size_t>(depth), '(') + inner + std::string(static_cast<size_t>(depth), ')');
}

// Script lines reach 8191 bytes, and a condition reads the rest of its text:
// nesting is limited so that neither the stack nor the time runs out.
TEST(SvCalc, ParenthesesNestAtMost256Deep) {
    SvCalc calc;
    const auto calcOf = [&](const char*& p, int& r) { return calc.Calc(p, r); };
    const auto conditionOf = [&](const char*& p, int& r) { return calc.Condition(p, r); };
    const std::string deepest = Nested(SvCalc::kMaxParenthesisDepth, "7");
    const std::string deeper = Nested(SvCalc::kMaxParenthesisDepth + 1, "7");
    const std::string three = Nested(300, "7");
    const std::string huge = Nested(90000, "1");
    const std::string open = std::string(90000, '(') + "1";

    Check({deepest.c_str(), 7}, Eval(deepest.c_str(), calcOf));
    Check({deepest.c_str(), 1}, Eval(deepest.c_str(), conditionOf));
    for (const std::string* text : {&deeper, &three, &huge, &open}) {
        Check({text->substr(0, 20).c_str(), kCalcMissingParenthesis}, Eval(text->c_str(), calcOf));
        Check({text->substr(0, 20).c_str(), kCalcMissingParenthesis}, Eval(text->c_str(), conditionOf));
    }
    // Deep nesting inside an operand further on counts the same.
    const std::string later = "1+" + three;
    Check({"1+(((...", kCalcMissingParenthesis}, Eval(later.c_str(), calcOf));
}

TEST(SvCalc, ValuesAndDelimiters) {
    SvCalc calc;
    std::string text = "  +x";
    const char* p = text.data();
    int r = static_cast<int>(text.size());
    int v = 0;
    EXPECT_FALSE(calc.ReadValue(p, r, v, 42));
    EXPECT_EQ(42, v);
    EXPECT_EQ('x', *p);

    text = "  -";
    p = text.data();
    r = static_cast<int>(text.size());
    EXPECT_TRUE(calc.ReadValue(p, r, v, 7));
    EXPECT_EQ(7, v);

    EXPECT_EQ(12, calc.Evaluate(" 12+3"));
    EXPECT_EQ(0, calc.Evaluate("  "));
    EXPECT_EQ(0, calc.Evaluate(nullptr));

    // Exactly these twelve bytes are delimiters; no byte of a two-byte
    // character is one.
    std::string marked;
    for (int c = 0; c < 256; ++c)
        if (SvCalc::IsDelimiter(static_cast<unsigned char>(c))) marked += static_cast<char>(c);
    EXPECT_EQ("\t\n\r %()*+,-/", marked);
    SvCalc::InitDelimiters();
    EXPECT_TRUE(SvCalc::IsDelimiter(','));

    text = "ソ計-1";
    EXPECT_EQ(4, calc.CountToDelimiter(text.data(), static_cast<int>(text.size())));
    EXPECT_EQ(2, calc.CountToDelimiter(text.data(), 2));
    p = text.data();
    r = static_cast<int>(text.size());
    std::string name;
    EXPECT_EQ(4, calc.CopyToDelimiter(p, r, name));
    EXPECT_EQ("ソ計", name);
    EXPECT_EQ('-', *p);
    EXPECT_EQ(2, r);
}

// A calculator like those of the script scenes: Term knows names, ReadValue
// reads a whole expression and catches its errors.
class NameCalc : public SvCalc {
public:
    std::map<std::string, int> names{{"a", 5}, {"b", 3}, {"F001", 100}};

    bool ReadValue(const char*& cursor, int& remaining, int& value, int def) override {
        SkipBlanks(cursor, remaining);
        const char* start = cursor;
        try {
            int v = Calc(cursor, remaining);
            value = cursor == start ? def : v;
            return false;
        } catch (const char*) {
            value = def;
            return true;
        }
    }

    int Term(const char*& cursor, int& remaining) override {
        int sign = 1;
        if (remaining >= 1 && *cursor == '+') ++cursor, --remaining;
        if (remaining >= 1 && *cursor == '-') ++cursor, --remaining, sign = -1;
        int n = CountToDelimiter(cursor, remaining);
        auto it = names.find(std::string(cursor, static_cast<size_t>(n)));
        if (it != names.end()) {
            cursor += n;
            remaining -= n;
            return sign * it->second;
        }
        return sign * SvCalc::Term(cursor, remaining);
    }
};

class NameReader : public SvTextReaderBase {
public:
    explicit NameReader(const std::string& text) : m_text(text) {
        m_scanner = &calc;
        SetText(m_text.data(), static_cast<int>(m_text.size()));
    }
    NameCalc calc;

private:
    std::string m_text;
};

TEST(SvCalc, DerivedCalculatorsReuseTheMachinery) {
    NameReader r("a*2+b, (a+b)*-a, F001/b, 7, (1, x");
    EXPECT_EQ(13, r.ReadInt(0));
    EXPECT_EQ(-40, r.ReadInt(0));
    EXPECT_EQ(33, r.ReadInt(0));
    EXPECT_EQ(7, r.ReadInt(0));
    EXPECT_EQ(-1, r.ReadInt(-1));  // an error gives the default
    EXPECT_EQ(-2, r.ReadInt(-2));  // so does a text without a value
    EXPECT_TRUE(r.IsEnd());

    NameReader c("a > b & (b = 3)");
    EXPECT_TRUE(c.Condition());
    NameCalc calc;
    EXPECT_EQ(13, calc.Evaluate("a*2+b"));
}

}  // namespace
