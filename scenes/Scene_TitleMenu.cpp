#include "Scene_TitleMenu.h"

#include <cstdio>
#include <cstring>

#include "app/CMyApp.h"
#include "app/CSceneSelectMap.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"
#include "engine/SvFileReader.h"
#include "engine/SvFileWriter.h"
#include "gameplay/DeviceFile.h"
#include "platform/sound/Sound.h"
#include "platform/window/Messages.h"
#include "resources/ResourceIds.h"

const char* const Scene_TitleMenu::kMusic = "Ombrel_6.mid";
const char* const Scene_TitleMenu::kCompanyLine = "Kestrel Softworks, Ombrel port";

namespace {

// The item highlighted when the menu is next built: kept while the scene is
// deleted and re-created, and across restarts of the scene loop.
int LastMenuItem = 0;

constexpr int kMapRealm = 10;
constexpr int kMapX = 192;
constexpr int kMapY = 7584;
constexpr int kFadeLevel = 64;
constexpr int kBarOpacity = 100;
constexpr int kExitDelay = 5;
constexpr int kItemX = 350;
constexpr int kItemTop = 90;
constexpr int kItemStep = 35;
constexpr int kItemSize = 28;
constexpr int kBarX = 320;
constexpr int kBarTop = 89;
constexpr int kBarRows = 7;

void PlaySoundOf(const char* name) { sndPlaySoundA(GetMyApp().MaterialPath(name), SND_ASYNC); }

void FillBands(SvDIB& picture) {
    picture.FillRect(RGB(100, 100, 170), 0, 0, 640, 10);
    picture.FillRect(RGB(100, 100, 170), 0, 470, 640, 480);
}

}  // namespace

int Scene_TitleMenu::GetLastMenuItem() { return LastMenuItem; }
void Scene_TitleMenu::SetLastMenuItem(int item) { LastMenuItem = item; }

const char* Scene_TitleMenu::ItemText(int item) {
    switch (item) {
    case ITEM_START: return "GAME START";
    case ITEM_LOAD1: return "LOAD: [1]";
    case ITEM_LOAD2: return "LOAD: [2]";
    case ITEM_DISPLAY: return "DISPLAY CHG";
    case ITEM_DEVICE: return GetMyApp().GetKeyStick().IsEnabled() ? "USE: KB [JOY1]" : "USE: [KEYB] JY";
    case ITEM_QUIT: return "GAME QUIT";
    case ITEM_DEBUG: return "DEBUG PLAY";
    default: return "";
    }
}

Scene_TitleMenu::Scene_TitleMenu() { GetMyApp().AddMessageHook(this); }

Scene_TitleMenu::~Scene_TitleMenu() {
    // No application left (torn down first): nothing to unhook from.
    try {
        GetMyApp().RemoveMessageHook(this);
    } catch (const char*) {
    }
}

void Scene_TitleMenu::OnInit() {
    CMyApp& app = GetMyApp();
    app.Log("Scene_TitleMenu OnInit()...");
    // Keys still held from the scene before do not count as newly pressed.
    app.GetKeyStick().Update();
    app.GetFrameTimer().Reset();

    // A picture that fails to load stays empty and draws nothing.
    m_bar.Load(app.MaterialPath("selb001.bmp"));
    m_bar.SetOpacity(kBarOpacity);
    m_bar.EnableColorKey(TRUE);
    m_logoObt.Load(app.MaterialPath("OBT001.bmp"));
    m_logoObt.EnableColorKey(TRUE);
    m_logoKsm.Load(app.MaterialPath("KSM001.bmp"));
    m_logoKsm.EnableColorKey(TRUE);

    app.LoadRealm(kMapRealm);
    app.LoadMapChip("mapchip.bmp");
    app.GetBGM().PlayMIDI(kMusic, true);
    BuildMenu();
}

