#include "Scene_Opening.h"

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvDIB.h"
#include "engine/SvJoyStick.h"

const char* const Scene_Opening::kTitle = "Project- OMBREL";
const char* const Scene_Opening::kMusic = "Ombrel_6.mid";

namespace {

struct Placement {
    int x, y, size, red, green, blue;
};

// One phrase: shown while start <= c < end. Its place, size and colour
// follow from d = end - c (frames left) and e = c - start (frames shown).
struct Phrase {
    const char* text;
    int start;
    int end;
    Placement (*place)(int d, int e);
};

constexpr Phrase kPhrases[] = {
    {"深い闇", 20, 90,
     [](int d, int e) { return Placement{2 * d + 60, 240 - d, 2 * d + 30, 255 - e, 255 - e, 255 - 2 * e}; }},
    {"見知らぬ洞窟", 30, 120,
     [](int d, int e) { return Placement{100 - 2 * d, 100 + d, 2 * d + 70, 255 - 2 * e, 255 - 2 * e, 255 - 2 * e}; }},
    {"「お使いに行っただけなのに」", 50, 140,
     [](int d, int) { return Placement{90 - 8 * d, 230 - 2 * d, d + 50, 255 - d, 255 - 2 * d, 255 - 2 * d}; }},
    {"恐怖", 70, 160,
     [](int d, int e) { return Placement{60, 4 * e, 2 * d + 50, 255 - e, 255 - e, 255 - 2 * e}; }},
    {"見捨てられた都市", 100, 190,
     [](int d, int e) { return Placement{160 - 6 * d, 300, d + 50, 255 - 2 * e, 255 - e, 255 - 2 * e}; }},
    {"襲いかかる悪霊", 130, 210,
     [](int d, int e) { return Placement{160 + e / 4, 60 + 3 * d, 50 + d / 3, 255 - 2 * e, 255 - 2 * e, 255 - 2 * e}; }},
    {"静寂", 150, 220,
     [](int d, int e) { return Placement{160 + e / 2, 60 + e, 60 + d / 3, 200 - 2 * e, 210 - 2 * e, 255 - 2 * e}; }},
    {"出口……どこ…？", 170, 260,
     [](int d, int) { return Placement{90 - 8 * d, 230 - 2 * d, d + 50, 255 - d, 255 - 2 * d, 255 - 2 * d}; }},
    {"孤独", 190, 280,
     [](int d, int e) { return Placement{2 * d + 60, 240 - d, 2 * d + 30, 255 - e, 255 - e, 255 - 2 * e}; }},
};

}  // namespace

Scene_Opening::Scene_Opening() = default;

Scene_Opening::~Scene_Opening() {
    // Ended early (a reset or restart during the opening, or the program
    // closing): the rest of the run keeps the rate it had before, not 30.
    // Nothing may leave a destructor: without an application there is no
    // rate to give back.
    try {
        RestoreFrameRate();
    } catch (const char*) {
    }
}

void Scene_Opening::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_Opening OnInit()...");
    // A key pressed before the opening counts as held from here on, so it
    // does not skip it; time spent before the first frame is not caught up.
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();
    m_random.Randomize();
    m_previousFps = app.GetFrameTimer().SetFPS(kFrameRate / (app.GetDrawSkip() + 1));
    m_rateKept = true;
    m_counter = kFirstCount;
    app.GetBGM().PlayMIDI(kMusic, true);
}

void Scene_Opening::RestoreFrameRate() {
    if (!m_rateKept) return;
    m_rateKept = false;
    GetMyApp().GetFrameTimer().SetFPS(m_previousFps);
}

void Scene_Opening::End() {
    RestoreFrameRate();
    if (SvSceneManager* manager = GetManager()) manager->ChangeScene(SCENE_TITLEMENU);
}

void Scene_Opening::Check() {
    ++m_counter;
    if (m_counter == kEndCount) {
        GetMyApp().Log("Scene_Opening Exit.");
        End();
    }
}

void Scene_Opening::Update() {
    if (GetMyApp().GetKeyStick().Update() & kSkipBits) End();
}

void Scene_Opening::OnDraw(SvDIB* target) {
    if (!target) return;
    target->ClearRect(0, 0, 0x7fffffff, 0x7fffffff);
    // Green first, then red: two numbers drawn anew every frame.
    const int greenOff = static_cast<int>(m_random.Random(100));
    const int redOff = static_cast<int>(m_random.Random(100));
    CMyApp& app = GetMyApp();
    app.DrawText(target, 190, 190, 34, 255 - redOff, 255 - greenOff, 255, kTitle, 0, 0);
    const int c = m_counter;
    for (const Phrase& p : kPhrases) {
        if (c < p.start || c >= p.end) continue;
        const Placement at = p.place(p.end - c, c - p.start);
        app.DrawText(target, at.x, at.y, at.size, at.red, at.green, at.blue, p.text, 0, 0);
    }
}
