// The system constants and the realm-file reader on files of a temporary
// program folder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/CSystemConstTable.h"
#include "app/LoadAssignments.h"
#include "engine/GetProgramDirectory.h"
#include "support/TempProgramFolder.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Adds no separator, so it relies on GetProgramDirectory() ending in one. Where a test passes
// Path(...).c_str(), the temporary string lives until the call's full expression ends, long enough
// for the reader to use it.
std::string Path(const char* name) { return GetProgramDirectory() + name; }

// The expected entries are checked after failing loads too: a load that stops with 6 or 7 keeps
// what it stored before the bad line, as with A in the "nothing behind =" case.
struct ConstCase {
    const char* label;
    std::string text;
    int result;
    Entries entries;  // name -> value, in file order
};

TEST(CSystemConstTable, FileTextsGiveResultAndEntries) {
    // One literal is split before its "c" because a hex escape takes in every hex digit that
    // follows it, and c is one.
    const std::vector<ConstCase> cases = {
        {"quoted and unquoted", "A = \"ABC\"\r\nB = ABC\r\n", 0, {{"A", "ABC"}, {"B", "ABC"}}},
        {"trailing blanks of a value kept", "SELECT = ABC  \r\n", 0, {{"SELECT", "ABC  "}}},
        {"blanks inside and around a name", "  MY NAME \t= 5\r\n", 0, {{"MY NAME", "5"}}},
        {"quoted value ends at its quote", "A = \"x y\" // no comment\r\n", 0, {{"A", "x y"}}},
        {"unquoted value keeps what follows", "A = 1 // two\r\n", 0, {{"A", "1 // two"}}},
        {"comments and blank lines", "// c\r\n  ; c\r\n\x81\x40" "c\r\n \t \r\n\r\nA=1", 0, {{"A", "1"}}},
        {"slashes before = belong to the name", "a//b = 1\r\n", 0, {{"a//b", "1"}}},
        {"nothing behind =", "A = 1\r\nNAME =\r\nB = 2\r\n", 7, {{"A", "1"}}},
        {"blanks only behind =", "NAME =  \t\r\n", 7, {}},
        {"unclosed quote", "NAME = \"abc\r\n", 7, {}},
        {"line without = stops", "A = 1\r\nno equals\r\nB = 2\r\n", 6, {{"A", "1"}}},
        {"the same name twice", "A = 1\r\nA = 2\r\n", 0, {{"A", "1"}, {"A", "2"}}},
        {"empty file", "", 0, {}},
        {"a line ends at CR only", "A = 1\nB = 2\r\n", 0, {{"A", "1\nB = 2"}}},
    };
    for (const ConstCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder and table for each case, since loads append and entries of an earlier case
        // would spoil the count.
        testsupport::TempProgramFolder dir;
        dir.Write("Orv.cfg", c.text);
        CSystemConstTable table;
        EXPECT_EQ(c.result, table.Load(Path("Orv.cfg").c_str(), nullptr));
        // Duplicates count separately, so A = 1 and A = 2 give 2. The assertion leaves the whole
        // test, so the cases after a wrong count don't run.
        ASSERT_EQ(static_cast<int>(c.entries.size()), table.GetCount());
        // Every name is found with the value of its first entry.
        for (auto it = c.entries.rbegin(); it != c.entries.rend(); ++it) {
            // The inner loop always meets at least this entry itself. For A = 1, A = 2 the walk
            // from the back starts with "2", but the search from the front replaces it with "1",
            // which GetString must return both times.
            std::string first = it->second;
            for (const auto& [name, value] : c.entries) {
                if (name == it->first) {
                    first = value;
                    break;
                }
            }
            EXPECT_EQ(first, table.GetString(it->first.c_str())) << it->first;
        }
    }
}

TEST(CSystemConstTable, ErrorsBeforeAnyLine) {
    testsupport::TempProgramFolder dir;
    dir.Write("Orv.cfg", "[One]\r\nA = 1\r\n[Two]\r\nB = 2\r\n");
    CSystemConstTable table;
    EXPECT_EQ(3, table.Load(nullptr, nullptr));
    EXPECT_EQ(3, table.Load("", nullptr));
    EXPECT_EQ(4, table.Load(Path("missing.cfg").c_str(), nullptr));
    EXPECT_EQ(5, table.Load(Path("Orv.cfg").c_str(), "Three"));
    // None of the four failed loads may leave an entry, or the counts of 1 and 2 below would be
    // off.
    EXPECT_EQ(0, table.GetCount());

    // Only the named area's body is read; loads append.
    EXPECT_EQ(0, table.Load(Path("Orv.cfg").c_str(), "Two"));
    EXPECT_EQ(1, table.GetCount());
    EXPECT_STREQ("2", table.GetString("B"));
    EXPECT_FALSE(table.Exists("A"));
    EXPECT_EQ(0, table.Load(Path("Orv.cfg").c_str(), "One"));
    EXPECT_EQ(2, table.GetCount());
    EXPECT_STREQ("1", table.GetString("A"));
}

TEST(CSystemConstTable, FullTableStopsWithMinusTwo) {
    testsupport::TempProgramFolder dir;
    std::string text;
    // Names run from N0 to N512, one more than the 512 entries the table takes, so N511 is the
    // last one stored.
    for (int i = 0; i < 513; ++i) text += "N" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    dir.Write("big.cfg", text);
    CSystemConstTable table;
    EXPECT_EQ(-2, table.Load(Path("big.cfg").c_str(), nullptr));
    EXPECT_EQ(512, table.GetCount());
    // The default of -1 can't be mistaken for a stored value, as the file holds only 0 to 512.
    EXPECT_EQ(511, table.GetInt("N511", -1));
    EXPECT_FALSE(table.Exists("N512"));
}

