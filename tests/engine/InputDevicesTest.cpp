// The input devices driven by real input: SDL key events into the keyboard
// device, SDL's virtual joystick into the joystick device, mouse messages
// and a headless window's cursor into the mice.
#include <gtest/gtest.h>

#include <map>

#include "engine/SvFrameMouse.h"
#include "engine/SvKeyStick.h"
#include "engine/SvMouse.h"
#include "platform/window/AppState.h"
#include "platform/window/ClientMapping.h"
#include "platform/window/Joystick.h"
#include "platform/window/KeyState.h"
#include "support/SdlInput.h"

namespace {

using testsupport::PushKey;

class KeyStickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok()) << SDL_GetError();
        // Key state and the active flag are shared by the whole process, so both are put in a
        // known state before a test and put back after it.
        platform::ResetKeyState();
        platform::SetAppActive(true);
    }
    void TearDown() override {
        platform::SetAppActive(false);
        platform::ResetKeyState();
    }
    testsupport::SdlVideoSession sdl;
};

// Update packs two masks into one value: the keys held now in the upper 16 bits, and those not
// held at the previous Update in the lower 16.
std::int32_t Held(std::int32_t packed) { return packed >> 16; }
std::int32_t Pressed(std::int32_t packed) { return packed & 0xFFFF; }

TEST_F(KeyStickTest, KeysGiveTheirBits) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        int mask;
    };
    // Keys that share a bit give it once, so Z and Return together are 16, while Up (8) and Down
    // (4) add up to 12. A and keypad 8 have no bit.
    const Case cases[] = {
        {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, 12},
        {{SDL_SCANCODE_Z, SDL_SCANCODE_RETURN}, 16},
        {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_X}, 32},
        {{SDL_SCANCODE_RIGHT}, 1},
        {{SDL_SCANCODE_LEFT}, 2},
        {{SDL_SCANCODE_SPACE}, 16},
        {{SDL_SCANCODE_KP_ENTER}, 16},
        {{SDL_SCANCODE_RSHIFT}, 64},
        {{SDL_SCANCODE_LCTRL}, 128},
        {{SDL_SCANCODE_A, SDL_SCANCODE_KP_8}, 0},
    };
    for (const Case& c : cases) {
        SvKeyStick keys;
        for (SDL_Scancode sc : c.keys) PushKey(sc, true);
        std::int32_t first = keys.Update();
        EXPECT_EQ(Held(first), c.mask);
        EXPECT_EQ(Pressed(first), c.mask) << "held at the first Update counts as newly pressed";
        EXPECT_EQ(keys.Update(), c.mask << 16) << "still held, nothing new";
        for (SDL_Scancode sc : c.keys) PushKey(sc, false);
        EXPECT_EQ(keys.Update(), 0);
    }
}

TEST_F(KeyStickTest, NewlyPressedAgainstThePreviousUpdate) {
    SvKeyStick keys;
    // Up gives 8 held and 8 new. With Z added, 8 + 16 = 24 are held but only 16 is new. After Up
    // is released, 16 is still held and nothing is new.
    PushKey(SDL_SCANCODE_UP, true);
    EXPECT_EQ(keys.Update(), (8 << 16) | 8);
    PushKey(SDL_SCANCODE_Z, true);
    EXPECT_EQ(keys.Update(), (24 << 16) | 16);
    // GetPacked repeats the result of the last Update. Another Update here would return 24 << 16,
    // with no new bits.
    EXPECT_EQ(keys.GetPacked(), (24 << 16) | 16);
    PushKey(SDL_SCANCODE_UP, false);
    EXPECT_EQ(keys.Update(), 16 << 16);
}

TEST_F(KeyStickTest, InactiveReadsZeroAndHeldKeysCountAgainAfterwards) {
    SvKeyStick keys;
    PushKey(SDL_SCANCODE_UP, true);
    PushKey(SDL_SCANCODE_X, true);
    EXPECT_EQ(keys.Update(), (40 << 16) | 40);
    platform::SetAppActive(false);
    EXPECT_EQ(keys.GetState(), 0);
    // This Update also records that nothing was held, which is why Up (8) and X (32) count as
    // newly pressed once the application is active again.
    EXPECT_EQ(keys.Update(), 0);
    platform::SetAppActive(true);
    EXPECT_EQ(keys.Update(), (40 << 16) | 40);
}

