// The game window under test: a window over the fake clock, the dialog
// recorder and the text recorder, whose title job runs the test's own job
// once a frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TovanPictures.h"
#include "components/TTimer.h"
#include "platform/window/AppState.h"
#include "platform/window/KeyState.h"
#include "platform/window/Messages.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/SdlInput.h"
#include "support/TempProgramFolder.h"
#include "support/TextRecorder.h"
#include "tovan/TGW.h"

namespace tovantest {

// The window's palette colours as a picture's colour table, so that with
// dither level 0 every index maps to itself.
inline void UseWindowColours(Picture& p) {
    const TPalette palette = BuildWindowPalette();
    for (int i = 0; i < 256; ++i) p.colours[i] = {palette[i].Red, palette[i].Green, palette[i].Blue};
}

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.Ok());
        platform::InstallKeyStateWatch();
        platform::ResetKeyState();
        platform::SetAppActive(true);
        gw = std::make_unique<TGW>();
        gw->SetDizLevel(0);
        gw->Color = 0;  // black: index 0
        gw->On_2_TitleJob = [this](TObject*) {
            if (job) job(frame);
            ++frame;
        };
    }
    void TearDown() override {
        gw.reset();
        platform::ResetMessageLayer();
        platform::ResetKeyState();
    }

    // One timer tick as the message loop delivers it.
    void Tick() { gw->Timer()->Timer(); }
    // Ticks until the title job runs (phase 2).
    void ToTitle() {
        Tick();
        ASSERT_EQ(gw->Phase(), 2);
    }
    // Runs `reserve` in the first frame of a tick and returns the screen as
    // the second frame finds it: the picture composed in the first.
    std::vector<std::uint8_t> Compose(const std::function<void()>& reserve) {
        std::vector<std::uint8_t> shot;
        frame = 0;
        job = [&](int f) {
            if (f == 0) reserve();
            if (f == 1) shot = ScreenCopy();
        };
        Tick();
        job = nullptr;
        return shot;
    }
    std::vector<std::uint8_t> ScreenCopy() const {
        return std::vector<std::uint8_t>(gw->Screen(), gw->Screen() + 640 * 480);
    }
    static std::uint8_t At(const std::vector<std::uint8_t>& s, int x, int y) {
        return s[static_cast<std::size_t>(y) * 640 + x];
    }

    // A series picture: `w` x `h`, a transparent border of one pixel and
    // the inside in colour `c`.
    void WriteSquare(const std::string& file, int w, int h, std::uint8_t c) {
        Picture p(w, h, 0);
        UseWindowColours(p);
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) p.At(x, y) = c;
        folder.Write(file, BmpBytes(p));
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : dialogs.Boxes()) out.push_back(b.text);
        return out;
    }

    testsupport::SdlVideoSession sdl;
    testsupport::FakeClock clock;
    testsupport::TempProgramFolder folder;
    testsupport::DialogRecorder dialogs;
    testsupport::TextRecorder text;
    std::unique_ptr<TGW> gw;
    std::function<void(int)> job;
    int frame = 0;
};

}  // namespace tovantest
