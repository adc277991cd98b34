/*
 * Keeps two menus as constant trees and turns them into menu handles on request. Each popup's node
 * holds a span over another array, so the innermost arrays are defined first and the two top-level
 * arrays last. A menu id selects a tree; from there one recursive walk looks up a command's node
 * and another appends the items to a real menu. Registration ties each id to a callback that
 * builds its menu.
 */
#include "MenuResource.h"

#include "ResourceIds.h"

namespace resources {
namespace {

using K = MenuNode::Kind;

constexpr MenuNode Cmd(unsigned id, const char* text, MenuMark mark = MenuMark::None, bool grayed = false) {
    return MenuNode{K::Command, id, text, grayed, mark, {}};
}
// The span only refers to the children, so they must outlive the node; the arrays passed here have
// static storage.
constexpr MenuNode Sub(const char* text, std::span<const MenuNode> children) {
    return MenuNode{K::Popup, 0, text, false, MenuMark::None, children};
}
constexpr MenuNode Sep() { return MenuNode{K::Separator, 0, nullptr, false, MenuMark::None, {}}; }

// --- menu 101 ---

constexpr MenuNode kMenuDisplay[] = {
    Cmd(ID_MENU_NORMAL, "通常(&N)", MenuMark::Radio),
    Cmd(ID_MENU_AUTOHIDE, "自動的に隠す(&H)", MenuMark::Radio),
    Cmd(ID_MENU_POPUP, "ポップアップ方式", MenuMark::Radio),
};
constexpr MenuNode kScreenMode[] = {
    Cmd(ID_FULLSCREEN, "フルスクリーン(&F)", MenuMark::Radio),
    Cmd(ID_WINDOWMODE, "ウィンドウモード(&W)", MenuMark::Radio),
};
constexpr MenuNode kJoyPad[] = {
    Cmd(ID_JOYPAD_ON, "使う(&E)", MenuMark::Radio),
    Cmd(ID_JOYPAD_OFF, "使わない(&D)", MenuMark::Radio),
};
constexpr MenuNode kScreenSaver[] = {
    Cmd(ID_SAVER_ALLOW, "感知しない", MenuMark::Radio),
    Cmd(ID_SAVER_BLOCK, "起動阻止", MenuMark::Radio),
};
constexpr MenuNode kDrawPrecision[] = {
    Cmd(ID_DRAW_NORMAL, "(&N) 通常", MenuMark::Radio),
    Cmd(ID_DRAW_HALF, "(&L) １/２へ落とす", MenuMark::Radio),
};
// This is the deepest level: from the bar, the path to these items runs through kSystem, kAdvanced
// and kVSync.
constexpr MenuNode kControlType[] = {
    Cmd(ID_VSYNC_IDD2, "IDD2", MenuMark::Radio),
    Cmd(ID_VSYNC_CONIO, "Conio", MenuMark::Radio, true),
};
constexpr MenuNode kVSync[] = {
    Cmd(ID_VSYNC, "同期を取る", MenuMark::Check),
    Sep(),
    Cmd(ID_VSYNC_WINDOW, "(ウィンドウモードでも有効)", MenuMark::Check),
    Sub("制御Type", kControlType),
};
constexpr MenuNode kAdvanced[] = {
    Sub("描画精度", kDrawPrecision),
    Sub("V-Sync設定", kVSync),
};
constexpr MenuNode kSystem[] = {
    Sub("メニュー表示(&M)", kMenuDisplay),
    Sub("スクリーンモード(&F)", kScreenMode),
    Sub("ジョイパッド(&J)", kJoyPad),
    Sub("スクリーンセーバー", kScreenSaver),
    Sep(),
    Cmd(ID_DIRECTDRAW, "Direct Draw", MenuMark::Check),
    Cmd(ID_DIRECTSOUND, "Direct Sound", MenuMark::Check, true),
    Cmd(ID_CDDA, "CD-DA", MenuMark::Check, true),
    Sub("高度な設定", kAdvanced),
    Sep(),
    Cmd(ID_RESET, "リセット(&R)"),
    Cmd(ID_EXIT, "終了(&X)"),
};
constexpr MenuNode kMenu101[] = {
    Sub("システム(&S)", kSystem),
    Cmd(ID_VERSION, "バージョン情報"),
};

// --- menu 102 ---

constexpr MenuNode kUnused[] = {
    Cmd(40023, "(未使用)"),
    Cmd(40024, "(未使用)"),
    Cmd(40025, "(未使用)"),
    Cmd(40026, "(未使用)"),
};
constexpr MenuNode kFps[] = {
    Cmd(ID_FPS_60, "(&1)  60 fps"), Cmd(ID_FPS_45, "(&2)  45 fps"), Cmd(ID_FPS_30, "(&3)  30 fps"),
    Cmd(ID_FPS_20, "(&4)  20 fps"), Cmd(ID_FPS_15, "(&5)  15 fps"), Cmd(ID_FPS_10, "(&6)  10 fps"),
    Cmd(ID_FPS_5, "(&7)  5 fps"),   Cmd(ID_FPS_1, "(&8)  1 fps"),
};
constexpr MenuNode kMenu102[] = {
    Sub("(未使用)", kUnused),
    Sub("FPS設定(&F)", kFps),
};

// Searches depth first in display order and returns the first match. Only commands are compared,
// because popups and separators carry id 0 and would otherwise answer a search for 0. The loop
// takes nodes by reference, so the result points into the static tree and not at a local copy.
const MenuNode* Find(std::span<const MenuNode> nodes, unsigned id) {
    for (const MenuNode& n : nodes) {
        if (n.kind == K::Command && n.id == id) return &n;
        if (n.kind == K::Popup)
            if (const MenuNode* f = Find(n.children, id)) return f;
    }
    return nullptr;
}

// Adds the nodes to the menu in array order, calling itself for each popup. Only graying is passed
// on: the Check or Radio mark is not applied here, so a new menu starts with nothing marked.
void Append(HMENU menu, std::span<const MenuNode> nodes) {
    for (const MenuNode& n : nodes) {
        UINT gray = n.grayed ? MF_GRAYED : 0;
        switch (n.kind) {
        case K::Separator: AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); break;
        case K::Command: AppendMenuA(menu, MF_STRING | gray, n.id, n.text); break;
        case K::Popup: {
            HMENU sub = CreatePopupMenu();
            Append(sub, n.children);
            // With MF_POPUP the id argument carries the submenu's handle, so the popup's own id of
            // 0 is not used.
            AppendMenuA(menu, MF_POPUP | gray, reinterpret_cast<UINT_PTR>(sub), n.text);
            break;
        }
        }
    }
}

}  // namespace

std::span<const MenuNode> MenuTree(int menuId) {
    switch (menuId) {
    case IDR_MENU_SYSTEM: return kMenu101;
    case IDR_MENU_HIDDEN: return kMenu102;
    default: return {};
    }
}

const MenuNode* FindMenuCommand(int menuId, unsigned commandId) { return Find(MenuTree(menuId), commandId); }

HMENU BuildMenu(int menuId) {
    auto tree = MenuTree(menuId);
    // An unknown id gives an empty tree, and returning before CreateMenu keeps an empty bar from
    // being made.
    if (tree.empty()) return nullptr;
    HMENU bar = CreateMenu();
    Append(bar, tree);
    return bar;
}

// The callbacks take no argument, so each has its menu id written in. Every call of one runs
// BuildMenu again and yields a new handle.
void RegisterMenus() {
    platform::RegisterMenuResource(IDR_MENU_SYSTEM, [] { return BuildMenu(IDR_MENU_SYSTEM); });
    platform::RegisterMenuResource(IDR_MENU_HIDDEN, [] { return BuildMenu(IDR_MENU_HIDDEN); });
}

}  // namespace resources
