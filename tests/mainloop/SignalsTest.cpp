// Ending from outside and processor faults inside the guarded span.
#include <signal.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "Fixture.h"
#include "app/SceneId.h"
#include "app/RunProgram.h"
#include "app/WinMain.h"
#include "platform/window/AppState.h"
#include "platform/system/FaultMarker.h"
#include "platform/system/TerminationSignals.h"

namespace mainloop_test {
namespace {

using SignalsTest = MainLoopTest;

#if defined(__SANITIZE_ADDRESS__)
const char* const kSanitizerReport = "AddressSanitizer: SEGV";
#else
const char* const kSanitizerReport = "";
#endif

struct sigaction CurrentAction(int sig) {
    struct sigaction sa{};
    sigaction(sig, nullptr, &sa);
    return sa;
}

bool SameAction(const struct sigaction& a, const struct sigaction& b) {
    // The C library adds its own return trampoline flag whenever it sets
    // an action.
    const int ignored = 0x04000000;  // SA_RESTORER, not in the public headers
    return a.sa_handler == b.sa_handler && a.sa_sigaction == b.sa_sigaction &&
           (a.sa_flags & ~ignored) == (b.sa_flags & ~ignored);
}

TEST_F(SignalsTest, ATerminationSignalEndsTheProgramInOrderWithoutAsking) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        TearDown();
        SetUp();
        struct sigaction before = CurrentAction(sig);
        folder->Write("Setting.ini", "[System]\r\nCanselSleepMode=1\r\n[C++Exception]\r\nBreak=1\r\n");
        static int signalNumber;
        static int answerAfterSignal;
        signalNumber = sig;
        answerAfterSignal = 0;
        RegisterScene(SCENE_OPENING, {nullptr, [this](ScriptedScene&, int n) {
                                          if (n == 2) {
                                              raise(signalNumber);
                                              // A box opened now takes its default button unseen.
                                              answerAfterSignal =
                                                  host->MessageBox("?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
                                          }
                                      }});
        EXPECT_EQ(RunProgram(*host, SW_SHOW), 0);
        EXPECT_TRUE(platform::QuitRequested());
        EXPECT_EQ(answerAfterSignal, IDNO);
        EXPECT_TRUE(boxes->Boxes().empty());  // neither that box nor the close question
        EXPECT_NE(TraceText().find("closed"), std::string::npos);
        EXPECT_EQ(Break(), 0);
        EXPECT_TRUE(SameAction(CurrentAction(sig), before));
    }
}

TEST_F(SignalsTest, ASignalBeforeTheWindowExistsClosesItOnceItDoes) {
    platform::TerminationWatch watch;
    raise(SIGTERM);
    host->CreateMainWindow(0, 0, "t");
    watch.SetTarget(host->window);
    // The watcher posts from its own thread: wait for the request.
    for (int i = 0; i < 2000 && !host->quit; ++i) {
        host->PumpMessages();
        usleep(1000);
    }
    EXPECT_TRUE(host->quit);
    EXPECT_TRUE(boxes->Boxes().empty());
}

// Raises the signal, or makes the processor fault, inside the span.
void FaultIn(ScriptedHost& host, int sig, bool realFault) {
    RegisterScene(SCENE_OPENING, {nullptr, [sig, realFault](ScriptedScene&, int n) {
                                      if (n < 2) return;
                                      if (realFault) {
                                          // A page that may not be touched: a fault of the
                                          // processor, not a check of the compiler's.
                                          void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                                          *static_cast<volatile int*>(page) = 1;
                                      }
                                      raise(sig);
                                  }});
    RunProgram(host, SW_SHOW);
}

TEST_F(SignalsTest, AProcessorFaultInTheGuardedSpanLeavesTheCrashMarker) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    struct Case {
        int sig;
        bool realFault;
    };
    for (Case c : {Case{SIGSEGV, false}, Case{SIGSEGV, true}, Case{SIGFPE, false}, Case{SIGBUS, false},
                   Case{SIGILL, false}}) {
        SCOPED_TRACE(::testing::Message() << c.sig << (c.realFault ? " fault" : " raised"));
        folder->Write("Setting.ini", "; settings\r\n[System]\r\nDrawSkip=1\r\n[C++Exception]\r\nBreak=0\r\n[BGM]\r\nEnableCD=0");
        // Handed on: to the sanitizer's report where there is one, else to
        // the system's default action.
        EXPECT_DEATH(FaultIn(*host, c.sig, c.realFault), c.sig == SIGSEGV ? kSanitizerReport : "");
        EXPECT_EQ(Break(), 1);
        // The rest of the file is kept as it was at the time of the fault.
        EXPECT_EQ(folder->Read("Setting.ini"),
                  "; settings\r\n[System]\r\nDrawSkip=1\r\n[C++Exception]\r\nBreak=1\r\n[BGM]\r\nEnableCD=0");
    }
}

