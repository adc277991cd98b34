// The form check: every file of the laid-out sample against the rules both
// programs read alike. game and tovan read the same files with different
// parsers (tovan finds a realm entry only when "=" follows the name
// directly, splits on every comma, reads plain decimals only, takes a
// picture only from an ITEM of exactly eight fields ...), so the sample
// keeps to the forms on which the two agree. The map-load test's files and
// the script scenes' and custom title's files (with their pictures in ssc/
// and title/) are read by their own scenes alone and are outside these
// rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/files/Encoding.h"
#include "support/SampleLayout.h"
#include "support/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// Lowers byte by byte for comparing names; unsigned char keeps bytes above 127 from reaching
// std::tolower as negative values, which is undefined.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Keeps empty fields: "a,,b" gives three and "a," gives "a" and "". An empty string gives one
// empty field, so the result is never empty and callers may read element 0 without a test.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = s.find(sep, at);
        out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) return out;
        at = next + 1;
    }
}

// Lines without their CR LF; the file must end in one.
std::vector<std::string> Lines(const std::string& bytes) {
    // The last LF leaves one empty piece behind it, which is dropped: "a\r\nb\r\n" splits into
    // "a\r", "b\r" and "", and comes out as "a" and "b". Blank lines further up stay in the result
    // as empty strings.
    std::vector<std::string> out = Split(bytes, '\n');
    if (!out.empty() && out.back().empty()) out.pop_back();
    for (auto& l : out)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return out;
}

// The whole string has to match: "0" and "-12" pass, while "+5", "007", "1.5", " 1" and an empty
// field do not.
bool PlainDecimal(const std::string& s) { return std::regex_match(s, std::regex("-?(0|[1-9][0-9]*)")); }

// The stages only game reaches (through an event WARP, which tovan skips):
// there the fields both programs default differently may be left out.
const std::set<int> kAnnexStages = {5};

// The words that may stand where a statement begins. The event script test walks a script by the
// operand count of each word and takes one operand for a word it does not single out, so a
// statement added here with another count needs a branch there too.
const std::set<std::string> kStatements = {
    "REPAINT", "FACE", "UPFLAG", "SETFLAG", "DOWNFLAG", "CLEARFLAG", "CLEARFLAGS", "SETROUTE", "BGMSTOP",
    "PLAYMIDI", "PLAYWAVE", "MOVE", "IFPUSH", "IFNOTPUSH", "IFONCE", "MESSAGE", "TALK", "VANISH", "APPEAR",
    "ITEMHIDE", "ITEMSHOW", "SETCHARATYPE", "SETCHARATOUCH", "LIFEGAIN", "KEYLOCK", "GOENDING", "LANDING",
    "LIFELOSE", "GAUGEGAIN", "WARP", "SET"};

// The sample is laid out once and shared by the tests of this suite, which only read it. A test
// that wrote into the folder would change what the tests after it see.
class SampleForm : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the layout is not repeated for each test.
    static void SetUpTestSuite() {
        folder = new testsupport::TempProgramFolder;
        testsupport::LayOutSample(folder->Path());
    }
    // Runs after the last test of the suite and releases the folder object made in SetUpTestSuite.
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static std::string Read(const std::string& rel) { return folder->Read(rel); }
    static fs::path Root() { return fs::path(folder->Path()); }
    // Every laid-out file, relative, '/' between folders.
    static std::vector<std::string> Files() {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(Root()))
            if (e.is_regular_file()) out.push_back(e.path().lexically_relative(Root()).generic_string());
        // Directory iteration has no fixed order; sorting makes the order of checks and of failure
        // messages the same on each run.
        std::sort(out.begin(), out.end());
        return out;
    }
    // rfind with position 0 is a "starts with" test. title.dat is matched by its file name in
    // whatever folder and case, while Test.sme and mapchip1.bmp count only at the top of the
    // program folder.
    static bool OutsideTheRules(const std::string& rel) {
        const std::string name = Lower(fs::path(rel).filename().string());
        return rel == "Test.sme" || rel == "mapchip1.bmp" || name == "title.dat" ||
               fs::path(rel).extension() == ".ssc" || rel.rfind("ssc/", 0) == 0 || rel.rfind("title/", 0) == 0;
    }
    // The laid-out files of one data folder ("material/DEF/" or "material/")
    // whose names match.
    static std::vector<std::string> InFolder(const std::string& dir, const std::string& pattern) {
        // "material/" is also the start of "material/DEF/kick.wav", so a name with another '/'
        // after the folder is left out: here the rest is "DEF/kick.wav". The pattern must match
        // the whole remaining name, in either case.
        std::vector<std::string> out;
        const std::regex re(pattern, std::regex::icase);
        for (const auto& f : Files())
            if (f.rfind(dir, 0) == 0 && f.find('/', dir.size()) == std::string::npos &&
                std::regex_match(f.substr(dir.size()), re))
                out.push_back(f);
        return out;
    }

    // Owned by the suite: set in SetUpTestSuite, deleted in TearDownTestSuite, and null before and
    // after, so the helpers above work only in between.
    static inline testsupport::TempProgramFolder* folder = nullptr;
};

