// The game input component over keys and joysticks, and the display-mode
// component over the display service.
#include <gtest/gtest.h>

#include "platform/window/AppState.h"
#include "platform/window/Joystick.h"
#include "platform/window/KeyState.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "support/FakeDisplays.h"
#include "support/SdlInput.h"
#include "tovan/TChangeDisplay.h"
#include "tovan/TGameInput.h"
#include "tovan/TJoyStick.h"
#include "tovan/TKeyStick.h"

using testsupport::PushKey;

namespace {

// Stands in for the joystick driver with two devices, of which only id 0 answers, and only while
// plugged is set. Tests change the fields between reads to move the stick or pull it out.
class FakeJoystick : public platform::IJoystickDriver {
public:
    // The fake registers itself for its own lifetime, so each test declares it before the input
    // that reads it: locals are destroyed in reverse order, and the driver is then still there
    // when the input goes.
    FakeJoystick() { platform::SetJoystickDriver(this); }
    ~FakeJoystick() override { platform::SetJoystickDriver(nullptr); }
    UINT NumDevs() override { return 2; }
    MMRESULT GetPos(UINT id, JOYINFO* info) override {
        ++reads;
        if (!plugged || id != 0) return JOYERR_UNPLUGGED;
        *info = JOYINFO{x, y, 0, buttons};
        return JOYERR_NOERROR;
    }
    MMRESULT GetDevCaps(UINT id, JOYCAPS* caps) override {
        if (!plugged || id != 0) return JOYERR_UNPLUGGED;
        *caps = JOYCAPS{};
        // With the default range of 0 to 65535 the thirds end at 21845 and 43690, the limits the
        // axis test expects.
        caps->wXmin = xmin;
        caps->wXmax = xmax;
        caps->wYmin = 0;
        caps->wYmax = 65535;
        return JOYERR_NOERROR;
    }
    bool plugged = true;
    UINT x = 32768, y = 32768, buttons = 0, xmin = 0, xmax = 65535;
    int reads = 0;
};

class GameInput : public ::testing::Test {
protected:
    // Key state lives in the platform layer, not in the fixture, and some tests end with keys
    // still down, so it is cleared both before and after each test.
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok());
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
        platform::SetAppActive(true);
    }
    void TearDown() override {
        platform::ResetMessageLayer();
        platform::ResetKeyState();
    }
    testsupport::SdlVideoSession sdl;
};

}  // namespace

TEST_F(GameInput, StartsOnTheKeyboardWithAutoUpdate) {
    TGameInput input;
    EXPECT_EQ(input.InputMode(), imKeyBoard);
    EXPECT_TRUE(input.AutoUpdate());
}

TEST_F(GameInput, OppositeDirectionsHeldTogetherCancel) {
    TGameInput input;
    PushKey(SDL_SCANCODE_LEFT, true);
    EXPECT_EQ(input.AxisX(), -1);
    // Left counts as -1 and right as 1, and AxisX gives their sum: both held make 0, and letting
    // go of left leaves 1.
    PushKey(SDL_SCANCODE_RIGHT, true);
    EXPECT_EQ(input.AxisX(), 0);
    PushKey(SDL_SCANCODE_LEFT, false);
    EXPECT_EQ(input.AxisX(), 1);
    // Keypad 8 is up on the keyboard layout, so with the down arrow it cancels y to 0, while x
    // stays 1 from the right arrow still held.
    PushKey(SDL_SCANCODE_KP_8, true);
    PushKey(SDL_SCANCODE_DOWN, true);
    // 9 lies outside the axis range, so a y of 0 can only have been written by GetAxes.
    POINT axes{9, 9};
    input.GetAxes(axes);
    EXPECT_EQ(axes.x, 1);
    EXPECT_EQ(axes.y, 0);
}

