/*
 * Runs SvDDraw against a fake present device that notes calls by name and can be told to fail, so
 * that set-up, lost surfaces, re-creation and release are checked without real graphics. The
 * fixture gives each test a fresh message layer and window; a test sets failure switches or queues
 * status answers on the device, calls SvDDraw, then compares the recorded calls and the error
 * text. That text is read through a static function and so belongs to no single object. Restore
 * and Present can also throw a text as a plain C string.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SvDDraw.h"
#include "platform/window/Messages.h"
#include "support/DialogRecorder.h"
#include "support/FakePresentDevice.h"

namespace {

using platform::PresentStatus;

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

class SvDDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageLayer();
        window = platform::CreateMessageWindow(Plain);
    }
    void TearDown() override { platform::ResetMessageLayer(); }

    // Runs Restore and returns the text it threw (empty when it returned).
    std::string ThrownBy(SvDDraw& dd, int* result = nullptr) {
        try {
            // When Restore throws, *result keeps its old value, so a caller has to look at the
            // returned text first.
            int r = dd.Restore();
            if (result) *result = r;
        } catch (const char* text) {
            return text;
        }
        return {};
    }

    HWND window = nullptr;
    testsupport::DialogRecorder dialogs;
    testsupport::FakePresentDevice device;
};

TEST_F(SvDDrawTest, InitMakesTheDeviceTheSurfacesAndTheClipperAndClearsTheBuffer) {
    SvDDraw dd;
    EXPECT_STREQ("DDraw:Unknown", SvDDraw::GetErrorText());
    ASSERT_TRUE(dd.Init(window));
    EXPECT_EQ((std::vector<std::string>{"CreateDevice", "SetCooperativeLevel", "QueryInterface2", "CreatePrimarySurface",
                                        "CreateBackBuffer", "ClearBackBuffer", "CreateClipper"}),
              device.calls);
    platform::PixelTarget s = dd.GetSurface();
    ASSERT_NE(nullptr, s.bits);
    EXPECT_EQ(640, s.width);
    EXPECT_EQ(480, s.height);
    EXPECT_EQ(0, s.bits[0]);
    EXPECT_EQ(&device, dd.GetDirectDraw());
    HDC dc = dd.GetBackBufferDC();
    EXPECT_NE(nullptr, dc);
    dd.ReleaseDC();
    dd.Present(true);
    // Present comes after ReleaseDC, and the count of 1 shows that the DC is not given back twice.
    EXPECT_EQ(1, device.Count("ReleaseBackBufferDC"));
    EXPECT_EQ(1, device.presents);
}

TEST_F(SvDDrawTest, InitWithADestroyedWindowFailsWithoutTouchingTheDevice) {
    DestroyWindow(window);
    SvDDraw dd;
    EXPECT_FALSE(dd.Init(window));
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(nullptr, dd.GetDirectDraw());
}

TEST_F(SvDDrawTest, EachSetUpStepFailsWithItsText) {
    struct Case {
        // A pointer to member, so that each row can name the switch to set on its own fresh fake.
        bool testsupport::FakePresentDevice::*flag;
        const char* text;
        // False where the failure comes before the DirectDraw interface is obtained; a surface
        // failure leaves the interface in place even though Init fails.
        bool hasDirectDraw;
    };
    const Case cases[] = {
        {&testsupport::FakePresentDevice::failCreate, "DirectDrawを作成できません", false},
        {&testsupport::FakePresentDevice::failCooperative, "DirectDraw協調 Err.", false},
        {&testsupport::FakePresentDevice::failQuery, "DirectDraw_IID2を作成できません", false},
        {&testsupport::FakePresentDevice::failPrimary, "DDraw プライマリサーフェス作成Err", true},
        {&testsupport::FakePresentDevice::failBackBuffer, "DDraw プライマリバッファサーフェス(1)作成Err", true},
    };
    for (const Case& c : cases) {
        // Being constructed is enough for the fake to become the device that Init uses; the loop
        // does not register it by hand.
        testsupport::FakePresentDevice fake;
        fake.*c.flag = true;
        SvDDraw dd;
        EXPECT_FALSE(dd.Init(window)) << c.text;
        EXPECT_STREQ(c.text, SvDDraw::GetErrorText());
        EXPECT_EQ(c.hasDirectDraw, dd.GetDirectDraw() != nullptr) << c.text;
        EXPECT_EQ(nullptr, dd.GetBackBufferDC()) << c.text;
        dd.Present(true);
        EXPECT_EQ(0, fake.presents) << c.text;
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(SvDDrawTest, ClipperFailureFailsInitAndNoDeviceFailsLikeACreateFailure) {
    {
        device.failClipper = true;
        SvDDraw dd;
        EXPECT_FALSE(dd.Init(window));
    }
    platform::SetPresentDevice(nullptr);
    SvDDraw dd;
    EXPECT_FALSE(dd.Init(window));
    EXPECT_STREQ("DirectDrawを作成できません", SvDDraw::GetErrorText());
    platform::SetPresentDevice(&device);
}

TEST_F(SvDDrawTest, ExceptionInsideTheCreationShowsABoxAndFails) {
    // The exception does not leave Init: it becomes one message box and a false result, whereas
    // the set-up steps that fail by status show no box.
    device.throwOnCreate = true;
    SvDDraw dd;
    EXPECT_FALSE(dd.Init(window));
    ASSERT_EQ(1u, dialogs.Boxes().size());
    EXPECT_EQ("DirectDrawオブジェクト作成 Err (C++Exception)", dialogs.Boxes()[0].text);
    EXPECT_EQ("Error", dialogs.Boxes()[0].caption);
}

TEST_F(SvDDrawTest, LostBufferIsRestoredOnTheDcRequest) {
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    // Queued answers are used one per request, and once they run out requests succeed. Here the
    // first is Lost, the buffer is restored, and the second request gives the DC.
    device.dcResults = {PresentStatus::Lost};
    EXPECT_NE(nullptr, dd.GetBackBufferDC());
    EXPECT_EQ(1, device.Count("RestoreBackBuffer"));
    EXPECT_EQ(2, device.Count("GetBackBufferDC"));
}

TEST_F(SvDDrawTest, DcRequestFailuresGiveNoDcAndTheirText) {
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    device.dcResults = {PresentStatus::Failed};
    EXPECT_EQ(nullptr, dd.GetBackBufferDC());
    EXPECT_STREQ("GetDC_DDSBackBuffer Err.", SvDDraw::GetErrorText());
    // Lost and not restorable.
    device.dcResults = {PresentStatus::Lost};
    device.failRestoreBack = true;
    EXPECT_EQ(nullptr, dd.GetBackBufferDC());
    EXPECT_STREQ("GetDC_DDSBackBuffer Err.", SvDDraw::GetErrorText());
    EXPECT_EQ(2, device.Count("GetBackBufferDC"));  // not asked again after the failed restore
    // Lost, restored, and still failing.
    device.failRestoreBack = false;
    device.dcResults = {PresentStatus::Lost, PresentStatus::Failed};
    EXPECT_EQ(nullptr, dd.GetBackBufferDC());
    dd.ReleaseDC();
    EXPECT_EQ(0, device.Count("ReleaseBackBufferDC"));  // nothing was taken
}

TEST_F(SvDDrawTest, LostPresentRestoresTheSurfaces) {
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    device.presentResults = {PresentStatus::Lost};
    dd.Present(true);
    EXPECT_EQ(1, device.Count("RestorePrimarySurface"));
    EXPECT_EQ(1, device.Count("RestoreBackBuffer"));
    // Still the one from Init: a loss that can be restored makes no new device.
    EXPECT_EQ(1, device.Count("CreateDevice"));
}

TEST_F(SvDDrawTest, UnrestorablePrimaryMakesEverythingAgainAndPresentGoesOn) {
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    device.failRestorePrimary = true;
    device.presentResults = {PresentStatus::Lost};
    dd.Present(true);
    EXPECT_EQ(2, device.Count("CreateDevice"));
    EXPECT_EQ(1, device.Count("ReleaseDevice"));
    // The text of the failed restore stays even though making everything again succeeded.
    EXPECT_STREQ("DDSurfacePrimary Restore Err", SvDDraw::GetErrorText());
    dd.Present(true);
    EXPECT_EQ(2, device.presents);
    EXPECT_NE(nullptr, dd.GetBackBufferDC());
    int result = 0;
    EXPECT_EQ("", ThrownBy(dd, &result));
    // The primary surface still refuses to be restored, but making everything again works, so
    // Restore reports -1 and throws nothing.
    EXPECT_EQ(-1, result);
}

TEST_F(SvDDrawTest, RestoreThrowsItsTextsWhenNothingHelps) {
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    device.failRestoreBack = true;
    EXPECT_EQ("DDSurfaceBack Restore Err", ThrownBy(dd));
    device.failRestoreBack = false;
    device.failRestorePrimary = true;
    device.failPrimary = true;  // the re-creation fails too
    EXPECT_EQ("DDraw Recreate Err", ThrownBy(dd));
    EXPECT_STREQ("DDraw Recreate Err", SvDDraw::GetErrorText());
    // The present that meets a lost device passes the text on to the main loop.
    device.presentResults = {PresentStatus::Lost};
    // Init has to succeed again first, so failPrimary is cleared for it and then set once more to
    // spoil the re-creation. The queued Lost waits through Init, which does not present.
    device.failPrimary = false;
    ASSERT_TRUE(dd.Init(window));
    device.failPrimary = true;
    try {
        dd.Present(true);
        ADD_FAILURE() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ("DDraw Recreate Err", text);
    }
}

TEST_F(SvDDrawTest, ReleaseAllReleasesEachPartOnce) {
    SvDDraw dd;
    ASSERT_TRUE(dd.Init(window));
    // The DC is still taken when ReleaseAll runs, which has to give it back itself. The second
    // ReleaseAll must find nothing left, hence one release of each part.
    ASSERT_NE(nullptr, dd.GetBackBufferDC());
    dd.ReleaseAll();
    dd.ReleaseAll();
    for (const char* name : {"ReleaseBackBufferDC", "ReleaseClipper", "ReleaseBackBuffer", "ReleasePrimarySurface", "ReleaseDevice"})
        EXPECT_EQ(1, device.Count(name)) << name;
    EXPECT_EQ(nullptr, dd.GetDirectDraw());
    EXPECT_EQ(nullptr, dd.GetSurface().bits);
    dd.Present(true);
    EXPECT_EQ(0, device.presents);
}

}  // namespace
