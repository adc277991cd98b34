// The game program. It takes no options: everything it needs lies in its
// own folder. Under SDL's dummy video and audio drivers (environment
// variables) it runs without a display.
#include "RegisterScenes.h"
#include "app/WinMain.h"
#include "platform/CommandLine.h"

int main() {
    RegisterScenes();
    return WinMain(nullptr, nullptr, const_cast<LPSTR>(GetCommandLineA()), SW_SHOWNORMAL);
}