TEST_F(KeyStickTest, TheMaskReadClearsThePressedBitOfItsKeys) {
    SvKeyStick keys;
    PushKey(SDL_SCANCODE_ESCAPE, true);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    keys.Update();  // Esc tapped: read (and its pressed bit cleared) here
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    PushKey(SDL_SCANCODE_T, true);
    keys.Update();  // T is no mask key and keeps its bit
    // The top bit says the key is down now, the lowest that it was pressed since the last read.
    // The cast is needed because SHORT is signed: 0x8001 as a plain int is positive and would
    // never compare equal.
    EXPECT_EQ(GetAsyncKeyState('T'), static_cast<SHORT>(0x8001));
}

// Joystick ids 0 and 1 as a test describes them.
struct FakeJoysticks : platform::IJoystickDriver {
    UINT NumDevs() override { return devs; }
    MMRESULT GetPos(UINT id, JOYINFO* info) override {
        // The id is tested first because the arrays hold two elements only, while devs announces
        // 16 ids.
        if (id > 1 || !present[id]) return JOYERR_UNPLUGGED;
        *info = pos[id];
        return JOYERR_NOERROR;
    }
    MMRESULT GetDevCaps(UINT id, JOYCAPS* c) override {
        // With capsOk false a stick still reports its position but not its ranges.
        if (id > 1 || !present[id] || !capsOk) return JOYERR_UNPLUGGED;
        *c = caps;
        return JOYERR_NOERROR;
    }
    // The number of ids offered, not of sticks connected. Detect must fail at 0 even when both
    // sticks are present.
    UINT devs = 16;
    bool present[2] = {false, false};
    bool capsOk = true;
    JOYINFO pos[2] = {};
    JOYCAPS caps = {};
};

class JoyStickFakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetJoystickDriver(&fake);
        platform::SetAppActive(true);
    }
    void TearDown() override {
        // The driver is a member of the fixture, so the pointer to it is cleared before the
        // fixture is destroyed.
        platform::SetJoystickDriver(nullptr);
        platform::SetAppActive(false);
    }
    FakeJoysticks fake;
};

TEST_F(JoyStickFakeTest, DetectPrefersZeroAndTakesOne) {
    SvJoyStick js;
    EXPECT_FALSE(js.Detect());
    EXPECT_FALSE(js.IsEnabled());
    fake.present[1] = true;
    EXPECT_TRUE(js.Detect());
    EXPECT_EQ(js.GetJoystickNumber(), 1);
    // Id 0 is taken even though the device was already using id 1, because Detect searches from
    // the start each time.
    fake.present[0] = true;
    EXPECT_TRUE(js.Detect());
    EXPECT_EQ(js.GetJoystickNumber(), 0);
    fake.devs = 0;
    EXPECT_FALSE(js.Detect());
    EXPECT_FALSE(js.IsEnabled());
    fake.devs = 16;
    // The failed Detect above switched the device off, so it has to be found again before
    // TakeEnabled has anything to take.
    js.Detect();
    // TakeEnabled returns the flag and clears it in one call, hence false the second time.
    EXPECT_TRUE(js.TakeEnabled());
    EXPECT_FALSE(js.IsEnabled());
    EXPECT_FALSE(js.TakeEnabled());
}

TEST_F(JoyStickFakeTest, RangesFromTheCapabilitiesAndNothingWithoutThem) {
    fake.present[0] = true;
    fake.caps.wXmin = 100;  // an odd range: thresholds from min and max
    fake.caps.wXmax = 500;  // quarter 100, three quarters 300
    fake.caps.wYmin = 0;
    fake.caps.wYmax = 400;
    SvJoyStick js;
    js.Detect();
    struct Case {
        UINT x, y;
        int mask;
    };
    // X is measured from its minimum of 100: 199 gives 99, under the quarter, so left; 200 and 400
    // give 100 and 300, which are still neutral; 401 gives 301, so right. At 50 the unsigned
    // subtraction wraps to a huge number and also reads as right.
    for (Case c : {Case{199, 200, 2}, Case{200, 200, 0}, Case{400, 200, 0}, Case{401, 200, 1}, Case{300, 99, 8},
                   Case{300, 301, 4}, Case{50, 200, 1}}) {  // below the minimum: unsigned offset, far right
        fake.pos[0].wXpos = c.x;
        fake.pos[0].wYpos = c.y;
        EXPECT_EQ(js.GetState(), c.mask) << c.x << "," << c.y;
    }
    fake.pos[0].wButtons = JOY_BUTTON1 | JOY_BUTTON4;
    // Back to the centre, since the last case left X at 50, which would add the right bit to the
    // buttons.
    fake.pos[0].wXpos = 300;
    EXPECT_EQ(js.GetState(), 16 | 128);
    fake.capsOk = false;
    // Without the ranges the whole state is 0, including the two buttons still pressed.
    EXPECT_EQ(js.GetState(), 0);
    fake.capsOk = true;
    platform::SetAppActive(false);
    EXPECT_EQ(js.GetState(), 0);
}

