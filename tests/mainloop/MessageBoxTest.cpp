// While the program is ending from outside, boxes answer by themselves.
#include <gtest/gtest.h>

#include "platform/window/AppState.h"
#include "platform/window/Dialog.h"
#include "support/DialogRecorder.h"

namespace {

TEST(QuitRequestedBoxTest, ABoxTakesItsDefaultButtonUnshown) {
    testsupport::DialogRecorder boxes;
    platform::SetQuitRequested(true);
    // With no MB_DEFBUTTON flag the first button is the default, here OK; the next two calls make
    // the second (No) and third (Cancel) the default.
    EXPECT_EQ(MessageBoxA(nullptr, "a", nullptr, MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "b", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "c", nullptr, MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    platform::SetQuitRequested(false);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Cancel is not this box's default, so getting it shows the recorder answers again.
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "d", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

}  // namespace
