// The statement calculator through the statement reader: operands with
// signs, game flags by name (only F000 to F900, only while a game runs),
// variables that shadow literals, expression errors logged and replaced by
// the default without a box, the name reader, and conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "script/CSSCCalc.h"
#include "script/GameFlagAccess.h"

namespace {

using scripttest::ScriptFixture;

class Calculator : public ScriptFixture {};

TEST_F(Calculator, OperandsFlagsAndVariables) {
    Scene_GameMain& game = StartGame();
    game.Flag[1] = 7;
    game.Flag[12] = 44;
    game.Flag[900] = -3;
    CSSCCalc calc;
    calc.SetVariable("x", 4);
    calc.SetVariable("10", 99);
    calc.SetVariable("値", 6);
    const int def = 55;
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"-5", -5},
        {"-F001", -7},
        {"F001", 7},
        {"-x", -4},
        {"+-x", -4},
        {"x-1", 3},
        {"2+3*4", 14},
        {"x*F001+10", 127},  // the variable "10" shadows the literal
        {"10", 99},
        {"0x1F", 31},
        {"0X1F", 0},  // only a lower-case x selects base 16
        {"F01", def},  // three bytes: no flag, and no number either
        {"f012", def},  // a flag name begins with an upper-case F
        {"F012", 44},
        {"F900", -3},
        {"F999", 0},  // only F000 to F900 exist
        {"F901", 0},
        {"abc", def},
        {"5+abc", 5},
        {"-(2)", 0},  // the minus is the sign of a missing number
        {"値+1", 7},  // bytes of 0x80 and above are part of names
        {"   x", 4},
        {"", def},
        {"  ", def},
        {"7/0", 0},
        {"-2147483648/-1", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, Value(c.text, def)) << c.text;
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Calculator, ExpressionErrorsAreLoggedAndGiveTheDefault) {
    const std::string prefix = CSSCCalc::kErrorLogPrefix;
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"(1+2", kCalcMissingParenthesis},
        {"1+2)", kCalcUnexpectedParenthesis},
        {")", kCalcUnexpectedParenthesis},
        {"3+ ", kCalcTermNotNumber},
    };
    for (const Case& c : cases) {
        Log().lines.clear();
        EXPECT_EQ(-8, Value(c.text, -8)) << c.text;
        EXPECT_TRUE(Log().Contains(prefix + c.message)) << c.text;
    }
    EXPECT_EQ("SSCTA::SvCalc():計算式に誤りがあります:", prefix);
    EXPECT_TRUE(Dialogs().Boxes().empty());

    // The result tells an error from a missing operand.
    CSSCCalc calc;
    const char* text = "(1";
    const char* cursor = text;
    int remaining = 2, value = 0;
    EXPECT_TRUE(calc.Evaluate(cursor, remaining, value, 3));
    EXPECT_EQ(3, value);
    text = "abc";
    cursor = text;
    remaining = 3;
    EXPECT_FALSE(calc.Evaluate(cursor, remaining, value, 4));
    EXPECT_EQ(4, value);
    EXPECT_EQ(text, cursor);  // a non-number is not consumed
}

