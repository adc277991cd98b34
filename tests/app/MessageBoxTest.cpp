// The message box and the key-wait prompts under the real scene manager: an
// owner scene holds a typewriter and a prompt and pushes the box as the
// message windows do; keys and clicks arrive as system events between
// frames, and the back surface is read after drawn frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CSceneLayoutText.h"
#include "app/CSceneMessageBox.h"
#include "app/CSceneTypeText.h"
#include "app/CSceneWaitMark.h"
#include "app/CSceneWaitPrompt.h"
#include "app/GetMyApp.h"
#include "engine/SvTextLayer.h"
#include "support/GameAppFixture.h"
#include "support/HeadlessApp.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;
using testsupport::TextRecorder;

constexpr int kOwnerId = SCENE_FONTTEST;  // any identifier of the factory
constexpr COLORREF kOwnerBack = RGB(40, 50, 60);

// How the owner of the next test run behaves.
struct OwnerConfig {
    bool openAtInit = true;         // else on the first newly pressed A
    std::uint32_t mask = 0x80FFFF;
    BYTE visible = 1;
    std::string text = "ABCDEFGH";
    bool mark = false;              // the next-page mark instead of the bar
    bool layout = false;            // a layout text with the prompt at its end
};

class Owner;
OwnerConfig g_config;
Owner* g_owner = nullptr;

// Holds a typewriter and a prompt and pushes a message box for a text.
class Owner : public CScene {
public:
    Owner() { g_owner = this; }
    ~Owner() override { g_owner = nullptr; }

    void OnInit() override {
        CMyApp& app = GetMyApp();
        app.GetKeyStick().Update();
        app.GetFrameTimer().Reset();
        CSceneTypeText& t = Text();
        t.OnInit();
        t.SetSpeed(35);
        t.SetColor(0xFFFFFF);
        t.SetRect(0, 0, 400, 100);
        t.SetPos(100, 80);
        if (g_config.layout) {
            layer.Resize(400, 100);
            layer.MoveTo(100, 80);
            layer.SetShadowMode(0);
            layer.Clear();
            layout.SetTextLayer(&layer);
        }
        CSceneWaitPrompt& p = Prompt();
        p.OnInit();
        p.SetKeyMask(g_config.mask);
        p.SetVisible(g_config.visible);
        p.SetPos(300, 400, 2, 3);
        if (g_config.openAtInit) Show(g_config.text.c_str());
    }
    void Update() override {
        if (g_config.openAtInit || opened) return;
        if (GetMyApp().GetKeyStick().Update() & 0x10) Show(g_config.text.c_str());
    }
    void Check() override { ++checks; }
    void OnDraw(SvDIB* target) override { target->FillRect(kOwnerBack, 0, 0, target->GetWidth(), target->GetHeight()); }
    void OnResume(int endedId) override { resumed.push_back(endedId); }

    void Show(const char* text) {
        opened = true;
        Text().SetShowAll(0);
        auto* box = dynamic_cast<CSceneMessageBox*>(static_cast<CScene*>(GetManager()->CreateChildScene(SCENE_MESSAGEBOX)));
        ASSERT_NE(nullptr, box);
        box->SetPromptScene(&Prompt());
        box->SetTextScene(&Text());
        box->SetText(text, -1);
        if (g_config.layout) box->SetPromptAtTextEnd(1);
    }

    CSceneTypeText& Text() { return g_config.layout ? static_cast<CSceneTypeText&>(layout) : typewriter; }
    CSceneWaitPrompt& Prompt() { return g_config.mark ? static_cast<CSceneWaitPrompt&>(mark) : bar; }

    CSceneTypeText typewriter;
    CSceneLayoutText layout;
    SvTextLayer layer;
    CSceneWaitPrompt bar;
    CSceneWaitMark mark;
    bool opened = false;
    int checks = 0;
    std::vector<int> resumed;
};

class MessageBox : public GameAppFixture {
protected:
    void SetUp() override {
        CMySceneFactory::Register(kOwnerId, []() -> CScene* { return new Owner; });
        App().GetFrameTimer().SetFPS(60);
    }
    void TearDown() override { g_config = OwnerConfig{}; }

    void StartOwner() { ASSERT_FALSE(Start(kOwnerId)); }
    CSceneMessageBox* Box() {
        return Manager().GetSceneId() == SCENE_MESSAGEBOX ? dynamic_cast<CSceneMessageBox*>(Manager().GetScene())
                                                          : nullptr;
    }
    int State() { return Box() ? Box()->GetState() : -1; }
    // Frames until the box reaches the state, at most limit; false if not.
    bool RunToState(int state, int limit = 200, bool drawn = true) {
        for (int i = 0; i < limit && State() != state; ++i) Frame(drawn);
        return State() == state;
    }
    bool Returned() const {
        for (const Request& r : Requests())
            if (r.kind == SvSceneManager::REQ_RETURN) return true;
        return false;
    }
    COLORREF Pixel(int x, int y) { return Back().GetPixel(x, y) & 0xFFFFFF; }
    // The left button over the middle of the main window's client area, as
    // the window system delivers it (the headless window layer shows no
    // window that SDL's mouse events could reach).
    void Click(bool down) {
        PostMessage(App().GetHandle(), down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0,
                    MAKELPARAM(320, 240));
    }
};