TEST(CSystemConstTable, LongLineIsCutAndItsRestDropped) {
    testsupport::TempProgramFolder dir;
    // 511 bytes fit; the rest of a longer line never becomes a line.
    const std::string fits = "A = " + std::string(507, 'x');
    // The line is 609 bytes long. The first 511 are kept, "B = " and 507 y, and the other 98, 93 y
    // and "C = 3", are dropped.
    const std::string longer = "B = " + std::string(600, 'y') + "C = 3";
    dir.Write("long.cfg", fits + "\r\n" + longer + "\r\nD = 4\r\n");
    CSystemConstTable table;
    EXPECT_EQ(0, table.Load(Path("long.cfg").c_str(), nullptr));
    // Read as a line of its own, the dropped rest would add a fourth entry under a name starting
    // with y. Only this count would show it, not the check for C.
    EXPECT_EQ(3, table.GetCount());
    EXPECT_EQ(std::string(507, 'x'), table.GetString("A"));
    EXPECT_EQ(std::string(507, 'y'), table.GetString("B"));
    EXPECT_FALSE(table.Exists("C"));
    EXPECT_STREQ("4", table.GetString("D"));
}

TEST(CSystemConstTable, Queries) {
    testsupport::TempProgramFolder dir;
    dir.Write("c.cfg", "HEX = 0x10\r\nNEG = -5\r\nSUM = 1+2\r\nWORD = abc\r\nSP =   7\r\n");
    CSystemConstTable table;
    ASSERT_EQ(0, table.Load(Path("c.cfg").c_str(), nullptr));
    // A number is read as far as it goes: the 0x prefix selects hexadecimal, 1+2 stops at the plus
    // sign and gives 1, and abc gives 0. The default is returned only for a missing, empty or null
    // name, not for a value that is no number.
    EXPECT_EQ(16, table.GetInt("HEX", 99));
    EXPECT_EQ(-5, table.GetInt("NEG", 99));
    EXPECT_EQ(1, table.GetInt("SUM", 99));
    EXPECT_EQ(0, table.GetInt("WORD", 99));
    EXPECT_EQ(7, table.GetInt("SP", 99));
    EXPECT_EQ(99, table.GetInt("MISSING", 99));
    EXPECT_EQ(99, table.GetInt("", 99));
    EXPECT_EQ(99, table.GetInt(nullptr, 99));
    // GetString gives an empty string for an unknown name, while Find gives null for an empty or
    // null one.
    EXPECT_STREQ("", table.GetString("MISSING"));
    EXPECT_EQ(nullptr, table.Find(""));
    EXPECT_EQ(nullptr, table.Find(nullptr));
    EXPECT_FALSE(table.Exists("HE"));  // exact names only
    EXPECT_STREQ("0x10", table.FindExact("HEX"));

    table.Free();
    EXPECT_EQ(0, table.GetCount());
    EXPECT_FALSE(table.Exists("HEX"));
}

// Here the last value of a name wins, whereas CSystemConstTable finds the first. DOOR goes from 1
// to 2 within the first file and to 3 with the second.
TEST(LoadAssignments, LaterValuesWinAndEarlierFilesStay) {
    testsupport::TempProgramFolder dir;
    dir.Write("RE1F.dat", "SCRIPT_A = one\r\nDOOR = 1\r\nDOOR = 2\r\n");
    dir.Write("RE2F.dat", "SCRIPT_B = two\r\nDOOR = 3\r\n");
    AssignmentTable table;
    EXPECT_EQ(0, LoadAssignments(table, Path("RE1F.dat").c_str(), nullptr));
    EXPECT_EQ("2", table["DOOR"]);
    EXPECT_EQ(0, LoadAssignments(table, Path("RE2F.dat").c_str(), nullptr));
    EXPECT_EQ((AssignmentTable{{"DOOR", "3"}, {"SCRIPT_A", "one"}, {"SCRIPT_B", "two"}}), table);

    // A missing file changes nothing.
    EXPECT_EQ(4, LoadAssignments(table, Path("RE3F.dat").c_str(), nullptr));
    EXPECT_EQ(3u, table.size());
}

TEST(LoadAssignments, LongLinesAndErrors) {
    testsupport::TempProgramFolder dir;
    const std::string value(8187, 'v');  // "A = " + 8187 = 8191 bytes
    // The B line has 9004 bytes and is cut to 8191, which leaves 8187 w. The unclosed quote of C
    // then stops the load with 7 before D is read, while A and B stay.
    dir.Write("RE1F.dat", "A = " + value + "\r\nB = " + std::string(9000, 'w') + "\r\nC = \"q\r\nD = 1\r\n");
    AssignmentTable table;
    EXPECT_EQ(7, LoadAssignments(table, Path("RE1F.dat").c_str(), nullptr));
    EXPECT_EQ(value, table["A"]);
    EXPECT_EQ(8187u, table["B"].size());
    // Uses count because indexing with [] would insert an empty D.
    EXPECT_EQ(0u, table.count("D"));
    EXPECT_EQ(3, LoadAssignments(table, nullptr, nullptr));

    dir.Write("RE2F.dat", "[Area]\r\nE = 5\r\nno equals\r\n");
    EXPECT_EQ(5, LoadAssignments(table, Path("RE2F.dat").c_str(), "Other"));
    // Stops with 6 at the line without =, yet E from the line before it is already in the table.
    EXPECT_EQ(6, LoadAssignments(table, Path("RE2F.dat").c_str(), "Area"));
    EXPECT_EQ("5", table["E"]);
}

}  // namespace
