/*
 * Drives a screen for comparing text quality, built around one text buffer that both layers print
 * through. OnInit sets that buffer anew before each sample and leaves it ready for the scrolling
 * text; Update moves the counter and changes the quality; OnDraw turns both into a picture. As the
 * buffer is shared, its size, colour and quality at any moment are whatever was set last.
 */
#include "Scene_FontTest.h"

#include <cstdio>

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvFont.h"
#include "platform/window/KeyState.h"

namespace {

constexpr int kCtrl = 17;
constexpr int kKeypad4 = 100;
constexpr int kKeypad5 = 101;
constexpr int kKeypad6 = 102;
// The top bit of GetAsyncKeyState's result tells that the key is down now.
constexpr SHORT kHeld = static_cast<SHORT>(0x8000);

constexpr int kScrollWidth = 500;
constexpr int kScrollHeight = 200;
constexpr int kScrollLayerHeight = 1920;

const char* const kDrawModeNames[] = {
    "0: 書き込む色をグラデーション (maskは0xFFでクリア)  不透明",
    "1: 書き込む色をグラデーション (maskそのまま)",
    "2: マスクをグラデーション  (rgbは指定色でベタ塗り)",
};
// The buffered renderers draw text in mode 2 whatever is set: the line
// always names that one.
constexpr int kShownDrawMode = 2;

void SetHeight(FontTestTextBuffer& buffer, int height) {
    if (SvFont* font = buffer.GetFont()) font->SetSize(height, 0);
}

// A status line: twice one pixel apart, bold.
void DrawBold(SvDIB* target, int x, int y, const char* text, int red, int green, int blue) {
    CMyApp& app = GetMyApp();
    app.DrawText(target, x + 1, y, 14, red, green, blue, text, 0, 0);
    app.DrawText(target, x, y, 14, red, green, blue, text, 0, 0);
}

}  // namespace

const char* Scene_FontTest::QualityName(int quality) {
    switch (quality) {
    case 0: return "0: アンチエイリアスなし（DrawMode0ではGDI描画のみで高速)";
    case 1: return "1: アンチエイリアス有 ｘ２解像度";
    case 2: return "2: アンチエイリアス有 ｘ４解像度";
    // The empty string keeps the %s in OnDraw valid for any other value.
    default: return "";
    }
}

Scene_FontTest::Scene_FontTest() = default;

Scene_FontTest::~Scene_FontTest() = default;

void Scene_FontTest::OnInit() {
    m_counter = 0;
    // Size, quality and colour must be set before the print they are meant for; each sample below
    // changes the buffer again after the one before it is drawn.
    SetHeight(m_buffer, 26);
    m_buffer.SetQuality(2);
    m_buffer.SetBold(true);

    // The samples are drawn once: a quality chosen later leaves their look.
    m_sample.Resize(500, 200);
    m_sample.SetTextRenderer(&m_buffer);
    m_buffer.SetColor(0xFFFFFF);
    m_sample.Locate(10, 0);
    m_sample.PrintDirect("TEST\nTEST2", 100, SvLayer::kWholeText);
    SetHeight(m_buffer, 59);
    m_buffer.SetColor(0xFF8278);
    m_sample.Locate(0, 50);
    m_sample.PrintDirect("あAＡ", 100, SvLayer::kWholeText);
    SetHeight(m_buffer, 12);
    m_buffer.SetColor(0xFFC8C8);
    m_sample.Locate(10, 100);
    m_sample.PrintDirect("small Font Test. 小さいフォントテスト Ａ", 100, SvLayer::kWholeText);

    // These last settings are the ones the scrolling text starts with: white, size 14, quality 1.
    // The quality keys change only the last of them.
    m_buffer.SetColor(0xFFFFFF);
    SetHeight(m_buffer, 14);
    m_buffer.SetQuality(1);

    m_scrollPicture.Create(kScrollWidth, kScrollHeight, 32);
    m_scrollPicture.EnableAlpha(true);
    m_scrollPicture.SetColorKey(0);
    m_scrollPicture.FillRect(0xC8F0F0, 0, 0, kScrollWidth, kScrollHeight);

    // The layer is far taller than the 200 rows of the picture it prints into.
    m_scroll.Resize(kScrollWidth, kScrollLayerHeight);
    m_scroll.SetTextRenderer(&m_buffer);
    m_scroll.SetSurface(&m_scrollPicture);
}

void Scene_FontTest::Update() {
    // Any nonzero result stops the count, not just the top bit that the keypad tests below look
    // at.
    if (GetAsyncKeyState(kCtrl) == 0) {
        ++m_counter;
        // The counter takes the values 0 to 1500; the step to 1501 puts it back to 0.
        if (m_counter > kCounterLimit) m_counter = 0;
    }
    const std::int32_t packed = GetMyApp().GetKeyStick().Update();
    if (packed & SvJoyStick::kButtonA) {
        if (SvSceneManager* manager = GetManager()) manager->ChangeScene(SCENE_PROLOGUETEXT);
    }
    // Tested in this order: the last key held wins.
    if (GetAsyncKeyState(kKeypad4) & kHeld) m_buffer.SetQuality(0);
    if (GetAsyncKeyState(kKeypad5) & kHeld) m_buffer.SetQuality(1);
    if (GetAsyncKeyState(kKeypad6) & kHeld) m_buffer.SetQuality(2);
}

void Scene_FontTest::OnDraw(SvDIB* target) {
    if (!target) return;
    target->FillRect(0x7F4040, 0, 0, target->GetWidth(), target->GetHeight());
    m_sample.GetSurfaceBitmap()->DrawTo(target, nullptr, 10, 10);

    if (SvTextFont* renderer = m_scroll.GetTextRenderer()) {
        // The picture keeps its contents between frames, so it is cleared before the text is
        // printed at its new height. The first row is 200 at count 0, 0 at count 400 and -550 at
        // count 1500.
        renderer->ClearBack(m_scroll.GetSurface(), 0, 0, 0x7fffffff, 0x7fffffff);
        // Half a pixel a counted frame, up from the bottom edge.
        m_scroll.Locate(0, m_scrollPicture.GetHeight() - m_counter / 2);
        m_scroll.PrintDirect(kDemoText, 50, SvLayer::kWholeText);
        m_scrollPicture.DrawTo(target, nullptr, 10, 220);
    }

    char line[160];
    std::snprintf(line, sizeof line, "Quality %s", QualityName(m_buffer.GetQuality()));
    DrawBold(target, 20, 440, line, 240, 240, 200);
    std::snprintf(line, sizeof line, "DrawMode %s", kDrawModeNames[kShownDrawMode]);
    DrawBold(target, 20, 460, line, 240, 240, 200);

    CMyApp& app = GetMyApp();
    SvAppTimeEx& timer = app.GetFrameTimer();
    std::snprintf(line, sizeof line, "FPS %d<%d>", timer.GetDrawnFps(), timer.GetFPS());
    // The black copy goes first, so that the bold text, at x 560 and 561 and one row higher, lies
    // over it like a raised line over its shadow.
    app.DrawText(target, 562, 463, 14, 0, 0, 0, line, 0, 0);
    DrawBold(target, 560, 462, line, 240, 240, 200);
    std::snprintf(line, sizeof line, "Cnt %d", static_cast<int>(m_counter));
    app.DrawText(target, 562, 443, 14, 0, 0, 0, line, 0, 0);
    DrawBold(target, 560, 442, line, 240, 240, 200);
}
