#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/SvApp.h"
#include "engine/SvAppTimeEx.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/HeadlessApp.h"
#include "platform/system/Clock.h"

namespace {

int Sum(const SvAppTimeEx& t) {
    int s = 0;
    for (int i = 0; i < t.GetFPS(); ++i) s += t.FrameMs(i);
    return s;
}

TEST(FrameTableTest, RatesAndTheirTables) {
    testsupport::FakeClock clock;
    SvAppTimeEx t;
    EXPECT_EQ(10, t.GetFPS());
    struct Case {
        int asked, fps, sum, low, high;
    } cases[] = {
        {0, 1, 1000, 1000, 1000},  {1, 1, 1000, 1000, 1000},   {-5, 1, 1000, 1000, 1000},
        {35, 35, 1000, 28, 29},    {100, 100, 1001, 10, 11},   {110, 110, 1001, 9, 10},
        {116, 116, 1001, 8, 9},    {120, 120, 1000, 8, 9},     {500, 120, 1000, 8, 9},
        {60, 60, 1000, 16, 17},
    };
    int previous = 10;
    for (const auto& c : cases) {
        EXPECT_EQ(previous, t.SetFPS(c.asked));
        previous = c.fps;
        EXPECT_EQ(c.fps, t.GetFPS());
        EXPECT_EQ(c.sum, Sum(t)) << c.asked;
        for (int i = 0; i < c.fps; ++i) {
            EXPECT_GE(t.FrameMs(i), c.low) << c.asked << " entry " << i;
            EXPECT_LE(t.FrameMs(i), c.high) << c.asked << " entry " << i;
        }
    }
}

// A clock whose fine counter stands still, as a broken multimedia timer.
class StuckClock : public testsupport::FakeClock {
public:
    std::uint32_t MonotonicMs() override { return 777; }
};

TEST(SysTimerTest, ProbeFallsBackToTheCoarseClock) {
    {
        StuckClock clock;
        SvSysTimer t;
        EXPECT_TRUE(SvSysTimer::UsesCoarseClock());
        clock.AdvanceMs(50);
        EXPECT_EQ(50u, t.Now());
    }
    testsupport::FakeClock clock;
    SvSysTimer t;
    EXPECT_FALSE(SvSysTimer::UsesCoarseClock());
    clock.AdvanceMs(12);
    EXPECT_EQ(12u, t.Now());
}

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetAppLayers();
        app = new SvApp;
        app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "timer", nullptr);
        hwnd = app->GetHandle();
        SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
        timer = new SvAppTimeEx;
        timer->SetFPS(35);
        timer->Reset();
        s_hwnd = hwnd;
    }
    void TearDown() override {
        delete timer;
        delete app;
        testsupport::ResetAppLayers();
    }
    std::uint32_t Ms() { return clock.MonotonicMs(); }

    static HWND s_hwnd;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    SvApp* app = nullptr;
    SvAppTimeEx* timer = nullptr;
    HWND hwnd = nullptr;
};
HWND FrameTimerTest::s_hwnd = nullptr;

TEST_F(FrameTimerTest, ThirtyFiveOnTimeFramesTakeOneSecond) {
    std::uint32_t start = Ms();
    int sleepsBefore = clock.Sleeps();
    for (int i = 0; i < 35; ++i) {
        clock.AdvanceMs(5);  // the frame's work
        EXPECT_TRUE(timer->FrameWait(true));
    }
    EXPECT_EQ(1000u, Ms() - start);
    // The wait sleeps rather than spinning: a few sleeps a frame.
    EXPECT_LE(clock.Sleeps() - sleepsBefore, 35 * 3);
    EXPECT_GT(clock.Sleeps() - sleepsBefore, 0);
    // The next cycle reports the drawn frames of this one.
    for (int i = 0; i < 35; ++i) timer->FrameWait(true);
    EXPECT_EQ(35, timer->GetDrawnFps());
}

TEST_F(FrameTimerTest, SlowFramesSkipButDrawOncePerSecondOfFrameTime) {
    std::vector<std::uint32_t> drawnTargets;
    int skipped = 0;
    for (int i = 0; i < 200; ++i) {
        clock.AdvanceMs(100);
        if (timer->FrameWait(true)) drawnTargets.push_back(timer->GetTarget());
        else ++skipped;
    }
    EXPECT_GT(skipped, 150);
    ASSERT_GE(drawnTargets.size(), 3u);
    for (size_t i = 1; i < drawnTargets.size(); ++i) {
        EXPECT_GT(drawnTargets[i] - drawnTargets[i - 1], 1000u);
        EXPECT_LE(drawnTargets[i] - drawnTargets[i - 1], 1029u);
    }
}

TEST_F(FrameTimerTest, OneLateFrameIsDrawnWhenWithinTwoFrameTimes) {
    clock.AdvanceMs(40);  // later than one frame, within two
    EXPECT_TRUE(timer->FrameWait(true));
    clock.AdvanceMs(80);  // more than two frame times of work
    EXPECT_FALSE(timer->FrameWait(true));
}

