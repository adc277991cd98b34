// A clean program state for each test of the main loop and the program
// entry: a temporary program folder, recorded boxes, no scenes, an empty
// message layer and no quit request.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "ScriptedHost.h"
#include "support/DialogRecorder.h"
#include "support/TempProgramFolder.h"

namespace mainloop_test {

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The crash marker in Setting.ini, none when the key is missing.
    std::optional<int> Break() const;
    // Texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const;

    std::optional<testsupport::TempProgramFolder> folder;
    std::optional<testsupport::DialogRecorder> boxes;
    std::optional<ScriptedHost> host;
};

}  // namespace mainloop_test
