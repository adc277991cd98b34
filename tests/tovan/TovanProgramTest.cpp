// The real tovan program, copied with the laid-out sample into a temporary
// program folder, runs under the dummy drivers without a box and ends in
// order when the session ends it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramProcess.h"
#include "support/TempProgramFolder.h"


namespace {

namespace fs = std::filesystem;
using testsupport::CatchesTermination;

fs::path TovanProgram() { return testsupport::BuiltProgram("tovan"); }

TEST(TovanProgramTest, RunsOnTheSampleWithoutABoxAndEndsInOrderOnATerminationSignal) {
    ASSERT_TRUE(fs::exists(TovanProgram())) << TovanProgram();
    testsupport::TempProgramFolder folder;
    fs::copy(TovanProgram().parent_path(), folder.Path(), fs::copy_options::recursive);
    folder.Write("material/device.dat", "JOYSTICK\r\nmark\r\n");
    const std::string program = folder.Path() + "tovan";
    const std::string errors = folder.Path() + "stderr.txt";
    const pid_t pid = testsupport::SpawnHeadless(program, errors);
    ASSERT_NE(pid, 0);

    int status = -1;
    bool ended = false;
    for (int waited = 0; waited < 60000 && !CatchesTermination(pid); waited += 20) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        usleep(20 * 1000);
    }
    ASSERT_FALSE(ended) << folder.Read("stderr.txt");
    // Fifteen seconds of title: attract, menu, the tune's loops.
    for (int i = 0; i < 150 && !ended; ++i) {
        usleep(100 * 1000);
        if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
    }
    ASSERT_FALSE(ended) << "ended by itself: " << folder.Read("stderr.txt");
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    const std::string text = folder.Read("stderr.txt");
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_EQ(text.find('['), std::string::npos) << text;  // no box
    EXPECT_EQ(folder.Read("material/device.dat"), "JOYSTICK\r\nmark\r\n");
}

}  // namespace
