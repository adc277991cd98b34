// libFuzzer target: the constant files. The first byte picks the file, the
// rest is its bytes:
//   0  Orv.cfg     read by the application's creation (the system
//                  constants and the material folder they select);
//   1  assign.dat  read by the playing scene's set-up (the shown stage);
//   2  initial.dat read by the same set-up (the start chip, stage, realm,
//                  life and debug switch).
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/SceneId.h"

namespace {

void ReadSystemConstants(fuzzsupport::GameHarness& harness, std::string_view bytes) {
    CMyApp& app = harness.App();
    harness.WriteProgramFile("Orv.cfg", bytes);
    app.GetSystemConstants().Free();
    app.OnCreateGame();
    // OnCreateGame hooks the application in once more; keep one hook.
    app.RemoveMessageHook(&app);
    app.AddMessageHook(&app);
    // Whatever SELECT says, the data stay one folder below material\.
    const std::string& folder = app.GetMaterialFolder();
    if (folder.rfind("material\\", 0) != 0 || folder.back() != '\\' || folder.find("..") != std::string::npos ||
        folder.find('/') != std::string::npos || folder.find('\\', 9) != folder.size() - 1)
        std::abort();
    app.GetSystemConstants().GetInt("SELECT", 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto& harness = fuzzsupport::GameHarness::Get();
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: ReadSystemConstants(harness, bytes); break;
    case 1:
        harness.RemoveMaterialFile("initial.dat");
        harness.WriteMaterialFile("assign.dat", bytes);
        harness.StartScene(SCENE_GAMEMAIN, {});
        break;
    default:
        harness.RemoveMaterialFile("assign.dat");
        harness.WriteMaterialFile("initial.dat", bytes);
        harness.StartScene(SCENE_GAMEMAIN, {});
        break;
    }
    harness.ForgetBoxes();
    return 0;
}
