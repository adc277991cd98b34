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

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The committed data beside this test's source: <repo>/sample/data.
fs::path DataFolder() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "sample" / "data"; }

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
        EXPECT_NE(path.front(), '/');
        EXPECT_EQ(path.find('\\'), std::string::npos);
        EXPECT_EQ(path.find(".."), std::string::npos);
    }
    for (const char* expected : {"cg/TitleKs1a.mag", "cg/TitleKs1b.mag", "material/Ombrel_6.mid", "material/DEF/fade.bmp"})
        EXPECT_TRUE(seen.count(Lower(expected))) << expected;
}

TEST(SampleOutputs, EveryFileIsTheSameOnEveryRun) {
    for (const auto& o : sample::Outputs()) {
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
        const sample::Bytes want = o.make();
        EXPECT_EQ(folder.Read(o.path), std::string(want.begin(), want.end())) << o.path;
    }
    const fs::path fade = fs::path(folder.Path()) / "material/DEF/fade.bmp";
    const auto stamp = fs::last_write_time(fade);
    EXPECT_EQ(sample::WriteOutputs(folder.Path(), log), 0);
    EXPECT_EQ(fs::last_write_time(fade), stamp);

    folder.Write("material/DEF/fade.bmp", "damaged");
    fs::remove(fs::path(folder.Path()) / "cg/TitleKs1b.mag");
    log.str("");
    EXPECT_EQ(sample::WriteOutputs(folder.Path(), log), 2);
    EXPECT_EQ(log.str(), "wrote cg/TitleKs1b.mag\nwrote material/DEF/fade.bmp\n");
    EXPECT_FALSE(fs::exists(fade.string() + ".tmp"));
}

TEST(SampleOutputs, AFileThatCannotBeWrittenIsReported) {
    testsupport::TempProgramFolder folder;
    folder.Write("cg", "a file where the folder should be");
    std::ostringstream log;
    EXPECT_THROW(sample::WriteOutputs(folder.Path(), log), std::runtime_error);
}

TEST(SampleData, CommittedTextIsShiftJisWithCrLf) {
    ASSERT_TRUE(fs::is_directory(DataFolder())) << DataFolder();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = ReadFile(entry.path());
        SCOPED_TRACE(entry.path().string());
        std::string utf8;
        EXPECT_TRUE(platform::Cp932ToUtf8(bytes, utf8));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "CR without LF at " << i;
            }
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF without CR at " << i;
            }
        }
        EXPECT_TRUE(bytes.empty() || bytes.back() == '\n') << "last line without CR LF";
    }
    EXPECT_GT(files, 0);
}

TEST(SampleData, NoCommittedFileIsAlsoGenerated) {
    for (const auto& o : sample::Outputs()) {
        fs::path committed = DataFolder() / o.path;
        EXPECT_FALSE(fs::exists(committed)) << o.path;
        // Nor one that differs only in case.
        if (!fs::is_directory(committed.parent_path())) continue;
        for (const auto& entry : fs::directory_iterator(committed.parent_path())) {
            EXPECT_NE(Lower(entry.path().filename().string()), Lower(committed.filename().string()));
        }
    }
}

TEST(SampleData, TheGameFindsTheLaidOutFilesByTheNamesItUses) {
    // Laid out as the build does it: the generated files and a copy of the
    // committed tree, then looked up through the game's own name rules
    // (CP932 names, backslashes, from the program folder).
    testsupport::TempProgramFolder folder;
    std::ostringstream log;
    sample::WriteOutputs(folder.Path(), log);
    fs::copy(DataFolder(), folder.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* name : {"Orv.cfg", "material\\DEF\\fade.bmp", "material\\Ombrel_6.mid", "cg/TitleKs1a.mag",
                             "cg/TitleKs1b.mag", "material\\DEF\\ki.wav", "material\\DEF\\pi.wav",
                             "material\\DEF\\kick.wav", "material\\Ombrel_8.mid", "material\\DEF\\m-map9.dat",
                             "material\\DEF\\edscr.dat", "material\\DEF\\f_ra001.bmp", "material\\DEF\\bod001.bmp",
                             "material\\DEF\\bod002.bmp"}) {
        EXPECT_TRUE(platform::FindExisting(name).has_value()) << name;
    }
    const auto def = platform::FindExisting("material\\DEF");
    ASSERT_TRUE(def.has_value());
    EXPECT_TRUE(fs::is_directory(*def));
}

}  // namespace
