// libFuzzer target: the custom title menu's title.dat. The menu is started
// on the file as a first scene (its "OnInit" area draws the base picture
// and registers the items), then three frames run its per-frame areas
// ("OnDraw", "OnChangeEx", "On_" and the current item); the second and
// third press down and up, so that items become current and their areas
// run. A text or code the menu throws is a stop of the program (a line too
// long, an item of id -1), which the harness takes quietly.
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "engine/SvApp.h"
#include "engine/SvSceneManager.h"
#include "platform/window/KeyState.h"
#include "script/RegisterScriptScenes.h"
#include "script/TitleMenuState.h"
#include "support/SdlInput.h"

// The font libraries keep their caches to the end (the first text drawn
// fills them): their leaks only, as in the test suites; our own code must
// not leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libfreetype\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& harness = fuzzsupport::GameHarness::Get();
    static bool registered = false;
    if (!registered) {
        RegisterScriptScenes();
        registered = true;
    }
    // Each input starts from the program's start state.
    GetTitleMenuDrawState() = TitleMenuDrawState{};
    platform::ResetKeyState();
    harness.WriteProgramFile("title.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzsupport::GameHarness::SceneRun run;
    run.frames = 0;
    run.after = [&harness](SvSceneManager& manager) {
        const SDL_Scancode keys[] = {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP};
        for (SDL_Scancode key : keys) {
            if (key != SDL_SCANCODE_UNKNOWN) testsupport::PushKey(key, true);
            SvApp::PumpMessages();
            const bool quit = manager.Frame(&harness.App().GetBackSurface());
            if (key != SDL_SCANCODE_UNKNOWN) testsupport::PushKey(key, false);
            if (quit) break;
        }
    };
    harness.StartScene(SCENE_CUSTOMTITLEMENU, run);
    harness.ForgetBoxes();
    return 0;
}
