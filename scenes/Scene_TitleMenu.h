// Scene 2, the title screen: the chip map of realm 10 under two logos, the
// credits, the version and six menu items (seven with the debug switch),
// chosen on a selection list pushed as a child. It starts a new game, loads
// a save, switches the screen mode and the input device (keeping device.dat
// in step) and ends the program. It also listens to the window menu, so a
// device change made there shows in the menu at once.
#pragma once

#include <cstdint>

#include "app/CScene.h"
#include "engine/SvDIB.h"
#include "engine/SvMessageHook.h"

class CSceneSelectMap;

class Scene_TitleMenu : public CScene, public SvMessageHook {
public:
    enum Item {
        ITEM_START = 0,
        ITEM_LOAD1 = 1,
        ITEM_LOAD2 = 2,
        ITEM_DISPLAY = 3,
        ITEM_DEVICE = 4,
        ITEM_QUIT = 5,
        ITEM_DEBUG = 6,
    };
    // The result the listener leaves when it ends the list.
    static constexpr int kListenerResult = 22;
    // Thrown by GAME QUIT while the debug switch is on.
    static constexpr int kDebugQuit = 211;
    static const char* const kMusic;
    static const char* const kCompanyLine;

    Scene_TitleMenu();
    ~Scene_TitleMenu() override;

    void OnInit() override;
    void Update() override {}
    void Check() override;
    void OnDraw(SvDIB* target) override;
    void OnResume(int endedId) override;
    LRESULT OnWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    void BuildMenu();
    void DrawMenu();

    // The item highlighted when the menu is next built; outlives the scene.
    static int GetLastMenuItem();
    static void SetLastMenuItem(int item);

    CSceneSelectMap* GetSelectList() const { return m_list; }
    // The text of an item as the menu shows it now.
    static const char* ItemText(int item);

private:
    void LoadSave(int slot);
    void SwitchDevice();
    void RewriteDeviceFile();
    void DrawItems(SvDIB& picture, int red, int green, int blue);

    SvDIB m_bar;
    SvDIB m_logoKsm;
    SvDIB m_logoObt;
    CSceneSelectMap* m_list = nullptr;  // not owned: the manager deletes it
    SvDIB m_menu;
    SvDIB m_highlight;
    // Set while the scene itself sends a device command, so its own
    // listener lets that one pass.
    std::uint8_t m_deviceGuard = 0;
};