// SDL's virtual joystick read through the real SDL driver.
class JoyStickSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Two axes, four buttons and no hat, matching the two directions and four button bits that
        // are tested.
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr);
        platform::SetAppActive(true);
    }
    void TearDown() override {
        platform::SetAppActive(false);
        // The driver's joysticks are closed first, then the fixture's own handle, and the virtual
        // device goes before the subsystem that carries it is shut down.
        platform::CloseJoysticks();
        if (stick) SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // A position of 0..65535 as the system reports it.
    void Set(int axis, int position) { SDL_JoystickSetVirtualAxis(stick, axis, static_cast<Sint16>(position - 32768)); }
    int index = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(JoyStickSdlTest, QuarterThresholdsAndButtons) {
    SvKeyStick device;  // keyboard device with the joystick added
    ASSERT_TRUE(device.Detect());
    EXPECT_EQ(device.GetJoystickNumber(), 0);
    JOYCAPS caps;
    ASSERT_EQ(joyGetDevCaps(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmax - caps.wXmin, 65535u);

    struct Case {
        int position, xBits, yBits;
    };
    // With a range of 65535 the quarter is 16383 and three quarters 49151, both rounded down. Both
    // limits are themselves neutral, so the first positions that count are 16382 and 49152.
    for (Case c : {Case{16382, 2, 8}, Case{16383, 0, 0}, Case{32768, 0, 0}, Case{49151, 0, 0}, Case{49152, 1, 4},
                   Case{0, 2, 8}, Case{65535, 1, 4}}) {
        Set(0, c.position);
        // The other axis is centred so that only the one under test can set a bit.
        Set(1, 32768);
        EXPECT_EQ(device.GetState(), c.xBits) << "x " << c.position;
        Set(0, 32768);
        Set(1, c.position);
        EXPECT_EQ(device.GetState(), c.yBits) << "y " << c.position;
    }
    Set(1, 32768);
    for (int b = 0; b < 4; ++b) {
        SDL_JoystickSetVirtualButton(stick, b, SDL_PRESSED);
        // The buttons follow each other from bit 16 up: 16, 32, 64, 128.
        EXPECT_EQ(device.GetState(), 16 << b);
        SDL_JoystickSetVirtualButton(stick, b, SDL_RELEASED);
    }
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    EXPECT_EQ(device.Update(), (16 << 16) | 16);
    EXPECT_EQ(device.Update(), 16 << 16);
    // The button is still pressed, but with the joystick taken away only the keyboard is read, so
    // the state drops to 0.
    device.TakeEnabled();
    EXPECT_EQ(device.Update(), 0);
}

TEST_F(JoyStickSdlTest, AbsentIdsReadUnplugged) {
    JOYINFO info;
    EXPECT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(joyGetPos(1, &info), JOYERR_UNPLUGGED);
    // Id 99 is outside the accepted ids and gives a parameter error, whereas id 1 is a valid id
    // with no stick behind it.
    EXPECT_EQ(joyGetPos(99, &info), JOYERR_PARMS);
    EXPECT_GE(joyGetNumDevs(), 2u);
    SDL_JoystickClose(stick);
    // Null tells TearDown that the handle is already closed.
    stick = nullptr;
    platform::CloseJoysticks();
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    EXPECT_EQ(joyGetPos(0, &info), JOYERR_UNPLUGGED);
    SvJoyStick js;
    EXPECT_FALSE(js.Detect());
}

// Mouse messages and the state they leave.
TEST(SvMouseTest, MessageSequencesToButtonStates) {
    // left and right are the states expected after the message, so each row builds on the ones
    // before it in its sequence.
    struct Step {
        UINT msg;
        WPARAM wParam;
        bool left, right;
    };
    // A button-down message sets its button by itself, even with wParam 0, as the last sequence
    // shows. Only moves take both states from the MK_ flags.
    const std::vector<std::vector<Step>> sequences = {
        {{WM_LBUTTONDOWN, MK_LBUTTON, true, false}, {WM_LBUTTONUP, 0, false, false}},
        {{WM_RBUTTONDOWN, MK_RBUTTON, false, true}, {WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, true, true},
         {WM_RBUTTONUP, MK_LBUTTON, true, false}},
        // A move carries the buttons as they are: a release missed elsewhere.
        {{WM_LBUTTONDOWN, MK_LBUTTON, true, false}, {WM_MOUSEMOVE, MK_RBUTTON, false, true}, {WM_MOUSEMOVE, 0, false, false}},
        // Double clicks and other messages change nothing.
        {{WM_LBUTTONDBLCLK, MK_LBUTTON, false, false}, {WM_RBUTTONDBLCLK, MK_RBUTTON, false, false},
         {WM_KEYDOWN, MK_LBUTTON, false, false}, {WM_LBUTTONDOWN, 0, true, false}, {WM_LBUTTONDBLCLK, 0, true, false}},
    };
    for (const auto& seq : sequences) {
        SvMouse mouse;
        for (const Step& s : seq) {
            EXPECT_EQ(mouse.OnWindowMessage(nullptr, s.msg, s.wParam, 0), 0) << "never consumes";
            EXPECT_EQ(mouse.IsLeftDown(), s.left) << s.msg;
            EXPECT_EQ(mouse.IsRightDown(), s.right) << s.msg;
        }
    }
}

TEST(SvMouseTest, EdgesAgainstThePreviousCall) {
    SvMouse mouse;
    bool left = false, right = false;
    mouse.OnWindowMessage(nullptr, WM_LBUTTONDOWN, 0, 0);
    mouse.GetEdges(left, right);
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    // Each call compares with the states of the call before and stores the new ones, so an edge is
    // reported once.
    mouse.GetEdges(left, right);
    EXPECT_FALSE(left);
    // Only the remembered states are forgotten. The button itself stays down, which is why it
    // shows up as a new edge.
    mouse.Reset();
    mouse.GetEdges(left, right);
    EXPECT_TRUE(left) << "Reset forgets the previous states";
}

// A headless window 1000x600 showing the picture at 800x600 between two
// 100-pixel bands, with a 20-row menu bar over the client's top.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok()) << SDL_GetError();
        window = SDL_CreateWindow("cursor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1000, 600, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The picture's 640x480 coordinates are drawn at 800x600, so one picture pixel covers 1.25
        // window pixels, starting at window column 100.
        platform::ClientLayout l;
        l.windowWidth = 1000;
        l.windowHeight = 600;
        l.pictureX = 100;
        l.pictureWidth = 800;
        l.pictureHeight = 600;
        l.overlayTop = 20;
        platform::SetClientLayout(l);
    }
    void TearDown() override {
        // The layout is shared by the whole process, so the default one is put back for later
        // tests.
        platform::SetClientLayout(platform::ClientLayout{});
        if (window) SDL_DestroyWindow(window);
    }
    void WarpWindow(int x, int y) { SDL_WarpMouseInWindow(window, x, y); }
    testsupport::SdlVideoSession sdl;
    SDL_Window* window = nullptr;
};

TEST_F(CursorTest, PositionThroughTheScalingAndSetCursorPosRoundTrips) {
    SvMouse mouse;
    int x = -1, y = -1;
    // (500 - 100) / 1.25 = 320 and 300 / 1.25 = 240.
    WarpWindow(500, 300);
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    mouse.SetCursorPos(10, 470);
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 470);
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    // Aiming at the middle makes the round trip exact: 13 / 1.25 = 10.4 reads back as 10. The
    // pixel's left edge, 12.5 cut to 12, would read back as 9.
    EXPECT_EQ(wx, 100 + 13);  // the middle of the scaled pixel: (10 + 0.5) * 1.25
    EXPECT_EQ(wy, 588);
}

