/*
 * Keeps all menus in one process-wide store that maps handles to item lists, and implements the
 * Win32 menu calls on it. Most calls resolve their item through Find, by position or by command
 * id, and then read or change it in place. Submenus are stored as handles, so each step down the
 * tree is another lookup. TrackPopupMenu shows nothing itself but passes the request to the
 * installed tracker or, without one, to the drawn menu loop. The store has no lock, so the calls
 * belong on one thread.
 */
#include "platform/window/Menus.h"

#include <cctype>
#include <cstring>
#include <map>

namespace platform {
namespace {

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;
constexpr UINT kTypeBits = MF_POPUP | MF_SEPARATOR | MFT_RADIOCHECK | MF_RIGHTJUSTIFY;

// A handle is a live menu exactly when it is a key of `menus`. The map's nodes do not move, so a
// pointer to one menu's list survives the creation of other menus.
struct MenuStore {
    std::map<HMENU, std::vector<MenuItemData>> menus;
    std::uintptr_t next = 0x10000;
    std::map<int, std::function<HMENU()>> resources;
    IMenuTracker* tracker = nullptr;
};

MenuStore& M() {
    static MenuStore s;
    return s;
}

std::vector<MenuItemData>* Items(HMENU menu) {
    auto it = M().menus.find(menu);
    return it == M().menus.end() ? nullptr : &it->second;
}

// Finds an item by position, or by command id in the menu and its submenus.
MenuItemData* Find(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr, int depth = 0) {
    auto* items = Items(menu);
    if (!items || depth > 16) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= items->size()) return nullptr;
        if (owner) *owner = menu;
        return &(*items)[item];
    }
    for (auto& i : *items) {
        // Submenus and separators normally have id 0, so they are skipped lest a search for
        // command 0 hit one.
        if (!(i.flags & MF_POPUP) && !(i.flags & MF_SEPARATOR) && i.id == item) {
            if (owner) *owner = menu;
            return &i;
        }
    }
    for (auto& i : *items) {
        if (i.flags & MF_POPUP) {
            if (auto* found = Find(i.sub, item, flags, owner, depth + 1)) return found;
        }
    }
    return nullptr;
}

MenuItemData MakeItem(UINT flags, UINT_PTR idOrSub, LPCSTR text) {
    MenuItemData d;
    // Callers pass their flags whole, so the mask drops lookup bits such as MF_BYPOSITION, which
    // must not end up in the item's state.
    d.flags = flags & (kStateBits | kTypeBits);
    if (flags & MF_POPUP) {
        d.sub = reinterpret_cast<HMENU>(idOrSub);
    } else if (!(flags & MF_SEPARATOR)) {
        d.id = static_cast<UINT>(idOrSub);
    }
    if (text && !(flags & MF_SEPARATOR)) d.text = text;
    return d;
}

HMENU NewMenu() {
    HMENU h = reinterpret_cast<HMENU>(M().next);
    M().next += 4;  // handles are never reused
    // Indexing creates the empty list, and that entry is what makes the handle valid.
    M().menus[h];
    return h;
}

}  // namespace

// The drawn menu loop (MenuLoop.cpp).
IMenuTracker& DrawnMenuTracker();

const std::vector<MenuItemData>* MenuItems(HMENU menu) { return Items(menu); }

IMenuTracker& MenuTracker() { return M().tracker ? *M().tracker : DrawnMenuTracker(); }
void SetMenuTracker(IMenuTracker* tracker) { M().tracker = tracker; }

void RegisterMenuResource(int id, std::function<HMENU()> build) { M().resources[id] = std::move(build); }

// "&Open" gives 'O', while "A&&B" and a final '&' give 0.
int MenuAccessKey(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && (c <= 0x9F || (c >= 0xE0 && c <= 0xFC))) {
            // A trail byte can itself lie in the lead byte range. Read on its own it would swallow
            // the next byte, which may be the '&'.
            ++i;  // skip the trail byte of a double-byte character
            continue;
        }
        if (c != '&') continue;
        unsigned char k = static_cast<unsigned char>(text[i + 1]);
        if (k == '&') {
            ++i;
            continue;
        }
        return std::toupper(k);
    }
    return 0;
}

