/*
 * Runs the modal loops behind the drawn menu bar and popup menus. An entry function tells the
 * owner window, opens the first item or popup, and then Run pulls messages until an item is chosen
 * or the menu is cancelled. Keys and pointer events change a stack of popup layouts, which is
 * copied to a shared view on each pass so that it can be drawn. That view's active flag also turns
 * away a second loop while one is running. Once the view is cleared, the chosen id is posted as
 * WM_COMMAND or returned to the caller.
 */
#include "platform/window/MenuLoop.h"

#include "platform/window/KeyState.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

MenuView g_view;

// Grayed items pass this test: they can be highlighted, and Enabled is what stops them from being
// acted on.
bool Selectable(const MenuItemData& i) { return !(i.flags & MF_SEPARATOR); }
bool Enabled(const MenuItemData& i) { return !(i.flags & (MF_GRAYED | MF_DISABLED)); }

// State of one menu session. The caller opens a bar item or a popup first and then calls Run; with
// a null bar it is a free popup menu, and the branches for the bar do nothing.
class Loop {
public:
    Loop(HWND owner, HMENU bar, UINT flags) : m_owner(owner), m_bar(bar), m_flags(flags) {}

    // Runs until an item is chosen or the loop is cancelled; returns the id (0: none).
    UINT Run() {
        // Kept so that a move message without a real change of position does not count as
        // movement.
        m_startPointer = Pointer();
        while (!m_done) {
            Publish();
            MSG m;
            if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                WaitMessage();
                continue;
            }
            if (m.message == WM_QUIT) {
                // Taking WM_QUIT out of the queue would hide it from the outer message loop, so it
                // is posted again with its exit code.
                PostQuitMessage(static_cast<int>(m.wParam));
                Cancel();
                break;
            }
            // Messages the menus consume are not dispatched, so the owner's window procedure does
            // not see them.
            if (m.hwnd == m_owner && Input(m)) continue;
            if (m.hwnd == m_owner && (m.message == WM_CLOSE || (m.message == WM_ACTIVATEAPP && m.wParam == 0))) {
                // Leave the loop first; the message is handled after it.
                PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
                Cancel();
                break;
            }
            DispatchMessage(&m);
            // A dispatched handler may have destroyed the owner, and then no menu input could
            // arrive to end the loop.
            if (!IsWindow(m_owner)) Cancel();
        }
        return m_result;
    }

    // Selects a bar item, replacing whatever popups were open. Returns false only for a bad index
    // or a missing bar; an item that is disabled or has no submenu is still selected and gives
    // true, just without a popup.
    bool OpenBarItem(int index, bool open, bool selectFirst) {
        const auto* items = MenuItems(m_bar);
        if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return false;
        m_popups.clear();
        m_barSelected = index;
        const auto& item = (*items)[static_cast<size_t>(index)];
        if (open && (item.flags & MF_POPUP) && Enabled(item) && IsMenu(item.sub)) {
            // Sent before the layout, so that items the owner changes in its handler are measured
            // as they will be shown.
            Notify(item.sub, index);
            auto bar = LayoutMenuBar(m_bar, WindowWidth());
            RECT from = bar[static_cast<size_t>(index)];
            PopupLayout p = LayoutPopup(item.sub, from.left, kMenuBarHeight, TPM_LEFTALIGN | TPM_TOPALIGN, WindowWidth(),
                                        WindowHeight());
            p.parentItem = index;
            // Starting from -1 going forwards makes the first item tried number 0.
            if (selectFirst) p.selected = Next(p, -1, 1);
            m_popups.push_back(p);
        }
        return true;
    }

    void OpenPopupAt(HMENU popup, int x, int y) {
        Notify(popup, 0);
        m_popups.push_back(LayoutPopup(popup, x, y, m_flags, WindowWidth(), WindowHeight()));
    }

    // Leaves m_result at 0, which the callers take as nothing chosen.
    void Cancel() { m_done = true; }
    void Choose(UINT id) {
        m_result = id;
        m_done = true;
    }

    // Acts on the bar item with this access key; false when there is none.
    bool BarAccessKey(int key) {
        const auto* items = MenuItems(m_bar);
        if (!items) return false;
        for (size_t i = 0; i < items->size(); ++i) {
            if (MenuAccessKey((*items)[i].text) != key) continue;
            ActivateBarItem(static_cast<int>(i));
            return true;
        }
        return false;
    }

