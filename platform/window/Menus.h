// Menus as Win32 has them: handles to lists of items (commands, separators,
// submenus) with their states, built and changed with the Win32 calls.
// A menu attached to a window (SetMenu) is its menu bar, drawn by the window
// layer; popups are shown by a menu tracker, normally the drawn menu loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/Messages.h"
#include "platform/window/Win32Window.h"

namespace platform {

// One item as the menu loop and the painter see it.
struct MenuItemData {
    UINT flags = 0;        // MF_ type and state bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MFT_RADIOCHECK)
    UINT id = 0;           // command id (0 for submenus and separators)
    HMENU sub = nullptr;   // the submenu of an MF_POPUP item
    std::string text;      // CP932, '&' marks the access key, "&&" is a literal '&'
};

// The items of a menu, or nullptr when it is not a menu.
const std::vector<MenuItemData>* MenuItems(HMENU menu);

// Shows a popup menu and returns the chosen command as TrackPopupMenu does.
// The drawn menu loop is the system's tracker; tests install a fake.
class IMenuTracker {
public:
    virtual ~IMenuTracker() = default;
    virtual BOOL Track(HMENU popup, UINT flags, int x, int y, HWND owner, const RECT* exclude) = 0;
};
IMenuTracker& MenuTracker();
void SetMenuTracker(IMenuTracker* tracker);  // nullptr: the drawn menu loop

// Menu resources: LoadMenuA(instance, MAKEINTRESOURCEA(id)) builds the menu
// registered under id.
void RegisterMenuResource(int id, std::function<HMENU()> build);

// The access key of an item text ('&' followed by a character), upper-cased
// for letters; 0 when it has none.
int MenuAccessKey(const std::string& text);

// Destroys every menu (between tests).
void ResetMenus();

}  // namespace platform

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSub, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, LPCSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, LPCSTR text);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* exclude);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