// Registered resources and the handle counter stay, so LoadMenuA keeps working and an old handle
// does not become valid again.
void ResetMenus() {
    M().menus.clear();
    M().tracker = nullptr;
}

}  // namespace platform

using platform::Find;
using platform::Items;

HMENU CreateMenu() { return platform::NewMenu(); }
HMENU CreatePopupMenu() { return platform::NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
    auto* items = Items(menu);
    if (!items) return FALSE;
    std::vector<HMENU> subs;
    for (auto& i : *items)
        if (i.flags & MF_POPUP) subs.push_back(i.sub);
    // The submenu handles are copied first because erasing frees the list. Erasing before the
    // recursion also ends it for a submenu that is listed twice or leads back here: the second
    // visit finds no menu and returns FALSE.
    platform::M().menus.erase(menu);
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Items(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSub, LPCSTR text) {
    auto* items = Items(menu);
    if (!items) return FALSE;
    items->push_back(platform::MakeItem(flags, idOrSub, text));
    return TRUE;
}

// By command, the new item goes before the one found, in whichever submenu holds it, and an
// unknown id fails. By position only `menu` itself is used.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, LPCSTR text) {
    HMENU owner = menu;
    std::vector<platform::MenuItemData>* items = Items(menu);
    if (!items) return FALSE;
    size_t at = items->size();
    if (flags & MF_BYPOSITION) {
        if (position < items->size()) at = position;  // beyond the end (0xFFFFFFFF too): append
    } else {
        auto* found = Find(menu, position, MF_BYCOMMAND, &owner);
        if (!found) return FALSE;
        items = Items(owner);
        // The pointer is turned into an index into the owner's list, not the list of the menu
        // passed in.
        at = static_cast<size_t>(found - items->data());
    }
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(at), platform::MakeItem(flags, idOrSub, text));
    return TRUE;
}

static BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy) {
    HMENU owner = nullptr;
    auto* found = Find(menu, position, flags, &owner);
    if (!found) return FALSE;
    auto* items = Items(owner);
    // Read before the erase, which leaves `found` pointing at another item or past the end.
    HMENU sub = (found->flags & MF_POPUP) ? found->sub : nullptr;
    items->erase(items->begin() + (found - items->data()));
    if (destroy && sub) DestroyMenu(sub);
    return TRUE;
}

// The submenu of a removed item stays alive, so the caller can attach it elsewhere or must destroy
// it. DeleteMenu destroys it along with the item.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }

// `flags` serves twice: for the lookup and as the new item's type and state. The item is replaced
// whole, so a check mark or gray state not passed again is lost.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, LPCSTR text) {
    auto* found = Find(menu, position, flags);
    if (!found) return FALSE;
    *found = platform::MakeItem(flags, idOrSub, text);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    auto* items = Items(menu);
    return items ? static_cast<int>(items->size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    auto* items = Items(menu);
    if (!items || position < 0 || static_cast<size_t>(position) >= items->size()) return static_cast<UINT>(-1);
    const auto& i = (*items)[static_cast<size_t>(position)];
    if (i.flags & MF_POPUP) return static_cast<UINT>(-1);
    return i.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    auto* items = Items(menu);
    if (!items || position < 0 || static_cast<size_t>(position) >= items->size()) return nullptr;
    const auto& i = (*items)[static_cast<size_t>(position)];
    return (i.flags & MF_POPUP) ? i.sub : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto* found = Find(menu, item, flags);
    if (!found) return static_cast<UINT>(-1);
    UINT state = found->flags;
    if (found->flags & MF_POPUP) {
        int count = GetMenuItemCount(found->sub);
        // The item count takes the second byte, so type bits above 0xFF must go first. A grayed
        // submenu (0x11) with 5 items gives 0x0511.
        state = (state & 0xFF) | (static_cast<UINT>(count < 0 ? 0 : count) << 8);
    }
    return state;
}

