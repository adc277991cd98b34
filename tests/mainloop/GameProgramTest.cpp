// The real game program, copied into a temporary program folder (its
// program folder is its own), runs under the dummy drivers and ends in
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

#include "platform/files/Encoding.h"
#include "platform/files/ProfileFile.h"
#include "support/ProgramProcess.h"
#include "support/TempProgramFolder.h"


namespace {

namespace fs = std::filesystem;
using testsupport::CatchesTermination;

fs::path GameProgram() { return testsupport::BuiltProgram("game"); }

struct RunResult {
    int status = -1;
    std::string errors;
};

// Starts the copy, waits until it serves termination signals and its
// standard error shows `ready`, sends sig and waits for the end.
RunResult StartAndSignal(const testsupport::TempProgramFolder& folder, const std::string& ready, int sig) {
    RunResult run;
    const std::string program = folder.Path() + "game";
    const std::string errors = folder.Path() + "stderr.txt";
    // From another working folder: the program must find its files by its
    // own location.
    const pid_t pid = testsupport::SpawnHeadless(program, errors);
    if (pid == 0) return run;
    for (int waited = 0; waited < 60000; waited += 20) {
        run.errors = folder.Read("stderr.txt");
        if (CatchesTermination(pid) && run.errors.find(ready) != std::string::npos) break;
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) == pid) {  // ended by itself
            run.status = st;
            return run;
        }
        usleep(20 * 1000);
    }
    // Some frames into the loop.
    usleep(1000 * 1000);
    kill(pid, sig);
    waitpid(pid, &run.status, 0);
    run.errors = folder.Read("stderr.txt");
    return run;
}

TEST(GameProgramTest, EndsInOrderOnATerminationSignal) {
    ASSERT_TRUE(fs::exists(GameProgram())) << GameProgram();
    struct Case {
        const char* name;
        const char* settings;
        const char* ready;  // what the program shows on standard error once it runs
        bool sleepMode;
    };
    const Case cases[] = {
        {"scene loop", "[System]\r\nCanselSleepMode=1\r\n[C++Exception]\r\nBreak=1\r\n", "", false},
        // Nobody answers the crash question: its default, sleep mode.
        {"sleep mode", "[C++Exception]\r\nBreak=1\r\n", "[Ombrel", true},  // the box's caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProgramFolder folder;
        // The program with the sample data laid out beside it.
        fs::copy(GameProgram().parent_path(), folder.Path(), fs::copy_options::recursive);
        folder.Write("Setting.ini", c.settings);
        RunResult run = StartAndSignal(folder, c.ready, SIGTERM);
        ASSERT_TRUE(WIFEXITED(run.status)) << run.errors;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
        const std::string question = platform::Cp932ToUtf8Lossy("スリープモードで起動しますか");
        EXPECT_EQ(run.errors.find(question) != std::string::npos, c.sleepMode) << run.errors;
        const std::string settings = folder.Path() + "Setting.ini";
        EXPECT_EQ(platform::GetProfileInt(settings, "C++Exception", "Break", -1), 0) << folder.Read("Setting.ini");
    }
}

}  // namespace
