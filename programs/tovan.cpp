// The second program, tovan. It takes no options: it reads and writes only
// in the material folder beside it. Under SDL's dummy video and audio
// drivers (environment variables) it runs without a display.
#include "components/TApplication.h"
#include "platform/window/HeadlessDialogs.h"
#include "platform/window/SdlWindow.h"
#include "tovan/TForm1.h"

int main() {
    platform::StartSdlWindowing();
    HeadlessDialogs headless;
    if (platform::SdlWindowingHeadless()) platform::SetDialogService(&headless);
    int result = 0;
    {
        // The application watches for termination signals, which close
        // the form and so end the loop in order.
        TApplication application;
        application.CreateForm<TForm1>();
        application.Run();
    }
    platform::SetDialogService(nullptr);
    platform::StopSdlWindowing();
    return result;
}
