// Display modes for tests: the offered list (640x480 and 1280x1024 at 32
// bits unless a test sets its own), the desktop's current mode, test
// requests that can be made to fail, and a record of every real change.
// Installed as the display service for its lifetime.
#pragma once

#include <vector>

#include "platform/window/DisplayModes.h"
#include "platform/window/Window.h"

namespace testsupport {

class FakeDisplays : public platform::IDisplayService {
public:
    FakeDisplays() { platform::SetDisplayService(this); }
    ~FakeDisplays() override { platform::SetDisplayService(nullptr); }
    FakeDisplays(const FakeDisplays&) = delete;
    FakeDisplays& operator=(const FakeDisplays&) = delete;

    bool Mode(DWORD index, platform::DisplayMode& mode) override {
        if (index == ENUM_CURRENT_SETTINGS) {
            const auto& s = platform::GetScreen();
            mode = platform::DisplayMode{s.width, s.height, s.bits};
            return true;
        }
        if (index >= modes.size()) return false;
        mode = modes[index];
        return true;
    }
    LONG Change(const platform::DisplayMode* mode, DWORD flags) override {
        if (flags & CDS_TEST) {
            ++tests;
            return failTests ? DISP_CHANGE_FAILED : DISP_CHANGE_SUCCESSFUL;
        }
        changes.push_back(mode ? *mode : platform::DisplayMode{});
        changeFlags.push_back(flags);
        // The window layer still decides whether the real window followed.
        return platform::ApplyScreenMode(mode) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    }

    std::vector<platform::DisplayMode> modes{{640, 480, 32}, {1280, 1024, 32}};
    std::vector<platform::DisplayMode> changes;  // every real change, in order
    std::vector<DWORD> changeFlags;              // their flags
    int tests = 0;                               // CDS_TEST requests seen
    bool failTests = false;                      // CDS_TEST requests answer "failed"
};

}  // namespace testsupport
