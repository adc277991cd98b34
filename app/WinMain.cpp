#include "WinMain.h"

#include <string>

#include "CMyAppHost.h"
#include "GetMyApp.h"
#include "RunProgram.h"
#include "platform/window/Dialog.h"
#include "platform/files/Paths.h"

HINSTANCE g_hInstance = nullptr;
CMyApp* g_pMyApp = nullptr;

CMyApp& GetMyApp() {
    if (!g_pMyApp) throw static_cast<const char*>("CMyApp: no application");
    return *g_pMyApp;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // Every name the game opens is built on the program folder in CP932:
    // a folder that cannot be written so cannot run the game.
    std::string message;
    if (!platform::CheckProgramDirectory(message)) {
        MessageBoxA(nullptr, message.c_str(), "Ombrel", MB_OK | MB_ICONHAND);
        return 1;
    }
    g_hInstance = instance;
    int result = 0;
    bool built = false;
    try {
        CMyApp app;  // registers the window class; reads no file yet
        built = true;
        g_pMyApp = &app;
        // Cleared before the object goes, on every way out (an exception
        // passed on with Cancel too), so that nothing reaches a dead
        // application through the pointer.
        struct ClearPointer {
            ~ClearPointer() { g_pMyApp = nullptr; }
        } clearPointer;
        CMyAppHost host(app, instance);
        result = RunProgram(host, showCommand);
    } catch (const char* text) {
        // Before the program's handlers are in force: the application
        // object could not be built (no window class).
        if (built) throw;
        MessageBoxA(nullptr, text ? text : "", "Ombrel", MB_OK | MB_ICONHAND);
        return 1;
    }
    return result;
}
