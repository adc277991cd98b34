// The right-click menu: the menu bar's items, lent to a popup for as long as
// it is open, followed by "終了（&X）" (command 40001).
#pragma once

#include "platform/window/Menus.h"

constexpr UINT kPopupExitCommand = 40001;
constexpr int kPopupCursorPosition = -50000;  // a coordinate taken from the cursor

// popup: a popup to show the items in (nullptr: a new one); menu: the bar's
// menu; x, y screen coordinates; flags: TPM_ flags; exclude: or nullptr.
void ShowPopupMenu(HMENU popup, HMENU menu, int x, int y, UINT flags, const RECT* exclude);
