// The generator's table of outputs and the committed text data: where each
// file lands in the program folder, that every build makes the same bytes,
// and that a run rewrites only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/files/Encoding.h"
#include "platform/files/Paths.h"
#include "sample/tool/Outputs.h"
#include "support/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives names one spelling for the case-insensitive comparisons below: "cg/TitleKs1a.mag" becomes
// "cg/titleks1a.mag". The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The committed data beside this test's source: <repo>/sample/data.
fs::path DataFolder() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "sample" / "data"; }

// Binary mode keeps each CR LF pair as stored; text mode on Windows would fold it to LF and the
// line-end check would then fail. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SampleOutputs, PathsAreDistinctRelativeAndInTheirFolders) {
    std::set<std::string> seen;
    for (const auto& o : sample::Outputs()) {
        const std::string path = o.path;
        SCOPED_TRACE(path);
        // The game finds names case-insensitively: two names differing only
        // in case would be one file.
        EXPECT_TRUE(seen.insert(Lower(path)).second);
        // An absolute path would replace the program folder when fs::path joins the two, and ".."
        // would climb out of it. The table keeps to '/' even for names the game writes with
        // backslashes.
        EXPECT_NE(path.front(), '/');
        EXPECT_EQ(path.find('\\'), std::string::npos);
        EXPECT_EQ(path.find(".."), std::string::npos);
    }
    // The set holds lower-case names only, so the expected names are lowered too before the
    // lookup.
    for (const char* expected : {"cg/TitleKs1a.mag", "cg/TitleKs1b.mag", "material/Ombrel_6.mid", "material/DEF/fade.bmp"})
        EXPECT_TRUE(seen.count(Lower(expected))) << expected;
}

TEST(SampleOutputs, EveryFileIsTheSameOnEveryRun) {
    for (const auto& o : sample::Outputs()) {
        // make() runs twice in one process, so bytes that depended on the clock, or on state left
        // by the first call, would show as a difference.
        const sample::Bytes first = o.make();
        EXPECT_FALSE(first.empty()) << o.path;
        EXPECT_EQ(o.make(), first) << o.path;
    }
}

TEST(SampleOutputs, WritesAllThenOnlyWhatChanged) {
    testsupport::TempProgramFolder folder;
    std::ostringstream log;
    const int total = static_cast<int>(sample::Outputs().size());
    EXPECT_EQ(sample::WriteOutputs(folder.Path(), log), total);
    for (const auto& o : sample::Outputs()) {
        // Compared with freshly made bytes, not just for existence; the copy into a string is only
        // there to match what Read returns.
        const sample::Bytes want = o.make();
        EXPECT_EQ(folder.Read(o.path), std::string(want.begin(), want.end())) << o.path;
    }
    // A return of 0 alone could hide a rewrite with the same bytes, so the time stamp is held
    // against its earlier value as well.
    const fs::path fade = fs::path(folder.Path()) / "material/DEF/fade.bmp";
    const auto stamp = fs::last_write_time(fade);
    EXPECT_EQ(sample::WriteOutputs(folder.Path(), log), 0);
    EXPECT_EQ(fs::last_write_time(fade), stamp);

    // One file has wrong contents and another is gone, the two reasons for a file to be written
    // again, so the next run must count exactly 2.
    folder.Write("material/DEF/fade.bmp", "damaged");
    fs::remove(fs::path(folder.Path()) / "cg/TitleKs1b.mag");
    // Empties the log, so that the comparison below sees the lines of this run alone.
    log.str("");
    EXPECT_EQ(sample::WriteOutputs(folder.Path(), log), 2);
    // The cg line comes first although fade.bmp was damaged first: the log follows the order of
    // writing, not the order of the changes made here.
    EXPECT_EQ(log.str(), "wrote cg/TitleKs1b.mag\nwrote material/DEF/fade.bmp\n");
    EXPECT_FALSE(fs::exists(fade.string() + ".tmp"));
}

TEST(SampleOutputs, AFileThatCannotBeWrittenIsReported) {
    testsupport::TempProgramFolder folder;
    // A plain file named cg blocks the folder that the cg/ pictures need. The failure must arrive
    // as an exception; EXPECT_THROW also accepts classes derived from std::runtime_error, such as
    // fs::filesystem_error.
    folder.Write("cg", "a file where the folder should be");
    std::ostringstream log;
    EXPECT_THROW(sample::WriteOutputs(folder.Path(), log), std::runtime_error);
}

TEST(SampleData, CommittedTextIsShiftJisWithCrLf) {
    // Stops here with the path shown, because the directory iterator below throws on a folder that
    // does not exist.
    ASSERT_TRUE(fs::is_directory(DataFolder())) << DataFolder();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = ReadFile(entry.path());
        SCOPED_TRACE(entry.path().string());
        std::string utf8;
        EXPECT_TRUE(platform::Cp932ToUtf8(bytes, utf8));
        // Both directions are tested, so "a\n" fails at index 1 and a lone CR fails as well. The
        // bounds come first in each condition, so a CR as last byte or an LF as first byte fails
        // without a read outside the string. A CP932 trail byte is 0x40 or higher, so neither
        // value can be half of a character.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "CR without LF at " << i;
            }
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF without CR at " << i;
            }
        }
        // An empty file is allowed. Looking for LF is enough, since the loop has already asked for
        // a CR before it.
        EXPECT_TRUE(bytes.empty() || bytes.back() == '\n') << "last line without CR LF";
    }
    // Without this the test would pass on an empty folder.
    EXPECT_GT(files, 0);
}

