// The selection list under the real scene manager: a menu scene pushes it as
// a child and adds items; keys arrive as system key events and the mouse as
// the main window's messages (through the application's hook list) between
// frames; the result is read from parameter slot 0 and the menu's resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CSceneSelectMap.h"
#include "app/GetMyApp.h"
#include "engine/SvApp.h"
#include "engine/SvDIB.h"
#include "support/GameAppFixture.h"
#include "support/HeadlessApp.h"

namespace {

using testsupport::GameAppFixture;

constexpr int kMenuId = SCENE_FONTTEST;  // any identifier of the factory
constexpr COLORREF kMenuBack = RGB(90, 90, 90);
constexpr COLORREF kNormal = RGB(0, 0, 200), kHighlight = RGB(0, 200, 0), kPressed = RGB(200, 0, 0);

struct Item {
    int id;
    RECT rect;
};
// Three items one below the other, then two that overlap.
const std::vector<Item> kColumn = {
    {0, {100, 100, 200, 130}}, {1, {100, 150, 200, 180}}, {2, {100, 200, 200, 230}}};
const std::vector<Item> kOverlap = {{5, {300, 300, 400, 400}}, {6, {350, 350, 450, 450}}};

struct MenuConfig {
    std::vector<Item> items = kColumn;
    int startId = 0;
    int exitDelay = 0;
    bool pressedPicture = true;
};
MenuConfig g_config;

class Menu;
Menu* g_menu = nullptr;

// Pushes the list in its OnInit, as the title menus do.
class Menu : public CScene {
public:
    Menu() {
        g_menu = this;
        normal.Create(640, 480, 24);
        normal.FillRect(kNormal, 0, 0, 640, 480);
        highlight.Create(640, 480, 24);
        highlight.FillRect(kHighlight, 0, 0, 640, 480);
        pressed.Create(640, 480, 24);
        pressed.FillRect(kPressed, 0, 0, 640, 480);
    }
    ~Menu() override { g_menu = nullptr; }
    void OnInit() override {
        list = dynamic_cast<CSceneSelectMap*>(static_cast<CScene*>(GetManager()->CreateChildScene(SCENE_SELECTMAP)));
        ASSERT_NE(nullptr, list);
        for (const Item& item : g_config.items) list->AddItem(item.id, item.rect);
        list->SetPictures(&normal, &highlight, g_config.pressedPicture ? &pressed : nullptr);
        list->SetExitDelay(g_config.exitDelay);
        list->SetStartId(g_config.startId);
    }
    void Check() override { ++checks; }
    void OnDraw(SvDIB* target) override { target->FillRect(kMenuBack, 0, 0, target->GetWidth(), target->GetHeight()); }
    void OnResume(int endedId) override {
        resumed.push_back(endedId);
        results.push_back(static_cast<int>(GetManager()->GetParams()[0]));
        list = nullptr;
    }