// The closing '/' matters: the tests append file names directly, and InFolder takes the length of
// this string as the start of the name.
const char* const kDataFolders[] = {"material/DEF/", "material/"};

TEST_F(SampleForm, TextIsShiftJisWithCrLfAndOneFileForEachNameWhateverItsCase) {
    std::map<std::string, std::string> seen;
    for (const auto& f : Files()) {
        SCOPED_TRACE(f);
        // emplace leaves the first entry in place when the lowered name is already there, so the
        // message can name the earlier file of the pair.
        EXPECT_TRUE(seen.emplace(Lower(f), f).second) << "also " << seen[Lower(f)];
        const std::string ext = Lower(fs::path(f).extension().string());
        // This comes after the name check, so pictures and the files outside the rules still take
        // part in that one.
        if (OutsideTheRules(f) || (ext != ".dat" && ext != ".cfg")) continue;
        const std::string bytes = Read(f);
        if (Lower(fs::path(f).filename().string()) == "fadedata.dat") continue;  // packed, not text
        std::string utf8;
        EXPECT_TRUE(platform::Cp932ToUtf8(bytes, utf8));
        // Must hold before back() is called, which is undefined on an empty string.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.back(), '\n');
        // The bounds are tested before the neighbour is read, so a CR at the very end fails
        // cleanly. ASSERT stops at the first bad line end instead of reporting each line of a file
        // that has LF alone.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
            }
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
            }
        }
    }
}

TEST_F(SampleForm, DataLaidOutTwiceIsTheSameInBothFolders) {
    // tovan's title has a map and a prologue of its own.
    const std::set<std::string> own = {"m-map10.dat", "edmes0.dat", "fadedata.dat", "npc001.bmp"};
    // Counts the files really compared, so that a layout with an almost empty DEF folder cannot
    // pass.
    int pairs = 0;
    for (const auto& f : Files()) {
        if (f.rfind("material/DEF/", 0) != 0) continue;
        // 13 is the length of "material/DEF/"; what remains is the name to look for in material/.
        const std::string name = f.substr(13);
        if (name.find('/') != std::string::npos || own.count(name)) continue;
        // Files a program writes lie in each folder and belong to it.
        if (name == "device.dat" || name == "record.dat" || name.rfind("save", 0) == 0) continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(Root() / "material" / name));
        EXPECT_EQ(Read(f), Read("material/" + name));
        ++pairs;
    }
    EXPECT_GT(pairs, 80);
    // device.dat was skipped in the loop, so its starting text is checked here for both folders.
    for (const char* dir : kDataFolders) EXPECT_EQ(Read(std::string(dir) + "device.dat"), "KEYBOARD\r\n\r\n") << dir;
}