// Buttons 0 to 3 are left, up, right and down, and 4 and 5 the two action buttons. The joystick
// uses the same numbering.
TEST_F(GameInput, EachModeHasItsKeys) {
    struct Case {
        TInputMode mode;
        SDL_Scancode key;
        int button;
    };
    const Case cases[] = {
        {imKeyBoard, SDL_SCANCODE_KP_4, 0}, {imKeyBoard, SDL_SCANCODE_SPACE, 4}, {imKeyBoard, SDL_SCANCODE_X, 5},
        {imKeyBoard, SDL_SCANCODE_RETURN, 5}, {imKeyLeft, SDL_SCANCODE_S, 0},    {imKeyLeft, SDL_SCANCODE_E, 1},
        {imKeyLeft, SDL_SCANCODE_F, 2},       {imKeyLeft, SDL_SCANCODE_C, 3},    {imKeyLeft, SDL_SCANCODE_Z, 4},
        {imKeyRight, SDL_SCANCODE_KP_0, 4},   {imKeyRight, SDL_SCANCODE_KP_1, 5}, {imKeyRight, SDL_SCANCODE_KP_2, 3},
    };
    for (const Case& c : cases) {
        TGameInput input;
        input.SetInputMode(c.mode);
        PushKey(c.key, true);
        // All six buttons are read for each key, so a key that also sets a second button fails
        // here.
        for (int b = 0; b < 6; ++b) EXPECT_EQ(input.Button(b), b == c.button) << c.mode << " " << c.key << " " << b;
        PushKey(c.key, false);
        EXPECT_FALSE(input.Button(c.button));
    }
    // The left layout leaves the arrows alone, the keyboard layout 'S'.
    TGameInput input;
    input.SetInputMode(imKeyLeft);
    PushKey(SDL_SCANCODE_LEFT, true);
    EXPECT_FALSE(input.Button(0));
}

// The device's type follows the mode, so the auto-update setting has to be carried across each
// switch. Both values are tried, since one alone could pass as a default.
TEST_F(GameInput, ASwitchOfModeKeepsAutoUpdate) {
    FakeJoystick joystick;
    for (bool autoUpdate : {true, false}) {
        TGameInput input;
        input.SetAutoUpdate(autoUpdate);
        input.SetInputMode(imJoyStick1);
        EXPECT_EQ(input.InputMode(), imJoyStick1);
        EXPECT_EQ(input.AutoUpdate(), autoUpdate);
        EXPECT_NE(dynamic_cast<TJoyStick*>(&input.Device()), nullptr);
        input.SetInputMode(imKeyRight);
        EXPECT_EQ(input.AutoUpdate(), autoUpdate);
    }
}

// With auto-update off, Button answers from the state of the last Update. A press and a release
// are both invisible until the next call.
TEST_F(GameInput, WithoutAutoUpdateKeysChangeOnlyAtUpdate) {
    TGameInput input;
    input.SetAutoUpdate(false);
    PushKey(SDL_SCANCODE_Z, true);
    EXPECT_FALSE(input.Button(4));
    EXPECT_TRUE(input.Device().Update());
    EXPECT_TRUE(input.Button(4));
    PushKey(SDL_SCANCODE_Z, false);
    EXPECT_TRUE(input.Button(4));
    input.Device().Update();
    EXPECT_FALSE(input.Button(4));
}

// With auto-update on, Update still returns true but leaves the stored state as it was. The key is
// read when Button is called.
TEST_F(GameInput, WithAutoUpdateUpdateLeavesTheKeysAlone) {
    TKeyStick keys;
    keys.SetKeys(4, 'Z');
    keys.FAutoUpdate = true;
    PushKey(SDL_SCANCODE_Z, true);
    EXPECT_TRUE(keys.Update());
    EXPECT_FALSE(keys.FButtons[4].State);  // only a Button call reads it
    EXPECT_TRUE(keys.Button(4));
}

TEST_F(GameInput, JoystickAxesAreCutInThirds) {
    FakeJoystick joystick;
    TJoyStick stick(0);
    stick.FAutoUpdate = true;
    EXPECT_FALSE(stick.Button(0));
    EXPECT_EQ(stick.FLeft, 21845);
    EXPECT_EQ(stick.FRight, 43690);
    EXPECT_EQ(stick.FUpper, 21845);
    EXPECT_EQ(stick.FLower, 43690);
    struct Case {
        UINT x, y, buttons;
        std::array<bool, 6> down;
    };
    // The comparisons are strict: x = 21844 is left but 21845 is not, and 43691 is right but 43690
    // is not. In the button mask bit 0 is button 4 and bit 1 is button 5, so 3 sets both and 2
    // only button 5.
    const Case cases[] = {
        {21844, 32768, 0, {true, false, false, false, false, false}},
        {21845, 32768, 0, {false, false, false, false, false, false}},
        {43691, 43691, 0, {false, false, true, true, false, false}},
        {43690, 0, 3, {false, true, false, false, true, true}},
        {32768, 32768, 2, {false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        joystick.x = c.x;
        joystick.y = c.y;
        joystick.buttons = c.buttons;
        for (int b = 0; b < 6; ++b) EXPECT_EQ(stick.Button(b), c.down[b]) << c.x << "," << c.y << " " << b;
    }
    // 6 is one past the last button and answers false.
    EXPECT_FALSE(stick.Button(6));
}

// A failed read makes Update return false and each button read as up, and a later call tries the
// device again, so a stick plugged in afterwards works without a new SetInputMode.
TEST_F(GameInput, AJoystickThatCannotBeReadHasNothingDownAndIsAskedAgain) {
    FakeJoystick joystick;
    joystick.plugged = false;
    TGameInput input;
    input.SetInputMode(imJoyStick1);
    for (int b = 0; b < 6; ++b) EXPECT_FALSE(input.Button(b));
    EXPECT_FALSE(input.Device().Update());
    joystick.plugged = true;
    joystick.x = 0;
    EXPECT_TRUE(input.Button(0));  // the capabilities are read once it answers
    joystick.plugged = false;      // pulled out: no button stays down
    EXPECT_FALSE(input.Button(0));
    // The second joystick is its own device.
    joystick.plugged = true;
    // x is still 0, which is left on the first joystick, but the fake answers for id 0 alone, so
    // nothing is down here.
    input.SetInputMode(imJoyStick2);
    EXPECT_FALSE(input.Button(0));
}

namespace {

// Each test starts with desktop and screen both at 1280x1024 in 32 bits. TearDown sets the screen
// back to the desktop because that state outlives the fixture.
class ChangeDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ScreenState desktop;
        desktop.width = 1280;
        desktop.height = 1024;
        desktop.bits = 32;
        platform::SetDesktop(desktop);
        platform::SetScreen(desktop);
    }
    void TearDown() override {
        platform::SetScreen(platform::GetDesktop());
    }
    testsupport::FakeDisplays displays;
};

}  // namespace