TEST(SampleData, NoCommittedFileIsAlsoGenerated) {
    // Where a committed file lands, nothing is generated, not even under a
    // name that differs only in case (the game would find either).
    std::set<std::string> generated;
    for (const auto& o : sample::Outputs()) generated.insert(Lower(o.path));
    for (const auto& o : sample::FirstRunOutputs()) generated.insert(Lower(o.path));
    const auto data = sample::DataFiles(DataFolder());
    EXPECT_FALSE(data.empty());
    // Catches two entries of the committed data landing on one name, which the comparison with the
    // generated names would not show.
    std::set<std::string> laid;
    for (const auto& f : data) {
        EXPECT_FALSE(generated.count(Lower(f.path))) << f.path;
        EXPECT_TRUE(laid.insert(Lower(f.path)).second) << f.path;
    }
}

TEST(SampleData, SharedTextLandsInBothDataFolders) {
    const auto data = sample::DataFiles(DataFolder());
    std::set<std::string> paths;
    for (const auto& f : data) paths.insert(f.path);
    for (const char* name : {"initial.dat", "assign.dat", "edscr.dat", "RE1F.dat", "STAD1.dat"}) {
        EXPECT_TRUE(paths.count(std::string("material/DEF/") + name)) << name;
        EXPECT_TRUE(paths.count(std::string("material/") + name)) << name;
    }
    EXPECT_TRUE(paths.count("Orv.cfg"));
    // The folder name "shared" must not survive into the landing path; edscr.dat is expected in
    // the two data folders instead.
    EXPECT_FALSE(paths.count("shared/edscr.dat"));
}

TEST(SampleData, ALayOutMakesDeviceFilesOnceAndNeverTouchesWhatAPlayerWrote) {
    testsupport::TempProgramFolder folder;
    // Only material/DEF has a device.dat beforehand, so one layout covers both cases: the existing
    // file is kept and the missing one in material/ is made with its default text.
    folder.Write("material/DEF/device.dat", "JOYSTICK\r\nRETURN\r\n");
    for (const char* mine : {"material/DEF/save1.dat", "material/save2.dat", "material/DEF/record.dat",
                             "material/record.dat", "Setting.ini"})
        folder.Write(mine, "mine");
    std::ostringstream log;
    EXPECT_GT(sample::LayOut(folder.Path(), DataFolder(), log), 0);
    EXPECT_EQ(folder.Read("material/DEF/device.dat"), "JOYSTICK\r\nRETURN\r\n");
    EXPECT_EQ(folder.Read("material/device.dat"), "KEYBOARD\r\n\r\n");
    for (const char* mine : {"material/DEF/save1.dat", "material/save2.dat", "material/DEF/record.dat",
                             "material/record.dat", "Setting.ini"})
        EXPECT_EQ(folder.Read(mine), "mine") << mine;
    // Now the generated device.dat is changed as a player would change it. The second layout must
    // write nothing at all, and on failure the log names what it wrote.
    folder.Write("material/device.dat", "KEYBOARD\r\nRETURN\r\n");
    log.str("");
    EXPECT_EQ(sample::LayOut(folder.Path(), DataFolder(), log), 0) << log.str();
    EXPECT_EQ(folder.Read("material/device.dat"), "KEYBOARD\r\nRETURN\r\n");
    // The list names every file a layout writes, and nothing a player writes.
    const auto paths = sample::LayOutPaths(DataFolder());
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
        if (!entry.is_regular_file()) continue;
        // generic_string puts '/' between the folders on Windows too, as the entries of the list
        // have it.
        const std::string rel = entry.path().lexically_relative(folder.Path()).generic_string();
        const bool listed = std::find(paths.begin(), paths.end(), rel) != paths.end();
        const bool mine = rel == "Setting.ini" || rel.find("save") != std::string::npos ||
                          rel.find("record.dat") != std::string::npos;
        // Exactly one of the two must hold. Both true means the list claims a player's file; both
        // false means a file was laid out but not listed. device.dat counts as listed, although
        // later layouts leave it alone.
        EXPECT_NE(listed, mine) << rel;
    }
}

TEST(SampleData, TheGameFindsTheLaidOutFilesByTheNamesItUses) {
    // Laid out as the build does it: the generated files and a copy of the
    // committed tree, then looked up through the game's own name rules
    // (CP932 names, backslashes, from the program folder).
    testsupport::TempProgramFolder folder;
    std::ostringstream log;
    sample::LayOut(folder.Path(), DataFolder(), log);
    for (const char* name : {"Orv.cfg", "material\\DEF\\fade.bmp", "material\\Ombrel_6.mid", "cg/TitleKs1a.mag",
                             "cg/TitleKs1b.mag", "material\\DEF\\ki.wav", "material\\DEF\\pi.wav",
                             "material\\DEF\\kick.wav", "material\\Ombrel_8.mid", "material\\DEF\\m-map9.dat",
                             "material\\DEF\\edscr.dat", "material\\DEF\\f_ra001.bmp", "material\\DEF\\bod001.bmp",
                             "material\\DEF\\bod002.bmp", "material\\DEF\\initial.dat", "material\\initial.dat",
                             "material\\DEF\\stab1.wav", "material\\DEF\\stab2.wav", "material\\plt0001.bmp"}) {
        EXPECT_TRUE(platform::FindExisting(name).has_value()) << name;
    }
    // The lookup has to find folders as well as files. The ASSERT comes before the optional is
    // dereferenced.
    const auto def = platform::FindExisting("material\\DEF");
    ASSERT_TRUE(def.has_value());
    EXPECT_TRUE(fs::is_directory(*def));
}

}  // namespace