void Scene_TitleMenu::BuildMenu() {
    m_deviceGuard = 0;
    m_list = nullptr;
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    m_list = dynamic_cast<CSceneSelectMap*>(manager->CreateChildScene(SCENE_SELECTMAP));
    const bool debug = GetMyApp().GetDebugSwitch();
    const int rows = debug ? ITEM_DEBUG + 1 : ITEM_QUIT + 1;
    if (m_list) {
        m_list->SetPictures(&m_menu, &m_highlight, nullptr);
        m_list->SetExitDelay(kExitDelay);
        m_list->SetStartId(LastMenuItem);
        for (int i = 0; i < rows; ++i) {
            RECT rect{0, 0, m_bar.GetWidth(), m_bar.GetHeight()};
            rect.left += kBarX;
            rect.right += kBarX;
            rect.top += kBarTop + kItemStep * i;
            rect.bottom += kBarTop + kItemStep * i;
            m_list->AddItem(i, rect);
        }
    }
    m_menu.Create(640, 480, 24);
    m_menu.GetDC(true);
    m_highlight.Create(640, 480, 24);
    m_highlight.GetDC(true);
    DrawMenu();
}

void Scene_TitleMenu::DrawItems(SvDIB& picture, int red, int green, int blue) {
    CMyApp& app = GetMyApp();
    for (int i = 0; i <= ITEM_QUIT; ++i)
        app.DrawText(&picture, kItemX, kItemTop + kItemStep * i, kItemSize, red, green, blue, ItemText(i), 0, 0);
    if (app.GetDebugSwitch())
        app.DrawText(&picture, kItemX, kItemTop + kItemStep * ITEM_DEBUG, kItemSize, 150, 150, 160,
                     ItemText(ITEM_DEBUG), 0, 0);
}

void Scene_TitleMenu::DrawMenu() {
    CMyApp& app = GetMyApp();
    app.DrawMap(&m_menu, kMapX, kMapY);
    app.DrawFade(&m_menu, kFadeLevel);
    FillBands(m_menu);
    m_logoObt.DrawTo(&m_menu, nullptr, 20, 17);
    m_logoKsm.DrawTo(&m_menu, nullptr, 53, 208);
    app.DrawText(&m_menu, 350, 360, 25, 230, 230, 220, "Presented by.", 0, 0);
    app.DrawText(&m_menu, 350, 390, 30, 230, 230, 180, "KESTREL", 0, 0);
    m_menu.FillRect(RGB(200, 200, 128), 340, 425, 620, 426);
    app.DrawText(&m_menu, 375, 430, 19, 220, 220, 255, kCompanyLine, 0, 0);
    app.DrawText(&m_menu, 202, 197, 14, 180, 180, 180, "ver 0.8β3", 0, 0);
    // Twice, one pixel apart: a bold line.
    app.DrawText(&m_menu, 475, 450, 17, 220, 255, 220, "－移植版－", 0, 0);
    app.DrawText(&m_menu, 476, 450, 17, 220, 255, 220, "－移植版－", 0, 0);
    FillBands(m_menu);
    DrawItems(m_menu, 150, 150, 160);

    m_menu.DrawTo(&m_highlight, nullptr, 0, 0);
    for (int i = 0; i < kBarRows; ++i) m_bar.DrawTo(&m_highlight, nullptr, kBarX, kBarTop + kItemStep * i);
    DrawItems(m_highlight, 250, 250, 250);
}

void Scene_TitleMenu::Check() {
    // The list is gone once its return was handled (GAME QUIT closes the
    // window and this pass still runs): nothing to follow then.
    if (!m_list) return;
    const int id = m_list->GetCurrentId();
    if (id >= 0 && id != LastMenuItem) {
        LastMenuItem = id;
        PlaySoundOf("ki.wav");
    }
}

void Scene_TitleMenu::OnDraw(SvDIB* target) {
    if (target) m_menu.DrawTo(target, nullptr, 0, 0);
}

