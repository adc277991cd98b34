// The real game program on the laid-out sample: copied with the sample into
// a temporary program folder, started from another working folder under the
// dummy drivers, it shows the opening (about 14 s) and then the title menu
// on the sample's realm 10, keeps running for 20 s without a single message
// box (a title that could not load its map would stop with one) and ends in
// order on SIGTERM.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/SampleLayout.h"
#include "platform/files/Encoding.h"
#include "platform/files/ProfileFile.h"
#include "support/TempProgramFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Seconds on the system's monotonic clock (<chrono> does not build with the
// Shift-JIS execution character set).
double Seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The build tree's program folder lies beside tests/.
fs::path GameProgram() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "game"; }

// Lines of standard error that are message boxes ("[caption] text").
std::vector<std::string> Boxes(const std::string& errors) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < errors.size()) {
        std::size_t end = errors.find('\n', at);
        if (end == std::string::npos) end = errors.size();
        const std::string line = errors.substr(at, end - at);
        if (!line.empty() && line[0] == '[') out.push_back(line);
        at = end + 1;
    }
    return out;
}

TEST(GameOnSample, ShowsTheOpeningRunsTwentySecondsAndEndsInOrderOnSigterm) {
    ASSERT_TRUE(fs::exists(GameProgram())) << GameProgram();
    testsupport::TempProgramFolder folder;
    testsupport::LayOutSample(folder.Path());
    fs::copy_file(GameProgram(), folder.Path() + "game");
    const std::string program = folder.Path() + "game";
    const std::string errorsFile = folder.Path() + "stderr.txt";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0) env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // Started from elsewhere: the program finds its files by its own place.
    const auto before = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0);

    const double start = Seconds();
    int status = 0;
    bool endedByItself = false;
    while (Seconds() - start < 20.0) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            endedByItself = true;
            break;
        }
        usleep(50 * 1000);
    }
    if (!endedByItself) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    const std::string errors = folder.Read("stderr.txt");
    ASSERT_FALSE(endedByItself) << errors;
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    // The opening ends after about 14 s and the title then runs for the
    // rest of the 20 s: no box from either.
    EXPECT_TRUE(Boxes(errors).empty()) << errors;
    EXPECT_EQ(platform::GetProfileInt(folder.Path() + "Setting.ini", "C++Exception", "Break", -1), 0)
        << folder.Read("Setting.ini");
}

}  // namespace