// Restore returns false until a mode change has succeeded; reading the settings does not count as
// one.
TEST_F(ChangeDisplay, RestoreWithoutAChangeDoesNothing) {
    TChangeDisplay change;
    EXPECT_FALSE(change.RestoreDisplayMode());
    change.ReadDisplaySettings();
    EXPECT_FALSE(change.RestoreDisplayMode());
    EXPECT_TRUE(displays.changes.empty());
}

TEST_F(ChangeDisplay, ToTheSavedDepthAndBack) {
    TChangeDisplay change;
    // A depth of 0 stands for the saved desktop depth, so the mode asked for is 640x480 in 32
    // bits.
    EXPECT_TRUE(change.ChangeDisplayMode(640, 480, 0));
    ASSERT_EQ(displays.changes.size(), 1u);
    EXPECT_EQ(displays.changes[0].width, 640);
    EXPECT_EQ(displays.changes[0].height, 480);
    EXPECT_EQ(displays.changes[0].bits, 32);
    EXPECT_EQ(displays.changeFlags[0], 0u);
    EXPECT_TRUE(platform::GetScreen().changed);
    // The saved size is still the desktop's after the change, as Restore needs it to go back.
    EXPECT_EQ(change.FWidth, 1280);

    EXPECT_TRUE(change.RestoreDisplayMode());
    ASSERT_EQ(displays.changes.size(), 2u);
    EXPECT_FALSE(platform::GetScreen().changed);  // the desktop again, not a full screen of its size
    EXPECT_EQ(platform::GetScreen().width, 1280);
    // A restore uses up the change, so a second one has nothing to undo.
    EXPECT_FALSE(change.RestoreDisplayMode());
}

TEST_F(ChangeDisplay, OnlyModesThatPassTheTestAreTakenAndTheLastWins) {
    TChangeDisplay change;
    EXPECT_FALSE(change.ChangeDisplayMode(800, 600, 0));  // not offered
    EXPECT_FALSE(change.ChangeDisplayMode(640, 480, 16));
    // The mode is offered but its test is refused, so it is never applied, and Restore still has
    // nothing to go back from.
    displays.failTests = true;
    EXPECT_FALSE(change.ChangeDisplayMode(640, 480, 32));
    EXPECT_TRUE(displays.changes.empty());
    EXPECT_FALSE(change.RestoreDisplayMode());
    displays.failTests = false;
    // Two entries match 640x480 in 32 bits and one differs in depth, so two tests are run, yet
    // only one change is made.
    displays.modes = {{640, 480, 32}, {640, 480, 16}, {640, 480, 32}};
    const int before = displays.tests;
    EXPECT_TRUE(change.ChangeDisplayMode(640, 480, 32));
    EXPECT_EQ(displays.tests - before, 2);
    EXPECT_EQ(displays.changes.size(), 1u);
}

TEST_F(ChangeDisplay, ADepthThatCannotBeToldChangesNothing) {
    TChangeDisplay change;
    // Without an earlier read, a change at depth 0 takes the desktop's 32 bits and succeeds.
    // Reading first lets the 0 put into FDepth stand, so no depth is known and no mode is taken.
    change.ReadDisplaySettings();
    change.FDepth = 0;  // as a depth that could not be read
    EXPECT_FALSE(change.ChangeDisplayMode(640, 480, 0));
    EXPECT_TRUE(displays.changes.empty());
}
