/*
 * Draws message boxes into the window's own picture and runs them modally with a nested message
 * loop. RunWindowBox keeps the box on its stack and lists it in g_open, and the overlay painter
 * paints the listed boxes. Painting also does the layout, so the button rectangles that mouse
 * clicks are tested against come from the last painted size. Key and mouse handlers only move the
 * focus or store an answer; the loop notices either, asks for a repaint or ends, and returns the
 * answer.
 */
#include "platform/window/WindowBox.h"

#include <algorithm>
#include <cstring>

#include "platform/window/AppState.h"
#include "platform/window/Dialog.h"
#include "platform/window/KeyState.h"
#include "platform/files/Encoding.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/Menus.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// Boxes in the order they opened, so a nested one is painted over those beneath it. The pointers
// refer to locals of running RunWindowBox calls, and each call must take its own out before it
// returns.
std::vector<WindowBox*> g_open;
int g_painter = 0;  // the overlay painter, while boxes are open

// Sizes in pixels of the window's own coordinates.
constexpr int kCaptionHeight = 22;
constexpr int kPadding = 14;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 480;
constexpr int kTextHeight = 12;  // 9 points at 96 dots per inch

// These are 0xAARRGGBB values written straight into 32-bit pixels. The COLORREF that Text takes
// has red in the low byte instead, so the two kinds can't be swapped.
constexpr std::uint32_t kBorder = 0xFF3C3C3C;
constexpr std::uint32_t kCaptionBack = 0xFF2B4F8C;
constexpr std::uint32_t kBody = 0xFFF0F0F0;
constexpr std::uint32_t kButtonFace = 0xFFE1E1E1;
constexpr std::uint32_t kButtonEdge = 0xFF7A7A7A;
constexpr std::uint32_t kFocusEdge = 0xFF0078D7;

// The negative lfHeight asks for a character height rather than a cell height, so lines come out
// taller than the number given. The caller owns the font and must delete it.
HFONT MakeFont(int height, LONG weight) {
    LOGFONTA lf;
    lf.lfHeight = -height;
    lf.lfWeight = weight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, "ＭＳ Ｐゴシック", LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Gives 0 for an empty string and also when measuring fails, so such text simply adds no width to
// the layout.
int TextWidth(HFONT font, const std::string& s) {
    SIZE size;
    if (s.empty() || !MeasureText(font, s.data(), static_cast<int>(s.size()), 0, nullptr, nullptr, &size)) return 0;
    return size.cx;
}

int LineHeight(HFONT font) {
    TEXTMETRICA tm;
    return GetFontMetrics(font, &tm) ? static_cast<int>(tm.tmHeight) : kTextHeight + 4;
}

// A button label as shown: '&' marks removed, "&&" one '&'.
std::string Shown(const char* label) {
    // "中止(&A)" becomes "中止(A)" and "A&&B" becomes "A&B". A lone '&' at the end is dropped too,
    // since the terminator after it is not another '&'.
    std::string out;
    for (const char* p = label; *p; ++p) {
        if (*p == '&' && p[1] != '&') continue;
        if (*p == '&') ++p;
        out += *p;
    }
    return out;
}

// Right and bottom are exclusive. Rows are written as 32-bit pixels, which is why Paint turns away
// targets of another depth.
void Fill(const PixelTarget& t, int left, int top, int right, int bottom, std::uint32_t argb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, t.width);
    bottom = std::min(bottom, t.height);
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(t.Row(y));
        std::fill(row + left, row + right, argb);
    }
}

// The edges lie inside the rectangle, so the thicker focus outline does not make a button larger
// or move its neighbours.
void Outline(const PixelTarget& t, const RECT& r, int width, std::uint32_t argb) {
    Fill(t, r.left, r.top, r.right, r.top + width, argb);
    Fill(t, r.left, r.bottom - width, r.right, r.bottom, argb);
    Fill(t, r.left, r.top, r.left + width, r.bottom, argb);
    Fill(t, r.right - width, r.top, r.right, r.bottom, argb);
}

