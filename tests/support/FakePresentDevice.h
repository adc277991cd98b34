// A presentation device that shows nothing: every step succeeds unless a
// failure was scripted, device contexts are tokens over a 640x480 memory
// buffer, and every call is logged by name. Installed for its lifetime.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/window/PresentDevice.h"

namespace testsupport {

class FakePresentDevice : public platform::IPresentDevice {
public:
    FakePresentDevice();
    ~FakePresentDevice() override;

    bool CreateDevice() override;
    bool SetCooperativeLevel(HWND window) override;
    bool QueryInterface2() override;
    bool CreatePrimarySurface() override;
    bool CreateBackBuffer(int width, int height) override;
    bool ClearBackBuffer() override;
    bool CreateClipper(HWND window) override;
    platform::PresentStatus GetBackBufferDC(HDC& dc) override;
    void ReleaseBackBufferDC(HDC dc) override;
    platform::PresentStatus Present(bool wait) override;
    bool WaitForVerticalBlank() override;
    bool RestorePrimarySurface() override;
    bool RestoreBackBuffer() override;
    void ReleaseClipper() override;
    void ReleaseBackBuffer() override;
    void ReleasePrimarySurface() override;
    void ReleaseDevice() override;
    platform::PixelTarget BackBuffer() override;

    // Scripted failures: the named step fails (or throws) while set.
    bool throwOnCreate = false;
    bool failCreate = false;
    bool failCooperative = false;
    bool failQuery = false;
    bool failPrimary = false;
    bool failBackBuffer = false;
    bool failClipper = false;
    bool failRestorePrimary = false;
    bool failRestoreBack = false;
    // Results of the next DC requests and presents (Ok when used up).
    std::deque<platform::PresentStatus> dcResults;
    std::deque<platform::PresentStatus> presentResults;

    // Every call by name, in order.
    std::vector<std::string> calls;
    int Count(const std::string& name) const;
    int presents = 0;

private:
    std::vector<std::uint8_t> m_pixels;
    int m_width = 0, m_height = 0;
};

}  // namespace testsupport
