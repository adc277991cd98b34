// libFuzzer target: a realm, its chip map m-map1.dat and its realm table
// RE1F.dat read together by the application's LoadRealm, then the map
// drawn with the sample's map chips. The input holds the map, the
// separator line "\n--RE1F--\n" and the table (no separator: the map
// alone, and no realm table).
#include <cstdlib>

#include "GameHarness.h"
#include "app/CMyApp.h"
#include "app/GamePaths.h"
#include "engine/SvDIB.h"

namespace {

constexpr std::string_view kSeparator = "\n--RE1F--\n";

SvDIB& MapChips() {
    static SvDIB chips;
    static bool loaded = false;
    if (!loaded) {
        fuzzsupport::GameHarness::Get();
        chips.Load(ExePath("mapchip1.bmp"));
        loaded = true;
    }
    return chips;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& harness = fuzzsupport::GameHarness::Get();
    CMyApp& app = harness.App();
    std::string_view pieces[2];
    const std::size_t count = fuzzsupport::SplitInput(data, size, kSeparator, pieces, 2);
    harness.WriteMaterialFile("m-map1.dat", pieces[0]);
    if (count == 2) harness.WriteMaterialFile("RE1F.dat", pieces[1]);
    else harness.RemoveMaterialFile("RE1F.dat");

    app.GetRealmTable().clear();
    try {
        app.LoadRealm(1);
    } catch (const char*) {
        std::abort();  // the map file is there: it always loads
    }
    app.GetChipMap().SetChipImage(&MapChips());
    // Two small views (a whole screen costs the run most of its speed): the
    // map's corner and one wrapped around its edges.
    static SvDIB view;
    if (!view.GetWidth()) view.Create(100, 70, 32);
    app.DrawMap(&view, 0, 0);
    app.DrawMap(&view, -50, 256 * 32 - 40);
    app.GetChipMap().SetChipImage(nullptr);
    harness.ForgetBoxes();
    return 0;
}
