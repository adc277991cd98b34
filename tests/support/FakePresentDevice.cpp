/*
 * Acts as the presentation device in memory: each device step logs its name, then answers from the
 * fail flags or the result queues. CreateBackBuffer allocates the pixels that GetBackBufferDC and
 * BackBuffer hand out, until ReleaseBackBuffer empties them. A test can therefore check both the
 * order of calls and the contents of the buffer.
 */
#include "FakePresentDevice.h"

#include <algorithm>
#include <stdexcept>

namespace testsupport {

using platform::PresentStatus;

FakePresentDevice::FakePresentDevice() { platform::SetPresentDevice(this); }
FakePresentDevice::~FakePresentDevice() { platform::SetPresentDevice(nullptr); }

int FakePresentDevice::Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

bool FakePresentDevice::CreateDevice() {
    // Logged before the throw or the failure, so Count includes attempts that didn't succeed.
    calls.push_back("CreateDevice");
    if (throwOnCreate) throw std::runtime_error("driver fault");
    return !failCreate;
}
bool FakePresentDevice::SetCooperativeLevel(HWND) {
    calls.push_back("SetCooperativeLevel");
    return !failCooperative;
}
bool FakePresentDevice::QueryInterface2() {
    calls.push_back("QueryInterface2");
    return !failQuery;
}
bool FakePresentDevice::CreatePrimarySurface() {
    calls.push_back("CreatePrimarySurface");
    return !failPrimary;
}
bool FakePresentDevice::CreateBackBuffer(int width, int height) {
    calls.push_back("CreateBackBuffer");
    // A scripted failure leaves the previous pixels and size untouched.
    if (failBackBuffer) return false;
    m_width = width;
    m_height = height;
    // Four bytes a pixel, so 640x480 takes 1228800 bytes. The nonzero fill lets a test tell a
    // fresh buffer from one that ClearBackBuffer has set to 0.
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0xAB);
    return true;
}
bool FakePresentDevice::ClearBackBuffer() {
    calls.push_back("ClearBackBuffer");
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    return true;
}
bool FakePresentDevice::CreateClipper(HWND) {
    calls.push_back("CreateClipper");
    return !failClipper;
}
PresentStatus FakePresentDevice::GetBackBufferDC(HDC& dc) {
    calls.push_back("GetBackBufferDC");
    PresentStatus s = PresentStatus::Ok;
    // Each request uses up one scripted result, in order.
    if (!dcResults.empty()) {
        s = dcResults.front();
        dcResults.pop_front();
    }
    // The handle is just the buffer's address, not a context GDI could draw on, and a failed
    // request hands out null.
    dc = s == PresentStatus::Ok ? reinterpret_cast<HDC>(m_pixels.data()) : nullptr;
    return s;
}
void FakePresentDevice::ReleaseBackBufferDC(HDC) { calls.push_back("ReleaseBackBufferDC"); }
PresentStatus FakePresentDevice::Present(bool) {
    calls.push_back("Present");
    // Counts failed presents as well.
    ++presents;
    if (presentResults.empty()) return PresentStatus::Ok;
    PresentStatus s = presentResults.front();
    presentResults.pop_front();
    return s;
}
bool FakePresentDevice::WaitForVerticalBlank() {
    calls.push_back("WaitForVerticalBlank");
    return true;
}
bool FakePresentDevice::RestorePrimarySurface() {
    calls.push_back("RestorePrimarySurface");
    return !failRestorePrimary;
}
bool FakePresentDevice::RestoreBackBuffer() {
    calls.push_back("RestoreBackBuffer");
    return !failRestoreBack;
}
void FakePresentDevice::ReleaseClipper() { calls.push_back("ReleaseClipper"); }
void FakePresentDevice::ReleaseBackBuffer() {
    calls.push_back("ReleaseBackBuffer");
    // The empty vector is what tells BackBuffer that no buffer exists; width and height keep their
    // old values.
    m_pixels.clear();
}
void FakePresentDevice::ReleasePrimarySurface() { calls.push_back("ReleasePrimarySurface"); }
void FakePresentDevice::ReleaseDevice() { calls.push_back("ReleaseDevice"); }

platform::PixelTarget FakePresentDevice::BackBuffer() {
    platform::PixelTarget t;
    if (m_pixels.empty()) return t;
    t.bits = m_pixels.data();
    t.width = m_width;
    t.height = m_height;
    // Rows are packed without padding: a width of 640 gives 2560 bytes.
    t.stride = m_width * 4;
    t.bitCount = 32;
    t.bottomUp = false;
    return t;
}

}  // namespace testsupport
