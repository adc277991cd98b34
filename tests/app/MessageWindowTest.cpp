// The message windows under the real scene manager: a caller scene below
// (counting its Check calls) calls window 6 or 7 with the address of a text
// in parameter slot 0, keys arrive as system events between frames, and the
// back surface is read after drawn frames. The window pictures are written
// into the material folder of an empty program folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CSceneMessageBox.h"
#include "app/GetMyApp.h"
#include "app/MessageWindowParts.h"
#include "app/Scene_Message.h"
#include "app/Scene_MessageFace.h"
#include "engine/SvDIB.h"
#include "support/GameAppFixture.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;
using testsupport::TextRecorder;

constexpr int kCallerId = SCENE_FONTTEST;  // any identifier of the factory
constexpr COLORREF kCallerBack = RGB(200, 100, 40);
constexpr COLORREF kFrameRed = RGB(200, 0, 0);    // index 0 of the frame picture
constexpr COLORREF kFrameBlue = RGB(0, 0, 200);   // index 255
constexpr COLORREF kFaceGreen = RGB(0, 200, 0);

struct CallerConfig {
    int window = SCENE_MESSAGE;
    std::string text = "HELLO";
};
CallerConfig g_config;

class Caller;
Caller* g_caller = nullptr;

// Calls the window in its first Update, as the game and the event script
// do, and overwrites its text right after the call.
class Caller : public CScene {
public:
    Caller() { g_caller = this; }
    ~Caller() override { g_caller = nullptr; }
    void Update() override {
        if (called) return;
        called = true;
        std::strncpy(buffer, g_config.text.c_str(), sizeof buffer - 1);
        GetManager()->GetParams()[0] = reinterpret_cast<SvSceneManager::Param>(buffer);
        GetManager()->CallSceneKeepNow(g_config.window);
        std::memset(buffer, 'X', std::strlen(buffer));
    }
    void Check() override { ++checks; }
    void OnDraw(SvDIB* target) override {
        target->FillRect(kCallerBack, 0, 0, target->GetWidth(), target->GetHeight());
    }
    void OnResume(int endedId) override { resumed.push_back(endedId); }

    char buffer[64] = {};
    bool called = false;
    int checks = 0;
    std::vector<int> resumed;
};

class Ending : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

class MessageWindow : public GameAppFixture {
protected:
    MessageWindow() : GameAppFixture(EmptyFolder()) {}

    void SetUp() override {
        CMySceneFactory::Register(kCallerId, &CMySceneFactory::Make<Caller>);
        CMySceneFactory::Register(SCENE_ENDING, &CMySceneFactory::Make<Ending>);
        App().GetFrameTimer().SetFPS(60);
        Folder().Write("material/DEF/readme.txt", "");
        WritePictures();
    }
    void TearDown() override { g_config = CallerConfig{}; }

    // The frame: 480 x 160, 8 bits, all index 255 but for a band of index 0
    // at the top left (x 0-15, y 0-15). The back picture: 24 bits, black
    // (its key) on the left half, white on the right. The face: index 1 but
    // for a keyed corner of index 0 (x, y 0-9).
    void WritePictures() {
        SvDIB frame;
        frame.Create(480, 160, 8);
        frame.SetPaletteColor(0, kFrameRed);
        frame.SetPaletteColor(255, kFrameBlue);
        frame.SetPaletteColor(1, RGB(1, 1, 1));
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 480; ++x) frame.SetPixel(x, y, (x < 16 && y < 16) ? 0 : 255);
        Save(frame, "bod001.bmp");

        SvDIB back;
        back.Create(480, 160, 24);
        back.FillRect(RGB(0, 0, 0), 0, 0, 240, 160);
        back.FillRect(RGB(255, 255, 255), 240, 0, 480, 160);
        Save(back, "bod002.bmp");

