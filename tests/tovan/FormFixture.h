// tovan's form made as the program makes it, over the platform fakes, in an
// empty temporary program folder that a test fills with its own small
// files; the game state is set directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/SysUtils.h"
#include "components/TApplication.h"
#include "platform/sound/Mci.h"
#include "platform/window/AppState.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeMidiDevice.h"
#include "support/SdlInput.h"
#include "support/SoundRecorder.h"
#include "support/TempProgramFolder.h"
#include "tovan/TForm1.h"

namespace tovantest {

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok());
        platform::SetAppActive(true);
        app = std::make_unique<TApplication>();
        form = app->CreateForm<TForm1>();
        form->Realm = 10;
        form->Stage = 1001;
    }
    void TearDown() override {
        app.reset();
        platform::CloseAllMciDevices();
        platform::ResetMessageLayer();
        platform::ResetWindowLayer();
    }
    // A file of the material folder.
    void Write(const std::string& name, const std::string& bytes) { folder.Write("material/" + name, bytes); }
    // The realm file of realm 10 with these script entries, loaded.
    void Scripts(const std::string& entries) {
        Write("RE10F.dat", entries);
        form->LoadRealm(10);
    }
    // The sounds played, by file name.
    std::vector<std::string> SoundFiles() const {
        std::vector<std::string> out;
        for (const std::string& s : sounds.Names()) out.push_back(ExtractFileName(s));
        return out;
    }

    testsupport::SdlVideoSession sdl;
    testsupport::FakeClock clock;
    testsupport::FakeMidiDevice midi;
    testsupport::SoundRecorder sounds;
    testsupport::DialogRecorder dialogs;
    testsupport::TempProgramFolder folder;
    std::unique_ptr<TApplication> app;
    TForm1* form = nullptr;
};

}  // namespace tovantest