TEST_F(MessageBox, FactoryMakesTheComponents) {
    auto make = [&](int id) { return std::unique_ptr<CScene>(Factory().CreateScene(id)); };
    EXPECT_NE(nullptr, dynamic_cast<CSceneWaitMark*>(make(SCENE_WAITMARK).get()));
    EXPECT_NE(nullptr, dynamic_cast<CSceneTypeText*>(make(SCENE_TYPETEXT).get()));
    EXPECT_NE(nullptr, dynamic_cast<CSceneWaitPrompt*>(make(SCENE_WAITPROMPT).get()));
    EXPECT_NE(nullptr, dynamic_cast<CSceneMessageBox*>(make(SCENE_MESSAGEBOX).get()));
}

TEST_F(MessageBox, HeldKeyThatOpenedTheBoxNeitherSkipsNorAnswers) {
    g_config.openAtInit = false;
    StartOwner();
    KeyDown(SDL_SCANCODE_RETURN);
    Frame();  // the owner sees A pressed and pushes the box
    ASSERT_NE(nullptr, Box());
    Frame();
    EXPECT_EQ(1, State());
    EXPECT_FALSE(g_owner->Text().IsFinished());
    EXPECT_LT(g_owner->Text().GetShown(), 3);
    // Held all along: the text types to its end and the prompt waits.
    ASSERT_TRUE(RunToState(3));
    RunFrames(100);
    EXPECT_EQ(3, State());
    EXPECT_FALSE(Returned());
    KeyUp(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_EQ(3, State());
    // Only a new press answers.
    FrameWithKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Returned());
    Frame();
    EXPECT_EQ(kOwnerId, Manager().GetSceneId());
    EXPECT_EQ((std::vector<int>{SCENE_MESSAGEBOX}), g_owner->resumed);
}

TEST_F(MessageBox, APressWhileTypingShowsAllAndASecondAnswers) {
    StartOwner();
    RunFrames(3);
    EXPECT_EQ(1, State());
    EXPECT_LT(g_owner->Text().GetShown(), 4);
    const int checksBefore = g_owner->checks;
    FrameWithKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(g_owner->Text().GetShowAll());
    EXPECT_EQ(checksBefore + 1, g_owner->checks);  // the owner keeps ticking below
    Frame();
    EXPECT_EQ(2, State());
    Frame();
    EXPECT_EQ(3, State());
    RunFrames(5);
    EXPECT_FALSE(Returned());
    FrameWithKey(SDL_SCANCODE_Z);
    EXPECT_TRUE(Returned());
    Frame();
    EXPECT_EQ(kOwnerId, Manager().GetSceneId());
    EXPECT_EQ((std::vector<int>{SCENE_MESSAGEBOX}), g_owner->resumed);
}

TEST_F(MessageBox, PressInTheStateTwoFrameEndsTheBoxAtTheFirstPromptUpdate) {
    StartOwner();
    Frame();
    FrameWithKey(SDL_SCANCODE_X);  // B: shows all
    KeyDown(SDL_SCANCODE_RETURN);
    Frame();  // the frame that finds the text done: nobody reads the press
    EXPECT_EQ(2, State());
    EXPECT_FALSE(Returned());
    Frame();  // state 3; the prompt's first update sees the press
    KeyUp(SDL_SCANCODE_RETURN);
    EXPECT_EQ(3, State());
    ASSERT_TRUE(Returned());
    EXPECT_EQ(FrameNumber(), Requests().back().frame);
}

TEST_F(MessageBox, LogicOnlyFramesKeepTheFinishedTextWaitingForADrawing) {
    StartOwner();
    Frame();
    FrameWithKey(SDL_SCANCODE_SPACE);
    Frame(false);
    EXPECT_EQ(2, State());
    RunFrames(5, false);
    EXPECT_EQ(2, State());
    Frame(true);  // drawn once...
    EXPECT_EQ(2, State());
    Frame(false);  // ...then the prompt starts, drawn or not
    EXPECT_EQ(3, State());
}

TEST_F(MessageBox, StoryMaskIgnoresDirectionsAndHeldCtrlAnswers) {
    g_config.mask = 0x80FFF0;
    StartOwner();
    Frame();
    FrameWithKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunToState(3, 5));
    for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}) {
        FrameWithKey(key);
        Frame();
    }
    EXPECT_EQ(3, State());
    EXPECT_FALSE(Returned());
    KeyDown(SDL_SCANCODE_LCTRL);
    Frame();
    EXPECT_TRUE(Returned());
    KeyUp(SDL_SCANCODE_LCTRL);
}

