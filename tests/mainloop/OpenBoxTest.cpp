// A termination signal while the in-window message box is open: the box
// ends with its default button and the program then closes without asking.
#include <signal.h>
#include <unistd.h>

#include "platform/window/AppState.h"
#include "platform/system/TerminationSignals.h"
#include "platform/window/WindowBox.h"
#include "sysapp/SysAppFixture.h"

namespace {

// Enough of a display for the in-window box to be the system's box.
class HeadlessBackend : public platform::IWindowBackend {
public:
    HeadlessBackend() { platform::SetWindowBackend(this); }
    ~HeadlessBackend() override { platform::SetWindowBackend(nullptr); }
    void WindowChanged(HWND) override {}
    void WindowDestroyed(HWND) override {}
    void OverlayChanged() override {}
    void CursorChanged() override {}
    void WarpPointer(POINT) override {}
    bool PointerOutside(POINT&) override { return false; }
};

// Raises SIGTERM from inside the box's modal loop.
LRESULT RaiseProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER) {
        raise(SIGTERM);
        return 0;
    }
    return DefWindowProc(h, msg, w, l);
}

class OpenBoxTest : public sysapptest::SysAppTest {
protected:
    void TearDown() override {
        sysapptest::SysAppTest::TearDown();
        platform::SetQuitRequested(false);
    }
    HeadlessBackend backend;
};

TEST_F(OpenBoxTest, ASignalEndsTheOpenBoxWithItsDefaultButton) {
    platform::SetQuitRequested(false);
    platform::TerminationWatch watch;
    Start("");
    watch.SetTarget(hwnd);
    platform::SetDialogService(nullptr);  // the system's own box
    ASSERT_TRUE(platform::WindowBoxAvailable());
    PostMessage(platform::CreateMessageWindow(&RaiseProc), WM_USER, 0, 0);
    EXPECT_EQ(app->MessageBox("続けますか？", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION), IDNO);
    // The close request of the signal: no question, the program ends.
    for (int i = 0; i < 2000 && !SvApp::IsQuitting(); ++i) {
        SvApp::PumpMessages();
        usleep(1000);
    }
    EXPECT_TRUE(SvApp::IsQuitting());
    EXPECT_TRUE(platform::OpenWindowBoxes().empty());
}

}  // namespace