private:
    // Cursor position relative to the owner's top-left, the system the layouts use: a cursor at x
    // 150 over a window at x 100 gives 50.
    POINT Pointer() const {
        POINT p;
        GetCursorPos(&p);
        const WindowState* w = GetWindowState(m_owner);
        if (w) {
            p.x -= w->x;
            p.y -= w->y;
        }
        return p;
    }
    int WindowWidth() const {
        const WindowState* w = GetWindowState(m_owner);
        return w ? w->width : 640;
    }
    int WindowHeight() const {
        const WindowState* w = GetWindowState(m_owner);
        return w ? w->height : 480;
    }

    // SendMessage returns only after the owner has handled the notice, so the layout that follows
    // sees its changes. A bar loop has flags 0 and therefore always notifies.
    void Notify(HMENU menu, int index) {
        if (!(m_flags & TPM_NONOTIFY)) SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, 0));
    }

    static const MenuItemData* Item(const PopupLayout& p, int index) {
        const auto* items = MenuItems(p.menu);
        if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return nullptr;
        return &(*items)[static_cast<size_t>(index)];
    }

    // The next selectable item after `from` in direction `dir`, wrapping.
    static int Next(const PopupLayout& p, int from, int dir) {
        const auto* items = MenuItems(p.menu);
        if (!items || items->empty()) return -1;
        int n = static_cast<int>(items->size());
        int i = from;
        for (int step = 0; step < n; ++step) {
            i = (i + dir + n) % n;
            if (i < 0) i = n - 1;
            if (Selectable((*items)[static_cast<size_t>(i)])) return i;
        }
        return -1;
    }

    // Opens the submenu of the item selected at `level`. Deeper popups are dropped first, so the
    // stack stays one chain from the outermost menu to the innermost, even when nothing new opens.
    void OpenSubmenu(int level, bool selectFirst) {
        m_popups.resize(static_cast<size_t>(level) + 1);
        PopupLayout& p = m_popups.back();
        const MenuItemData* item = Item(p, p.selected);
        if (!item || !(item->flags & MF_POPUP) || !Enabled(*item) || !IsMenu(item->sub)) return;
        Notify(item->sub, p.selected);
        PopupLayout sub = LayoutSubmenu(item->sub, p.items[static_cast<size_t>(p.selected)], WindowWidth(), WindowHeight());
        sub.parentItem = p.selected;
        if (selectFirst) sub.selected = Next(sub, -1, 1);
        // May move the vector's storage, so p must not be used after this.
        m_popups.push_back(sub);
    }

    // Enter on the selected item of the top popup.
    void Activate(int level) {
        PopupLayout& p = m_popups[static_cast<size_t>(level)];
        const MenuItemData* item = Item(p, p.selected);
        if (!item || !Enabled(*item)) return;
        if (item->flags & MF_POPUP) {
            OpenSubmenu(level, true);
        } else {
            Choose(item->id);
        }
    }

    // An item with a submenu opens it with its first entry selected, an enabled command ends the
    // loop with its id, and anything else is only highlighted.
    void ActivateBarItem(int index) {
        const auto* items = MenuItems(m_bar);
        if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return;
        const auto& item = (*items)[static_cast<size_t>(index)];
        if (item.flags & MF_POPUP) {
            OpenBarItem(index, true, true);
        } else if (Enabled(item) && !(item.flags & MF_SEPARATOR)) {
            Choose(item.id);
        } else {
            m_barSelected = index;
        }
    }

    void MoveBar(int dir) {
        const auto* items = MenuItems(m_bar);
        if (!items || items->empty()) return;
        int n = static_cast<int>(items->size());
        // Read before OpenBarItem clears the stack: the neighbour opens its popup only if one was
        // open here.
        bool open = !m_popups.empty();
        // Wraps at both ends: with 3 items, left from 0 gives (0 - 1 + 3) % 3 = 2.
        int i = ((m_barSelected < 0 ? 0 : m_barSelected) + dir + n) % n;
        OpenBarItem(i, open, true);
    }

    void Key(int vk) {
        bool inPopup = !m_popups.empty();
        int top = static_cast<int>(m_popups.size()) - 1;
        switch (vk) {
        case VK_ESCAPE:
            if (inPopup) {
                // Escape goes back one level at a time. A free popup menu ends with its last
                // popup, while a bar loop stays on the bar until the next Escape.
                m_popups.pop_back();
                if (m_popups.empty() && !m_bar) Cancel();
            } else {
                Cancel();
            }
            return;
        case VK_MENU:
        case VK_F10: m_closeKeyDown = true; return;  // closes on release, which is then not seen again
        case VK_UP:
        case VK_DOWN:
            if (inPopup) {
                PopupLayout& p = m_popups.back();
                // With nothing selected, Up starts from 0 so that it wraps to the last item;
                // starting from -1 would land on the one before it.
                p.selected = Next(p, p.selected < 0 && vk == VK_UP ? 0 : p.selected, vk == VK_DOWN ? 1 : -1);
            } else if (m_bar) {
                OpenBarItem(m_barSelected < 0 ? 0 : m_barSelected, true, true);
            }
            return;
        case VK_LEFT:
            // Only a submenu is closed by Left; from the outermost popup it moves along the bar
            // instead.
            if (m_popups.size() > 1) m_popups.pop_back();
            else if (m_bar) MoveBar(-1);
            return;
        case VK_RIGHT:
            if (inPopup) {
                const MenuItemData* item = Item(m_popups.back(), m_popups.back().selected);
                if (item && (item->flags & MF_POPUP) && Enabled(*item)) {
                    OpenSubmenu(top, true);
                    return;
                }
            }
            if (m_bar) MoveBar(1);
            return;
        case VK_RETURN:
        case VK_SPACE:
            if (inPopup) Activate(top);
            else if (m_bar) ActivateBarItem(m_barSelected < 0 ? 0 : m_barSelected);
            return;
        default: break;
        }
        // Virtual-key codes of letters and digits equal their uppercase ASCII codes, so they can
        // be compared with access keys directly.
        if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) return;
        if (inPopup) {
            PopupLayout& p = m_popups.back();
            const auto* items = MenuItems(p.menu);
            if (!items) return;
            std::vector<int> matches;
            for (size_t i = 0; i < items->size(); ++i)
                if (Selectable((*items)[i]) && MenuAccessKey((*items)[i].text) == vk) matches.push_back(static_cast<int>(i));
            // A unique access key acts at once. A shared one only moves the selection, to the next
            // match below it or back to the first: with matches 1 and 4, repeated presses go 1, 4,
            // 1.
            if (matches.size() == 1) {
                p.selected = matches[0];
                Activate(top);
            } else if (!matches.empty()) {
                int next = matches[0];
                for (int m : matches)
                    if (m > p.selected) {
                        next = m;
                        break;
                    }
                p.selected = next;
            }
        } else if (m_bar) {
            BarAccessKey(vk);
        }
    }

    // Pointer moved or a button went down or up at window point p.
    void Mouse(POINT p, bool down, bool up) {
        // Innermost popup first, because a submenu overlaps its parent's edge and must win there.
        for (int level = static_cast<int>(m_popups.size()) - 1; level >= 0; --level) {
            PopupLayout& pop = m_popups[static_cast<size_t>(level)];
            if (!InRect(pop.rect, p.x, p.y)) continue;
            int i = ItemAt(pop.items, p.x, p.y);
            const MenuItemData* item = Item(pop, i);
            if (!item || !Selectable(*item)) {
                // Moving onto a separator or the border drops the highlight; a click there keeps
                // it and does not end the loop.
                if (!down && !up) pop.selected = -1;
                m_popups.resize(static_cast<size_t>(level) + 1);
                return;
            }
            // Also true when the pointer returns to the same item while deeper popups are open, so
            // that those are closed.
            if (pop.selected != i || static_cast<int>(m_popups.size()) > level + 1) {
                pop.selected = i;
                m_popups.resize(static_cast<size_t>(level) + 1);
                if (item->flags & MF_POPUP) OpenSubmenu(level, false);
            }
            // The release of the click that brought up the popup may arrive here. Without m_moved
            // it would choose whatever item happens to lie under a pointer that never moved.
            if (up && !(item->flags & MF_POPUP) && Enabled(*item) && m_moved) Choose(item->id);
            return;
        }
        if (m_bar && p.y >= 0 && p.y < kMenuBarHeight) {
            auto bar = LayoutMenuBar(m_bar, WindowWidth());
            int i = ItemAt(bar, p.x, p.y);
            if (i >= 0) {
                bool open = !m_popups.empty();
                if (down) {
                    if (open && i == m_barSelected) {
                        Cancel();  // a click on the open item closes the menu
                    } else {
                        const auto* items = MenuItems(m_bar);
                        const auto& item = (*items)[static_cast<size_t>(i)];
                        if (item.flags & MF_POPUP) OpenBarItem(i, true, false);
                        else m_barSelected = i;
                    }
                } else if (up) {
                    const auto* items = MenuItems(m_bar);
                    const auto& item = (*items)[static_cast<size_t>(i)];
                    if (!(item.flags & MF_POPUP) && Enabled(item) && i == m_barSelected) Choose(item.id);
                } else if (i != m_barSelected && (open || m_mouseTracking)) {
                    OpenBarItem(i, open || m_mouseTracking, false);
                }
                return;
            }
        }
        if (down) Cancel();  // a click outside every menu ends the loop
    }

    // Mouse and key messages of the owner belong to the menus while the loop runs.
    bool Input(const MSG& m) {
        switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            Key(static_cast<int>(m.wParam));
            // The key that chooses or closes is not a press for the scene.
            if (m_done) MarkHeldFromBefore(static_cast<int>(m.wParam));
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // A release counts only after a press seen by this loop, so letting go of a key that
            // was down before the loop began does not close the menu.
            if ((m.wParam == static_cast<WPARAM>(VK_MENU) || m.wParam == static_cast<WPARAM>(VK_F10)) && m_closeKeyDown) Cancel();
            return true;
        case WM_CHAR:
        case WM_SYSCHAR: return true;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: {
            // The cursor is read instead of lParam, since client messages carry client coordinates
            // and non-client ones screen coordinates.
            POINT p = Pointer();
            if (p.x != m_startPointer.x || p.y != m_startPointer.y) m_moved = true;
            Mouse(p, false, false);
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            // A press inside the loop is a deliberate click, so its release may choose even if the
            // pointer stays still.
            m_moved = true;
            if (m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN) m_mouseTracking = true;
            Mouse(Pointer(), true, false);
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
            // Either button chooses, as on Windows, whatever button tracks the popup.
            Mouse(Pointer(), false, true);
            return true;
        case WM_MBUTTONUP:
        case WM_MOUSEWHEEL: return true;
        default: return false;
        }
    }

