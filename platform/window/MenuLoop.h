// The modal menu loop of the drawn menus. It takes the window's mouse and
// key messages while it runs (arrows, Enter, Esc, access keys, clicks and
// hovering), dispatches everything else (timers, repaints, notifications),
// and tells the window what happens as Windows does: WM_ENTERMENULOOP
// (wParam TRUE for a popup), WM_INITMENU, WM_INITMENUPOPUP before each popup
// opens, WM_EXITMENULOOP, then WM_COMMAND with the chosen item's id.
#pragma once

#include <vector>

#include "platform/window/MenuLayout.h"

namespace platform {

// What is open, for the painter.
struct MenuView {
    bool active = false;
    HWND owner = nullptr;
    bool barLoop = false;   // the loop belongs to the window's menu bar
    int barSelected = -1;   // highlighted bar item
    std::vector<PopupLayout> popups;  // open popups, the first the lowest
};
const MenuView& CurrentMenuView();

// The loop of hwnd's menu bar, entered from the keyboard (accessKey: the
// item to open, 0: highlight the first item) or by a click at a screen
// point on the bar (mouse).
void RunMenuBarLoop(HWND hwnd, int accessKey, const POINT* mouse);

// TrackPopupMenu on the drawn menus: x, y in screen coordinates.
BOOL RunPopupLoop(HMENU popup, UINT flags, int x, int y, HWND owner);

}  // namespace platform
