// libFuzzer target: the saved game save%d.dat. Byte 0 picks the way, the
// rest is the file:
//   bits 0-1  3: the title menu's load request, the playing scene started
//             with its parameter words 4, 2 and the slot, so that its
//             set-up runs LoadGame (the loaded realm and stage included);
//             else the reader LoadGame calls, with the music and flag line
//             readers. Three bytes of four take the fast way.
//   bits 2-4  the slot (1 to 8).
#include <cstdlib>
#include <string>
#include <string_view>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "engine/SvSceneManager.h"
#include "gameplay/SaveFile.h"
#include "gameplay/Scene_GameMain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto& harness = fuzzsupport::GameHarness::Get();
    CMyApp& app = harness.App();
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool wholeLoad = (data[0] & 3) == 3;
    const int slot = 1 + ((data[0] >> 2) & 7);

    if (!wholeLoad) {
        gameplay::SaveData save;
        if (gameplay::ReadSave(bytes.data(), static_cast<int>(bytes.size()), save)) {
            const std::string file = gameplay::MusicFileOf(save.music);
            if (file.size() > save.music.size()) std::abort();
            for (const auto& [key, value] : save.crystals)
                if (key.size() > gameplay::kSaveCrystalKeyBytes) std::abort();
        }
        return 0;
    }

    const std::string name = "save" + std::to_string(slot) + ".dat";
    harness.WriteMaterialFile(name, bytes);
    fuzzsupport::GameHarness::SceneRun run;
    run.before = [slot](SvSceneManager& manager) {
        SvSceneManager::Param* words = manager.GetParams();
        words[0] = 4;
        words[1] = 2;
        words[2] = slot;
    };
    run.after = [&](SvSceneManager&) {
        if (!app.GetGameState()) std::abort();
    };
    harness.StartScene(SCENE_GAMEMAIN, run);
    harness.RemoveMaterialFile(name);
    harness.ForgetBoxes();
    return 0;
}
