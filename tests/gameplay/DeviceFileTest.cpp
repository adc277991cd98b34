// device.dat's two lines (input device, clear marker) as the playing scene
// and the title menu read them: the 127-byte limit, over-long, short, cut
// and missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/GetProgramDirectory.h"
#include "gameplay/DeviceFile.h"
#include "support/TempProgramFolder.h"

namespace {

struct Lines {
    std::string first, second;
};

class DeviceFile : public ::testing::Test {
protected:
    Lines Read(const char* name = "device.dat") {
        char first[gameplay::kDeviceLineBytes];
        char second[gameplay::kDeviceLineBytes];
        // The buffers start full of 'x' and hold no zero byte, so the checks below find a
        // terminator only if ReadDeviceLines wrote one. Zeroed buffers would hide a missing
        // terminator.
        std::memset(first, 'x', sizeof first);
        std::memset(second, 'x', sizeof second);
        gameplay::ReadDeviceLines((GetProgramDirectory() + name).c_str(), first, second);
        // Both lines always end within their buffers.
        EXPECT_NE(nullptr, std::memchr(first, 0, sizeof first));
        EXPECT_NE(nullptr, std::memchr(second, 0, sizeof second));
        return Lines{first, second};
    }
    // A new fixture object is made for each test, so no device.dat carries over between tests.
    // Read looks in GetProgramDirectory(), which has to be the folder this member writes to.
    testsupport::TempProgramFolder folder;
};

TEST_F(DeviceFile, LinesByLength) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string first, second;
    };
    // Lengths on both sides of the limit: 128 loses one byte and 130 loses three, so a reader that
    // coped with a single excess byte would still fail on 130.
    const std::string s127(127, 'a'), s128(128, 'b'), s130(130, 'c');
    const Case cases[] = {
        {"two lines", "KEYBOARD\r\nRETURN\r\n", "KEYBOARD", "RETURN"},
        {"127 bytes stay whole", s127 + "\r\nRETURN\r\n", s127, "RETURN"},
        {"128 bytes lose the last", s128 + "\r\nRETURN\r\n", s128.substr(0, 127), "RETURN"},
        // The rest of a long line is dropped, not taken for line 2.
        {"130 bytes keep line 2", s130 + "\r\nRETURN\r\n", s130.substr(0, 127), "RETURN"},
        {"a long second line", "JOYSTICK\r\n" + s130 + "\r\n", "JOYSTICK", s130.substr(0, 127)},
        {"no line end at all", "JOYSTICK", "JOYSTICK", ""},
        {"one line", "JOYSTICK\r\n", "JOYSTICK", ""},
        {"an empty first line", "\r\nRETURN", "", "RETURN"},
        {"CR without LF", "A\rB\r", "A", "B"},
        {"a third line is not read", "A\r\nB\r\nC\r\n", "A", "B"},
        {"LF alone is no line end", "A\nB\r\nC", "A\nB", "C"},
        {"a cut long line", s130, s130.substr(0, 127), ""},
        {"empty file", "", "", ""},
    };
    for (const Case& c : cases) {
        folder.Write("device.dat", c.bytes);
        const Lines lines = Read();
        EXPECT_EQ(c.first, lines.first) << c.label;
        EXPECT_EQ(c.second, lines.second) << c.label;
    }
}

TEST_F(DeviceFile, AMissingFileGivesTwoEmptyLines) {
    const Lines lines = Read("absent.dat");
    EXPECT_EQ("", lines.first);
    EXPECT_EQ("", lines.second);
}

TEST_F(DeviceFile, AZeroByteEndsTheTextOfALine) {
    folder.Write("device.dat", std::string("KEY\0BOARD\r\nRETURN\r\n", 19));
    const Lines lines = Read();
    EXPECT_EQ("KEY", lines.first);
    EXPECT_EQ("RETURN", lines.second);
}

}  // namespace