TEST_F(Calculator, ValuesAreSeparatedByCommas) {
    CSSCCalc().SetVariable("w", 2);
    SSCTA reader;
    const std::string text = "w*3, ,-w , 9";
    reader.SetText(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(6, reader.ReadInt(0));
    EXPECT_EQ(11, reader.ReadInt(11));  // an empty operand: the default
    EXPECT_EQ(-2, reader.ReadInt(0));
    EXPECT_EQ(9, reader.ReadInt(0));
    EXPECT_EQ(12, reader.ReadInt(12));  // past the end
}

TEST_F(Calculator, TheWholeStringEvaluatorStaysReachable) {
    CSSCCalc calc;
    calc.SetVariable("x", 4);
    EXPECT_EQ(5, calc.Evaluate("x+1"));
    EXPECT_EQ(0, calc.Evaluate(nullptr));
    SvCalc& base = calc;
    EXPECT_EQ(8, base.Evaluate("x*2"));  // through the replaced slots
}

TEST_F(Calculator, VariablesAreOneTableThatSetVariableFillsAndOverwrites) {
    CSSCCalc a, b;
    a.SetVariable("v", 1);
    EXPECT_EQ(1, GetSSCVariables().at("v"));
    b.SetVariable("v", 2);
    EXPECT_EQ(2, GetSSCVariables().at("v"));
    EXPECT_EQ(2, Value("v", 0));
    GetSSCVariables().clear();
    EXPECT_EQ(0, Value("v", 0));  // no longer a name: read as a literal
}

TEST_F(Calculator, LongNamesAreComparedWhole) {
    const std::string shortName(255, 'a');
    const std::string longName(300, 'a');
    CSSCCalc calc;
    calc.SetVariable(shortName.c_str(), 1);
    EXPECT_EQ(1, Value(shortName, 0));
    EXPECT_EQ(-9, Value(longName, -9));  // not the 255-byte variable
    calc.SetVariable(longName.c_str(), 2);
    EXPECT_EQ(2, Value(longName + "+0", 0));
}

TEST_F(Calculator, AnEmptyNameIsNoVariable) {
    // A variable of the empty name (as "var" makes of a missing name) does
    // not stand in for a missing operand.
    CSSCCalc().SetVariable("", 40);
    EXPECT_EQ(0, Value("-(2)", 0));
    EXPECT_EQ(-1, Value("3+ ", -1));
}

TEST_F(Calculator, FlagsExistOnlyUpToF900AndOnlyWhileAGameRuns) {
    int n = -1;
    EXPECT_TRUE(ParseGameFlagName("F000", 4, n));
    EXPECT_EQ(0, n);
    EXPECT_TRUE(ParseGameFlagName("F999", 4, n));
    EXPECT_EQ(999, n);
    for (const char* name : {"F01", "F0123", "f012", "F01a", "G012", "F 12", ""})
        EXPECT_FALSE(ParseGameFlagName(name, static_cast<int>(std::strlen(name)), n)) << name;

    // No game: nothing reads, nothing is written.
    WriteGameFlag(5, 123);
    EXPECT_EQ(0, ReadGameFlag(5));
    EXPECT_EQ(0, Value("F005", 1));
    Scene_GameMain& game = StartGame();
    EXPECT_EQ(0, game.Flag[5]);

    WriteGameFlag(5, 123);
    EXPECT_EQ(123, game.Flag[5]);
    EXPECT_EQ(123, Value("F005", 1));
    WriteGameFlag(900, 9);
    EXPECT_EQ(9, game.Flag[900]);
    // Beyond F900 writes change nothing (the sanitizer build sees any
    // write past the table).
    const std::vector<int> before(std::begin(game.Flag), std::end(game.Flag));
    WriteGameFlag(901, 77);
    WriteGameFlag(999, 77);
    WriteGameFlag(-1, 77);
    EXPECT_EQ(before, std::vector<int>(std::begin(game.Flag), std::end(game.Flag)));
    EXPECT_EQ(0, ReadGameFlag(901));

    StopGame();
    WriteGameFlag(5, 1);
    EXPECT_EQ(123, game.Flag[5]);
    EXPECT_EQ(0, Value("F005", 1));
}

TEST_F(Calculator, NamesAreReadUpToADelimiterWithoutSkippingBlanks) {
    struct Case {
        const char* text;
        const char* word;
        const char* rest;
    } cases[] = {
        {"ab+cd", "ab", "+cd"}, {"ab,cd", "ab", ",cd"}, {" ab", "", " ab"}, {"名前(1)", "名前", "(1)"},
        {"a%b", "a", "%b"},     {"ab\r\n", "ab", "\r\n"}, {"abc", "abc", ""}, {"", "", ""},
    };
    for (const Case& c : cases) {
        SSCTA reader;
        reader.SetText(c.text, static_cast<int>(std::strlen(c.text)));
        std::string word = "old";
        EXPECT_EQ(static_cast<int>(std::strlen(c.word)), reader.ReadWord(word)) << c.text;
        EXPECT_EQ(c.word, word) << c.text;
        EXPECT_EQ(std::string(c.rest), std::string(reader.GetCursor() ? reader.GetCursor() : "", reader.Remaining()))
            << c.text;
    }
}

TEST_F(Calculator, ConditionsRunThroughTheCalculatorAndThrowTheirErrors) {
    StartGame().Flag[3] = 2;
    CSSCCalc().SetVariable("x", 4);
    struct Case {
        const char* text;
        bool result;
    } cases[] = {
        {"x = 4", true}, {"x = 4 & F003 > 1", true}, {"-x < F003", true}, {"!F003", false}, {"(x = 3) = 0", true},
    };
    for (const Case& c : cases) {
        SSCTA reader;
        reader.SetText(c.text, static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(c.result, reader.Condition()) << c.text;
    }
    // In a condition the messages reach the caller (the interpreter's box).
    SSCTA reader;
    reader.SetText("(x = 4", 6);
    EXPECT_THROW(reader.Condition(), const char*);
}

// Every cut of a few statements and corrupted copies of them run through
// the values without failing (the sanitizer build checks every access).
TEST_F(Calculator, CutAndCorruptedExpressionsAreSafe) {
    StartGame();
    CSSCCalc().SetVariable("x", 4);
    const std::vector<std::string> texts = {
        "x*F001+(3-(2*F900))/x, 7", "-F999%0x7FFFFFFF", "((1+2)*(3+4))-2147483647*3", "値+\"str\"(x)",
        "F000F001,F", std::string("1+\x81", 3), std::string("x\0+1", 4),
    };
    const char nasty[] = {'\0', '\x81', '"', '(', ')', ',', '-', ' ', '\r', 'F', 'x', '%', '!', '='};
    unsigned seed = 12345;
    for (const std::string& text : texts) {
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            const std::string part = text.substr(0, cut);
            Value(part, 0);
            SSCTA reader;
            reader.SetText(part.data(), static_cast<int>(part.size()));
            try {
                reader.Condition();
            } catch (const char*) {
            }
        }
        for (int round = 0; round < 200; ++round) {
            std::string bad = text;
            for (int k = 0; k < 3; ++k) {
                seed = seed * 1103515245u + 12345u;
                bad[(seed >> 8) % bad.size()] = nasty[(seed >> 16) % sizeof nasty];
            }
            Value(bad, 0);
        }
    }
    SUCCEED();
}

}  // namespace