TEST_F(SampleForm, NameValueFilesHaveUpperCaseNamesOnceAndPlainValues) {
    std::map<std::string, std::string> realmNames;  // name -> file, over every realm file
    for (const char* dir : kDataFolders) {
        for (const auto& f : InFolder(dir, "initial\\.dat|assign\\.dat|RE[0-9]+F\\.dat")) {
            SCOPED_TRACE(f);
            // Names must be unique within one file; realmNames widens that to the realm files
            // taken together.
            std::set<std::string> names;
            for (const auto& line : Lines(Read(f))) {
                // Only lines that begin with "//" are passed over. A blank line has no '=' and
                // ends the test at the ASSERT below.
                if (line.rfind("//", 0) == 0) continue;
                const std::size_t eq = line.find('=');
                ASSERT_NE(eq, std::string::npos) << line;
                // Cut at the first '='; a further one would stay part of the value.
                const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
                EXPECT_TRUE(std::regex_match(name, std::regex("[A-Z][A-Z0-9_]*"))) << line;
                EXPECT_FALSE(value.empty()) << line;
                EXPECT_EQ(line.find_first_of(" \t\""), std::string::npos) << line;
                EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
                const std::string file = fs::path(f).filename().string();
                // Limited to material/DEF/, because material/ holds the same realm files again and
                // each name would then be reported as a duplicate.
                if (file.rfind("RE", 0) == 0 && std::string(dir) == "material/DEF/") {
                    EXPECT_TRUE(std::regex_match(name, std::regex("(SCRIPT_|DOOR|SEARCH|MEMO).*"))) << line;
                    const auto [it, fresh] = realmNames.emplace(name, file);
                    EXPECT_TRUE(fresh) << name << " also in " << it->second;
                }
                if (file == "assign.dat") {
                    EXPECT_TRUE(std::regex_match(name, std::regex("STAGE_[1-9][0-9]*"))) << line;
                    EXPECT_TRUE(PlainDecimal(value)) << line;
                }
                // A door's value is four plain numbers parted by commas, in the form "3,10,20,1".
                // A space after a comma has already failed above.
                if (name.rfind("DOOR", 0) == 0) {
                    const auto fields = Split(value, ',');
                    EXPECT_EQ(fields.size(), 4u) << line;
                    for (const auto& n : fields) EXPECT_TRUE(PlainDecimal(n)) << line;
                }
            }
            if (fs::path(f).filename() == "initial.dat") {
                // Comparing whole sets reports a missing name as well as an extra one.
                EXPECT_EQ(names, (std::set<std::string>{"X", "Y", "STAGE", "REALM"}));
                // Comment lines are not skipped in this loop. For one without '=', npos + 1 wraps
                // to 0 and the whole line is tested as a number and fails, so initial.dat holds
                // values only.
                for (const auto& line : Lines(Read(f))) EXPECT_TRUE(PlainDecimal(line.substr(line.find('=') + 1)));
            }
        }
    }
    EXPECT_GT(realmNames.size(), 40u);
}

