// The window menus as data: menu 101 (the main window's menu bar and, with
// the exit item added, the right-click popup) and menu 102 (kept but never
// shown). LoadMenuA builds them from these trees once RegisterMenus ran.
#pragma once

#include <span>

#include "platform/window/Menus.h"

namespace resources {

// How the program marks an item from its state.
enum class MenuMark { None, Check, Radio };

struct MenuNode {
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    unsigned id = 0;              // command id (0 for popups and separators)
    const char* text = nullptr;   // CP932, '&' marks the access key
    bool grayed = false;          // grayed in the resource itself
    MenuMark mark = MenuMark::None;
    std::span<const MenuNode> children;  // the items of a popup
};

// The top-level items of menu 101 or 102; empty for another id.
std::span<const MenuNode> MenuTree(int menuId);

// The item of a command anywhere in the menu's tree, or null.
const MenuNode* FindMenuCommand(int menuId, unsigned commandId);

// Builds the menu as a menu bar (top-level items on the bar, popups below);
// null for an unknown id.
HMENU BuildMenu(int menuId);

// Makes LoadMenuA(instance, MAKEINTRESOURCEA(101 or 102)) build these
// menus. Safe to call again (the menu layer may have been reset).
void RegisterMenus();

}  // namespace resources