TEST_F(FrameTimerTest, ResetWaitsAFullFrameFromTheResetTime) {
    clock.AdvanceMs(5000);  // a long modal pause
    timer->Reset();
    std::uint32_t start = Ms();
    EXPECT_TRUE(timer->FrameWait(true));
    EXPECT_EQ(static_cast<std::uint32_t>(timer->FrameMs(0)), Ms() - start);
    EXPECT_TRUE(timer->Wait(28, true, true));
    EXPECT_FALSE(timer->Wait(0, true, true));  // no time left: not on time
}

TEST_F(FrameTimerTest, InactivePauseBlocksUntilActiveAndRestartsFromThere) {
    SendMessage(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    ASSERT_FALSE(SvApp::IsActive());
    std::uint32_t start = Ms();
    // Reactivation arrives from a window timer 300 ms later.
    SetTimer(hwnd, 5, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(s_hwnd, id);
        SendMessage(s_hwnd, WM_ACTIVATEAPP, TRUE, 0);
    });
    std::uint32_t before = timer->Now();
    timer->FrameWait(true);
    EXPECT_TRUE(SvApp::IsActive());
    EXPECT_GE(Ms() - start, 300u);
    // The target is the moment of reactivation, not the old frame's end.
    EXPECT_EQ(before + 300, timer->GetTarget());
    // Without pausing the wait runs through.
    SendMessage(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    std::uint32_t t0 = Ms();
    timer->Wait(20, false, true);
    EXPECT_LE(Ms() - t0, 20u);
}

TEST_F(FrameTimerTest, WaitPastTheThirtyTwoBitEndThrows) {
    clock.AdvanceMs(0xFFFFFFFFull - 50);
    try {
        timer->WaitUntil(100, true, true);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ("SvAppTimeEx:time Overflow/dword", text);
    }
    EXPECT_FALSE(timer->WaitUntil(20, true, true));  // one that fits still waits
}

TEST_F(FrameTimerTest, QuitDuringAWaitEndsIt) {
    SetTimer(hwnd, 6, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(s_hwnd, id);
        PostQuitMessage(0);
    });
    std::uint32_t start = Ms();
    EXPECT_TRUE(timer->WaitUntil(1000, true, true));
    EXPECT_TRUE(SvApp::IsQuitting());
    EXPECT_LT(Ms() - start, 1000u);
    // Quitting also ends a pause while inactive.
    SendMessage(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(timer->WaitUntil(50, true, true));
}

// A clock that moves on every reading, as a preempted or stopped process
// sees it; it records the longest sleep asked of it.
class TickingClock : public platform::IClock {
public:
    explicit TickingClock(std::uint64_t stepUs) : m_step(stepUs), m_previous(&platform::Clock()) {
        platform::SetClock(this);
    }
    ~TickingClock() override { platform::SetClock(m_previous); }
    std::uint32_t MonotonicMs() override { return static_cast<std::uint32_t>(Read() / 1000u); }
    std::uint32_t CoarseMs() override { return MonotonicMs(); }
    std::uint64_t MonotonicUs() override { return Read(); }
    std::uint32_t TickCount() override { return MonotonicMs(); }
    void SleepUntilUs(std::uint64_t deadlineUs) override {
        if (deadlineUs > m_us) {
            m_longestSleepUs = std::max(m_longestSleepUs, deadlineUs - m_us);
            m_us = deadlineUs;
        }
    }
    std::uint64_t LongestSleepUs() const { return m_longestSleepUs; }
    void Work(std::uint64_t us) { m_us += us; }

private:
    std::uint64_t Read() { return m_us += m_step; }
    std::uint64_t m_us = 5000000;
    std::uint64_t m_step;
    platform::IClock* m_previous;
    std::uint64_t m_longestSleepUs = 0;
};

TEST_F(FrameTimerTest, AClockThatMovesOnEveryReadNeverSleepsPastTheFrame) {
    for (std::uint64_t step : {100u, 300u, 700u, 1000u, 1300u}) {
        SCOPED_TRACE(step);
        TickingClock ticking(step);
        SvAppTimeEx t;
        t.SetFPS(35);
        t.Reset();
        // Frames whose work ends at every phase of a millisecond.
        for (int frame = 0; frame < 300; ++frame) {
            ticking.Work(static_cast<std::uint64_t>(frame) * 7919u % 31000u);
            t.FrameWait(true);
        }
        // Short waits from every phase.
        for (int i = 0; i < 300; ++i) {
            ticking.Work(static_cast<std::uint64_t>(i) * 37u % 1000u);
            EXPECT_FALSE(t.WaitUntil(1 + i % 3, true, true));
        }
        // No sleep is longer than one frame (29 ms at 35 frames a second).
        EXPECT_LE(ticking.LongestSleepUs(), 29000u);
    }
}

// On the real clock a message posted from another thread (as a termination
// signal's close request is) ends the sleep at once.
TEST_F(FrameTimerTest, APostedMessageEndsTheSleepAtOnce) {
    platform::SetClock(nullptr);
    {
        SvAppTimeEx t;
        const std::uint32_t start = timeGetTime();
        std::thread poster([] {
            Sleep(30);
            PostQuitMessage(0);
        });
        EXPECT_TRUE(t.WaitUntil(20000, true, true));
        poster.join();
        EXPECT_LT(timeGetTime() - start, 10000u);
    }
    platform::SetClock(&clock);
}

}  // namespace
