/*
 * Shows message boxes and turns the Win32 flags into a set of buttons, a default and an answer.
 * MessageBoxA passes a box to the installed service, or to SdlDialogs when there is none.
 * SdlDialogs tries the box drawn inside the main window first, then an SDL message box, and at
 * last prints to standard error and answers with the default button. ButtonsFor is the one table
 * behind both the buttons shown and the default that DefaultButton picks.
 */
#include "platform/window/Dialog.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window/AppState.h"
#include "platform/files/Encoding.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowBox.h"

namespace platform {
namespace {

// Only the pointer is kept, so an installed service must outlive its use here.
IDialogService* g_service = nullptr;

struct ButtonSpec {
    int id;
    const char* label;
};

std::vector<ButtonSpec> ButtonsFor(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// A dummy or offscreen driver named in the environment counts as no display even when DISPLAY is
// set; an empty DISPLAY or WAYLAND_DISPLAY counts as unset.
bool NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(w && *w);
}

class SdlDialogs : public IDialogService {
public:
    int Show(HWND owner, const std::string& text, const std::string& caption, UINT flags) override {
        // While the main window is on a display the box is drawn inside it.
        if (WindowBoxAvailable()) return RunWindowBox(owner, text, caption, flags);
        std::string utfText = Cp932ToUtf8Lossy(text);
        std::string utfCaption = Cp932ToUtf8Lossy(caption);
        int fallback = DefaultButton(flags);
        if (!NoDisplay()) {
            auto buttons = ButtonsFor(flags);
            // The default button's index sits in bits 8 to 11: MB_DEFBUTTON2 is 0x100 and gives 1,
            // the second button. An index past the last button falls back to the first.
            size_t def = ((flags & MB_DEFMASK) >> 8);
            if (def >= buttons.size()) def = 0;
            std::vector<SDL_MessageBoxButtonData> data;
            for (size_t i = 0; i < buttons.size(); ++i) {
                SDL_MessageBoxButtonData b{};
                b.buttonid = buttons[i].id;
                b.text = buttons[i].label;
                if (i == def) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
                // Escape answers Cancel, or the only button of a one-button box. A Yes/No box gets
                // no Escape button, since neither answer means cancelling.
                if (buttons[i].id == IDCANCEL || (buttons.size() == 1)) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
                data.push_back(b);
            }
            Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
            switch (flags & MB_ICONMASK) {
            case MB_ICONHAND: kind = SDL_MESSAGEBOX_ERROR; break;
            case MB_ICONEXCLAMATION: kind = SDL_MESSAGEBOX_WARNING; break;
            default: break;
            }
            // The box only borrows the strings and the button array, so they have to stay alive
            // until SDL_ShowMessageBox returns.
            SDL_MessageBoxData box{};
            box.flags = kind;
            box.title = utfCaption.c_str();
            box.message = utfText.c_str();
            box.numbuttons = static_cast<int>(data.size());
            box.buttons = data.data();
            int pressed = -1;
            // The box takes the focus; that is no deactivation of the application.
            BeginOwnModal();
            int shown = SDL_ShowMessageBox(&box, &pressed);
            // Runs before the result is looked at, so that a box that failed to open also ends the
            // modal state.
            EndOwnModal();
            if (shown == 0) {
                // Closing the box without a button is Cancel where there is one.
                if (pressed < 0) {
                    for (auto& b : buttons)
                        if (b.id == IDCANCEL) return IDCANCEL;
                    return fallback;
                }
                return pressed;
            }
        }
        // Reached without a display and also when SDL could not show the box, so the text is not
        // lost in either case.
        std::fprintf(stderr, "[%s] %s\n", utfCaption.c_str(), utfText.c_str());
        return fallback;
    }
};

}  // namespace

int DefaultButton(UINT flags) {
    auto buttons = ButtonsFor(flags);
    size_t def = ((flags & MB_DEFMASK) >> 8);
    if (def >= buttons.size()) def = 0;
    return buttons[def].id;
}

IDialogService& SystemDialogs() {
    static SdlDialogs dialogs;
    return dialogs;
}

IDialogService& Dialogs() { return g_service ? *g_service : SystemDialogs(); }

void SetDialogService(IDialogService* service) { g_service = service; }

}  // namespace platform

// While quitting, the answer is given before any service is asked, so an installed service does
// not see the box.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags) {
    // The program is ending from outside (a termination signal): nobody is
    // there to answer, so the box takes its default button.
    if (platform::QuitRequested()) return platform::DefaultButton(flags);
    return platform::Dialogs().Show(owner, text ? text : "", caption ? caption : "エラー", flags);
}