        SvDIB face;
        face.Create(100, 120, 8);
        face.SetPaletteColor(0, RGB(255, 0, 255));
        face.SetPaletteColor(1, kFaceGreen);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 100; ++x) face.SetPixel(x, y, (x < 10 && y < 10) ? 0 : 1);
        Save(face, "f_ra001.bmp");
    }
    void Save(SvDIB& picture, const char* name) {
        const std::string path = App().MaterialPath(name);
        picture.SaveBMP(path.c_str(), false);
        ASSERT_TRUE(Folder().Exists(std::string("material/DEF/") + name)) << name;
    }

    void StartCaller() {
        ASSERT_FALSE(Start(kCallerId));
        Frame();  // the caller calls the window
        ASSERT_TRUE(Manager().GetSceneId() == SCENE_MESSAGEBOX || g_config.window == SCENE_MESSAGEFACE);
    }
    CSceneMessageBox* Box() {
        return Manager().GetSceneId() == SCENE_MESSAGEBOX ? dynamic_cast<CSceneMessageBox*>(Manager().GetScene())
                                                          : nullptr;
    }
    int State() { return Box() ? Box()->GetState() : -1; }
    bool RunToState(int state, int limit = 400) {
        for (int i = 0; i < limit && State() != state; ++i) Frame();
        return State() == state;
    }
    COLORREF Pixel(int x, int y) { return Back().GetPixel(x, y) & 0xFFFFFF; }
    // The white text; the renderer draws a dark shadow under each letter.
    static std::string Joined(const TextRecorder& recorder) {
        std::string all;
        for (const TextRecorder::Drawn& d : recorder.All())
            if (d.colour == RGB(255, 255, 255)) all += d.text;
        return all;
    }
    static int FirstWhiteX(const TextRecorder& recorder) {
        for (const TextRecorder::Drawn& d : recorder.All())
            if (d.colour == RGB(255, 255, 255)) return d.x;
        return -1;
    }
    static bool Near(COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 2;
    }
};

TEST_F(MessageWindow, FactoryMakesTheWindows) {
    auto make = [&](int id) { return std::unique_ptr<CScene>(Factory().CreateScene(id)); };
    EXPECT_NE(nullptr, dynamic_cast<Scene_Message*>(make(SCENE_MESSAGE).get()));
    EXPECT_NE(nullptr, dynamic_cast<Scene_MessageFace*>(make(SCENE_MESSAGEFACE).get()));
}

TEST_F(MessageWindow, CallerStandsStillAndTheCopiedTextShows) {
    for (int window : {SCENE_MESSAGE, SCENE_MESSAGEFACE}) {
        SCOPED_TRACE(window);
        g_config.window = window;
        TextRecorder recorder;
        StartCaller();
        ASSERT_NE(nullptr, Box());
        EXPECT_EQ(std::string(5, 'X'), g_caller->buffer);  // the caller's text is gone
        const int checks = g_caller->checks;
        ASSERT_TRUE(RunToState(CSceneMessageBox::kPromptWaiting));
        RunFrames(10);
        EXPECT_EQ(checks, g_caller->checks);
        recorder.Clear();
        Frame();
        EXPECT_EQ("HELLO", Joined(recorder));
        const int textX = window == SCENE_MESSAGE ? Scene_Message::kTextX : Scene_MessageFace::kTextX;
        EXPECT_EQ(textX, FirstWhiteX(recorder));
        EndScenes();
    }
}

TEST_F(MessageWindow, AnswerWithAWaitsEmptyUntilAIsReleased) {
    for (int window : {SCENE_MESSAGE, SCENE_MESSAGEFACE}) {
        SCOPED_TRACE(window);
        g_config.window = window;
        TextRecorder recorder;
        StartCaller();
        ASSERT_TRUE(RunToState(CSceneMessageBox::kPromptWaiting));
        KeyDown(SDL_SCANCODE_RETURN);
        Frame();  // answered; the box ends
        Frame();
        EXPECT_EQ(window, Manager().GetSceneId());
        for (int i = 0; i < 5; ++i) {
            recorder.Clear();
            Frame();
            EXPECT_EQ(window, Manager().GetSceneId());
            EXPECT_TRUE(recorder.All().empty());       // no text any more
            EXPECT_EQ(kFrameRed, Pixel(((window == SCENE_MESSAGE) ? 95 : 160) + 5, 56));  // the window stays
        }
        EXPECT_TRUE(g_caller->resumed.empty());
        KeyUp(SDL_SCANCODE_RETURN);
        Frame();
        Frame();
        EXPECT_EQ(kCallerId, Manager().GetSceneId());
        EXPECT_EQ(std::vector<int>{window}, g_caller->resumed);
        EndScenes();
    }
}

