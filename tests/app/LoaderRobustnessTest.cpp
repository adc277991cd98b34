// Every loader of this folder on cut and corrupted files: whatever the
// bytes, a load ends with one of its result codes and leaves a usable
// table or map (run in the sanitizer build as well).
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "app/CChipMap.h"
#include "app/CSystemConstTable.h"
#include "app/LoadAssignments.h"
#include "engine/GetProgramDirectory.h"
#include "support/TempProgramFolder.h"

namespace {

// Follows the current program folder, so call it only while the test's TempProgramFolder lives.
std::string Path(const char* name) { return GetProgramDirectory() + name; }

// Mixes comments, quotes, blanks, a tab, a two-byte character, a hex number and two sections, so
// that cuts and flips hit each kind of syntax.
const std::string kConstants =
    "; settings\r\n[Area]\r\nSELECT = \"ABC\"\r\n  NAME\t= value with blanks  \r\n// c\r\n\x81\x40x\r\nN = 0x10\r\n"
    "[Other]\r\nA = 1\r\n";

// Overwrites one to six bytes and keeps the length. Places may repeat, and an empty text comes
// back unchanged.
std::string Corrupt(const std::string& text, std::mt19937& random) {
    std::string out = text;
    const int flips = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < flips && !out.empty(); ++i) {
        const size_t at = random() % out.size();
        // A list of single characters has no hidden terminator, so sizeof is exactly the number of
        // choices.
        static const char kBytes[] = {'\0', '\r', '\n', '=', '"', '[', ']', '\\', ' ', '\t', '\x81', '\xFF', 'x', '-'};
        out[at] = kBytes[random() % sizeof kBytes];
    }
    return out;
}

TEST(LoaderRobustness, ConstantFilesCutAndCorrupted) {
    testsupport::TempProgramFolder dir;
    const std::set<int> codes = {0, 4, 5, 6, 7, -2};
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20240601);
    // The bound is inclusive: the first cut gives an empty file, the last the whole text.
    for (size_t cut = 0; cut <= kConstants.size(); ++cut) {
        for (int round = 0; round < 4; ++round) {
            // Round 0 tests the pure cut; rounds 1 to 3 also corrupt it.
            const std::string text = round == 0 ? kConstants.substr(0, cut) : Corrupt(kConstants.substr(0, cut), random);
            dir.Write("c.cfg", text);
            CSystemConstTable table;
            const int whole = table.Load(Path("c.cfg").c_str(), nullptr);
            const int area = table.Load(Path("c.cfg").c_str(), "Area");
            EXPECT_TRUE(codes.count(whole)) << whole;
            EXPECT_TRUE(codes.count(area)) << area;
            // The values do not matter, since the key may be lost or damaged; the lookups only
            // have to work after any load result.
            table.GetInt("N", 0);
            table.GetString("SELECT");
            AssignmentTable realm;
            EXPECT_TRUE(codes.count(LoadAssignments(realm, Path("c.cfg").c_str(), "Other")));
        }
    }
}

TEST(LoaderRobustness, ChipMapsCutAndCorrupted) {
    testsupport::TempProgramFolder dir;
    std::string text;
    for (int r = 0; r < 40; ++r) {
        // Values run from -20 to 279: item 299 gives 279, item 300 starts again at -20. Every
        // fifth separator is a tab.
        for (int c = 0; c < 40; ++c) text += std::to_string((r * 40 + c) % 300 - 20) + (c % 5 ? " " : "\t");
        text += "0x7FFFFFFF -0x10\r\n";
    }
    std::mt19937 random(7);
    // One map serves all rounds, so each load also meets what the previous one left.
    CChipMap map;
    for (int round = 0; round < 200; ++round) {
        const size_t cut = random() % (text.size() + 1);
        dir.Write("m-map1.dat", Corrupt(text.substr(0, cut), random));
        ASSERT_EQ(0, map.Load(Path("m-map1.dat").c_str()));
    }
    // A file of one huge line without a line end.
    dir.Write("m-map1.dat", std::string(300000, '9'));
    // The digits form a number far beyond any integer type, and the load must still return 0.
    EXPECT_EQ(0, map.Load(Path("m-map1.dat").c_str()));
}

}  // namespace