public:
    // For a loop started by a press on the bar: dragging then switches items, and the release may
    // choose at once.
    void SetMouseTracking(bool on) {
        m_mouseTracking = on;
        m_moved = on;
    }

    void Publish() {
        // Compared before the view is overwritten, so the overlay is told only about visible
        // changes. The size test comes first because the loop below indexes both stacks with the
        // same i.
        bool changed = !g_view.active || g_view.barSelected != m_barSelected || g_view.popups.size() != m_popups.size();
        if (!changed) {
            for (size_t i = 0; i < m_popups.size(); ++i)
                if (g_view.popups[i].menu != m_popups[i].menu || g_view.popups[i].selected != m_popups[i].selected) changed = true;
        }
        g_view.active = true;
        g_view.owner = m_owner;
        g_view.barLoop = m_bar != nullptr;
        g_view.barSelected = m_barSelected;
        g_view.popups = m_popups;
        if (changed) OverlayChanged();
    }

private:
    HWND m_owner;
    HMENU m_bar;
    UINT m_flags;
    // -1 while no bar item is selected.
    int m_barSelected = -1;
    // Outermost first; the index is the `level` that other methods take, and the last entry gets
    // the keys.
    std::vector<PopupLayout> m_popups;
    bool m_done = false;
    UINT m_result = 0;
    bool m_mouseTracking = false;
    bool m_moved = false;
    // Set by Alt or F10 going down, so that their release ends the loop.
    bool m_closeKeyDown = false;
    POINT m_startPointer;
};

