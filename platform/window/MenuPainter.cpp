/*
 * Paints a window's menu bar and then its open popups into a 32-bit overlay, with filled
 * rectangles and item texts. PaintMenus reads the loop's state through CurrentMenuView and the
 * items through MenuItems, and changes neither. Bar rectangles are computed anew on each call,
 * while popup rectangles come ready in the view's layouts. Every shape, down to ticks and arrows,
 * goes through Fill, which does the clipping.
 */
#include "platform/window/MenuPainter.h"

#include "platform/window/MenuLoop.h"
#include "platform/window/MenuText.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// The classic system colours, 0xRRGGBB.
constexpr std::uint32_t kFace = 0xD4D0C8;
constexpr std::uint32_t kLight = 0xFFFFFF;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kDark = 0x404040;
constexpr std::uint32_t kText = 0x000000;
constexpr std::uint32_t kHighlight = 0x0A246A;
constexpr std::uint32_t kHighlightText = 0xFFFFFF;
constexpr std::uint32_t kGray = 0x808080;

// Right and bottom are exclusive, so r - l is the width. Clamping to the target lets callers pass
// rectangles that are partly or wholly outside; an inverted range paints nothing. The alpha byte
// is forced to 0xFF because the overlay is transparent wherever nothing is drawn.
void Fill(const PixelTarget& t, int l, int tp, int r, int b, std::uint32_t rgb) {
    if (l < 0) l = 0;
    if (tp < 0) tp = 0;
    if (r > t.width) r = t.width;
    if (b > t.height) b = t.height;
    std::uint32_t px = 0xFF000000u | rgb;
    for (int y = tp; y < b; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(t.Row(y));
        for (int x = l; x < r; ++x) row[x] = px;
    }
}

void Fill(const PixelTarget& t, const RECT& r, std::uint32_t rgb) { Fill(t, r.left, r.top, r.right, r.bottom, rgb); }

// The order matters at the corners: the dark right and bottom edges come last and run the full
// length, so they cover the ends of the lighter lines.
void Raised(const PixelTarget& t, const RECT& r) {
    Fill(t, r, kFace);
    Fill(t, r.left, r.top, r.right - 1, r.top + 1, kFace);
    Fill(t, r.left + 1, r.top + 1, r.right - 2, r.top + 2, kLight);
    Fill(t, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, kLight);
    Fill(t, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, kShadow);
    Fill(t, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, kShadow);
    Fill(t, r.right - 1, r.top, r.right, r.bottom, kDark);
    Fill(t, r.left, r.bottom - 1, r.right, r.bottom, kDark);
}

// (cx, cy) is the middle of the mark. The radio dot is six rows from cy - 3 to cy + 2, each twice
// its table value wide: 2, 4, 6, 6, 4, 2 pixels.
void Check(const PixelTarget& t, int cx, int cy, bool radio, std::uint32_t c) {
    if (radio) {
        static const int widths[] = {1, 2, 3, 3, 2, 1};
        for (int dy = 0; dy < 6; ++dy) Fill(t, cx - widths[dy], cy - 3 + dy, cx + widths[dy], cy - 2 + dy, c);
        return;
    }
    // A tick: down-right then up-right, three pixels thick.
    for (int i = 0; i < 3; ++i) Fill(t, cx - 3 + i, cy - 1 + i, cx - 2 + i, cy + 2 + i, c);
    // Starts at column cx, right after the first stroke's last column cx - 1, and rises one pixel
    // per column.
    for (int i = 0; i < 4; ++i) Fill(t, cx + i, cy + 1 - i, cx + 1 + i, cy + 4 - i, c);
}

// Four columns that shrink evenly around cy, 7, 5, 3 and 1 pixels high, form a triangle pointing
// right.
void Arrow(const PixelTarget& t, int x, int cy, std::uint32_t c) {
    for (int i = 0; i < 4; ++i) Fill(t, x + i, cy - 3 + i, x + i + 1, cy + 4 - i, c);
}

void PaintPopup(const PixelTarget& t, const PopupLayout& p) {
    Raised(t, p.rect);
    const auto* items = MenuItems(p.menu);
    if (!items) return;
    int textTop = (kPopupItemHeight - MenuTextHeight()) / 2;
    // Bounded by both lists, since the layout is a separate copy that need not match the menu's
    // present item count.
    for (size_t i = 0; i < items->size() && i < p.items.size(); ++i) {
        const auto& item = (*items)[i];
        const RECT& r = p.items[i];
        if (item.flags & MF_SEPARATOR) {
            int y = (r.top + r.bottom) / 2 - 1;
            Fill(t, r.left + 1, y, r.right - 1, y + 1, kShadow);
            Fill(t, r.left + 1, y + 1, r.right - 1, y + 2, kLight);
            continue;
        }
        bool selected = static_cast<int>(i) == p.selected;
        bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        std::uint32_t color = selected ? kHighlightText : kText;
        if (selected) Fill(t, r, kHighlight);
        // A grayed item looks engraved: a light copy one pixel down and right, then the gray text
        // over it. On the highlight the light copy is left out. Gray also replaces the highlight
        // text colour.
        if (grayed) {
            if (!selected) DrawMenuText(t, r.left + kPopupCheckWidth + 1, r.top + textTop + 1, item.text, kLight, true);
            color = kGray;
        }
        DrawMenuText(t, r.left + kPopupCheckWidth, r.top + textTop, item.text, color, true);
        int cy = (r.top + r.bottom) / 2;
        if (item.flags & MF_CHECKED) Check(t, r.left + kPopupCheckWidth / 2, cy, (item.flags & MFT_RADIOCHECK) != 0, color);
        if (item.flags & MF_POPUP) Arrow(t, r.right - kPopupArrowWidth / 2 - 2, cy, color);
    }
}

}  // namespace

void PaintMenus(const PixelTarget& t, HWND hwnd) {
    if (!t.bits || t.bitCount != 32) return;
    const MenuView& view = CurrentMenuView();
    HMENU bar = GetMenu(hwnd);
    if (bar && IsMenu(bar)) {
        Fill(t, 0, 0, t.width, kMenuBarHeight - 1, kFace);
        Fill(t, 0, kMenuBarHeight - 1, t.width, kMenuBarHeight, kLight);
        auto rects = LayoutMenuBar(bar, t.width);
        const auto* items = MenuItems(bar);
        int textTop = (kMenuBarHeight - 1 - MenuTextHeight()) / 2;
        for (size_t i = 0; items && i < items->size(); ++i) {
            const auto& item = (*items)[i];
            // Indexed by item number, so LayoutMenuBar has to give one rectangle per item; an
            // empty one marks an item that is not drawn.
            const RECT& r = rects[i];
            if (r.right <= r.left || (item.flags & MF_SEPARATOR)) continue;
            bool selected = view.active && view.barLoop && view.owner == hwnd && view.barSelected == static_cast<int>(i);
            std::uint32_t color = (item.flags & (MF_GRAYED | MF_DISABLED)) ? kGray : kText;
            if (selected) {
                Fill(t, r, kHighlight);
                color = kHighlightText;
            }
            // Access keys are underlined only while a menu loop is active.
            DrawMenuText(t, r.left + kBarItemPadding, r.top + textTop, item.text, color, view.active);
        }
    }
    // Popups are painted from the lowest up, so a submenu covers its parent where they overlap.
    if (view.active && view.owner == hwnd)
        for (const auto& p : view.popups) PaintPopup(t, p);
}

}  // namespace platform
