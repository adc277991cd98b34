#include "sample/tool/Outputs.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <string>
#include <vector>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "sample/tool/BmpWriter.h"
#include "sample/tool/CustomTitle.h"
#include "sample/tool/Ending.h"
#include "sample/tool/GameSounds.h"
#include "sample/tool/Realms.h"
#include "sample/tool/Sprites.h"
#include "sample/tool/Story.h"
#include "sample/tool/FadePicture.h"
#include "sample/tool/MagEncoder.h"
#include "sample/tool/MakerLogo.h"
#include "sample/tool/MenuSounds.h"
#include "sample/tool/OpeningTune.h"
#include "sample/tool/SceneScript.h"
#include "sample/tool/TestMap.h"
#include "sample/tool/TovanTitle.h"

namespace sample {

namespace {

Bytes LogoA() { return EncodeMag(MakeMakerLogo(false), MagColours::k16, "Ombrel sample maker logo A"); }
Bytes LogoB() { return EncodeMag(MakeMakerLogo(true), MagColours::k16, "Ombrel sample maker logo B"); }
Bytes Fade() { return WriteBmp8(MakeFadePicture()); }
Bytes OpeningMusic() { return WriteSmf(MakeOpeningTune()); }
Bytes CursorSound() { return WriteWav(MakeCursorSound()); }
Bytes ChoiceSound() { return WriteWav(MakeChoiceSound()); }
Bytes RefusedSound() { return WriteWav(MakeRefusedSound()); }
Bytes EndingMusic() { return WriteSmf(MakeEndingTune()); }
Bytes EpiloguePicture() { return WriteBmp8(MakeEpiloguePicture()); }
Bytes Face() { return WriteBmp8(MakeFacePicture()); }
Bytes WindowFrame() { return WriteBmp8(MakeWindowFrame()); }
Bytes WindowPanel() { return WriteBmp8(MakeWindowPanel()); }
Bytes MapChips() { return WriteBmp8(MakeMapChips()); }
Bytes GameChips() { return WriteBmp8(MakeGameChips()); }
Bytes SelectionBar() { return WriteBmp8(MakeSelectionBar()); }
Bytes TitleLogo() { return WriteBmp8(MakeTitleLogo()); }
Bytes MakerMark() { return WriteBmp8(MakeMakerMark()); }
Bytes Realm1() { return MakeRealmMap(1); }
Bytes Realm2() { return MakeRealmMap(2); }
Bytes FallSound() { return WriteWav(MakeFallSound()); }
Bytes JumpSound() { return WriteWav(MakeJumpSound()); }
Bytes HitSound() { return WriteWav(MakeHitSound()); }
Bytes SpikeSound() { return WriteWav(MakeSpikeSound()); }
Bytes MissSound() { return WriteWav(MakeMissSound()); }
Bytes BellSound() { return WriteWav(MakeBellSound()); }
Bytes CaveMusic() { return WriteSmf(MakeCaveTune()); }
Bytes RuinsMusic() { return WriteSmf(MakeRuinsTune()); }
Bytes GameOverMusic() { return WriteSmf(MakeGameOverTune()); }
Bytes Silence() { return WriteSmf(MakeSilence()); }
Bytes SceneBack() { return WriteBmp8(MakeSceneScriptBack()); }
Bytes SceneMark() { return WriteBmp8(MakeSceneScriptMark()); }
Bytes CustomTitleLogo() { return WriteBmp8(MakeCustomTitleLogo()); }
Bytes CustomTitleMark() { return WriteBmp8(MakeCustomTitleMark()); }
Bytes CustomTitleSound() { return WriteWav(MakeCustomTitleSound()); }
template <int Pose, int Frame>
Bytes Player() {
    return WriteBmp8(MakePlayerPicture(Pose, Frame));
}
template <bool Full>
Bytes Heart() {
    return WriteBmp8(MakeHeart(Full));
}
template <int Frame>
Bytes Crystal() {
    return WriteBmp8(MakeCrystal(Frame));
}
template <int Series, int Frame>
Bytes Enemy() {
    return WriteBmp8(MakeEnemy(Series, Frame));
}
template <bool Body>
Bytes Info() {
    return WriteBmp8(MakeInfoPanel(Body));
}
template <bool Body>
Bytes InfoB() {
    return WriteBmp8(MakeInfoBPanel(Body));
}
template <int Choice>
Bytes SaveChoice() {
    return WriteBmp8(MakeSaveChoice(Choice));
}
Bytes KeyItem() { return WriteBmp8(MakeKeyItem()); }
Bytes HiddenItem() { return WriteBmp8(MakeHiddenItem()); }
Bytes RingItem() { return WriteBmp8(MakeRingItem()); }
Bytes OrbItem() { return WriteBmp8(MakeOrbItem()); }
Bytes Character() { return WriteBmp8(MakeCharacter()); }
Bytes ChipTypes() { return MakeChipTypes(); }

// Where a row lands: game's data folder material/DEF/, tovan's material/,
// both (the same bytes twice, so each program finds its own copy), or a
// path of its own below the program folder.
enum class Place { kGame, kTovan, kBoth, kProgram };

struct Row {
    Place place;
    const char* name;  // relative to the place's folder
    Bytes (*make)();
};

// Music lies in material/ for both programs; the maker logo in cg/; the
// map-load test's map and chips in the program folder itself.
constexpr Row kRows[] = {
    {Place::kProgram, "cg/TitleKs1a.mag", LogoA},
    {Place::kProgram, "cg/TitleKs1b.mag", LogoB},
    {Place::kProgram, "Test.sme", MakeTestMap},
    {Place::kProgram, "mapchip1.bmp", MapChips},
    // The pictures the scene-script sample loads from the program folder.
    {Place::kProgram, "ssc/back.bmp", SceneBack},
    {Place::kProgram, "ssc/mark.bmp", SceneMark},
    // The custom title menu's pictures and sound, named by title.dat.
    {Place::kProgram, "title/logo.bmp", CustomTitleLogo},
    {Place::kProgram, "title/mark.bmp", CustomTitleMark},
    {Place::kProgram, "title/move.wav", CustomTitleSound},
    {Place::kProgram, "material/Ombrel_6.mid", OpeningMusic},
    {Place::kProgram, "material/Ombrel_8.mid", EndingMusic},
    // The prologue's tune is the ending tune for now.
    {Place::kProgram, "material/Ombrel_1.mid", EndingMusic},
    {Place::kProgram, "material/SYOUSOU.mid", EndingMusic},
    {Place::kProgram, "material/Ombrel_2.mid", CaveMusic},
    {Place::kProgram, "material/Ombrel_3.mid", RuinsMusic},
    {Place::kProgram, "material/end3.mid", GameOverMusic},
    {Place::kProgram, "material/void.mid", Silence},
    {Place::kBoth, "fade.bmp", Fade},
    {Place::kBoth, "ki.wav", CursorSound},
    {Place::kBoth, "pi.wav", ChoiceSound},
    {Place::kBoth, "kick.wav", RefusedSound},
    {Place::kBoth, "fall.wav", FallSound},
    {Place::kBoth, "puu1.wav", JumpSound},
    {Place::kBoth, "STAB1.wav", HitSound},
    {Place::kBoth, "STAB2.wav", SpikeSound},
    {Place::kBoth, "miss.wav", MissSound},
    {Place::kBoth, "bell.wav", BellSound},
    // Realm 9 is the staff roll's and the cleared screen's background; the
    // title menu's realm 10 shares its banded map in game, tovan's title
    // has a map of its own.
    {Place::kBoth, "m-map9.dat", MakeRealm9Map},
    {Place::kGame, "m-map10.dat", MakeRealm9Map},
    {Place::kTovan, "m-map10.dat", MakeTovanTitleMap},
    {Place::kTovan, "fadedata.dat", MakeTovanFadeMap},
    {Place::kBoth, "m-map1.dat", Realm1},
    {Place::kBoth, "m-map2.dat", Realm2},
    {Place::kBoth, "maptype.dat", ChipTypes},
    {Place::kBoth, "mapchip.bmp", GameChips},
    {Place::kBoth, "selb001.bmp", SelectionBar},
    {Place::kBoth, "OBT001.bmp", TitleLogo},
    {Place::kBoth, "KSM001.bmp", MakerMark},
    // The story texts and the ending's pictures.
    {Place::kGame, "edmes0.dat", MakePrologue},
    {Place::kTovan, "edmes0.dat", MakeTovanPrologue},
    {Place::kBoth, "edmes1.dat", MakeEpilogue},
    {Place::kBoth, "edmes2.dat", MakeEndingText},
    {Place::kBoth, "END001.bmp", EpiloguePicture},
    {Place::kBoth, "f_ra001.bmp", Face},
    {Place::kBoth, "bod001.bmp", WindowFrame},
    {Place::kBoth, "bod002.bmp", WindowPanel},
    // Play.
    {Place::kBoth, "heart001.bmp", Heart<false>},
    {Place::kBoth, "heart002.bmp", Heart<true>},
    {Place::kBoth, "CRY001.bmp", Crystal<1>},
    {Place::kBoth, "CRY002.bmp", Crystal<2>},
    {Place::kBoth, "CRY003.bmp", Crystal<3>},
    {Place::kBoth, "CRY004.bmp", Crystal<4>},
    {Place::kBoth, "slime001.bmp", Enemy<0, 1>},
    {Place::kBoth, "slime002.bmp", Enemy<0, 2>},
    {Place::kBoth, "kumo001.bmp", Enemy<1, 1>},
    {Place::kBoth, "kumo002.bmp", Enemy<1, 2>},
    {Place::kBoth, "sk-t001.bmp", Enemy<2, 1>},
    {Place::kBoth, "sk-t002.bmp", Enemy<2, 2>},
    {Place::kBoth, "sk-h001.bmp", Enemy<3, 1>},
    {Place::kBoth, "sk-h002.bmp", Enemy<3, 2>},
    {Place::kBoth, "mok001.bmp", Enemy<4, 1>},
    {Place::kBoth, "mok002.bmp", Enemy<4, 2>},
    {Place::kBoth, "bub001.bmp", Enemy<5, 1>},
    {Place::kBoth, "bub002.bmp", Enemy<5, 2>},
    {Place::kBoth, "SHA001.bmp", Enemy<6, 1>},
    {Place::kBoth, "SHA002.bmp", Enemy<6, 2>},
    {Place::kBoth, "fire001.bmp", Enemy<7, 1>},
    {Place::kBoth, "fire002.bmp", Enemy<7, 2>},
    {Place::kBoth, "mud001.bmp", Enemy<8, 1>},
    {Place::kBoth, "mud002.bmp", Enemy<8, 2>},
    {Place::kBoth, "INFO001.bmp", Info<false>},
    {Place::kBoth, "INFO002.bmp", Info<true>},
    {Place::kBoth, "INFOB001.bmp", InfoB<false>},
    {Place::kBoth, "INFOB002.bmp", InfoB<true>},
    {Place::kBoth, "SAVE001.bmp", SaveChoice<0>},
    {Place::kBoth, "SAVE002.bmp", SaveChoice<1>},
    {Place::kBoth, "SAVE003.bmp", SaveChoice<2>},
    {Place::kBoth, "KEYA001.bmp", KeyItem},
    {Place::kBoth, "hide001.bmp", HiddenItem},
    {Place::kBoth, "ring001.bmp", RingItem},
    {Place::kBoth, "orb001.bmp", OrbItem},
    // The annex's character: only game has characters.
    {Place::kGame, "npc001.bmp", Character},
#define OMBREL_PLAYER_POSE(p)                                                                   \
    {Place::kBoth, "PLT" #p "001.bmp", Player<p, 1>}, {Place::kBoth, "PLT" #p "002.bmp", Player<p, 2>}, \
        {Place::kBoth, "PLT" #p "003.bmp", Player<p, 3>}
    OMBREL_PLAYER_POSE(0), OMBREL_PLAYER_POSE(1), OMBREL_PLAYER_POSE(2),
    OMBREL_PLAYER_POSE(3), OMBREL_PLAYER_POSE(4), OMBREL_PLAYER_POSE(5),
    OMBREL_PLAYER_POSE(6), OMBREL_PLAYER_POSE(7), OMBREL_PLAYER_POSE(8),
#undef OMBREL_PLAYER_POSE
};

const char* const kGameFolder = "material/DEF/";
const char* const kTovanFolder = "material/";

// The rows with their places resolved into paths, built once.
struct Table {
    std::deque<std::string> paths;  // stable storage for Output::path
    std::vector<Output> outputs;
    Table() {
        auto add = [this](const std::string& path, Bytes (*make)()) {
            paths.push_back(path);
            outputs.push_back({paths.back().c_str(), make});
        };
        for (const Row& r : kRows) {
            switch (r.place) {
            case Place::kProgram: add(r.name, r.make); break;
            case Place::kGame: add(std::string(kGameFolder) + r.name, r.make); break;
            case Place::kTovan: add(std::string(kTovanFolder) + r.name, r.make); break;
            case Place::kBoth:
                add(std::string(kGameFolder) + r.name, r.make);
                add(std::string(kTovanFolder) + r.name, r.make);
                break;
            }
        }
    }
};

const Table& TheTable() {
    static const Table table;
    return table;
}

}  // namespace

std::span<const Output> Outputs() { return TheTable().outputs; }

bool WriteIfChanged(const std::filesystem::path& file, const Bytes& bytes) {
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            const Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return false;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create " + file.parent_path().string() + ": " + ec.message());
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + file.string());
    }
    return true;
}

int WriteOutputs(const std::filesystem::path& folder, std::ostream& log) {
    int written = 0;
    for (const Output& o : Outputs()) {
        if (WriteIfChanged(folder / o.path, o.make())) {
            log << "wrote " << o.path << '\n';
            ++written;
        }
    }
    return written;
}

}  // namespace sample

