/*
 * Fills a popup with the items of a menu, tracks it and then gives the menu its submenus back.
 * Plain items are copied, while submenus are moved, each noted with its old position, state and
 * text. Tracking blocks until the popup closes; the return has to follow it and come before the
 * popup is destroyed.
 */
#include "SvPopupMenu.h"

#include <string>
#include <vector>

#include "SvApp.h"

namespace {

constexpr int kMaxItems = 60;
constexpr int kMaxText = 256;  // texts up to 255 bytes

struct Borrowed {
    int position;  // where it was taken out of the menu
    HMENU sub;
    UINT state;
    std::string text;
};

BOOL Track(HMENU popup, UINT flags, int x, int y, const RECT* exclude) {
    TPMPARAMS params;
    if (exclude) params.rcExclude = *exclude;
    return TrackPopupMenuEx(popup, flags, x, y, SvApp::GetWindowHandle(), exclude ? &params : nullptr);
}

}  // namespace

void ShowPopupMenu(HMENU popup, HMENU menu, int x, int y, UINT flags, const RECT* exclude) {
    if (x == kPopupCursorPosition || y == kPopupCursorPosition) {
        POINT p;
        if (!GetCursorPos(&p)) return;
        if (x == kPopupCursorPosition) x = p.x;
        if (y == kPopupCursorPosition) y = p.y;
    }
    if (!IsMenu(menu)) {
        Track(popup, flags, x, y, exclude);
        return;
    }
    bool made = popup == nullptr;
    if (made) popup = CreatePopupMenu();
    if (GetMenuItemCount(popup) > 0) AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);

    std::vector<Borrowed> borrowed;
    int count = GetMenuItemCount(menu);
    if (count > kMaxItems) count = kMaxItems;
    int position = 0;
    for (int n = 0; n < count; ++n) {
        char text[kMaxText] = {};
        GetMenuStringA(menu, static_cast<UINT>(position), text, kMaxText, MF_BYPOSITION);
        // For a submenu the high byte of the state is its item count, so the wanted flags are
        // masked out below.
        UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, position);
        if (sub) {
            // A submenu belongs to one menu only: move it over for the time being.
            UINT keep = state & (MF_GRAYED | MF_DISABLED);
            AppendMenuA(popup, MF_POPUP | keep, reinterpret_cast<UINT_PTR>(sub), text);
            // The next item slides into this position, so position advances only for plain items.
            // With submenu, plain item, submenu, the borrowed positions are 0 and 1.
            RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
            borrowed.push_back(Borrowed{position, sub, keep, text});
        } else {
            UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MFT_RADIOCHECK);
            AppendMenuA(popup, keep, GetMenuItemID(menu, position), text);
            ++position;
        }
    }
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING, kPopupExitCommand, "終了（&X）");

    Track(popup, flags, x, y, exclude);

    // The last one taken goes back first, which makes each stored position right again: in that
    // example the second submenu returns to 1, then the first to 0.
    for (auto it = borrowed.rbegin(); it != borrowed.rend(); ++it) {
        int n = GetMenuItemCount(popup);
        for (int i = 0; i < n; ++i) {
            if (GetSubMenu(popup, i) == it->sub) {
                RemoveMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
                break;
            }
        }
        InsertMenuA(menu, static_cast<UINT>(it->position), MF_BYPOSITION | MF_POPUP | it->state,
                    reinterpret_cast<UINT_PTR>(it->sub), it->text.c_str());
    }
    // DestroyMenu also destroys submenus still inside, hence their removal above.
    if (made) DestroyMenu(popup);
}