TEST_F(CursorTest, LeavingTheClientAreaWithTheButtonHeld) {
    // The picture covers window columns 100 to 899, so 50 and 950 lie in the bands, and row 10
    // lies under the 20 menu rows.
    struct Case {
        int wx, wy;
        bool inside;
    };
    // Inside; the left and right bands; the menu bar rows; inside again.
    for (Case c : {Case{500, 300, true}, Case{50, 300, false}, Case{950, 300, false}, Case{500, 10, false},
                   Case{500, 30, true}}) {
        for (bool keep : {false, true}) {
            SvMouse mouse;
            mouse.SetKeepButtonsOutside(keep);
            mouse.OnWindowMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            mouse.OnWindowMessage(nullptr, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 0);
            WarpWindow(c.wx, c.wy);
            int x = 0, y = 0, buttons = -1;
            // Reading the state is what notices that the cursor is outside and drops the buttons,
            // so IsLeftDown is checked after it. Both buttons held give 3.
            mouse.GetState(x, y, buttons);
            bool kept = c.inside || keep;
            EXPECT_EQ(mouse.IsLeftDown(), kept) << c.wx << "," << c.wy << " keep " << keep;
            EXPECT_EQ(buttons, kept ? 3 : 0);
        }
    }
}

TEST_F(CursorTest, FrameMouseSnapshotsAndEdges) {
    WarpWindow(500, 300);
    SvFrameMouse mouse;
    EXPECT_TRUE(mouse.IsGuarded());
    // The guard outlasts the first UpdateFrame and ends with the second, so the presses below are
    // no longer hidden.
    mouse.UpdateFrame();
    EXPECT_TRUE(mouse.IsGuarded());
    mouse.UpdateFrame();
    EXPECT_FALSE(mouse.IsGuarded());

    // Pressed and released between two frames: not seen.
    mouse.OnWindowMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    mouse.OnWindowMessage(nullptr, WM_LBUTTONUP, 0, 0);
    mouse.UpdateFrame();
    EXPECT_FALSE(mouse.LeftPressed());
    EXPECT_FALSE(mouse.LeftReleased());

    mouse.OnWindowMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    mouse.UpdateFrame();
    EXPECT_TRUE(mouse.LeftPressed());
    EXPECT_TRUE(mouse.IsLeftDown());
    EXPECT_FALSE(mouse.RightPressed());
    bool left = false, right = false;
    mouse.GetEdges(left, right);
    EXPECT_TRUE(left);
    // Unlike in SvMouse, asking doesn't use up the edge; only the next UpdateFrame replaces it.
    mouse.GetEdges(left, right);
    EXPECT_TRUE(left) << "frame edges hold for the whole frame";

    // The snapshot stays until the next frame, whatever happens meanwhile.
    mouse.OnWindowMessage(nullptr, WM_LBUTTONUP, 0, 0);
    // The last pixel of the picture, as column 900 already belongs to the right band. (899 - 100)
    // / 1.25 = 639.2 and 599 / 1.25 = 479.2 give 639 and 479, but only after the next UpdateFrame.
    WarpWindow(900 - 1, 600 - 1);
    int x = 0, y = 0, buttons = 0;
    mouse.GetState(x, y, buttons);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    // The left button has the value 2 here, and it still counts as held although its release has
    // already arrived.
    EXPECT_EQ(buttons, 2);
    mouse.UpdateFrame();
    EXPECT_TRUE(mouse.LeftReleased());
    mouse.GetReleaseEdges(left, right);
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);

    // Setting the cursor changes the snapshot at once: the new position is read back without an
    // UpdateFrame in between.
    mouse.SetCursorPos(100, 200);
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

