/*
 * Computes the pixel rectangles of menu bars and popups and finds which rectangle a point hits; it
 * draws nothing and keeps no state. Both popup layouts measure the menu first, then pick a corner,
 * push it into the area and stack the item rows from there. Rectangles stay index for index with
 * the menu's items, so a hit index can be used on the item list directly.
 */
#include "platform/window/MenuLayout.h"

#include <algorithm>

#include "platform/window/MenuText.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

SIZE PopupSize(HMENU menu, std::vector<int>& heights) {
    SIZE s;
    const auto* items = MenuItems(menu);
    int textWidth = 0;
    int height = 0;
    heights.clear();
    if (items) {
        for (const auto& i : *items) {
            int h = (i.flags & MF_SEPARATOR) ? kPopupSeparatorHeight : kPopupItemHeight;
            heights.push_back(h);
            height += h;
            if (!(i.flags & MF_SEPARATOR)) textWidth = std::max(textWidth, MenuTextWidth(i.text));
        }
    }
    // The fixed parts add up to 50 pixels, so text up to 30 wide still gives the minimum of 80.
    s.cx = std::max(80, kPopupBorder * 2 + kPopupCheckWidth + textWidth + kPopupArrowWidth + 8);
    s.cy = kPopupBorder * 2 + std::max(height, 2);
    return s;
}

PopupLayout Place(HMENU menu, int left, int top, const std::vector<int>& heights, SIZE size) {
    PopupLayout p;
    p.menu = menu;
    p.rect.left = left;
    p.rect.top = top;
    p.rect.right = left + size.cx;
    p.rect.bottom = top + size.cy;
    int y = top + kPopupBorder;
    for (int h : heights) {
        RECT r;
        r.left = left + kPopupBorder;
        r.right = left + size.cx - kPopupBorder;
        r.top = y;
        r.bottom = y + h;
        p.items.push_back(r);
        y += h;
    }
    return p;
}

// The far edge is handled first and 0 wins: size 100 at 600 in an area of 640 moves to 540, while
// size 700 ends at 0 and runs past the far edge.
int Clamp(int v, int size, int area) {
    if (v + size > area) v = area - size;
    return std::max(0, v);
}

}  // namespace

std::vector<RECT> LayoutMenuBar(HMENU bar, int width) {
    std::vector<RECT> rects;
    const auto* items = MenuItems(bar);
    if (!items) return rects;
    int x = 0;
    for (const auto& i : *items) {
        RECT r;
        int w = (i.flags & MF_SEPARATOR) ? 6 : MenuTextWidth(i.text) + 2 * kBarItemPadding;
        if (x + w <= width) {
            r.left = x;
            r.top = 0;
            r.right = x + w;
            r.bottom = kMenuBarHeight - 1;
            x += w;
        }
        // Pushed even when the item did not fit, or later indexes would no longer match the menu's
        // items.
        rects.push_back(r);
    }
    return rects;
}

PopupLayout LayoutPopup(HMENU menu, int x, int y, UINT flags, int areaWidth, int areaHeight) {
    std::vector<int> heights;
    SIZE s = PopupSize(menu, heights);
    if (flags & TPM_RIGHTALIGN) x -= s.cx;
    else if (flags & TPM_CENTERALIGN) x -= s.cx / 2;
    if (flags & TPM_BOTTOMALIGN) y -= s.cy;
    else if (flags & TPM_VCENTERALIGN) y -= s.cy / 2;
    return Place(menu, Clamp(x, s.cx, areaWidth), Clamp(y, s.cy, areaHeight), heights, s);
}

PopupLayout LayoutSubmenu(HMENU menu, const RECT& from, int areaWidth, int areaHeight) {
    std::vector<int> heights;
    SIZE s = PopupSize(menu, heights);
    // from.right lies one border inside the parent popup, so the submenu overlaps the parent's
    // edge by 2 pixels.
    int x = from.right + kPopupBorder - 2;
    if (x + s.cx > areaWidth) x = from.left - kPopupBorder - s.cx + 2;  // no room on the right: open leftwards
    int y = from.top - kPopupBorder;
    return Place(menu, Clamp(x, s.cx, areaWidth), Clamp(y, s.cy, areaHeight), heights, s);
}

bool InRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int ItemAt(const std::vector<RECT>& items, int x, int y) {
    for (size_t i = 0; i < items.size(); ++i)
        if (InRect(items[i], x, y)) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