// Lengths are in bytes without the terminator. Without a buffer the full length is returned; with
// max 4, "Open" is cut to "Ope" and the result is 3.
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max, UINT flags) {
    auto* found = Find(menu, item, flags);
    if (!found) return 0;
    int n = static_cast<int>(found->text.size());
    if (!buffer || max <= 0) return n;
    if (n > max - 1) n = max - 1;
    std::memcpy(buffer, found->text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    auto* found = Find(menu, item, flags);
    if (!found) return static_cast<DWORD>(-1);
    DWORD old = found->flags & MF_CHECKED;
    found->flags = (found->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

// With first 10, last 12 and check 11, items 10 and 12 lose their mark and 11 gets a radio mark.
// Only the menu that holds `first` is changed, not its submenus. FALSE after a successful lookup
// means `check` was not in the range, though the other marks are already cleared.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    HMENU owner = nullptr;
    if (!Find(menu, first, flags, &owner)) return FALSE;
    auto* items = Items(owner);
    bool checked = false;
    for (size_t p = 0; p < items->size(); ++p) {
        auto& i = (*items)[p];
        UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(p) : i.id;
        if ((i.flags & (MF_POPUP | MF_SEPARATOR)) && !(flags & MF_BYPOSITION)) continue;
        if (key < first || key > last) continue;
        if (key == check) {
            i.flags |= MF_CHECKED | MFT_RADIOCHECK;
            checked = true;
        } else {
            // MFT_RADIOCHECK may stay set, as the painter looks at it only for checked items.
            i.flags &= ~MF_CHECKED;
        }
    }
    return checked ? TRUE : FALSE;
}

// Returns the earlier gray and disabled bits, so 0 means the item was enabled and -1 that it was
// not found. Flags with neither bit enable it.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    auto* found = Find(menu, item, flags);
    if (!found) return -1;
    BOOL old = static_cast<BOOL>(found->flags & (MF_GRAYED | MF_DISABLED));
    found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info) {
    auto* found = Find(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found || !info) return FALSE;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = found->flags & (MF_SEPARATOR | MFT_RADIOCHECK | MF_RIGHTJUSTIFY);
    if (info->fMask & MIIM_STATE) info->fState = found->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    if (info->fMask & MIIM_ID) info->wID = found->id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = (found->flags & MF_POPUP) ? found->sub : nullptr;
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
        UINT n = static_cast<UINT>(found->text.size());
        // The check for cch > 0 keeps cch - 1 from wrapping around to a huge size.
        if (info->dwTypeData && info->cch > 0) {
            UINT copy = n < info->cch - 1 ? n : info->cch - 1;
            std::memcpy(info->dwTypeData, found->text.data(), copy);
            info->dwTypeData[copy] = '\0';
        }
        // Receives the full length even when the copy was cut, so a caller can ask without a
        // buffer first and then allocate cch + 1 bytes.
        info->cch = n;
    }
    return TRUE;
}

// Only the fields named in fMask change. MF_POPUP is not taken from fType: it follows hSubMenu, so
// that the flag and the handle agree.
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
    auto* found = Find(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found || !info) return FALSE;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
        found->flags = (found->flags & ~(MF_SEPARATOR | MFT_RADIOCHECK | MF_RIGHTJUSTIFY)) |
                       (info->fType & (MF_SEPARATOR | MFT_RADIOCHECK | MF_RIGHTJUSTIFY));
    }
    if (info->fMask & MIIM_STATE) found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE)) | (info->fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE));
    if (info->fMask & MIIM_ID) found->id = info->wID;
    if (info->fMask & MIIM_SUBMENU) {
        found->sub = info->hSubMenu;
        found->flags = info->hSubMenu ? (found->flags | MF_POPUP) : (found->flags & ~MF_POPUP);
    }
    if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && info->dwTypeData) found->text = info->dwTypeData;
    return TRUE;
}

// Only numeric ids are known; a string name gives nullptr. The builder runs on every call, and
// nothing is cached here.
HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    auto& res = platform::M().resources;
    auto it = res.find(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
    return it == res.end() ? nullptr : it->second();
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT* exclude) {
    if (!IsMenu(menu)) return FALSE;
    return platform::MenuTracker().Track(menu, flags, x, y, owner, exclude);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
    return TrackPopupMenu(menu, flags, x, y, 0, owner, params ? &params->rcExclude : nullptr);
}