TEST_F(MessageWindow, AnswerWithAnotherKeyEndsInTheNextFrame) {
    StartCaller();
    ASSERT_TRUE(RunToState(CSceneMessageBox::kPromptWaiting));
    FrameWithKey(SDL_SCANCODE_ESCAPE);  // B: the box asks to return
    const int answered = FrameNumber();
    Frame();  // the window, resumed, sees A released and asks to return
    EXPECT_EQ(SCENE_MESSAGE, Manager().GetSceneId());
    ASSERT_EQ(SvSceneManager::REQ_RETURN, Requests().back().kind);
    EXPECT_EQ(answered + 1, Requests().back().frame);
    Frame();
    EXPECT_EQ(kCallerId, Manager().GetSceneId());
    EXPECT_EQ(std::vector<int>{SCENE_MESSAGE}, g_caller->resumed);
}

TEST_F(MessageWindow, HeldCtrlAnswersEveryPrompt) {
    StartCaller();
    KeyDown(SDL_SCANCODE_LCTRL);
    RunFrames(6);
    EXPECT_EQ(kCallerId, Manager().GetSceneId());
    EXPECT_EQ(std::vector<int>{SCENE_MESSAGE}, g_caller->resumed);
    KeyUp(SDL_SCANCODE_LCTRL);
}

TEST_F(MessageWindow, EndingTextCallsTheEndingAndShowsNoWindow) {
    g_config.window = SCENE_MESSAGEFACE;
    g_config.text = "*ENDING";
    TextRecorder recorder;
    StartCaller();
    EXPECT_EQ(SCENE_ENDING, Manager().GetSceneId());
    Frame();
    EXPECT_EQ(SCENE_ENDING, Manager().GetSceneId());
    EXPECT_TRUE(recorder.All().empty());
}

TEST_F(MessageWindow, EndingInOtherCaseIsAText) {
    g_config.window = SCENE_MESSAGEFACE;
    g_config.text = "*ending";
    TextRecorder recorder;
    StartCaller();
    ASSERT_NE(nullptr, Box());
    ASSERT_TRUE(RunToState(CSceneMessageBox::kPromptWaiting));
    recorder.Clear();
    Frame();
    EXPECT_EQ("*ending", Joined(recorder));
}

// A window called without a text shows an empty window; A ends it.
TEST_F(MessageWindow, NoTextIsAnEmptyWindow) {
    g_config.text = "";
    StartCaller();
    RunFrames(5);
    EXPECT_EQ(SCENE_MESSAGEBOX, Manager().GetSceneId());
    FrameWithKey(SDL_SCANCODE_RETURN);
    RunFrames(3);
    FrameWithKey(SDL_SCANCODE_RETURN);
    RunFrames(2);
    EXPECT_EQ(kCallerId, Manager().GetSceneId());
}

struct PixelCase {
    int window;
    int x, y;
    const char* what;
};