void Scene_TitleMenu::OnResume(int endedId) {
    if (endedId != SCENE_SELECTMAP) {
        // Re-created after a call, the title built its list in OnInit and the
        // manager resumes that list, not the title; a title resumed itself
        // with its list alive would stack a second one.
        if (!m_list) BuildMenu();
        return;
    }
    // The list that just returned is deleted.
    m_list = nullptr;
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    SvSceneManager::Param* params = manager->GetParams();
    const int result = static_cast<int>(params[0]);
    LastMenuItem = result;
    if (result != kListenerResult) PlaySoundOf("pi.wav");
    CMyApp& app = GetMyApp();
    switch (result) {
    case ITEM_START:
        manager->CallScene(SCENE_PROLOGUE);
        break;
    case ITEM_LOAD1:
    case ITEM_LOAD2:
        LoadSave(result);
        break;
    case ITEM_DISPLAY:
        PostMessage(app.GetHandle(), WM_COMMAND,
                    app.GetScreenMode().IsFullScreen() ? resources::ID_WINDOWMODE : resources::ID_FULLSCREEN, 0);
        BuildMenu();
        break;
    case ITEM_DEVICE:
        SwitchDevice();
        BuildMenu();
        break;
    case kListenerResult:
        LastMenuItem = ITEM_DEVICE;
        BuildMenu();
        break;
    default:
        if (result == ITEM_QUIT && app.GetDebugSwitch()) throw kDebugQuit;
        app.Close();
        break;
    }
}

void Scene_TitleMenu::LoadSave(int slot) {
    SvSceneManager* manager = GetManager();
    char name[32];
    std::snprintf(name, sizeof name, "save%d.dat", slot);
    bool present = false;
    {
        SvFileReader probe;
        present = probe.Open(GetMyApp().MaterialPath(name), OPEN_EXISTING);
    }
    if (present) {
        SvSceneManager::Param* params = manager->GetParams();
        params[0] = 4;
        params[1] = 2;
        params[2] = slot;
        manager->CallScene(SCENE_GAMEMAIN);
    } else {
        PlaySoundOf("kick.wav");
        BuildMenu();
    }
}

void Scene_TitleMenu::SwitchDevice() {
    CMyApp& app = GetMyApp();
    m_deviceGuard = 1;
    SendMessage(app.GetHandle(), WM_COMMAND,
                app.GetKeyStick().IsEnabled() ? resources::ID_JOYPAD_OFF : resources::ID_JOYPAD_ON, 0);
    RewriteDeviceFile();
}

void Scene_TitleMenu::RewriteDeviceFile() {
    CMyApp& app = GetMyApp();
    // The path is copied first: MaterialPath hands out one shared buffer.
    char path[1024];
    std::snprintf(path, sizeof path, "%s", app.MaterialPath("device.dat"));
    char first[gameplay::kDeviceLineBytes];
    char second[gameplay::kDeviceLineBytes];
    // A missing file gives two empty lines.
    gameplay::ReadDeviceLines(path, first, second);
    std::snprintf(first, sizeof first, "%s", app.GetKeyStick().IsEnabled() ? "JOYSTICK" : "KEYBOARD");
    SvFileWriter writer;
    // Create answers true when the file could not be opened.
    if (writer.Create(path)) return;
    writer.Write(first, static_cast<DWORD>(std::strlen(first)));
    writer.WriteNewLine();
    writer.Write(second, static_cast<DWORD>(std::strlen(second)));
    writer.WriteNewLine();
    writer.Close();
}

LRESULT Scene_TitleMenu::OnWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && (wParam == resources::ID_JOYPAD_ON || wParam == resources::ID_JOYPAD_OFF) && !m_deviceGuard) {
        // The user chose a joystick item of the window menu: end the list so
        // the menu is built again with the new state.
        PlaySoundOf("pi.wav");
        // Without a live list there is nothing to end (a return would end
        // the title itself).
        SvSceneManager* manager = GetManager();
        if (manager && m_list) {
            manager->GetParams()[0] = kListenerResult;
            ReturnScene();
        }
    }
    return 0;
}