TEST_F(SampleForm, StageScriptsWriteEveryFieldInPlainDecimals) {
    // Fields of every keyword: the number of fields (keyword included) and
    // which of them are numbers.
    struct Form {
        std::size_t fields;
        std::vector<std::size_t> numbers;
    };
    // The indices count the keyword as field 0. ENEMY has 7 fields with numbers in 1, 2, 3, 5 and
    // 6; field 4 is left out because it holds the movement script, checked further down by type.
    const std::map<std::string, Form> forms = {
        {"ENEMY", {7, {1, 2, 3, 5, 6}}},
        {"CHARA", {11, {1, 3, 4, 6, 7, 8}}},
        {"HIDDEN", {2, {1}}},
        {"GRASSES", {2, {}}},
        {"ICEBURN", {2, {1}}},
        {"DESTROY", {3, {1, 2}}},
        {"NOBGM", {2, {}}},
        {"WIND", {2, {1}}},
        {"CRYSTAL", {4, {1, 2}}},
        {"LINE", {9, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {"CLEARSTRING", {3, {}}},
    };
    // The counts include EVENT and the condition itself. IFPUSH with 4 leaves one number and the
    // event name; IFEQUALFLG with 5 leaves two numbers and the name.
    const std::map<std::string, std::size_t> conditions = {{"IFPUSH", 4},        {"IFNOTPUSH", 4},
                                                           {"IFONCE", 4},        {"IFEQUALFLG", 5},
                                                           {"IFMORETHANFLG", 5}, {"IFLESSTHANFLG", 5}};
    int stages = 0;
    // Reading material/DEF/ is enough: DataLaidOutTwiceIsTheSameInBothFolders holds the copies in
    // material/ to the same bytes.
    for (const auto& f : InFolder("material/DEF/", "STAD[0-9]+\\.dat")) {
        SCOPED_TRACE(f);
        ++stages;
        // "STAD5" without its first four letters gives "5", which is then looked up among the
        // annex stages.
        const int stage = std::stoi(fs::path(f).stem().string().substr(4));
        const bool annex = kAnnexStages.count(stage) > 0;
        for (const auto& line : Lines(Read(f))) {
            if (line.rfind("//", 0) == 0) continue;
            SCOPED_TRACE(line);
            EXPECT_EQ(line.find_first_of(" \t\""), std::string::npos);
            const auto fields = Split(line, ',');
            const std::string& key = fields[0];
            std::vector<std::size_t> numbers;
            std::size_t want = 0;
            std::size_t event = 0;  // the field that names an event, or 0
            if (key == "ITEM") {
                // A picture only with exactly eight fields: tovan takes none
                // from a shorter line.
                want = fields.size() == 8 ? 8 : 7;
                numbers = {1, 2, 3, 4, 5};
                event = 6;
                // The type in field 1 goes with the form of the line: 2 and 3 belong to the
                // eight-field line with a picture, 0 and 1 to the shorter one. An annex stage may
                // use other types in the shorter form.
                if (fields.size() == 8) {
                    EXPECT_TRUE(fields[1] == "2" || fields[1] == "3");
                    EXPECT_FALSE(fields[7].empty());
                } else if (fields.size() > 1) {
                    EXPECT_TRUE(fields[1] == "0" || fields[1] == "1" || annex);
                }
            } else if (key == "EVENT") {
                ASSERT_GE(fields.size(), 2u);
                ASSERT_TRUE(conditions.count(fields[1])) << fields[1];
                want = conditions.at(fields[1]);
                // Numbers are the fields between the condition and the last field: index 2 alone
                // when four are wanted, 2 and 3 when five are. The last field names the event.
                for (std::size_t i = 2; i + 1 < want; ++i) numbers.push_back(i);
                event = want - 1;
                // game compares a flag with a value, tovan with a second
                // flag, and IFONCE tests 0 in game, 1 in tovan.
                if (!annex) {
                    EXPECT_NE(fields[1], "IFONCE");
                    if (want == 5) {
                        EXPECT_EQ(fields[3], "0");
                    }
                }
            } else {
                // at() on the next line throws for an unknown keyword, so the test stops here with
                // a clear message instead.
                ASSERT_TRUE(forms.count(key)) << "unknown keyword";
                want = forms.at(key).fields;
                numbers = forms.at(key).numbers;
                // For these three keywords the last field of the full form names an event, so its
                // length is checked below along with those of ITEM and EVENT.
                if (key == "CRYSTAL") event = 3;
                if (key == "CLEARSTRING") event = 2;
                if (key == "CHARA") event = 10;
                if (!annex) {
                    EXPECT_TRUE(key != "CHARA" && key != "NOBGM" && key != "LINE");
                    // game asks for the whole clear marker, tovan for a part
                    // of it: on the shared route only the whole one.
                    if (key == "CLEARSTRING") {
                        EXPECT_EQ(fields.size() > 1 ? fields[1] : "", "RETURN");
                    }
                }
            }
            if (annex) {
                // An annex line may leave out fields at its end but may not have more than the
                // full form.
                EXPECT_LE(fields.size(), want);
            } else {
                EXPECT_EQ(fields.size(), want);
            }
            // The index is tested because an annex line may stop before some of its number fields.
            for (std::size_t i : numbers)
                if (i < fields.size()) {
                    EXPECT_TRUE(PlainDecimal(fields[i])) << "field " << i;
                }
            // 0 can mean "no event" because field 0 is the keyword. The limits of 2 to 39 bytes
            // are the ones the event script test sets for the names after "SCRIPT_", so a stage
            // cannot ask for a name that no script could have.
            if (event && event < fields.size()) {
                EXPECT_GE(fields[event].size(), 2u);
                EXPECT_LE(fields[event].size(), 39u);
            }
            if (key == "ENEMY" && !annex) {
                // Walkers head by "+X" or "-X"; scripted movers by keypad
                // digits; the chaser by its home chip.
                const int type = std::stoi(fields[1]);
                const std::string& script = fields[4];
                if (type == 1 || type == 3 || type == 7) {
                    EXPECT_TRUE(script == "+X" || script == "-X");
                }
                if (type == 9 || type == 10 || type == 11) {
                    EXPECT_TRUE(std::regex_match(script, std::regex("[0-9]+")));
                }
                if (type == 8) {
                    EXPECT_TRUE(std::regex_match(script, std::regex("[1-9][0-9]*-[1-9][0-9]*")));
                }
                // Types 2, 4 and 5 are kept out of the stages both programs reach; annex stages
                // may use them.
                EXPECT_NE(type, 2);  // the spiders' first way differs
                EXPECT_NE(type, 4);
                EXPECT_NE(type, 5);
            }
        }
    }
    // An exact count: a stage script added to the sample changes this number, and its stage
    // belongs in kAnnexStages if only game can reach it.
    EXPECT_EQ(stages, 5);
}

TEST_F(SampleForm, EventScriptsUseKnownStatementsAndEndTheirEndingsSafely) {
    for (const auto& f : InFolder("material/DEF/", "RE[0-9]+F\\.dat")) {
        SCOPED_TRACE(f);
        // The names are gathered in a first pass over the file, so a script may refer to one that
        // is defined further down. References are looked up within the same realm file only.
        std::set<std::string> scripts;
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& line : Lines(Read(f))) {
            if (line.rfind("//", 0) == 0) continue;
            const std::size_t eq = line.find('=');
            entries.push_back({line.substr(0, eq), line.substr(eq + 1)});
            // 7 is the length of "SCRIPT_". For "SCRIPT_AB=..." the '=' is at 9, so two characters
            // are taken and "AB" is stored.
            if (line.rfind("SCRIPT_", 0) == 0) scripts.insert(line.substr(7, eq - 7));
        }
        for (const auto& [name, value] : entries) {
            SCOPED_TRACE(name);
            if (name.rfind("SEARCH", 0) == 0) {
                EXPECT_TRUE(scripts.count(value)) << value;
            }
            if (name.rfind("SCRIPT_", 0) != 0) continue;
            EXPECT_GE(name.size() - 7, 2u);
            EXPECT_LE(name.size() - 7, 39u);
            EXPECT_GE(value.size(), 4u);
            const auto t = Split(value, ',');
            // The statement before the current one. It starts empty, so a script that opens with
            // the *ENDING message fails the check for a MESSAGE before it.
            std::string previous;
            // The header has no step; i moves at the end of the body by the length of the
            // statement just read.
            for (std::size_t i = 0; i < t.size();) {
                const std::string& w = t[i];
                // Also where a wrong number of operands shows: with one too many or too few, the
                // walk lands on a token that is normally no statement word.
                ASSERT_TRUE(kStatements.count(w)) << "token " << i << ": " << w;
                // The operand counts by statement. SET is the only one whose length depends on an
                // operand, 4 with CHARAPOS and 3 otherwise; at() throws if SET is the last token.
                // Words not named in the chain take one operand.
                std::size_t operands = 0;
                if (w == "REPAINT" || w == "WARP") operands = w == "WARP" ? 4 : 3;
                else if (w == "SETFLAG" || w == "CLEARFLAGS" || w == "IFPUSH" || w == "IFNOTPUSH" || w == "IFONCE" ||
                         w == "SETCHARATYPE" || w == "SETCHARATOUCH")
                    operands = 2;
                else if (w == "MOVE") operands = 4;
                else if (w == "BGMSTOP" || w == "TALK" || w == "LIFEGAIN" || w == "KEYLOCK" || w == "GOENDING" ||
                         w == "LIFELOSE" || w == "GAUGEGAIN")
                    operands = 0;
                else if (w == "SET") operands = (t.at(i + 1) == "CHARAPOS") ? 4 : 3;
                else operands = 1;
                // The last operand has index i + operands, which must lie inside the list before
                // the checks below read it. "WARP,1,2,3" has size 4 and needs index 4, so it stops
                // here.
                ASSERT_LT(i + operands, t.size()) << w;
                // The second operand of a branch is the script it leads to and must exist in this
                // file; the first is tested as a number further down.
                if (w == "IFPUSH" || w == "IFNOTPUSH" || w == "IFONCE") {
                    EXPECT_TRUE(scripts.count(t[i + 2])) << t[i + 2];
                }
                if (w == "MOVE") {
                    // tovan reads MOVE's operands as statements of their own.
                    for (std::size_t k = 1; k <= 4; ++k) EXPECT_FALSE(kStatements.count(t[i + k])) << t[i + k];
                    EXPECT_TRUE(scripts.count(t[i + 4])) << t[i + 4];
                }
                // Music is looked up in material/ alone, while the sounds below must lie in both
                // data folders.
                if (w == "PLAYMIDI") {
                    EXPECT_TRUE(fs::exists(Root() / "material" / t[i + 1])) << t[i + 1];
                }
                if (w == "PLAYWAVE" || w == "MOVE") {
                    // MOVE carries its sound as third operand, before the script name; PLAYWAVE
                    // has it as its only one.
                    const std::string sound = t[i + (w == "MOVE" ? 3 : 1)];
                    for (const char* dir : kDataFolders) EXPECT_TRUE(fs::exists(Root() / (dir + sound))) << sound;
                }
                // GOENDING takes no operand, so being last means that i + 1 is the number of
                // tokens.
                if (w == "GOENDING") {
                    EXPECT_EQ(i + 1, t.size()) << "GOENDING not last";
                }
                // The *ENDING text has to come straight after another MESSAGE and close the
                // script: the statement and its one operand take i and i + 1, so the list must end
                // at i + 2.
                if (w == "MESSAGE" && t[i + 1] == "*ENDING") {
                    EXPECT_EQ(previous, "MESSAGE");
                    EXPECT_EQ(i + 2, t.size());
                }
                // For a branch only operand 1 is numeric, since operand 2 is a script name:
                // "IFPUSH,5,AB" tests "5" and leaves "AB". MESSAGE, MOVE and SET are not tested
                // for numbers, and neither are the file names of PLAYMIDI and PLAYWAVE.
                const bool branch = w == "IFPUSH" || w == "IFNOTPUSH" || w == "IFONCE";
                for (std::size_t k = 1; k <= (branch ? 1 : operands) && w != "MESSAGE" && w != "MOVE" && w != "SET"; ++k)
                    if (w != "PLAYMIDI" && w != "PLAYWAVE") {
                        EXPECT_TRUE(PlainDecimal(t[i + k])) << w << " " << t[i + k];
                    }
                previous = w;
                // Steps over the word and its operands: in "SETFLAG,3,1,TALK" i goes from 0 to 3,
                // where TALK stands.
                i += 1 + operands;
            }
        }
    }
}

// The bytes of a message line as shown: the escapes of size, wait, face
// and boldness take no room.
std::size_t ShownBytes(const std::string& line) {
    // Each escape is four bytes: a backslash, s or w and two more, or a backslash, f or b, the
    // letter o and one more. "\s12AB" is six bytes long and counts as 2. The result is in bytes,
    // so a full-width CP932 character counts as 2.
    return std::regex_replace(line, std::regex(R"(\\([sw]..|[fb]o.))"), "").size();
}

TEST_F(SampleForm, MessagesAndMemosBreakTheirOwnLines) {
    // tovan lays a message out without wrapping: a line longer than about
    // 20 full-width characters would run out of the window, so every text
    // breaks its lines with "\n" itself.
    int texts = 0;
    for (const auto& f : InFolder("material/DEF/", "RE[0-9]+F\\.dat")) {
        for (const auto& line : Lines(Read(f))) {
            if (line.rfind("//", 0) == 0) continue;
            const std::string name = line.substr(0, line.find('=')), value = line.substr(line.find('=') + 1);
            std::vector<std::string> shown;
            if (name.rfind("MEMO", 0) == 0) shown.push_back(value);
            if (name.rfind("SCRIPT_", 0) == 0) {
                // The text is the token after MESSAGE. As scripts are split at commas, a comma
                // cannot be part of a message; the text would be cut there.
                const auto t = Split(value, ',');
                for (std::size_t i = 0; i + 1 < t.size(); ++i)
                    if (t[i] == "MESSAGE") shown.push_back(t[i + 1]);
            }
            for (const auto& text : shown) {
                ++texts;
                // The break is the two characters backslash and n as written in the file, not a
                // line feed, so the search steps on by 2. In "AB\nCD" it is found at 2; "AB" is
                // measured, and the next part starts at 4.
                std::size_t at = 0;
                for (;;) {
                    const std::size_t br = text.find("\\n", at);
                    const std::string part = text.substr(at, br == std::string::npos ? std::string::npos : br - at);
                    // 40 bytes are 20 full-width characters of two bytes each. Half-width
                    // characters take one byte, so more of them fit.
                    EXPECT_LE(ShownBytes(part), 40u) << name << ": " << part;
                    if (br == std::string::npos) break;
                    at = br + 2;
                }
            }
        }
    }
    // The texts are picked out by name, so a change of naming could leave none to measure; this
    // keeps that from passing.
    EXPECT_GT(texts, 20);
}

TEST_F(SampleForm, ChipMapsAreFullGridsOfChipNumbersAndTheTypesOneLine) {
    // One number and 255 more, each after a single space, make 256 columns. Leading zeros, double
    // spaces and a space at the end of the line do not match.
    const std::regex row("(0|[1-9][0-9]*)( (0|[1-9][0-9]*)){255}");
    for (const char* dir : kDataFolders)
        for (const auto& f : InFolder(dir, "m-map[0-9]+\\.dat")) {
            SCOPED_TRACE(f);
            const auto lines = Lines(Read(f));
            ASSERT_EQ(lines.size(), 256u);
            for (const auto& l : lines) {
                ASSERT_TRUE(std::regex_match(l, row));
                // The pattern sets no upper limit, so "999" would match it; the value is held to 0
                // to 255 here.
                for (const auto& n : Split(l, ' ')) ASSERT_LE(std::stoi(n), 255);
            }
        }
    for (const char* dir : kDataFolders) {
        const auto lines = Lines(Read(std::string(dir) + "maptype.dat"));
        // A single line of 256 digits, as many as there are chip numbers from 0 to 255.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(std::regex_match(lines[0], std::regex("[0-9]{256}")));
        // The digits 7 and 8 may not occur, and the next loop asks for each of the others at least
        // once, so the sample shows each permitted type.
        for (char c : lines[0]) EXPECT_TRUE(std::string("01234569").find(c) != std::string::npos) << c;
        for (char c : std::string("01234569")) EXPECT_NE(lines[0].find(c), std::string::npos) << c;
    }
}

TEST_F(SampleForm, TheStaffRollHasAtMostSixTextsALineAndADashForAnEmptyOne) {
    const auto lines = Lines(Read("material/DEF/edscr.dat"));
    ASSERT_GE(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const auto f = Split(lines[i], ',');
        // Two numbers and at least one text; the reads of f[0] and f[1] below depend on this.
        ASSERT_GE(f.size(), 3u);
        EXPECT_TRUE(PlainDecimal(f[0]) && PlainDecimal(f[1]));
        // The first two fields are the numbers, so the texts are what remains: a line of eight
        // fields has the full six.
        EXPECT_LE(f.size() - 2, 6u);
        for (std::size_t k = 2; k < f.size(); ++k) {
            EXPECT_FALSE(f[k].empty());
            // A text that begins with '-' must be the dash alone. For an empty text f[k][0] reads
            // the string's closing null, so the check above can fail without stopping the test.
            if (f[k][0] == '-') {
                EXPECT_EQ(f[k], "-");
            }
        }
    }
}

// --- Pictures -----------------------------------------------------------------

struct Bmp {
    // The whole file. The members below read it at the fixed offsets of a 14-byte file header, a
    // 40-byte info header and 256 palette entries, and at() throws when a file is too short for
    // one of them.
    std::string bytes;
    // Reads four bytes, lowest first, by starting at the highest: 00 01 00 00 gives 0, 0, 1 and
    // then 1 << 8, which is 256. The cast keeps bytes above 127 from being widened as negative
    // numbers.
    std::uint32_t U32(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
        return v;
    }
    int Width() const { return static_cast<int>(U32(18)); }
    int Height() const { return static_cast<int>(U32(22)); }
    // A 16-bit field with its low byte first, so U32 would take in the two bytes after it as well.
    int Bits() const { return static_cast<unsigned char>(bytes.at(28)) | static_cast<unsigned char>(bytes.at(29)) << 8; }
    // The palette starts at 54, after the 14 and 40 header bytes, and each entry is stored as
    // blue, green, red and an unused byte. Entry 1 has blue at 58, green at 59 and red at 60.
    std::uint32_t Colour(int i) const {  // 0xRRGGBB
        const std::size_t at = 54 + static_cast<std::size_t>(i) * 4;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + 2))) << 16 |
               static_cast<unsigned char>(bytes.at(at + 1)) << 8 | static_cast<unsigned char>(bytes.at(at));
    }
    // Pixels start at 1078, which is 54 + 256 * 4. For a picture of 256 by 96 the top row begins
    // at 1078 + 95 * 256 = 25398. Rows are taken as Width() bytes with no padding, which holds
    // only for widths divisible by 4.
    int TopLeft() const {  // rows are stored bottom-up
        return static_cast<unsigned char>(bytes.at(1078 + static_cast<std::size_t>(Height() - 1) * Width()));
    }
};