// The transparent background mode keeps the caption, icon or button colour already drawn behind
// the glyphs.
void Text(const PixelTarget& t, HFONT font, int x, int y, const std::string& s, COLORREF colour) {
    TextState state;
    state.font = font;
    state.textColor = colour;
    state.bkMode = kBkTransparent;
    state.alpha = TextAlpha::Opaque;
    TextOutTo(t, state, x, y, s.data(), static_cast<int>(s.size()));
}

void Disc(const PixelTarget& t, int cx, int cy, int radius, std::uint32_t argb) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius) Fill(t, cx + dx, cy + dy, cx + dx + 1, cy + dy + 1, argb);
}

// Splits at line breaks ("\n", "\r\n" or "\r") and wraps lines wider than
// maxWidth at character boundaries.
std::vector<std::string> WrapLines(HFONT font, const std::string& text, int maxWidth) {
    // Empty lines are kept: "a\n\nb" gives "a", "" and "b", a trailing break gives a last empty
    // line, and empty text gives one empty line. The result therefore has at least one entry.
    std::vector<std::string> lines;
    size_t i = 0;
    for (;;) {
        size_t e = text.find_first_of("\r\n", i);
        std::string line = text.substr(i, (e == std::string::npos ? text.size() : e) - i);
        if (line.empty()) lines.push_back("");
        while (!line.empty()) {
            int fit = 0;
            MeasureText(font, line.data(), static_cast<int>(line.size()), maxWidth, &fit, nullptr, nullptr);
            size_t n = static_cast<size_t>(std::max(fit, 0));
            // When not even one character fits, one is taken anyway, because erasing nothing would
            // keep this loop running for ever. A lead byte takes its trail byte along so that a
            // double-byte character is not split.
            if (n == 0) n = IsLeadByte(static_cast<unsigned char>(line[0])) && line.size() > 1 ? 2 : 1;
            lines.push_back(line.substr(0, n));
            line.erase(0, n);
        }
        if (e == std::string::npos) break;
        if (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ++e;
        i = e + 1;
    }
    return lines;
}

}  // namespace

// The order here is the order on screen from left to right, and it is also what the default-button
// flag and the focus index count by. MB_OK and unknown types get the single OK button.
std::vector<WindowBoxButton> WindowBoxButtons(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "キャンセル"}};
    default: return {{IDOK, "OK"}};
    }
}