namespace sample {

namespace {

Bytes DeviceFile() {
    // Keyboard, and no clear marker yet (the ending writes "RETURN").
    const std::string text = "KEYBOARD\r\n\r\n";
    return Bytes(text.begin(), text.end());
}

const Output kFirstRun[] = {
    {"material/DEF/device.dat", DeviceFile},
    {"material/device.dat", DeviceFile},
};

Bytes ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::filesystem::path SourceDataFolder() { return OMBREL_SAMPLE_DATA; }

std::vector<DataFile> DataFiles(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataFolder, ec))
        throw std::runtime_error("no sample data folder " + dataFolder.string());
    std::vector<DataFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = entry.path().lexically_relative(dataFolder).generic_string();
        const std::string shared = "shared/";
        if (relative.rfind(shared, 0) == 0) {
            const std::string name = relative.substr(shared.size());
            files.push_back({kGameFolder + name, entry.path()});
            files.push_back({kTovanFolder + name, entry.path()});
        } else {
            files.push_back({relative, entry.path()});
        }
    }
    std::sort(files.begin(), files.end(), [](const DataFile& a, const DataFile& b) { return a.path < b.path; });
    return files;
}

std::span<const Output> FirstRunOutputs() { return kFirstRun; }

int LayOut(const std::filesystem::path& folder, const std::filesystem::path& dataFolder, std::ostream& log) {
    int written = WriteOutputs(folder, log);
    for (const DataFile& f : DataFiles(dataFolder)) {
        if (WriteIfChanged(folder / f.path, ReadAll(f.source))) {
            log << "wrote " << f.path << '\n';
            ++written;
        }
    }
    for (const Output& o : FirstRunOutputs()) {
        std::error_code ec;
        if (std::filesystem::exists(folder / o.path, ec) || ec) continue;
        if (WriteIfChanged(folder / o.path, o.make())) {
            log << "wrote " << o.path << '\n';
            ++written;
        }
    }
    return written;
}

std::vector<std::string> LayOutPaths(const std::filesystem::path& dataFolder) {
    std::vector<std::string> paths;
    for (const Output& o : Outputs()) paths.push_back(o.path);
    for (const DataFile& f : DataFiles(dataFolder)) paths.push_back(f.path);
    for (const Output& o : FirstRunOutputs()) paths.push_back(o.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace sample
