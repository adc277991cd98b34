// libFuzzer target: the game window's message text on arbitrary bytes:
// laid out with its escapes, then drawn over several frames.
#include <cstdint>
#include <string>

#include "platform/window/Dialog.h"
#include "tovan/TGW.h"

namespace {

class SilentDialogs : public platform::IDialogService {
public:
    int Show(HWND, const std::string&, const std::string&, UINT flags) override { return platform::DefaultButton(flags); }
};

}  // namespace

// The font libraries keep their caches to the end: their leaks only, as in
// the test suites; our own code must not leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libfreetype\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SilentDialogs dialogs;
    // Kept to the end of the process and never destroyed: freeing it in
    // the static destructors would meet the text layer's state gone.
    static TGW* window = [] {
        platform::SetDialogService(&dialogs);
        auto* w = new TGW;
        w->MakeScreen();
        return w;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    window->ClearMessage();
    window->SetMessagePos(static_cast<int>(size % 700) - 30, static_cast<int>(size % 500) - 10);
    window->SetMessage(text);
    for (int i = 0; i < 3; ++i) window->DrawMessage();
    window->ShowAllMessage();
    window->DrawMessage();
    return 0;
}
