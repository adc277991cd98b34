// Screenshot names, the time stamp and the beeps, in a temporary program
// folder with a surface that records what it is asked to do.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/Screenshot.h"
#include "engine/SvFileWriter.h"
#include "support/BeepCounter.h"
#include "support/TempProgramFolder.h"

namespace {

// Stands in for the picture source of TakeScreenshot and records the stamps, paths and 32-bit flag
// it is given. Save really creates a small file, so a second screenshot in the same folder finds
// the first name taken. The tests fill a temporary folder, take a screenshot and compare the
// returned name, the record and the number of beeps.
class FakeSurface : public IScreenshotSurface {
public:
    void DrawStamp(const char* text) override { stamps.push_back(text); }
    bool Save(const char* path, bool with32) override {
        saved.push_back(path);
        last32 = with32;
        // The path is recorded before this, so a failed attempt still counts in saved.
        if (fail) return false;
        SvFileWriter writer;
        if (writer.Create(path)) return false;
        writer.Write("BM", 2);
        writer.Close();
        return true;
    }
    std::vector<std::string> stamps, saved;
    bool last32 = false;
    bool fail = false;
};

// Holds the local time still for one scope; the destructor lifts it even when an ASSERT leaves the
// test early.
struct FixedTime {
    explicit FixedTime(const SYSTEMTIME& t) { platform::SetFixedLocalTime(&t); }
    ~FixedTime() { platform::SetFixedLocalTime(nullptr); }
};

TEST(Screenshot, NamesAndStamp) {
    EXPECT_EQ("capture000.bmp", CaptureName(0));
    EXPECT_EQ("capture007.bmp", CaptureName(7));
    EXPECT_EQ("capture042.bmp", CaptureName(42));
    EXPECT_EQ("capture999.bmp", CaptureName(999));
    // The third field is the day of the week, which the text leaves out. Nothing is padded: 45
    // milliseconds read ".45", not ".045".
    SYSTEMTIME t{2024, 3, 0, 5, 7, 8, 9, 45};
    EXPECT_EQ("2024/3/5 7:8:9.45", FormatCaptureTime(t));
    SYSTEMTIME u{1999, 12, 0, 31, 23, 59, 59, 999};
    EXPECT_EQ("1999/12/31 23:59:59.999", FormatCaptureTime(u));
}

TEST(Screenshot, FirstFreeNameIsWritten) {
    testsupport::TempProgramFolder dir;
    testsupport::BeepCounter beeps;
    FixedTime time(SYSTEMTIME{2024, 1, 0, 2, 3, 4, 5, 6});
    for (int n = 0; n < 5; ++n) dir.Write(CaptureName(n), "old");

    FakeSurface surface;
    EXPECT_EQ("capture005.bmp", TakeScreenshot(surface, true));
    EXPECT_TRUE(surface.last32);
    EXPECT_EQ(std::vector<std::string>{"2024/1/2 3:4:5.6"}, surface.stamps);
    EXPECT_TRUE(dir.Exists("capture005.bmp"));
    EXPECT_EQ("old", dir.Read("capture004.bmp"));
    EXPECT_EQ(0, beeps.Count());

    // The next one takes the next name.
    EXPECT_EQ("capture006.bmp", TakeScreenshot(surface, false));
    EXPECT_FALSE(surface.last32);
}

TEST(Screenshot, TakenMeansExisting) {
    testsupport::TempProgramFolder dir;
    testsupport::BeepCounter beeps;
    // A read-only screenshot, one of another letter case and a folder all
    // hold their names; none of them is overwritten.
    dir.Write("capture000.bmp", "keep");
    ASSERT_EQ(0, chmod((dir.Path() + "capture000.bmp").c_str(), 0444));
    dir.Write("CAPTURE001.BMP", "keep");
    // Writing a file inside it makes capture002.bmp a folder.
    dir.Write("capture002.bmp/inside", "x");

    FakeSurface surface;
    // 000, 001 and 002 are held in three different ways, so 003 is the first free name.
    EXPECT_EQ("capture003.bmp", TakeScreenshot(surface, false));
    EXPECT_EQ("keep", dir.Read("capture000.bmp"));
    EXPECT_EQ(0, beeps.Count());
}

TEST(Screenshot, AllNamesTakenBeepsAndWritesNothing) {
    testsupport::TempProgramFolder dir;
    testsupport::BeepCounter beeps;
    for (int n = 0; n < kCaptureNames; ++n) dir.Write(CaptureName(n), "old");

    FakeSurface surface;
    EXPECT_EQ("", TakeScreenshot(surface, false));
    EXPECT_EQ(1, beeps.Count());
    EXPECT_EQ(0xFFFFFFFFu, beeps.LastType());
    EXPECT_TRUE(surface.saved.empty());
    // The stamp is drawn only once a name is found; with none free the picture stays untouched.
    EXPECT_TRUE(surface.stamps.empty());
}

TEST(Screenshot, FailedWriteBeeps) {
    testsupport::TempProgramFolder dir;
    testsupport::BeepCounter beeps;
    FakeSurface surface;
    surface.fail = true;
    EXPECT_EQ("", TakeScreenshot(surface, false));
    // One attempt only: a failed write does not move on to the next name.
    EXPECT_EQ(1u, surface.saved.size());
    EXPECT_EQ(1, beeps.Count());
}

}  // namespace