TEST_F(CursorTest, StartGuardHidesTheFirstFramesEdges) {
    WarpWindow(500, 300);
    SvFrameMouse mouse;
    mouse.OnWindowMessage(nullptr, WM_RBUTTONDOWN, MK_RBUTTON, 0);  // the click that opened the owner
    mouse.UpdateFrame();
    EXPECT_TRUE(mouse.IsRightDown());
    // The guard covers RightPressed only. The button state and GetEdges still report the click, so
    // a caller that uses GetEdges has to allow for it.
    EXPECT_FALSE(mouse.RightPressed()) << "guarded";
    bool left = false, right = false;
    mouse.GetEdges(left, right);
    EXPECT_TRUE(right) << "the raw edge is still there";
    mouse.OnWindowMessage(nullptr, WM_RBUTTONUP, 0, 0);
    mouse.UpdateFrame();
    EXPECT_TRUE(mouse.RightReleased()) << "guard over at the second frame";

    mouse.OnWindowMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    mouse.UpdateFrame();
    // In contrast to SvMouse, Reset also clears the button state that is reported, until the next
    // UpdateFrame takes over the button that is still held.
    mouse.Reset();
    EXPECT_FALSE(mouse.IsLeftDown());
    mouse.UpdateFrame();
    EXPECT_TRUE(mouse.LeftPressed()) << "after Reset a held button goes down anew";
}

}  // namespace
