// Keyboard input through the real SDL window and its event pump: the key
// messages reach the window procedure, and the same keys show in the
// asynchronous key state and the keyboard device's mask, also when read
// from inside the procedure that handles the key message.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/SvKeyStick.h"
#include "platform/window/AppState.h"
#include "platform/window/KeyState.h"
#include "platform/window/Messages.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/Window.h"
#include "support/SdlInput.h"

namespace {

using testsupport::PushKey;

struct Seen {
    UINT msg;
    WPARAM vk;
    SHORT asyncState;  // GetAsyncKeyState of that key inside the procedure
};
std::vector<Seen>* g_seen = nullptr;

LRESULT KeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) && g_seen) {
        g_seen->push_back(Seen{msg, wParam, GetAsyncKeyState(static_cast<int>(wParam))});
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class KeyStatePumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageLayer();
        platform::ResetWindowLayer();
        platform::ResetKeyState();
        ASSERT_TRUE(platform::StartSdlWindowing()) << SDL_GetError();
        // As soon as SDL video is up, so that no key event is missed.
        platform::InstallKeyStateWatch();
        WNDCLASSEXA wc;
        wc.lpfnWndProc = KeyProc;
        wc.lpszClassName = "KeyStatePump";
        RegisterClassExA(&wc);
        hwnd = CreateWindowExA(0, "KeyStatePump", "keys", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        Pump();
        g_seen = &seen;
    }
    void TearDown() override {
        g_seen = nullptr;
        if (hwnd) DestroyWindow(hwnd);
        platform::StopSdlWindowing();
        platform::ResetMessageLayer();
        platform::ResetWindowLayer();
        platform::ResetKeyState();
        platform::SetAppActive(false);
    }
    // One round of the main loop's message pump.
    static void Pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    HWND hwnd = nullptr;
    std::vector<Seen> seen;
};

TEST_F(KeyStatePumpTest, PumpedKeysReachTheProcedureTheTableAndTheMask) {
    ASSERT_TRUE(platform::AppActive()) << "a shown window is the active one";
    SvKeyStick keys;
    PushKey(SDL_SCANCODE_UP, true);
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(seen[0].vk, static_cast<WPARAM>(VK_UP));
    EXPECT_EQ(seen[0].asyncState, static_cast<SHORT>(0x8001));
    EXPECT_EQ(seen[1].vk, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), static_cast<SHORT>(0x8000)) << "the procedure's read took the press";
    EXPECT_EQ(keys.Update(), (40 << 16) | 40);

    PushKey(SDL_SCANCODE_UP, false);
    PushKey(SDL_SCANCODE_LCTRL, true);
    PushKey(SDL_SCANCODE_KP_4, true);
    Pump();
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState(VK_NUMPAD4) & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState(VK_UP), 0);
    EXPECT_EQ(keys.Update(), (160 << 16) | 128);
}

TEST_F(KeyStatePumpTest, ABusyKeyLoopSeesTheKeyGoUpWithoutDispatching) {
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Pump();
    seen.clear();
    // As the pause screen waits for Esc to go up, without pumping messages.
    int spins = 0;
    while (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
        if (++spins == 2) PushKey(SDL_SCANCODE_ESCAPE, false);
        ASSERT_LT(spins, 10);
    }
    EXPECT_TRUE(seen.empty()) << "nothing dispatched inside the loop";
    EXPECT_TRUE(platform::HasQueuedMessages()) << "the key-up message is queued for later";
    Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(seen[0].vk, static_cast<WPARAM>(VK_ESCAPE));
}

}  // namespace