TEST_F(SampleForm, PicturesAreEightBitWithTheirKeyInTheTopLeftCorner) {
    const std::uint32_t enemyKey = 0x298C5A;  // (41, 140, 90)
    const std::set<std::string> enemies = {"slime", "kumo", "sk-t", "sk-h", "mok", "bub", "sha", "fire", "mud"};
    int pictures = 0;
    for (const auto& f : Files()) {
        if (OutsideTheRules(f) || Lower(fs::path(f).extension().string()) != ".bmp") continue;
        SCOPED_TRACE(f);
        ++pictures;
        const Bmp b{Read(f)};
        // Headers and palette must be there before the reads below, which would otherwise end the
        // test with an exception from at().
        ASSERT_GE(b.bytes.size(), 1078u);
        EXPECT_EQ(b.bytes.substr(0, 2), "BM");
        // This size, the 256 colours and the pixel offset of 1078 together fix the layout that
        // Colour and TopLeft take for granted.
        EXPECT_EQ(b.U32(14), 40u);
        EXPECT_EQ(b.Bits(), 8);
        EXPECT_EQ(b.U32(46), 256u);
        EXPECT_EQ(b.U32(10), 1078u);
        // BMP rows are filled up to a multiple of 4 bytes, so with such a width an 8-bit row has
        // no filler and the file size below comes out exactly.
        EXPECT_EQ(b.Width() % 4, 0);
        EXPECT_EQ(b.bytes.size(), 1078u + static_cast<std::size_t>(b.Width()) * b.Height());
        const std::string name = Lower(fs::path(f).stem().string());
        // Drops the three-digit number: "slime001" becomes "slime" and "sk-t002" becomes "sk-t",
        // as the enemy set spells them.
        const std::string series = name.size() > 3 ? name.substr(0, name.size() - 3) : name;
        const bool enemy = enemies.count(series) > 0;
        // The exceptions come first and the rule of index 0 last. mapchip is tested here for its
        // width alone and end001 not at all; the header and size checks above apply to both.
        if (name == "fade") {
            EXPECT_EQ(b.TopLeft(), 1);
        } else if (name == "mapchip") {
            EXPECT_EQ(b.Width(), 256);
        } else if (name == "bod001") {
            // The message windows swap entries 0 and 255 and key index 0;
            // tovan keys the corner's index. One colour in both entries
            // keeps the swap from changing what is drawn.
            EXPECT_EQ(b.TopLeft(), 255);
            EXPECT_EQ(b.Colour(0), b.Colour(255));
        } else if (name != "end001") {
            // Keyed from the corner: the corner's index is the one the
            // playing scene (and tovan) makes see-through.
            EXPECT_EQ(b.TopLeft(), 0);
        }
        // The enemy key colour is reserved: it may stand only in entry 0 and only in an enemy
        // picture, where the check after the loop also demands it.
        for (int i = 0; i < 256; ++i)
            if (b.Colour(i) == enemyKey) {
                EXPECT_TRUE(enemy && i == 0) << "entry " << i;
            }
        if (enemy) {
            EXPECT_EQ(b.Colour(0), enemyKey);
        }
    }
    EXPECT_GT(pictures, 140);
}

