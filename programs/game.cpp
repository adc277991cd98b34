// The game program. It takes no options: everything it needs lies in its
// own folder. Under SDL's dummy video and audio drivers (environment
// variables) it runs without a display.
#include "platform/window/HeadlessDialogs.h"
#include "RegisterAllScenes.h"
#include "app/WinMain.h"
#include "platform/system/CommandLine.h"
#include "platform/window/SdlWindow.h"

int main() {
    RegisterAllScenes();
    // The real window, its events and the presentation device, before the
    // entry creates its window; without video the program runs headless.
    platform::StartSdlWindowing();
    HeadlessDialogs headless;
    if (platform::SdlWindowingHeadless()) platform::SetDialogService(&headless);
    int result = WinMain(nullptr, nullptr, const_cast<LPSTR>(GetCommandLineA()), SW_SHOWNORMAL);
    platform::SetDialogService(nullptr);
    platform::StopSdlWindowing();
    return result;
}
