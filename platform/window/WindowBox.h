// The message box drawn inside the main window: title, text with line
// breaks, the icon of its kind and the buttons in the Windows order, drawn
// into the window's overlay with the GDI text service (so Japanese text
// shows on every desktop and in full screen) and never into the game's own
// pictures. Enter presses the focused button (the default one at first),
// Esc answers Cancel where there is one and OK on an OK-only box (nothing
// on Yes/No and Abort/Retry/Ignore), Tab and the arrow keys move the focus,
// an access key presses its button, and a click on a button presses it.
// Its modal loop keeps pumping every other message (timers, repaints,
// music notifications); a close request waits until the box is answered.
//
// The system's own box (Dialog.h) is this one while the main window is
// shown on a display; before the window exists, after it is gone, or
// without a display the first form stays.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/PixelTarget.h"
#include "platform/Win32.h"

namespace platform {

struct WindowBoxButton {
    int id;             // IDOK, IDCANCEL, IDYES, ...
    const char* label;  // CP932, '&' marks the access key
};

// The buttons of a box type, in the order Windows shows them.
std::vector<WindowBoxButton> WindowBoxButtons(UINT flags);
// The answer of Esc, or 0 when Esc does nothing.
int WindowBoxEscapeAnswer(UINT flags);

// One box: its state and its picture.
class WindowBox {
public:
    WindowBox(std::string text, std::string caption, UINT flags);
    ~WindowBox();
    WindowBox(const WindowBox&) = delete;
    WindowBox& operator=(const WindowBox&) = delete;

    // Key and mouse input in the main window's own coordinates (0,0 the
    // window's top-left). True when the box took the message.
    bool KeyDown(int vk);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);

    bool Done() const { return m_answer != 0; }
    int Answer() const { return m_answer; }
    void End(int answer) { m_answer = answer; }
    int Focus() const { return m_focus; }
    const std::vector<WindowBoxButton>& Buttons() const { return m_buttons; }

    // Lays the box out centred in an area of width x height and draws it
    // into a 32-bit top-down target (0xAARRGGBB, transparent elsewhere).
    void Paint(const PixelTarget& target);
    // Where the box and its buttons lay at the last Paint (or Layout).
    void Layout(int width, int height);
    const RECT& Frame() const { return m_frame; }
    const std::vector<RECT>& ButtonRects() const { return m_buttonRects; }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    int ButtonAt(int x, int y) const;
    void Press(size_t index);

    std::string m_text;
    std::string m_caption;
    UINT m_flags;
    std::vector<WindowBoxButton> m_buttons;
    int m_focus = 0;
    int m_pressed = -1;
    int m_answer = 0;
    int m_layoutWidth = -1, m_layoutHeight = -1;
    RECT m_frame{};
    std::vector<RECT> m_buttonRects;
    std::vector<std::string> m_lines;
    void* m_font = nullptr;  // the text font (an HFONT)
    void* m_bold = nullptr;
};

// Whether boxes are shown inside the main window now: it exists, is shown
// and not minimised, and a display backend mirrors it.
bool WindowBoxAvailable();

// Shows a box in the main window and runs its modal loop; returns the
// button. owner is the window whose input the box takes (the main window
// when null).
int RunWindowBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

// The boxes open now, the innermost last (for painters and tests).
const std::vector<WindowBox*>& OpenWindowBoxes();
// Draws every open box into an overlay target of the window's size.
void PaintWindowBoxes(const PixelTarget& target);

}  // namespace platform