// Besides removing the menus from the screen, this resets the active flag, without which no later
// loop could start.
void Clear() {
    g_view = MenuView{};
    OverlayChanged();
}

class DrawnTracker : public IMenuTracker {
public:
    BOOL Track(HMENU popup, UINT flags, int x, int y, HWND owner, const RECT*) override {
        return RunPopupLoop(popup, flags, x, y, owner);
    }
};

}  // namespace

IMenuTracker& DrawnMenuTracker() {
    static DrawnTracker t;
    return t;
}

// Refers to the live view, whose contents change as a loop publishes; copy it to keep a snapshot.
const MenuView& CurrentMenuView() { return g_view; }

// `mouse` is in screen coordinates and takes precedence over `accessKey`; with neither, the first
// item is highlighted but not opened.
void RunMenuBarLoop(HWND hwnd, int accessKey, const POINT* mouse) {
    if (g_view.active || !IsWindow(hwnd)) return;
    SendMessage(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    // Entering the loop may attach the bar (an auto-hiding bar shows itself).
    HMENU bar = GetMenu(hwnd);
    if (!IsMenu(bar)) {
        // WM_ENTERMENULOOP has already gone out, so the matching exit must be sent on this path
        // too.
        SendMessage(hwnd, WM_EXITMENULOOP, FALSE, 0);
        return;
    }
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    Loop loop(hwnd, bar, 0);
    bool start = true;
    if (mouse) {
        const WindowState* w = GetWindowState(hwnd);
        int wx = mouse->x - (w ? w->x : 0);
        int wy = mouse->y - (w ? w->y : 0);
        auto rects = LayoutMenuBar(bar, w ? w->width : 640);
        int i = ItemAt(rects, wx, wy);
        // A press beside the items starts no loop, but the cleanup and the exit message below
        // still run.
        start = i >= 0;
        if (start) {
            loop.SetMouseTracking(true);
            const auto* items = MenuItems(bar);
            if ((*items)[static_cast<size_t>(i)].flags & MF_POPUP) loop.OpenBarItem(i, true, false);
            else loop.OpenBarItem(i, false, false);
        }
    } else if (accessKey) {
        // An enabled command item is chosen right here; Run then finds the loop already done and
        // returns its id without reading a message.
        start = loop.BarAccessKey(accessKey);
    } else {
        start = loop.OpenBarItem(0, false, false);
    }
    UINT id = 0;
    if (start) id = loop.Run();
    Clear();
    SendMessage(hwnd, WM_EXITMENULOOP, FALSE, 0);
    // Posted after the exit message, so the owner handles the command once the menu session is
    // over.
    if (id) PostMessage(hwnd, WM_COMMAND, id, 0);
}

// Returns FALSE when no loop could run. With TPM_RETURNCMD the result is the chosen id, or 0 after
// a cancel, and no command is posted; otherwise it is TRUE even when nothing was chosen.
BOOL RunPopupLoop(HMENU popup, UINT flags, int x, int y, HWND owner) {
    if (g_view.active || !IsMenu(popup) || !IsWindow(owner)) return FALSE;
    if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(popup), 0);
    HWND main = MainWindow();
    const WindowState* w = GetWindowState(main ? main : owner);
    Loop loop(owner, nullptr, flags);
    loop.OpenPopupAt(popup, x - (w ? w->x : 0), y - (w ? w->y : 0));
    UINT id = loop.Run();
    Clear();
    // TPM_NONOTIFY silences the enter, init and exit messages alike, so they stay paired; a
    // WM_COMMAND is still posted.
    if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    if (id) PostMessage(owner, WM_COMMAND, id, 0);
    return TRUE;
}

}  // namespace platform
