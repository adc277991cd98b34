// Where the drawn menu bar and popup menus lie, in the main window's own
// pixel coordinates (0,0 is the window's top-left, before any scaling).
#pragma once

#include <vector>

#include "platform/window/Menus.h"

namespace platform {

constexpr int kPopupBorder = 3;
constexpr int kPopupItemHeight = 18;
constexpr int kPopupSeparatorHeight = 8;
constexpr int kPopupCheckWidth = 18;
constexpr int kPopupArrowWidth = 18;
constexpr int kBarItemPadding = 7;

// The item rectangles of a menu bar `width` pixels wide (items that do not
// fit go on no further row: they are left out, their rectangles empty).
std::vector<RECT> LayoutMenuBar(HMENU bar, int width);

struct PopupLayout {
    HMENU menu = nullptr;
    RECT rect;                // the whole popup with its border
    std::vector<RECT> items;  // one per item
    int selected = -1;
    int parentItem = -1;      // the item of the menu below that opened it
};

// Lays out `menu` at (x, y) aligned by the TPM_ flags, kept inside an area
// of areaWidth x areaHeight pixels.
PopupLayout LayoutPopup(HMENU menu, int x, int y, UINT flags, int areaWidth, int areaHeight);
// A submenu beside the item rectangle `from` of its parent popup.
PopupLayout LayoutSubmenu(HMENU menu, const RECT& from, int areaWidth, int areaHeight);

// The item under (x, y), or -1.
int ItemAt(const std::vector<RECT>& items, int x, int y);
bool InRect(const RECT& r, int x, int y);

}  // namespace platform
