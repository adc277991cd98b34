/*
 * Checks the order and lifetime rules of the window message layer: posted, sent, timer and quit
 * messages. A recording procedure notes what it receives in the running test's vector, reached
 * through a global pointer. The tests read queued messages straight from the MSG and do not
 * dispatch them, so that vector shows only what the layer delivers directly.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/window/Messages.h"
#include "support/FakeClock.h"

namespace {

std::vector<UINT>* g_seen = nullptr;

LRESULT CALLBACK_Record(HWND, UINT msg, WPARAM, LPARAM) {
    if (g_seen) g_seen->push_back(msg);
    // The distinct 42 lets a test recognise the procedure's own result coming back through
    // SendMessage.
    return msg == WM_USER ? 42 : 0;
}

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageLayer();
        g_seen = &seen;
    }
    void TearDown() override {
        // Cleared before the reset, so that nothing sent during it is recorded.
        g_seen = nullptr;
        platform::ResetMessageLayer();
    }
    std::vector<UINT> seen;
};

TEST_F(MessagesTest, PostedInOrderSentAtOnceQuitLast) {
    HWND w = platform::CreateMessageWindow(CALLBACK_Record);
    EXPECT_EQ(std::vector<UINT>{WM_CREATE}, seen);
    PostMessage(w, WM_PAINT, 0, 0);
    PostMessage(w, WM_KEYDOWN, VK_ESCAPE, 0);
    PostQuitMessage(0);
    // Answered at once, although three messages are still waiting in the queue.
    EXPECT_EQ(42, SendMessage(w, WM_USER, 0, 0));
    MSG m;
    std::vector<UINT> order;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) order.push_back(m.message);
    EXPECT_EQ((std::vector<UINT>{WM_PAINT, WM_KEYDOWN, WM_QUIT}), order);
}

TEST_F(MessagesTest, CloseDestroysAndDropsQueuedMessages) {
    HWND w = platform::CreateMessageWindow(CALLBACK_Record);
    PostMessage(w, WM_PAINT, 0, 0);
    // Called directly, so WM_CLOSE itself is not recorded, only the destroy messages it leads to.
    DefWindowProc(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ((std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}), seen);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    HWND w2 = platform::CreateMessageWindow(CALLBACK_Record);
    EXPECT_NE(w, w2);  // handles are never reused
}

TEST_F(MessagesTest, TimersFireOnTheClockAfterQueuedMessages) {
    testsupport::FakeClock clock;
    HWND w = platform::CreateMessageWindow(CALLBACK_Record);
    SetTimer(w, 3213, 2250, nullptr);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(2250u, platform::NextTimerDelayMs());
    clock.AdvanceMs(2250);
    // Posted after the timer fell due, yet it must come out first.
    PostMessage(w, WM_PAINT, 0, 0);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_PAINT, m.message);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_TIMER, m.message);
    EXPECT_EQ(3213u, m.wParam);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // re-armed
    // Waiting with only a timer set sleeps on the clock to its deadline.
    WaitMessage();
    // The test did not advance the clock again, so the wait itself must have moved it the next
    // 2250 ms.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_TIMER, m.message);
    EXPECT_TRUE(KillTimer(w, 3213));
    EXPECT_FALSE(KillTimer(w, 3213));
    // With no timer left the delay is UINT32_MAX, not 0.
    EXPECT_EQ(UINT32_MAX, platform::NextTimerDelayMs());
}

TEST_F(MessagesTest, PostFromAnotherThreadWakesGetMessage) {
    HWND w = platform::CreateMessageWindow(CALLBACK_Record);
    // The post may land before or during the wait in GetMessage; either order must pass.
    std::thread t([w] { PostMessage(w, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 7); });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    t.join();
    EXPECT_EQ(MM_MCINOTIFY, m.message);
    EXPECT_EQ(7, m.lParam);
    PostQuitMessage(3);
    // GetMessage returns 0 for WM_QUIT but still fills in the message, with the exit code in
    // wParam.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(3u, m.wParam);
}

}  // namespace