TEST_F(MessageBox, HeldCtrlRunsThroughTheText) {
    StartOwner();
    KeyDown(SDL_SCANCODE_LCTRL);
    Frame();
    EXPECT_TRUE(g_owner->Text().GetShowAll());
    // Done, drawn once, then answered by the held Ctrl of mask 0x80FFFF.
    RunFrames(3);
    EXPECT_TRUE(Returned());
    KeyUp(SDL_SCANCODE_LCTRL);
    Frame();
    EXPECT_EQ((std::vector<int>{SCENE_MESSAGEBOX}), g_owner->resumed);
}

TEST_F(MessageBox, ClicksShowAllAndAnswer) {
    testsupport::MoveMouseTo(App().GetHandle(), 320, 240);
    StartOwner();
    RunFrames(3);
    Click(true);
    Frame();
    Click(false);
    EXPECT_TRUE(g_owner->Text().GetShowAll());
    ASSERT_TRUE(RunToState(3, 5));
    RunFrames(3);
    EXPECT_FALSE(Returned());
    Click(true);
    Frame();
    Click(false);
    EXPECT_TRUE(Returned());
}

TEST_F(MessageBox, BarBlinksInWhiteAndTheKeyColour) {
    StartOwner();
    Frame();
    FrameWithKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunToState(3, 5));
    // The bar: (300 + 2, 400 + 3), 8 x 2.
    std::vector<bool> bright;
    const COLORREF key = Back().GetColorKey() & 0xFFFFFF;
    ASSERT_NE(key, kOwnerBack);
    for (int i = 0; i < 110; ++i) {
        Frame();
        const COLORREF c = Pixel(305, 404);
        ASSERT_TRUE(c == RGB(255, 255, 255) || c == key) << std::hex << c;
        bright.push_back(c == RGB(255, 255, 255));
        EXPECT_EQ(c, Pixel(302, 403));
        EXPECT_EQ(c, Pixel(309, 404));
        EXPECT_EQ(kOwnerBack, Pixel(310, 404));
        EXPECT_EQ(kOwnerBack, Pixel(305, 405));
        EXPECT_EQ(kOwnerBack, Pixel(301, 403));
    }
    // Phase lengths between flips: 35 frames each.
    std::vector<int> runs{1};
    for (std::size_t i = 1; i < bright.size(); ++i) {
        if (bright[i] == bright[i - 1]) ++runs.back();
        else runs.push_back(1);
    }
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(35, runs[1]);
    EXPECT_EQ(35, runs[2]);
    EXPECT_FALSE(Returned());
}

TEST_F(MessageBox, InvisiblePromptDrawsNothingButAnswers) {
    g_config.visible = 0;
    StartOwner();
    Frame();
    FrameWithKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunToState(3, 5));
    for (int i = 0; i < 80; ++i) {
        Frame();
        ASSERT_EQ(kOwnerBack, Pixel(305, 404));
    }
    FrameWithKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Returned());
}

TEST_F(MessageBox, MarkIsDrawnInTheBrightPhaseOnly) {
    TextRecorder recorder;
    g_config.mark = true;
    StartOwner();
    Frame();
    FrameWithKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunToState(3, 5));
    int marks = 0, frames = 0;
    for (int i = 0; i < 70; ++i) {
        recorder.Clear();
        Frame();
        bool drawnMark = false;
        for (const TextRecorder::Drawn& d : recorder.All()) {
            if (d.text != "\x81\xA5") continue;  // "▼"
            drawnMark = true;
            EXPECT_EQ(300, d.x);
            EXPECT_EQ(400, d.y);
            EXPECT_EQ(RGB(111, 111, 175), d.colour);
            EXPECT_EQ(23, std::abs(d.height));
        }
        EXPECT_EQ(g_owner->Prompt().IsBright(), drawnMark);
        marks += drawnMark;
        ++frames;
    }
    EXPECT_GT(marks, 0);
    EXPECT_LT(marks, frames);
}

TEST_F(MessageBox, PromptAtTheEndOfALaidOutText) {
    TextRecorder recorder;
    recorder.byteWidth = 8;
    g_config.layout = true;
    g_config.text = "ABCDE";
    StartOwner();
    Frame();
    EXPECT_EQ(1, State());
    const auto& boxes = g_owner->layer.GetCharBoxes();
    ASSERT_EQ(5u, boxes.size());
    EXPECT_EQ(100 + boxes.back().x + boxes.back().width, g_owner->Prompt().GetX());
    EXPECT_EQ(80 + boxes.back().y, g_owner->Prompt().GetY());
    EXPECT_EQ(100 + 40, g_owner->Prompt().GetX());
    // Five glyphs: finished after four more bytes.
    ASSERT_TRUE(RunToState(3, 30));
    EXPECT_EQ(5, g_owner->Text().GetShown());
}

// A prompt run as a scene of its own ends itself.
TEST_F(MessageBox, PromptAsASceneReturnsOnAPress) {
    ASSERT_FALSE(Start(SCENE_WAITPROMPT));
    RunFrames(3);
    EXPECT_FALSE(Returned());
    FrameWithKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Returned());
}

}  // namespace
