// libFuzzer target: the playing scene's own data files. Byte 0 picks the
// file (bit 0) and the way it is read (bits 1 and 2), the rest is its bytes:
//   bit 0  0 maptype.dat, the chip types, asked for chip numbers;
//          1 device.dat, the two device lines of the application;
//   bits 1, 2  both set: the whole set-up of the playing scene (about
//          fifty times slower: every fixed picture and the start realm);
//          else the loader the set-up calls, on the material folder's file.
//          Three bytes of four take the fast way.
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/SceneId.h"
#include "gameplay/ChipRules.h"
#include "gameplay/DeviceFile.h"
#include "gameplay/Scene_GameMain.h"

namespace {

void CheckTypes(const std::function<int(int)>& typeOf) {
    for (int n = -2; n < 0x10000; n += 37) {
        const int type = typeOf(n);
        if (type < 0 || type > 255) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto& harness = fuzzsupport::GameHarness::Get();
    CMyApp& app = harness.App();
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool chipTypes = (data[0] & 1) == 0;
    const bool wholeSetUp = (data[0] & 6) == 6;
    const char* name = chipTypes ? "maptype.dat" : "device.dat";
    harness.WriteMaterialFile(name, bytes);
    if (wholeSetUp) {
        fuzzsupport::GameHarness::SceneRun run;
        run.after = [&](SvSceneManager&) {
            Scene_GameMain* game = app.GetGameState();
            if (!game) std::abort();
            if (chipTypes) CheckTypes([game](int n) { return game->GetChipType(n); });
        };
        harness.StartScene(SCENE_GAMEMAIN, run);
    } else if (chipTypes) {
        std::vector<std::uint8_t> table;
        gameplay::LoadChipTypes(std::string(app.MaterialPath(name)).c_str(), table);
        if (table.size() != bytes.size()) std::abort();
        CheckTypes([&table](int n) { return gameplay::ChipTypeOf(table, n); });
    } else {
        gameplay::ReadDeviceLines(std::string(app.MaterialPath(name)).c_str(), app.GetDeviceLine(0),
                                  app.GetDeviceLine(1));
    }
    for (int line = 0; line < 2; ++line)
        if (::strnlen(app.GetDeviceLine(line), CMyAppCore::kDeviceLineSize) >= CMyAppCore::kDeviceLineSize)
            std::abort();
    harness.ForgetBoxes();
    return 0;
}
