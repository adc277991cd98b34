// libFuzzer target: a whole scene script run by the scripter scene (19).
// The bytes are the script file "fuzz.ssc" of the program folder, run as a
// root for up to 64 frames with Return going down and up every other frame
// (a text line is typed out at one press and answered at the next), every
// error box answered with OK; GOTO and GOSUB nest at most 64 deep. A script
// that closes the main window ("APPEXIT", or OK on the box of an exception
// of another kind) has it made again for the next input.
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/RegisterComponentScenes.h"
#include "app/SceneId.h"
#include "engine/SvSceneManager.h"
#include "script/CScene_SSCScripter.h"
#include "script/RegisterScriptScenes.h"
#include "script/SSCVariables.h"
#include "support/SdlInput.h"

namespace {

void RunScript(std::string_view bytes) {
    auto& harness = fuzzsupport::GameHarness::Get();
    harness.WriteProgramFile("fuzz.ssc", bytes);
    fuzzsupport::GameHarness::SceneRun run;
    run.frames = 64;
    run.before = [](SvSceneManager& manager) {
        SvSceneManager::Param* p = manager.GetParams();
        p[0] = SCENE_SSCSCRIPTER;
        p[1] = reinterpret_cast<SvSceneManager::Param>("fuzz.ssc");
        p[2] = reinterpret_cast<SvSceneManager::Param>("");
        p[3] = 0;
        p[4] = 0;
    };
    run.eachFrame = [](int frame) { testsupport::PushKey(SDL_SCANCODE_RETURN, frame % 2 == 0); };
    harness.StartScene(SCENE_SSCSCRIPTER, run);
    testsupport::PushKey(SDL_SCANCODE_RETURN, false);
    harness.ReopenIfClosed();
    harness.App().GetBGM().StopAll();
    GetSSCVariables().clear();
    harness.ForgetBoxes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::GameHarness::Get();
    // The message box of text lines and the scripter itself.
    RegisterComponentScenes();
    RegisterScriptScenes();
    CScene_SSCScripter::SetDepthLimit(64);
    // The font library keeps a little memory of its own from the first
    // faces it matches (the text's face and the fallback face of Japanese
    // characters): that happens here, not inside a fuzzed run. The text
    // line is "Aa" and two Japanese characters in CP932. The main window
    // is closed and made again once, for what that keeps.
    RunScript("%create \"FONT\",f\r\n%create \"TEXTLAYER\",t\r\n%cmd t->size 100,40\r\n"
              "%cmd t->selectfont f\r\n%settextout t\r\nAa\x82\xa0\x8a\xbf\r\n%APPEXIT\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunScript(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