TEST_F(SignalsTest, ASettingChangedDuringTheRunSurvivesTheFault) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    folder->Write("Setting.ini", "[System]\r\nDrawSkip=0\r\n");
    RegisterScene(SCENE_OPENING, {nullptr, [this](ScriptedScene&, int n) {
                                      if (n == 1) {
                                          host->SetSection("System");
                                          host->WriteInt("VSync", 1);  // as the window menu writes at once
                                      }
                                      if (n == 2) raise(SIGSEGV);
                                  }});
    EXPECT_DEATH(RunProgram(*host, SW_SHOW), "");
    EXPECT_EQ(folder->Read("Setting.ini"), "[System]\r\nDrawSkip=0\r\nVSync=1\r\n[C++Exception]\r\nBreak=1\r\n");
}

TEST_F(SignalsTest, AnUnreadableFileGetsThePreparedImage) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    folder->Write("Setting.ini", "[System]\r\nDrawSkip=2\r\n");
    const std::string path = SettingsPath();
    EXPECT_DEATH(
        {
            platform::FaultMarkerGuard guard(path, "C++Exception", "Break", "1");
            unlink(path.c_str());  // nothing to read at the time of the fault
            raise(SIGSEGV);
        },
        "");
    EXPECT_EQ(folder->Read("Setting.ini"), "[System]\r\nDrawSkip=2\r\n[C++Exception]\r\nBreak=1\r\n");
}

// Only the marker line changes, however large the file: over 64 KiB, at the
// handler's limit and (kept whole, without the marker) past it; a file
// without the owner's write bit is not touched.
TEST_F(SignalsTest, ALargeFileKeepsEverythingButTheMarkerLine) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    std::string comments;
    while (comments.size() < 200 * 1024) comments += "; a long comment line that the player wrote by hand\r\n";
    struct Case {
        std::string before;
        std::string after;
        mode_t mode;
    } cases[] = {
        {"[System]\r\n" + comments + "[C++Exception]\r\nBreak=0\r\n[BGM]\r\nEnableCD=0\r\n",
         "[System]\r\n" + comments + "[C++Exception]\r\nBreak=1\r\n[BGM]\r\nEnableCD=0\r\n", 0644},
        {"[System]\r\n" + comments + comments + comments + comments + comments + comments,
         "[System]\r\n" + comments + comments + comments + comments + comments + comments, 0644},
        {"[C++Exception]\r\nBreak=0\r\n", "[C++Exception]\r\nBreak=0\r\n", 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.size());
        folder->Write("Setting.ini", c.before);
        const std::string path = SettingsPath();
        ASSERT_EQ(0, chmod(path.c_str(), c.mode));
        EXPECT_DEATH(
            {
                platform::FaultMarkerGuard guard(path, "C++Exception", "Break", "1");
                raise(SIGSEGV);
            },
            "");
        EXPECT_TRUE(folder->Read("Setting.ini") == c.after);
        EXPECT_FALSE(folder->Exists("Setting.ini.tmp"));
        struct stat st;
        ASSERT_EQ(0, stat(path.c_str(), &st));
        EXPECT_EQ(c.mode, st.st_mode & 0777);
        chmod(path.c_str(), 0644);
    }
}

TEST_F(SignalsTest, TheFaultHandlersAreInstalledOnlyAroundTheGuardedSpan) {
    struct sigaction before = CurrentAction(SIGSEGV);
    struct sigaction during {};
    RegisterScene(SCENE_OPENING, {nullptr, [&during](ScriptedScene& s, int) {
                                      during = CurrentAction(SIGSEGV);
                                      s.ReturnScene();
                                  }});
    RunProgram(*host, SW_SHOW);
    EXPECT_FALSE(SameAction(during, before));
    EXPECT_TRUE(SameAction(CurrentAction(SIGSEGV), before));
}

}  // namespace
}  // namespace mainloop_test
