// A headless application window like the game's: an SvApp with a screen
// mode that sees every message first, the window menu attached, and a
// record of the messages the window procedure saw.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/SvApp.h"
#include "engine/SvScreenMode.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/Menus.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeDisplays.h"
#include "support/HeadlessApp.h"

namespace windowtest {

// The screen mode, the message log and the base class see each message in that order.
class TestApp : public SvApp {
public:
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // The hook runs before the logging, so the flags stored below include its changes. Its
        // outcome does not stop the message from reaching SvApp.
        screen.HookMessage(GetHandle(), msg, wParam, lParam);
        seen.push_back(MSG{GetHandle(), msg, wParam, lParam, 0, POINT{}});
        // For this message lParam points to a structure that is valid only during the call, so the
        // flags are copied now; the pointer kept in seen must not be followed later.
        if (msg == WM_WINDOWPOSCHANGING) posFlags.push_back(reinterpret_cast<WINDOWPOS*>(lParam)->flags);
        return SvApp::OnMessage(msg, wParam, lParam);
    }
    // Looks at everything logged since seen was last cleared.
    bool Saw(UINT msg) const {
        for (auto& m : seen)
            if (m.message == msg) return true;
        return false;
    }
    SvScreenMode screen;
    std::vector<MSG> seen;
    std::vector<UINT> posFlags;  // WINDOWPOS flags as the hook left them
};

using testsupport::FakeDisplays;

// The game's window menu in brief: a popup with submenus and a top-level command.
inline HMENU BuildWindowMenu() {
    HMENU bar = CreateMenu();
    HMENU system = CreatePopupMenu();
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, 40010, "通常(&N)");
    AppendMenuA(view, MF_STRING, 40011, "自動的に隠す(&H)");
    AppendMenuA(view, MF_STRING, 40012, "ポップアップ方式");
    HMENU screen = CreatePopupMenu();
    AppendMenuA(screen, MF_STRING, 40015, "フルスクリーン(&F)");
    AppendMenuA(screen, MF_STRING, 40016, "ウィンドウモード(&W)");
    // With MF_POPUP the id argument carries the submenu's handle, so view and screen must exist
    // before this point.
    AppendMenuA(system, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "メニュー表示(&M)");
    AppendMenuA(system, MF_POPUP, reinterpret_cast<UINT_PTR>(screen), "スクリーンモード(&F)");
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING | MF_GRAYED, 40020, "Direct Sound");
    AppendMenuA(system, MF_STRING, 40039, "リセット(&R)");
    AppendMenuA(system, MF_STRING, 40001, "終了(&X)");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(system), "システム(&S)");
    AppendMenuA(bar, MF_STRING, 40040, "バージョン情報");
    return bar;
}

// Gives each test its own active window. The fakes are members, so they exist before SetUp and
// outlive the window deleted in TearDown.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetAppLayers();
        platform::SetDesktop(platform::ScreenState{1280, 1024, 32, false});
        // The 16-bit 640 x 480 mode comes before the 32-bit one, so a search that ignores depth
        // would pick the wrong entry.
        displays.modes = {{640, 480, 16}, {800, 600, 32}, {640, 480, 32}, {1280, 1024, 32}};
        app = new TestApp;
        app->CreateMainWindow(0, WS_OVERLAPPEDWINDOW, "テスト", nullptr);
        // Kept for the whole test, so after a test destroys the window this handle is stale.
        hwnd = app->GetHandle();
        app->SetClientSize(640, 480, true);
        SetMenu(hwnd, BuildWindowMenu());
        app->screen.SetMenuMode(2, true);
        app->ApplyClientSize(true);  // as the game does after choosing the menu mode
        testsupport::ShowActive(*app);
        // Drops the messages caused by the setup, so a test finds only its own.
        app->seen.clear();
    }
    void TearDown() override {
        // The window goes first, while the layers it uses are still set up.
        delete app;
        testsupport::ResetAppLayers();
    }
    void Pump() { SvApp::PumpMessages(); }
    void MoveTo(int clientX, int clientY) { testsupport::MoveMouseTo(hwnd, clientX, clientY); }
    void PointerAt(int screenX, int screenY) { SetCursorPos(screenX, screenY); }
    SIZE ClientSize() {
        RECT r;
        GetClientRect(hwnd, &r);
        // A client rectangle starts at 0, 0, so right and bottom are already the size.
        return SIZE{r.right, r.bottom};
    }
    SIZE WindowSize() {
        RECT r;
        GetWindowRect(hwnd, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    FakeDisplays displays;
    TestApp* app = nullptr;
    HWND hwnd = nullptr;
};

}  // namespace windowtest
