// The asynchronous key-state table fed by SDL events: held and pressed bits,
// sides folded into Shift/Ctrl/Alt, focus loss and gain, and a read that
// queues window messages without dispatching them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/AppState.h"
#include "platform/window/KeyState.h"
#include "platform/window/Messages.h"
#include "support/SdlInput.h"

namespace {

using testsupport::PushFocus;
using testsupport::PushKey;
using testsupport::PushMouseButton;

constexpr SHORT kHeld = static_cast<SHORT>(0x8000);

class KeyStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok()) << SDL_GetError();
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
    }
    void TearDown() override {
        platform::SetHeldInput(nullptr);
        platform::SetEventSource(nullptr);
        platform::ResetMessageLayer();
        platform::ResetKeyState();
    }
    testsupport::SdlVideoSession sdl;
};

TEST_F(KeyStateTest, HeldBitAndPressedBitClearedByTheRead) {
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), kHeld | 1);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), kHeld);     // pressed bit read once
    PushKey(SDL_SCANCODE_ESCAPE, true, true);          // auto-repeat is no new press
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), kHeld);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);

    // Tapped between two reads: not held, but the press is still reported.
    PushKey(SDL_SCANCODE_T, true);
    PushKey(SDL_SCANCODE_T, false);
    EXPECT_EQ(GetAsyncKeyState('T'), 1);
    EXPECT_EQ(GetAsyncKeyState('T'), 0);
    // Each key keeps its own pressed bit.
    PushKey(SDL_SCANCODE_Q, true);
    EXPECT_EQ(GetAsyncKeyState(VK_END), 0);
    EXPECT_EQ(GetAsyncKeyState('Q'), kHeld | 1);
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
    EXPECT_EQ(GetAsyncKeyState(-5), 0);
}

TEST_F(KeyStateTest, EitherSideHoldsTheGenericKey) {
    struct Case {
        SDL_Scancode left, right;
        int generic, leftVk, rightVk;
    };
    for (Case c : {Case{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
                   Case{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                   Case{SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, VK_MENU, VK_LMENU, VK_RMENU}}) {
        PushKey(c.left, true);
        PushKey(c.right, true);
        EXPECT_EQ(GetAsyncKeyState(c.generic), kHeld | 1) << c.generic;
        EXPECT_EQ(GetAsyncKeyState(c.rightVk), kHeld | 1);
        PushKey(c.left, false);
        EXPECT_EQ(GetAsyncKeyState(c.generic), kHeld) << "one side still held";
        EXPECT_EQ(GetAsyncKeyState(c.leftVk), 1);
        PushKey(c.right, false);
        EXPECT_EQ(GetAsyncKeyState(c.generic), 0);
    }
    // Return and keypad Enter are one code, held while either is.
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_KP_ENTER, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), kHeld | 1);
    PushKey(SDL_SCANCODE_KP_ENTER, false);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
}

TEST_F(KeyStateTest, KeysTheScenesReadAndMouseButtons) {
    struct Case {
        SDL_Scancode sc;
        int vk;
    };
    for (Case c : {Case{SDL_SCANCODE_END, VK_END}, Case{SDL_SCANCODE_KP_4, VK_NUMPAD4}, Case{SDL_SCANCODE_KP_5, VK_NUMPAD5},
                   Case{SDL_SCANCODE_KP_6, VK_NUMPAD6}, Case{SDL_SCANCODE_KP_0, VK_NUMPAD0}, Case{SDL_SCANCODE_KP_9, VK_NUMPAD9},
                   Case{SDL_SCANCODE_TAB, VK_TAB}, Case{SDL_SCANCODE_Z, 'Z'}, Case{SDL_SCANCODE_SPACE, VK_SPACE}}) {
        PushKey(c.sc, true);
        EXPECT_EQ(GetAsyncKeyState(c.vk), kHeld | 1) << c.vk;
        PushKey(c.sc, false);
        EXPECT_EQ(GetAsyncKeyState(c.vk), 0) << c.vk;
    }
    PushMouseButton(SDL_BUTTON_LEFT, true);
    PushMouseButton(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), kHeld | 1);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), kHeld | 1);
    PushMouseButton(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), kHeld);
}

// What the system reports as really held when the focus comes back.
struct FakeHeld : platform::IHeldInput {
    std::vector<int> HeldScancodes() override { return keys; }
    std::uint32_t HeldMouseButtons() override { return buttons; }
    std::vector<int> keys;
    std::uint32_t buttons = 0;
};

TEST_F(KeyStateTest, FocusLossClearsAndFocusGainRefillsAsNewlyPressed) {
    FakeHeld held;
    platform::SetHeldInput(&held);
    PushKey(SDL_SCANCODE_UP, true);
    PushKey(SDL_SCANCODE_X, true);
    EXPECT_EQ(GetAsyncKeyState(VK_UP), kHeld | 1);
    PushFocus(false);
    EXPECT_EQ(GetAsyncKeyState(VK_UP), 0);
    EXPECT_EQ(GetAsyncKeyState('X'), 0);
    // Released elsewhere: no key-up ever arrives; X is still down on return.
    held.keys = {SDL_SCANCODE_X, SDL_SCANCODE_LSHIFT};
    held.buttons = SDL_BUTTON(SDL_BUTTON_LEFT);
    PushFocus(true);
    EXPECT_EQ(GetAsyncKeyState(VK_UP), 0);
    EXPECT_EQ(GetAsyncKeyState('X'), kHeld | 1);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), kHeld | 1);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), kHeld | 1);
    PushKey(SDL_SCANCODE_X, false);
    EXPECT_EQ(GetAsyncKeyState('X'), 0);
}

// A system event source whose poll queues one key message per poll.
struct QueueingSource : platform::IEventSource {
    void Poll() override {
        ++polls;
        PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    void Wait(std::uint32_t) override {}
    void Wake() override {}
    HWND window = nullptr;
    int polls = 0;
};

int g_dispatched = 0;
LRESULT CountingProc(HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_KEYDOWN) ++g_dispatched;
    return 0;
}

TEST_F(KeyStateTest, AReadQueuesWindowMessagesButNeverDispatches) {
    g_dispatched = 0;
    QueueingSource source;
    source.window = platform::CreateMessageWindow(CountingProc);
    platform::SetEventSource(&source);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    // A busy loop waiting for Esc to go up, as the pause screen has.
    int spins = 0;
    while (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
        if (++spins == 3) PushKey(SDL_SCANCODE_ESCAPE, false);
        ASSERT_LT(spins, 10);
    }
    EXPECT_EQ(g_dispatched, 0);
    EXPECT_EQ(source.polls, spins + 1);
    int queued = 0;
    MSG m;
    platform::SetEventSource(nullptr);
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_EQ(m.message, WM_KEYDOWN);
        ++queued;
        DispatchMessage(&m);
    }
    EXPECT_EQ(queued, spins + 1);
    EXPECT_EQ(g_dispatched, queued);
}

TEST_F(KeyStateTest, WatchComesBackAfterSdlRestarts) {
    SDL_Quit();  // drops every event watch
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);  // a read puts the watch back
    PushKey(SDL_SCANCODE_LEFT, true);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), kHeld | 1);
    // Installing again does not double the events.
    platform::InstallKeyStateWatch();
    platform::InstallKeyStateWatch();
    PushKey(SDL_SCANCODE_LEFT, false);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

}  // namespace