TEST_F(MessageWindow, PicturesOutsideTheTextRectangle) {
    const COLORREF quarter = RGB(GetRValue(kCallerBack) / 4, GetGValue(kCallerBack) / 4, GetBValue(kCallerBack) / 4);
    auto withWhite = [](COLORREF c) {
        auto mix = [](int below) { return below + (255 - below) * 50 / 128; };
        return RGB(mix(GetRValue(c)), mix(GetGValue(c)), mix(GetBValue(c)));
    };
    for (int window : {SCENE_MESSAGE, SCENE_MESSAGEFACE}) {
        SCOPED_TRACE(window);
        g_config.window = window;
        StartCaller();
        Frame();
        const int wx = window == SCENE_MESSAGE ? 95 : 160;
        // The frame's index-0 pixels are drawn, its index-255 pixels are
        // the key after the exchange.
        EXPECT_EQ(kFrameRed, Pixel(wx + 5, 56));
        EXPECT_EQ(kFrameRed, Pixel(wx + 15, 51 + 15));
        EXPECT_NE(kFrameBlue, Pixel(wx + 20, 56));
        // Left half: the back picture's key, only the backdrop darkens.
        EXPECT_TRUE(Near(quarter, Pixel(wx + 20, 56))) << std::hex << Pixel(wx + 20, 56);
        EXPECT_TRUE(Near(quarter, Pixel(wx + 100, 51 + 155))) << std::hex << Pixel(wx + 100, 206);
        // Right half: the white back picture at opacity 50 over the backdrop.
        EXPECT_TRUE(Near(withWhite(quarter), Pixel(wx + 400, 51 + 155))) << std::hex << Pixel(wx + 400, 206);
        // Around the window the caller's picture is untouched.
        EXPECT_EQ(kCallerBack, Pixel(wx - 1, 56));
        EXPECT_EQ(kCallerBack, Pixel(wx + 5, 50));
        EXPECT_EQ(kCallerBack, Pixel(wx + 200, 51 + 160));
        if (wx + 480 < 640) {
            EXPECT_EQ(kCallerBack, Pixel(wx + 480, 100));
        }
        EXPECT_NE(kCallerBack, Pixel(wx + 479, 100));
        if (window == SCENE_MESSAGEFACE) {
            EXPECT_EQ(kFaceGreen, Pixel(36 + 50, 48 + 50));
            EXPECT_EQ(kFaceGreen, Pixel(36 + 10, 48));
            EXPECT_EQ(kCallerBack, Pixel(36 + 2, 48 + 2));  // keyed
            EXPECT_EQ(kCallerBack, Pixel(35, 100));
            EXPECT_EQ(kCallerBack, Pixel(36 + 50, 47));
        } else {
            EXPECT_EQ(kCallerBack, Pixel(36 + 50, 48 + 50));
        }
        EndScenes();
    }
}

// The sample's own window pictures: what lies below shows through the
// frame's inside and its corners (darkened by the backdrop), the frame's
// edge covers it.
class SampleWindowPictures : public GameAppFixture {
protected:
    SampleWindowPictures() : GameAppFixture(SampleData()) {}
};

TEST_F(SampleWindowPictures, InsideAndCornersShowWhatLiesBelow) {
    SvDIB frame, back, backdrop;
    messagewindow::LoadWindowPictures(frame, back, backdrop);
    ASSERT_GT(frame.GetWidth(), 40);
    ASSERT_GT(frame.GetHeight(), 40);
    SvDIB over[2];
    const COLORREF below[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    for (int i = 0; i < 2; ++i) {
        over[i].Create(640, 480, 32);
        over[i].FillRect(below[i], 0, 0, 640, 480);
        messagewindow::DrawWindow(&over[i], frame, back, backdrop, 100, 100);
    }
    auto differs = [&](int x, int y) {
        return (over[0].GetPixel(100 + x, 100 + y) & 0xFFFFFF) != (over[1].GetPixel(100 + x, 100 + y) & 0xFFFFFF);
    };
    const int w = frame.GetWidth(), h = frame.GetHeight();
    EXPECT_TRUE(differs(w / 2, h / 2));
    EXPECT_TRUE(differs(w / 4, h - 10));
    EXPECT_TRUE(differs(0, 0));
    EXPECT_TRUE(differs(w - 1, h - 1));
    EXPECT_FALSE(differs(w / 2, 0));
    EXPECT_FALSE(differs(2, h / 2));
}

}  // namespace