TEST_F(SampleForm, EveryPictureOfASeriesHasThePaletteOfItsFirst) {
    // tovan maps all the files of a series ("name" + 001, 002 ...) through
    // the first file's palette; the game reads each file's own.
    int later = 0;
    for (const char* dir : kDataFolders)
        for (const auto& f : InFolder(dir, R"(.+\d\d\d\.bmp)")) {
            const std::string name = fs::path(f).stem().string();
            // The first file of a series is the measure for the others and is not compared with
            // itself.
            if (name.substr(name.size() - 3) == "001") continue;
            // "001.bmp" has seven characters, so "material/DEF/bod002.bmp" is compared with
            // "material/DEF/bod001.bmp" from the same folder.
            const std::string first = f.substr(0, f.size() - 7) + "001.bmp";
            // A numbered picture with no 001 beside it has no palette to be held to.
            if (!fs::exists(Root() / first)) continue;
            SCOPED_TRACE(f);
            ++later;
            // The palette is 256 entries of 4 bytes from offset 54. The raw bytes are compared, so
            // order counts too: the same colours at other indices fail.
            EXPECT_EQ(Read(f).substr(54, 1024), Read(first).substr(54, 1024)) << "not the palette of " << first;
        }
    EXPECT_GT(later, 20);
}

}  // namespace