    SvDIB normal, highlight, pressed;
    CSceneSelectMap* list = nullptr;
    int checks = 0;
    std::vector<int> resumed;
    std::vector<int> results;
};

class SelectMap : public GameAppFixture {
protected:
    void SetUp() override {
        CMySceneFactory::Register(kMenuId, &CMySceneFactory::Make<Menu>);
        // The game's mouse reads SDL's pointer, which needs a window of SDL's
        // (the headless window layer makes none); 640x480 maps one to one.
        sdlWindow = SDL_CreateWindow("list", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(nullptr, sdlWindow) << SDL_GetError();
        // Start with the pointer over the window, away from every item.
        testsupport::MoveMouseTo(App().GetHandle(), 600, 20);
    }
    void TearDown() override {
        g_config = MenuConfig{};
        EndScenes();
        if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    }
    SDL_Window* sdlWindow = nullptr;

    void StartMenu() {
        ASSERT_FALSE(Start(kMenuId));
        ASSERT_EQ(SCENE_SELECTMAP, Manager().GetSceneId());
    }
    CSceneSelectMap* List() { return g_menu ? g_menu->list : nullptr; }
    int Current() { return List() ? List()->GetCurrentId() : -100; }
    bool Ended() { return g_menu && !g_menu->resumed.empty(); }
    int Param0() { return static_cast<int>(Manager().GetParams()[0]); }
    COLORREF Pixel(int x, int y) { return Back().GetPixel(x, y) & 0xFFFFFF; }

    HWND Window() { return App().GetHandle(); }
    void Hover(int x, int y) { testsupport::MoveMouseTo(Window(), x, y); }
    // A move with the left button held, as the window system reports it.
    void Drag(int x, int y) { testsupport::MoveMouseTo(Window(), x, y, MK_LBUTTON); }
    void Button(bool down, int x, int y) {
        PostMessage(Window(), down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, MAKELPARAM(x, y));
        SvApp::PumpMessages();
    }
    // With a delay of 0 the list asks to return in the next frame's Check;
    // the menu resumes at the start of the frame after.
    void ExpectChosen(int id) {
        ASSERT_TRUE(List() && List()->IsChosen());
        Frame();
        EXPECT_FALSE(Ended());
        EXPECT_EQ(id, Param0());
        Frame();
        ASSERT_TRUE(Ended());
        EXPECT_EQ(std::vector<int>{SCENE_SELECTMAP}, g_menu->resumed);
        EXPECT_EQ(std::vector<int>{id}, g_menu->results);
    }
};

TEST_F(SelectMap, FactoryMakesTheList) {
    std::unique_ptr<CScene> list(Factory().CreateScene(SCENE_SELECTMAP));
    EXPECT_NE(nullptr, dynamic_cast<CSceneSelectMap*>(list.get()));
}

TEST_F(SelectMap, AddingTheNoneIdentifierThrowsZero) {
    StartMenu();
    int thrown = -1;
    try {
        List()->AddItem(-1, RECT{0, 0, 10, 10});
    } catch (int value) {
        thrown = value;
    }
    EXPECT_EQ(0, thrown);
    EXPECT_EQ(-1, Param0());  // from OnInit on
}

struct KeyCase {
    int startId;
    std::vector<SDL_Scancode> keys;  // one a frame
    int expected;
};

TEST_F(SelectMap, KeysMoveWithoutWrapping) {
    const SDL_Scancode up = SDL_SCANCODE_UP, down = SDL_SCANCODE_DOWN, left = SDL_SCANCODE_LEFT,
                       right = SDL_SCANCODE_RIGHT;
    const std::vector<KeyCase> cases = {
        {0, {up}, 0},          {2, {down}, 2},          {0, {down, down}, 2}, {0, {down, down, down}, 2},
        {2, {up, up, up}, 0},  {1, {left}, 0},          {1, {right}, 2},      {1, {down, up}, 1},
        {99, {up}, 0},         {99, {down}, 2},         {99, {}, -1},         {-1, {down}, 2},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startId << ", " << c.keys.size() << " keys");
        g_config.startId = c.startId;
        StartMenu();
        Frame();  // the first frame
        for (SDL_Scancode key : c.keys) {
            FrameWithKey(key);
            Frame();  // released: the next press is new
        }
        EXPECT_EQ(c.expected, Current());
        EXPECT_FALSE(Ended());
        EndScenes();
    }
}

TEST_F(SelectMap, AWithoutACurrentItemChoosesNothing) {
    g_config.startId = 99;
    StartMenu();
    Frame();
    FrameWithKey(SDL_SCANCODE_RETURN);
    RunFrames(3);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(-1, Param0());
    FrameWithKey(SDL_SCANCODE_UP);
    FrameWithKey(SDL_SCANCODE_RETURN);
    ExpectChosen(0);
    EXPECT_EQ(0, Param0());
}

TEST_F(SelectMap, TwoKeysInOneFrameActUpDownLeftRight) {
    struct Pair {
        SDL_Scancode a, b;
        int expected;  // from item 1
    };
    const std::vector<Pair> pairs = {
        {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, 2},    // up, then right
        {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, 0},   // down, then left
        {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, 2},  // left, then right
    };
    for (const Pair& p : pairs) {
        g_config.startId = 1;
        StartMenu();
        Frame();
        KeyDown(p.a);
        KeyDown(p.b);
        Frame();
        KeyUp(p.a);
        KeyUp(p.b);
        EXPECT_EQ(p.expected, Current());
        EndScenes();
    }
}

TEST_F(SelectMap, InputHeldWhenTheListOpensIsIgnored) {
    g_config.startId = 1;
    Hover(150, 210);  // over item 2
    KeyDown(SDL_SCANCODE_DOWN);
    KeyDown(SDL_SCANCODE_RETURN);
    StartMenu();
    Button(true, 150, 210);
    Frame();
    Frame();
    EXPECT_EQ(1, Current());
    EXPECT_FALSE(List()->IsChosen());
    KeyUp(SDL_SCANCODE_DOWN);
    KeyUp(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_EQ(1, Current());
    FrameWithKey(SDL_SCANCODE_DOWN);
    EXPECT_EQ(2, Current());
    EXPECT_FALSE(List()->IsChosen());
}

TEST_F(SelectMap, NegativeItemCanBeCurrentButNotChosen) {
    g_config.items = {{-5, {100, 100, 200, 130}}, {3, {100, 150, 200, 180}}};
    g_config.startId = -5;
    StartMenu();
    Frame();
    EXPECT_EQ(-5, Current());
    FrameWithKey(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_FALSE(Ended());
    Hover(150, 110);
    Frame();
    Button(true, 150, 110);
    Frame();
    Button(false, 150, 110);
    Frame();
    Frame();
    EXPECT_FALSE(Ended());
    EXPECT_EQ(-5, Current());
    FrameWithKey(SDL_SCANCODE_DOWN);
    FrameWithKey(SDL_SCANCODE_RETURN);
    ExpectChosen(3);
}

TEST_F(SelectMap, ExitDelayShowsThePressedPictureUntilTheResult) {
    g_config.exitDelay = 5;
    g_config.startId = 1;
    StartMenu();
    Frame();
    EXPECT_EQ(kHighlight, Pixel(150, 160));
    EXPECT_EQ(kNormal, Pixel(150, 110));
    EXPECT_EQ(kMenuBack, Pixel(150, 140));  // between items: the menu below
    FrameWithKey(SDL_SCANCODE_RETURN);
    const int choice = FrameNumber();
    ASSERT_TRUE(List()->IsChosen());
    auto returnFrame = [&] {
        for (const Request& r : Requests())
            if (r.kind == SvSceneManager::REQ_RETURN) return r.frame;
        return 0;
    };
    for (int i = 0; i < 10 && !returnFrame(); ++i) {
        EXPECT_EQ(-1, Param0());
        EXPECT_EQ(kPressed, Pixel(150, 160));
        EXPECT_EQ(kNormal, Pixel(150, 210));
        if (i % 2) FrameWithKey(SDL_SCANCODE_DOWN);  // ignored meanwhile
        else Frame();
    }
    // Checks run before updates: the first Check after the choice is the
    // next frame's, and the fifth asks to return.
    EXPECT_EQ(choice + 5, returnFrame());
    EXPECT_EQ(1, Param0());
    EXPECT_FALSE(Ended());
    Frame();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(std::vector<int>{1}, g_menu->results);
    EXPECT_EQ(1, Param0());
}

TEST_F(SelectMap, HitTestFirstAddedWinsEdgesIncluded) {
    struct Point {
        int x, y, expected;
    };
    const std::vector<Point> points = {
        {350, 350, 5}, {400, 400, 5}, {401, 401, 6},
        {299, 320, 6},  // outside all: the current item stays
        {450, 450, 6}, {300, 300, 5}, {451, 451, 5}, {320, 299, 5}, {451, 420, 5}, {420, 451, 5}, {450, 351, 6},
    };
    g_config.items = kOverlap;
    g_config.startId = -1;
    StartMenu();
    Frame();
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Hover(p.x, p.y);
        Frame();
        EXPECT_EQ(p.expected, List()->HitTest().id);
        EXPECT_EQ(p.expected, Current());  // hovering moves the highlight
    }
}

TEST_F(SelectMap, PressOverAnItemAndReleaseOutsideChoosesIt) {
    StartMenu();
    Frame();
    Hover(150, 215);
    Frame();
    EXPECT_EQ(2, Current());
    Button(true, 150, 215);
    Frame();
    EXPECT_EQ(2, Current());
    Drag(500, 400);
    Frame();
    Button(false, 500, 400);
    Frame();
    ExpectChosen(2);
}

TEST_F(SelectMap, ReleaseOverAnotherItemChoosesNothing) {
    StartMenu();
    Frame();
    Hover(150, 215);
    Frame();
    Button(true, 150, 215);
    Frame();
    Drag(150, 160);  // over item 1, the button held: the highlight stays
    Frame();
    EXPECT_EQ(2, Current());
    Button(false, 150, 160);
    Frame();
    Frame();
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(List()->IsChosen());
    // Hovering moves it again.
    Hover(150, 110);
    Frame();
    EXPECT_EQ(0, Current());
    Hover(150, 140);  // between items: it stays
    Frame();
    EXPECT_EQ(0, Current());
}

TEST_F(SelectMap, PressedPictureFollowsTheHeldButtonOverTheCurrentItem) {
    StartMenu();
    Frame();
    Hover(150, 165);
    Frame();
    EXPECT_EQ(kHighlight, Pixel(150, 160));
    Button(true, 150, 165);
    Frame();
    EXPECT_EQ(kPressed, Pixel(150, 160));
    Drag(150, 215);  // off the current item, held
    Frame();
    EXPECT_EQ(kHighlight, Pixel(150, 160));
    EXPECT_EQ(kNormal, Pixel(150, 210));
}

}  // namespace
