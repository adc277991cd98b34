/*
 * Resets the quit flag, the message layer and the scenes both before and after a test, and between
 * those resets builds the folder, box recorder and host, which are released in reverse order.
 */
#include "Fixture.h"

#include "platform/window/AppState.h"
#include "platform/window/Messages.h"
#include "platform/files/ProfileFile.h"

namespace mainloop_test {

void MainLoopTest::SetUp() {
    platform::SetQuitRequested(false);
    platform::ResetMessageLayer();
    ResetScenes();
    Trace().clear();
    folder.emplace();
    boxes.emplace();
    host.emplace();
}

void MainLoopTest::TearDown() {
    host.reset();
    boxes.reset();
    folder.reset();
    ResetScenes();
    platform::ResetMessageLayer();
    platform::SetQuitRequested(false);
}

std::optional<int> MainLoopTest::Break() const {
    std::string v;
    // The string read only tells whether the key exists; the integer read gives -1 for a missing
    // key and for a stored -1 alike.
    if (!platform::GetProfileString(SettingsPath(), "C++Exception", "Break", v)) return std::nullopt;
    return platform::GetProfileInt(SettingsPath(), "C++Exception", "Break", -1);
}

std::vector<std::string> MainLoopTest::BoxTexts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes->Boxes()) t.push_back(b.text);
    return t;
}

}  // namespace mainloop_test