// Cancel wins if there is one, otherwise a sole button answers. For MB_YESNO and
// MB_ABORTRETRYIGNORE the result is 0, meaning Esc has no answer, and callers must handle that
// case.
int WindowBoxEscapeAnswer(UINT flags) {
    auto buttons = WindowBoxButtons(flags);
    for (const auto& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    if (buttons.size() == 1) return buttons[0].id;
    return 0;
}

WindowBox::WindowBox(std::string text, std::string caption, UINT flags)
    : m_text(std::move(text)), m_caption(std::move(caption)), m_flags(flags), m_buttons(WindowBoxButtons(flags)) {
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1. An index past the last button, such as
    // MB_DEFBUTTON3 with MB_YESNO (2 of 2 buttons), falls back to the first.
    int def = static_cast<int>((flags & MB_DEFMASK) >> 8);
    m_focus = def < static_cast<int>(m_buttons.size()) ? def : 0;
    m_font = MakeFont(kTextHeight, FW_NORMAL);
    m_bold = MakeFont(kTextHeight, FW_BOLD);
}

WindowBox::~WindowBox() {
    DeleteObject(static_cast<HFONT>(m_font));
    DeleteObject(static_cast<HFONT>(m_bold));
}

// Returns true for every key, used or not, since an open box lets none through to the program.
// Keys not handled by the switch are compared with the labels' access keys.
bool WindowBox::KeyDown(int vk) {
    const int count = static_cast<int>(m_buttons.size());
    switch (vk) {
    case VK_RETURN:
    case VK_SPACE: Press(static_cast<size_t>(m_focus)); return true;
    case VK_ESCAPE: {
        int answer = WindowBoxEscapeAnswer(m_flags);
        if (answer) m_answer = answer;
        return true;
    }
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN: m_focus = (m_focus + 1) % count; return true;
    // Adding count - 1 steps back without going negative: from button 0 of 3, (0 + 2) % 3 gives 2.
    case VK_LEFT:
    case VK_UP: m_focus = (m_focus + count - 1) % count; return true;
    default: break;
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        int key = MenuAccessKey(m_buttons[i].label);
        if (key && key == vk) {
            Press(i);
            return true;
        }
    }
    return true;
}

void WindowBox::Press(size_t index) {
    if (index < m_buttons.size()) m_answer = m_buttons[index].id;
}

// Takes the window's own coordinates, not client ones. Right and bottom edges are exclusive, and
// -1 means no button, which is also the result before the first layout has filled the rectangles.
int WindowBox::ButtonAt(int x, int y) const {
    for (size_t i = 0; i < m_buttonRects.size(); ++i) {
        const RECT& r = m_buttonRects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

void WindowBox::MouseDown(int x, int y) {
    m_pressed = ButtonAt(x, y);
    if (m_pressed >= 0) m_focus = m_pressed;
}

// A click counts only if the button is released over the one it was pressed on, so dragging off
// cancels it. The focus set by the press stays where it is.
void WindowBox::MouseUp(int x, int y) {
    int at = ButtonAt(x, y);
    if (at >= 0 && at == m_pressed) Press(static_cast<size_t>(at));
    m_pressed = -1;
}

void WindowBox::Layout(int width, int height) {
    // Only a new target size causes a new layout. Code that changes the text, caption or buttons
    // of an existing box would also have to invalidate these stored sizes.
    if (width == m_layoutWidth && height == m_layoutHeight) return;
    m_layoutWidth = width;
    m_layoutHeight = height;
    HFONT font = static_cast<HFONT>(m_font);
    const bool icon = (m_flags & MB_ICONMASK) != 0;
    const int iconSpace = icon ? kIconSize + kPadding : 0;
    // The text gets what the padding and icon leave, between 40 and 480 pixels. At width 320 with
    // an icon that is 320 - 28 - 46 - 16 = 230; at 640 it would be 550 and is held to 480.
    int maxText = std::min(kMaxTextWidth, std::max(width - 2 * kPadding - iconSpace - 16, 40));
    m_lines = WrapLines(font, m_text, maxText);
    int textWidth = 0;
    for (const auto& l : m_lines) textWidth = std::max(textWidth, TextWidth(font, l));
    const int lineHeight = LineHeight(font);
    int textHeight = static_cast<int>(m_lines.size()) * lineHeight;

    std::vector<int> widths;
    int buttonsWidth = 0;
    for (const auto& b : m_buttons) {
        widths.push_back(std::max(kButtonWidth, TextWidth(font, Shown(b.label)) + 20));
        buttonsWidth += widths.back();
    }
    // Gaps lie only between buttons: three of the minimum width need 3 * 82 + 2 * 8 = 262 pixels.
    buttonsWidth += kButtonGap * static_cast<int>(m_buttons.size() - 1);

    int boxWidth = std::max({iconSpace + textWidth + 2 * kPadding, buttonsWidth + 2 * kPadding,
                             TextWidth(static_cast<HFONT>(m_bold), m_caption) + 2 * kPadding, 200});
    int bodyHeight = std::max(textHeight, icon ? kIconSize : 0);
    // With an icon and a single short line the body is 32 high, so the box is 22 + 14 + 32 + 14 +
    // 24 + 14 = 120 pixels.
    int boxHeight = kCaptionHeight + kPadding + bodyHeight + kPadding + kButtonHeight + kPadding;
    // Keeps a margin of 4 pixels on each side of the target. The buttons are placed from the
    // bottom edge afterwards, so when the height is cut it is the text that loses room.
    boxWidth = std::min(boxWidth, std::max(width - 8, 0));
    boxHeight = std::min(boxHeight, std::max(height - 8, 0));
    m_frame.left = (width - boxWidth) / 2;
    m_frame.top = (height - boxHeight) / 2;
    m_frame.right = m_frame.left + boxWidth;
    m_frame.bottom = m_frame.top + boxHeight;

    m_buttonRects.clear();
    int x = m_frame.left + (boxWidth - buttonsWidth) / 2;
    int y = m_frame.bottom - kPadding - kButtonHeight;
    for (int w : widths) {
        m_buttonRects.push_back(RECT{x, y, x + w, y + kButtonHeight});
        x += w + kButtonGap;
    }
}

void WindowBox::Paint(const PixelTarget& t) {
    if (!t.bits || t.bitCount != 32) return;
    // Laying out with the size being painted keeps the hit rectangles in step with what the user
    // sees.
    Layout(t.width, t.height);
    HFONT font = static_cast<HFONT>(m_font);
    HFONT bold = static_cast<HFONT>(m_bold);
    const RECT& f = m_frame;
    Fill(t, f.left, f.top, f.right, f.bottom, kBody);
    Fill(t, f.left, f.top, f.right, f.top + kCaptionHeight, kCaptionBack);
    // Drawn after the body and caption, which would otherwise cover the border.
    Outline(t, f, 1, kBorder);
    const int lineHeight = LineHeight(font);
    Text(t, bold, f.left + 8, f.top + (kCaptionHeight - lineHeight) / 2, m_caption, RGB(255, 255, 255));

    const int top = f.top + kCaptionHeight + kPadding;
    int textLeft = f.left + kPadding;
    UINT icon = m_flags & MB_ICONMASK;
    if (icon) {
        int cx = textLeft + kIconSize / 2, cy = top + kIconSize / 2;
        std::uint32_t colour = 0xFF1E64C8;  // question and information
        const char* mark = icon == MB_ICONQUESTION ? "?" : "i";
        COLORREF markColour = RGB(255, 255, 255);
        if (icon == MB_ICONHAND) {
            colour = 0xFFC8281E;
            mark = "X";
        } else if (icon == MB_ICONEXCLAMATION) {
            colour = 0xFFF0C020;
            mark = "!";
            markColour = RGB(0, 0, 0);
        }
        Disc(t, cx, cy, kIconSize / 2 - 1, colour);
        // Made for this one mark and deleted again below; without that, every repaint would leave
        // a font behind.
        HFONT big = MakeFont(20, FW_BOLD);
        Text(t, big, cx - TextWidth(big, mark) / 2, cy - LineHeight(big) / 2, mark, markColour);
        DeleteObject(big);
        textLeft += kIconSize + kPadding;
    }
    int y = top;
    const int textBottom = m_buttonRects.empty() ? f.bottom : m_buttonRects[0].top - 4;
    for (const auto& line : m_lines) {
        if (y + lineHeight > textBottom) break;  // what does not fit is cut
        Text(t, font, textLeft, y, line, RGB(0, 0, 0));
        y += lineHeight;
    }
    for (size_t i = 0; i < m_buttonRects.size(); ++i) {
        const RECT& r = m_buttonRects[i];
        Fill(t, r.left, r.top, r.right, r.bottom, kButtonFace);
        bool focused = static_cast<int>(i) == m_focus;
        Outline(t, r, focused ? 2 : 1, focused ? kFocusEdge : kButtonEdge);
        std::string label = Shown(m_buttons[i].label);
        Text(t, font, (r.left + r.right - TextWidth(font, label)) / 2, r.top + (kButtonHeight - lineHeight) / 2, label,
             RGB(0, 0, 0));
    }
}

// A box can only be seen and answered on a visible, unminimised main window with a display behind
// it. RunWindowBox does not check this itself.
bool WindowBoxAvailable() {
    HWND main = MainWindow();
    const WindowState* w = main ? GetWindowState(main) : nullptr;
    return w && w->visible && !w->minimized && GetWindowBackend() != nullptr;
}

const std::vector<WindowBox*>& OpenWindowBoxes() { return g_open; }

void PaintWindowBoxes(const PixelTarget& target) {
    for (WindowBox* box : g_open) box->Paint(target);
}

int RunWindowBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    if (!owner) owner = MainWindow();
    WindowBox box(text, caption, flags);
    // One painter serves all open boxes, so only the outermost call registers it and only the last
    // to close removes it.
    if (g_open.empty()) g_painter = AddOverlayPainter(&PaintWindowBoxes);
    g_open.push_back(&box);
    // The box takes the focus without the application becoming inactive.
    BeginOwnModal();
    OverlayChanged();
    // Close requests are held here until the loop ends. Posting them back at once would make this
    // same loop fetch them again and again.
    std::vector<MSG> deferred;
    int focus = box.Focus();
    while (!box.Done()) {
        // The program is ending from outside (a termination signal): nobody
        // is there to answer, so the box takes its default button.
        if (QuitRequested()) {
            box.End(DefaultButton(flags));
            break;
        }
        MSG m;
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            // The program ends: leave the box as Esc would (else with its
            // default button), and the quit for the loops outside.
            PostQuitMessage(static_cast<int>(m.wParam));
            int esc = WindowBoxEscapeAnswer(flags);
            box.End(esc ? esc : DefaultButton(flags));
            break;
        }
        // Only input and close requests for the owner are kept from the program. Its other
        // messages, and those of other windows, are dispatched below, so the program goes on
        // running under the box.
        if (m.hwnd == owner) {
            bool taken = true;
            // Client coordinates to the window's own, where the box lies.
            int top = ClientTopInWindow(owner);
            switch (m.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                box.KeyDown(static_cast<int>(m.wParam));
                // The key that answers the box is not a press for the scene.
                if (box.Done()) MarkHeldFromBefore(static_cast<int>(m.wParam));
                break;
            // With the menu bar above the picture, top is 20, so a click at client y 100 is tested
            // at 120, the coordinates the box was painted in.
            case WM_LBUTTONDOWN: box.MouseDown(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam) + top); break;
            case WM_LBUTTONUP: box.MouseUp(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam) + top); break;
            // Dropped, so that the scene beneath does not react to input made while the box is
            // open.
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR:
            case WM_MOUSEMOVE:
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
            case WM_MBUTTONDOWN:
            case WM_MBUTTONUP:
            case WM_MOUSEWHEEL:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            case WM_NCLBUTTONDOWN:
            case WM_NCLBUTTONUP:
            case WM_NCRBUTTONDOWN:
            case WM_NCRBUTTONUP:
            case WM_NCMOUSEMOVE: break;
            case WM_CLOSE: deferred.push_back(m); break;  // asked again once the box is answered
            default: taken = false; break;
            }
            if (taken) {
                if (box.Focus() != focus) {
                    focus = box.Focus();
                    OverlayChanged();
                }
                // Skips TranslateMessage as well, so keys meant for the box produce no WM_CHAR.
                continue;
            }
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
        // A handler run by the dispatch may have destroyed the owner. No more input could reach
        // the box then, so it ends with the Esc answer or, failing that, the default button.
        if (!IsWindow(owner)) {
            int esc = WindowBoxEscapeAnswer(flags);
            box.End(esc ? esc : DefaultButton(flags));
        }
    }
    // Must come before the repaint request, so that the box disappears from the picture, and
    // before the return, after which the pointer would dangle.
    g_open.erase(std::remove(g_open.begin(), g_open.end(), &box), g_open.end());
    if (g_open.empty()) RemoveOverlayPainter(g_painter);
    OverlayChanged();
    EndOwnModal();
    // Posted only after the modal state has ended, in the order received, and skipped for windows
    // destroyed in the meantime.
    for (const MSG& m : deferred)
        if (IsWindow(m.hwnd)) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    return box.Answer();
}

}  // namespace platform
