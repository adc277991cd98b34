// A headless game application: CSystemApp on a temporary program folder,
// with fakes for the display modes, the joystick, the presentation device,
// the clock and the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CSystemApp.h"
#include "platform/window/DisplayModes.h"
#include "platform/window/Joystick.h"
#include "platform/window/Menus.h"
#include "platform/window/Messages.h"
#include "platform/window/PresentDevice.h"
#include "platform/window/Window.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeDisplays.h"
#include "support/FakePresentDevice.h"
#include "support/HeadlessApp.h"
#include "support/TempProgramFolder.h"

namespace sysapptest {

using testsupport::FakeDisplays;

// A joystick driver with no joystick, or one plugged in.
class FakeJoysticks : public platform::IJoystickDriver {
public:
    FakeJoysticks() { platform::SetJoystickDriver(this); }
    ~FakeJoysticks() override { platform::SetJoystickDriver(nullptr); }
    UINT NumDevs() override { return 2; }
    MMRESULT GetPos(UINT id, JOYINFO* info) override {
        if (!plugged || id != 0) return JOYERR_UNPLUGGED;
        *info = JOYINFO{32768, 32768, 0, 0};
        return JOYERR_NOERROR;
    }
    MMRESULT GetDevCaps(UINT id, JOYCAPS* caps) override {
        if (!plugged || id != 0) return JOYERR_UNPLUGGED;
        *caps = JOYCAPS{};
        caps->wXmax = caps->wYmax = 65535;
        caps->wNumButtons = 4;
        return JOYERR_NOERROR;
    }
    bool plugged = false;
};

class SysAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetAppLayers();
        testsupport::SetLargeDesktop();
        platform::SetPresentDevice(&device);
    }
    void TearDown() override {
        delete app;
        app = nullptr;
        platform::SetPresentDevice(nullptr);
        testsupport::ResetAppLayers();
    }

    // Writes Setting.ini (CR LF lines) and starts the application on it.
    void Start(const std::string& ini) {
        if (!ini.empty()) folder.Write("Setting.ini", ini);
        app = new CSystemApp;
        app->CreateMainWindow(0, 0x00CA0000, "Ombrel", nullptr);
        hwnd = app->GetHandle();
        testsupport::ShowActive(*app);
    }
    // Ends the application and clears what its window left behind (its quit
    // message), so that Start can run again within one test.
    void Stop() {
        delete app;
        app = nullptr;
        testsupport::ResetAppLayers();
        testsupport::SetLargeDesktop();
    }
    void Command(UINT id) { SendMessage(hwnd, WM_COMMAND, id, 0); }
    std::string Ini() const { return folder.Read("Setting.ini"); }

    testsupport::TempProgramFolder folder;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    testsupport::FakePresentDevice device;
    FakeDisplays displays;
    FakeJoysticks joysticks;
    CSystemApp* app = nullptr;
    HWND hwnd = nullptr;
};

}  // namespace sysapptest
