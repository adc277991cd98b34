// The text reader: areas, lines, words, strings and values, the
// definition-file line loop with its error box, and every reader operation
// run over cut and damaged texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SvDefinitionLines.h"
#include "engine/SvTextReader.h"
#include "support/DialogRecorder.h"

namespace {

// A reader over an exact-size copy of the text, so that a read past its end
// is caught by the sanitizer build.
class Reader : public SvTextReader {
public:
    explicit Reader(const std::string& text) : m_bytes(new char[text.size() + 1]) {
        std::copy(text.begin(), text.end(), m_bytes.get());
        SetText(m_bytes.get(), static_cast<int>(text.size()));
    }
    // The count can be negative after an unchecked Skip; without the clamp the cast to size_t
    // would turn it into a huge length.
    std::string Rest() { return std::string(GetCursor(), static_cast<size_t>(Remaining() > 0 ? Remaining() : 0)); }

private:
    std::unique_ptr<char[]> m_bytes;
};

// ReadLine returns 0 when it reached a line end and 20 when it did not, be it that the buffer was
// full or the text ran out. The limit includes the terminator: with 4, "abcdefg" comes as "abc",
// "def" and "g", and only the last gives 0, since its CR was reached.
TEST(SvTextReader, ReadLineLimitsAndLineEnds) {
    struct Step {
        int result;
        const char* line;
    };
    struct Case {
        const char* text;
        int max;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"abcdefg\r\n", 4, {{20, "abc"}, {20, "def"}, {0, "g"}}},
        {"abc\r\nd", 4, {{0, "abc"}, {20, "d"}}},
        {"ab\ncd\r\nef", 100, {{0, "ab\ncd"}, {20, "ef"}}},  // a lone LF ends no line
        {"\r\n\r\nx", 10, {{0, ""}, {0, ""}, {20, "x"}}},
        {"ab\r\r\n", 10, {{0, "ab"}, {0, ""}}},  // CR, then one LF only when it follows
        {"ab\r\n\n", 10, {{0, "ab"}, {20, "\n"}}},
        {"", 10, {{20, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reader r(c.text);
        char buffer[128];
        for (const Step& s : c.steps) {
            EXPECT_EQ(s.result, r.ReadLine(buffer, c.max));
            EXPECT_STREQ(s.line, buffer);
        }
        // The listed steps must use up the whole text; a forgotten line end would show here.
        EXPECT_TRUE(r.IsEnd());
        // The same through the string form.
        Reader s(c.text);
        std::string line;
        for (const Step& step : c.steps) {
            EXPECT_EQ(step.result, s.ReadLine(line, c.max));
            EXPECT_EQ(step.line, line);
        }
    }
}

// The result is 0 when the area is found and 1 when not. The body starts right behind the "]" and
// runs up to the next header or the end of the text, less the final LF: "[A]", CR, LF, "x=1", CR,
// LF, "[B]" gives CR, LF, "x=1", CR.
TEST(SvTextReader, FindSection) {
    struct Case {
        const char* text;
        const char* name;
        int result;
        const char* body;  // null when not found
    };
    const Case cases[] = {
        {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", 0, "\r\nx=1\r"},
        {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", 0, "\r\ny=2\r"},
        {"[A] rest\r\nx\r\n", "A", 0, " rest\r\nx\r"},
        // An indented header is never found, but it ends the area above it
        // (one byte before its "[" is cut, here a blank).
        {"[A]\r\na\r\n  [B]\r\nb\r\n", "B", 1, nullptr},
        {"[A]\r\na\r\n  [B]\r\nb\r\n", "A", 0, "\r\na\r\n "},
        {"x[A]\r\n", "A", 1, nullptr},
        {"[a]\r\n", "A", 1, nullptr},
        {"[AB]\r\n[A]\r\nz", "A", 0, "\r\nz"},  // a last line without line end keeps its byte
        {"x\r\n[A]", "A", 0, ""},               // a header at the very end: an empty body
        {"x\r\n[A]\r\n[B]", "A", 0, "\r"},
        {"", "A", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.name);
        Reader r(c.text);
        // Start values that no search would give, so the checks below prove that a failed search
        // writes null and 0 itself.
        const char* body = reinterpret_cast<const char*>(1);
        int length = -5;
        EXPECT_EQ(c.result, r.FindSection(c.name, body, length));
        // The name is kept after a failed search too.
        EXPECT_STREQ(c.name, r.GetAreaName());
        if (!c.body) {
            EXPECT_EQ(nullptr, body);
            EXPECT_EQ(0, length);
        } else {
            ASSERT_NE(nullptr, body);
            // The body is a stretch of the text without a terminator of its own, so it is compared
            // by length.
            EXPECT_EQ(c.body, std::string(body, static_cast<size_t>(length)));
        }
    }
}

TEST(SvTextReader, StringsWordsAndValues) {
    std::string s;
    {
        // Blanks before the opening quote are skipped, and the cursor stops right behind the
        // closing one.
        Reader r("  \"abc\" def");
        EXPECT_EQ(0, r.ReadString(s));
        EXPECT_EQ("abc", s);
        EXPECT_EQ(" def", r.Rest());
    }
    {
        Reader r(" abc \"x\" ");
        EXPECT_EQ(0, r.ReadString(s));
        EXPECT_EQ("abc \"x\" ", s);  // without a quote: the rest of the text
        EXPECT_TRUE(r.IsEnd());
    }
    {
        // In Shift-JIS the second byte of both characters is 0x5C, the backslash, and it must come
        // through unchanged. Result 2 tells that the closing quote is missing; the string read so
        // far is still handed over.
        Reader r("\"ソ表");
        EXPECT_EQ(2, r.ReadString(s));
        EXPECT_EQ("ソ表", s);
    }
    {
        // Result 1: nothing but blanks was left, and the output is emptied.
        Reader r(" \t");
        EXPECT_EQ(1, r.ReadString(s));
        EXPECT_EQ("", s);
    }
    {
        Reader r("ab,cd");
        EXPECT_FALSE(r.ReadWord(s));
        EXPECT_EQ("ab", s);
        EXPECT_EQ("cd", r.Rest());
    }
    {
        // One delimiter byte is taken with the word, here the CR, so the LF stays. The result is
        // true when the text ended with the word, as for "ab" below, and the word is valid in both
        // cases.
        Reader r("  ab\r\n");
        EXPECT_FALSE(r.ReadWord(s));
        EXPECT_EQ("ab", s);
        EXPECT_EQ("\n", r.Rest());
        Reader e("ab");
        EXPECT_TRUE(e.ReadWord(s));
        EXPECT_EQ("ab", s);
    }
    {
        // ReadValueComma without a comma ends the reader.
        Reader r("12");
        int v = 0;
        EXPECT_FALSE(r.ReadValueComma(v, 9));
        EXPECT_EQ(12, v);
        EXPECT_TRUE(r.IsEnd());
        // The second argument is the fallback: " x " holds no number and gives 9. A sign may stand
        // before a hex value, so -0x10 is -16. Only a small x makes a hex prefix, as the last
        // value shows.
        Reader n(" x , -0x10,+7, 0X3");
        EXPECT_FALSE(n.ReadValueComma(v, 9));
        EXPECT_EQ(9, v);
        EXPECT_EQ(-16, n.ReadInt(0));
        EXPECT_EQ(7, n.ReadInt(0));
        EXPECT_EQ(0, n.ReadInt(5));  // "0" read; the X is skipped as far as no comma
        EXPECT_TRUE(n.IsEnd());
        // At the end of the text ReadInt returns its fallback.
        EXPECT_EQ(4, n.ReadInt(4));
        Reader p(" +x");
        // ReadValue has no fallback: it stores 0 over the old 9, and the sign is used up although
        // no digit follows.
        EXPECT_FALSE(p.ReadValue(v));
        EXPECT_EQ(0, v);
        EXPECT_EQ("x", p.Rest());
    }
}

TEST(SvTextReader, CursorOperations) {
    Reader r("#cell 1, 2");
    EXPECT_TRUE(r.Match(""));
    // A failed Match leaves the cursor where it was, which is why "#cell" still matches on the
    // next line; a successful one moves behind the matched text.
    EXPECT_FALSE(r.Match("#cellx"));
    EXPECT_TRUE(r.Match("#cell"));
    int index = 0;
    // IndexOf returns false when it finds the character. In " 1, 2" the comma is at index 2; for
    // the missing semicolon the index becomes the remaining length, 5.
    EXPECT_FALSE(r.IndexOf(',', index));
    EXPECT_EQ(2, index);
    EXPECT_TRUE(r.IndexOf(';', index));
    EXPECT_EQ(5, index);
    EXPECT_FALSE(r.SkipComma());
    EXPECT_EQ(" 2", r.Rest());
    EXPECT_TRUE(r.SkipComma());  // no comma: the reader ends
    EXPECT_TRUE(r.IsEnd());

    Reader u("key = value\r\nnext");
    std::string s;
    // ReadUntil keeps the blank before the delimiter and consumes the delimiter itself.
    EXPECT_FALSE(u.ReadUntil(s, '='));
    EXPECT_EQ("key ", s);
    EXPECT_FALSE(u.SkipPast("\r\n"));
    EXPECT_EQ("next", u.Rest());
    char c = 0;
    EXPECT_FALSE(u.ReadChar(c));
    EXPECT_EQ('n', c);
    // A search without a hit ends the reader, so the reads after it report the end, and ReadUntil
    // empties its string.
    EXPECT_TRUE(u.SkipPast("zz"));
    EXPECT_TRUE(u.ReadChar(c));
    EXPECT_TRUE(u.ReadUntil(s, '='));
    EXPECT_EQ("", s);

    Reader k("ab");
    EXPECT_TRUE(k.Skip(5));  // unchecked: the count goes below zero
    EXPECT_EQ(-3, k.Remaining());
    // Every operation has to take a negative count as the end, not just a count of 0; a test for
    // zero alone would read on past the text.
    EXPECT_TRUE(k.ReadWord(s));
    EXPECT_EQ(1, k.ReadString(s));
    EXPECT_EQ(20, k.ReadLine(s, 10));
    EXPECT_TRUE(k.IndexOf('a', index));
    int v = 3;
    EXPECT_TRUE(k.ReadValue(v));
    EXPECT_EQ(0, v);

    Reader b("\t  x");
    EXPECT_FALSE(b.SkipBlanks());
    EXPECT_EQ("x", b.Rest());
    // Both comparisons are worked out before the & joins them. Strictly from left to right this
    // would become (1 & 2) > 1, which is false.
    Reader cond(" 1 = 1 & 2 > 1");
    EXPECT_TRUE(cond.Condition());
}

// The line loop as the cell and game-font loaders run it.
struct LineLog {
    // Entry i of both lists belongs to the same line.
    std::vector<std::string> lines;
    std::vector<int> numbers;
};

bool LoadArea(const std::string& text, const char* area, LineLog& log) {
    SvDefinitionLines lines(area);
    // Run turns an SvDefinitionError thrown inside into the box and returns false. The body found
    // below points into the text held by `file`, so the reader has to live until Read is done.
    return lines.Run([&](SvDefinitionLines& l) {
        Reader file(text);
        const char* body = nullptr;
        int length = 0;
        if (file.FindSection(area, body, length)) throw SvDefinitionError{"セクション不明"};
        l.Read(body, length, [&](SvTextReader& line) {
            // Logged before the check, so a rejected line is the last entry of the log.
            log.lines.push_back(std::string(line.GetCursor(), static_cast<size_t>(line.Remaining())));
            log.numbers.push_back(l.GetLine());
            if (!line.Match("#bmp")) throw SvDefinitionError{"unknown command"};
        });
    });
}

TEST(SvDefinitionLines, CutsCommentsCountsLinesAndShowsTheBox) {
    testsupport::DialogRecorder boxes;
    LineLog log;
    const std::string text =
        "; head\r\n[Cell]\r\n#bmp 0, \"a.bmp\" // pic\r\n; note\r\n   \r\n\t#bmp;x\r\n//\r\n#bad 1\r\n#bmp\r\n";
    EXPECT_FALSE(LoadArea(text, "Cell", log));
    EXPECT_EQ((std::vector<std::string>{"#bmp 0, \"a.bmp\" ", "#bmp", "#bad 1"}), log.lines);
    EXPECT_EQ((std::vector<int>{2, 5, 7}), log.numbers);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("unknown command\n\n  Area:\"Cell\"\n  Line:7", boxes.Boxes()[0].text);
    EXPECT_EQ("cell Data", boxes.Boxes()[0].caption);
    EXPECT_EQ(MB_OK | MB_ICONHAND, boxes.Boxes()[0].flags);

    // The rest of the header line is line 1.
    boxes.Clear();
    LineLog first;
    EXPECT_FALSE(LoadArea("[GameFont] #x\r\n#bmp\r\n", "GameFont", first));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("unknown command\n\n  Area:\"GameFont\"\n  Line:1", boxes.Boxes()[0].text);

    // Errors before the first line show line 0.
    boxes.Clear();
    LineLog none;
    EXPECT_FALSE(LoadArea("[Other]\r\n", "Cell", none));
    EXPECT_EQ("セクション不明\n\n  Area:\"Cell\"\n  Line:0", boxes.Boxes().at(0).text);

    // A line longer than 511 bytes is cut there; its rest is no line.
    boxes.Clear();
    LineLog lng;
    // The long line has 4 + 600 + 4 = 608 bytes. The first 511 are handed on and the other 97
    // dropped; taken as a line of their own they would start with "a" and raise an error. The next
    // line is therefore number 3.
    EXPECT_TRUE(LoadArea("[Cell]\r\n#bmp" + std::string(600, 'a') + "#bad\r\n#bmp 2", "Cell", lng));
    ASSERT_EQ(2u, lng.lines.size());
    EXPECT_EQ(511u, lng.lines[0].size());
    EXPECT_EQ("#bmp 2", lng.lines[1]);
    EXPECT_EQ((std::vector<int>{2, 3}), lng.numbers);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(SvDefinitionLines, OtherExceptionsPass) {
    SvDefinitionLines lines("Cell");
    // Run handles SvDefinitionError alone; a thrown const char* passes through to the caller
    // without a box.
    EXPECT_THROW(lines.Run([](SvDefinitionLines&) { throw "expression"; }), const char*);
}

// Every reader operation over every cut of a text and over damaged copies
// of it: nothing may read outside the text or fail to end.
TEST(SvTextReader, CutAndDamagedTextsAreReadSafely) {
    const std::string sample =
        "[Cell]\r\n#bmp 0, \"a.bmp\"\r\n#cell 0,0, 0x10,-32, (1+2)*3, 4 ; c\r\n  [GameFont]\r\n"
        "#font \"Ａ\" = 12 // x\r\nif (F001 = 1) & !(2 > 3) | 4\r\n";
    auto exercise = [](const std::string& text) {
        // Each operation gets a fresh reader, since the one before may have ended its own or
        // thrown half way.
        for (int op = 0; op < 8; ++op) {
            Reader r(text);
            const char* body = nullptr;
            int length = 0;
            std::string s;
            char buffer[16];
            int v = 0;
            // The guard turns a loop without progress into a failed check instead of a hanging
            // test: it stops at 10000, which the check below rejects.
            int guard = 0;
            try {
                switch (op) {
                case 0:
                    r.FindSection("Cell", body, length);
                    r.FindSection("GameFont", body, length);
                    break;
                case 1:
                    while (!r.IsEnd() && ++guard < 10000) r.ReadLine(buffer, sizeof buffer);
                    break;
                case 2:
                    while (!r.IsEnd() && ++guard < 10000) r.ReadWord(s);
                    break;
                case 3:
                    while (!r.IsEnd() && ++guard < 10000) r.ReadValueComma(v, 0);
                    break;
                case 4:
                    while (!r.IsEnd() && ++guard < 10000) {
                        r.ReadString(s);
                        r.NextLine();
                    }
                    break;
                case 5:
                    while (!r.IsEnd() && ++guard < 10000) {
                        r.Condition();
                        r.SkipComma();
                    }
                    break;
                case 6:
                    while (!r.IsEnd() && ++guard < 10000) {
                        const char* p = r.GetCursor();
                        int n = r.Remaining();
                        // The extra 1 moves on even when the copied piece is empty. It may carry
                        // the count below zero at the end of the text, which IsEnd has to accept.
                        r.GetCalc().CopyToDelimiter(p, n, s);
                        r.Skip(static_cast<int>(s.size()) + 1);
                    }
                    break;
                case 7:
                    r.SkipPast("\"");
                    r.Match("#font");
                    r.ReadUntil(s, '=');
                    r.SkipPast("zz");
                    break;
                }
            } catch (const char*) {
            }
            EXPECT_LT(guard, 10000) << "no end: op " << op;
        }
        SvDefinitionLines lines("Cell");
        Reader file(text);
        const char* body = nullptr;
        int length = 0;
        // Damage can destroy the header, and then there is no body to read. Read is called without
        // Run here, so no box can appear.
        if (file.FindSection("Cell", body, length) == 0) {
            try {
                lines.Read(body, length, [](SvTextReader& line) {
                    int v = 0;
                    line.Match("#cell");
                    while (!line.IsEnd()) line.ReadValueComma(v, 0);
                });
            } catch (const char*) {
            }
        }
    };
    // The bound is inclusive, so both the empty text and the whole sample are tried.
    for (size_t cut = 0; cut <= sample.size(); ++cut) exercise(sample.substr(0, cut));
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string damaged = sample;
        for (int k = 0; k < 4; ++k) {
            // A fixed seed and unsigned wraparound give the same damage on every run, so a failure
            // can be repeated. The position leaves out the lowest 8 bits, which repeat after short
            // periods in such a generator.
            seed = seed * 1103515245u + 12345u;
            damaged[(seed >> 8) % damaged.size()] = static_cast<char>(seed >> 24);
        }
        exercise(damaged);
    }
}

}  // namespace
