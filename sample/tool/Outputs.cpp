/*
 * Makes the generated part of the program folder from a constant table that pairs a relative path
 * with a function returning the file's complete bytes. WriteOutputs walks the rows in order,
 * builds each file in memory and passes it to WriteIfChanged. That function compares the bytes
 * with the file on disk and, on a difference, goes through a temporary file. Errors travel up as
 * exceptions, so a run stops at the first file it cannot write.
 */
#include "sample/tool/Outputs.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "sample/tool/BmpWriter.h"
#include "sample/tool/CustomTitle.h"
#include "sample/tool/Ending.h"
#include "sample/tool/Story.h"
#include "sample/tool/FadePicture.h"
#include "sample/tool/MagEncoder.h"
#include "sample/tool/MakerLogo.h"
#include "sample/tool/MenuSounds.h"
#include "sample/tool/OpeningTune.h"
#include "sample/tool/SceneScript.h"
#include "sample/tool/TestMap.h"
#include "sample/tool/TovanPlay.h"
#include "sample/tool/TovanTitle.h"

namespace sample {

namespace {

// Output::make is a pointer to a function without arguments, so a call that needs some, like the
// flag that picks the logo, is fixed in a function of its own. Generators that already return
// Bytes, such as MakeTestMap, stand in the table directly.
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
Bytes SelectionBar() { return WriteBmp8(MakeSelectionBar()); }
Bytes TitleLogo() { return WriteBmp8(MakeTitleLogo()); }
Bytes MakerMark() { return WriteBmp8(MakeMakerMark()); }
// The number is a template argument, so Heart<1> and Heart<2> are separate functions whose
// addresses fit the table.
template <int Number>
Bytes Heart() {
    return WriteBmp8(MakeHeart(Number));
}
Bytes CrystalMark() { return WriteBmp8(MakeCrystalMark()); }
// Wide picks the file family: Panel<false, 2> goes to INFO002.bmp, Panel<true, 2> to INFOB002.bmp.
template <bool Wide, int Number>
Bytes Panel() {
    return WriteBmp8(MakePanel(Wide, Number));
}
template <int Number>
Bytes SaveChoice() {
    return WriteBmp8(MakeSaveChoice(Number));
}
Bytes SceneBack() { return WriteBmp8(MakeSceneScriptBack()); }
Bytes SceneMark() { return WriteBmp8(MakeSceneScriptMark()); }
Bytes CustomTitleLogo() { return WriteBmp8(MakeCustomTitleLogo()); }
Bytes CustomTitleMark() { return WriteBmp8(MakeCustomTitleMark()); }
Bytes CustomTitleSound() { return WriteWav(MakeCustomTitleSound()); }
// The file names in the table carry both arguments, the pose and then the number in three digits:
// Player<4, 2> makes PLT4002.bmp. Nothing checks this match, so keep both in step when adding a
// row.
template <int Pose, int Number>
Bytes Player() {
    return WriteBmp8(MakePlayerPicture(Pose, Number));
}

// The program folder: the maker logo lies in cg/, music in material/, the
// map-load test's map and chips in the program folder itself, every other
// data file of game in the data folder material/DEF/; tovan's files lie in
// material/ itself.
constexpr Output kOutputs[] = {
    {"cg/TitleKs1a.mag", LogoA},
    {"cg/TitleKs1b.mag", LogoB},
    {"material/Ombrel_6.mid", OpeningMusic},
    {"material/DEF/fade.bmp", Fade},
    {"material/DEF/ki.wav", CursorSound},
    {"material/DEF/pi.wav", ChoiceSound},
    {"material/DEF/kick.wav", RefusedSound},
    {"material/Ombrel_8.mid", EndingMusic},
    {"material/DEF/m-map9.dat", MakeRealm9Map},
    // The title menu's background (realm 10 shares the banded map of realm
    // 9), its selection bar and its two logos.
    {"material/DEF/m-map10.dat", MakeRealm9Map},
    {"material/DEF/mapchip.bmp", MapChips},
    {"material/DEF/selb001.bmp", SelectionBar},
    {"material/DEF/OBT001.bmp", TitleLogo},
    {"material/DEF/KSM001.bmp", MakerMark},
    // The story texts; the prologue's and the game's tunes are the ending
    // tune for now.
    {"material/DEF/edmes0.dat", MakePrologue},
    {"material/DEF/edmes1.dat", MakeEpilogue},
    {"material/DEF/edmes2.dat", MakeEndingText},
    {"material/DEF/END001.bmp", EpiloguePicture},
    {"material/Ombrel_1.mid", EndingMusic},
    {"material/DEF/f_ra001.bmp", Face},
    {"material/DEF/bod001.bmp", WindowFrame},
    {"material/DEF/bod002.bmp", WindowPanel},
    {"Test.sme", MakeTestMap},
    {"mapchip1.bmp", MapChips},
    // The pictures the scene-script sample loads from the program folder.
    {"ssc/back.bmp", SceneBack},
    {"ssc/mark.bmp", SceneMark},
    // The custom title menu's pictures and sound, named by title.dat.
    {"title/logo.bmp", CustomTitleLogo},
    {"title/mark.bmp", CustomTitleMark},
    {"title/move.wav", CustomTitleSound},
    // tovan reads everything from material/ itself.
    {"material/initial.dat", MakeTovanInitial},
    {"material/maptype.dat", MakeTovanChipTypes},
    {"material/m-map10.dat", MakeTovanTitleMap},
    {"material/fadedata.dat", MakeTovanFadeMap},
    {"material/edmes0.dat", MakeTovanPrologue},
    {"material/SYOUSOU.mid", EndingMusic},
    {"material/ki.wav", CursorSound},
    {"material/pi.wav", ChoiceSound},
    {"material/kick.wav", RefusedSound},
    {"material/mapchip.bmp", MapChips},
    {"material/fade.bmp", Fade},
    {"material/selb001.bmp", SelectionBar},
    {"material/OBT001.bmp", TitleLogo},
    {"material/KSM001.bmp", MakerMark},
    {"material/PLT0001.bmp", Player<0, 1>},
    {"material/PLT0002.bmp", Player<0, 2>},
    {"material/PLT0003.bmp", Player<0, 3>},
    {"material/PLT1001.bmp", Player<1, 1>},
    {"material/PLT1002.bmp", Player<1, 2>},
    {"material/PLT1003.bmp", Player<1, 3>},
    {"material/PLT2001.bmp", Player<2, 1>},
    {"material/PLT2002.bmp", Player<2, 2>},
    {"material/PLT2003.bmp", Player<2, 3>},
    {"material/PLT3001.bmp", Player<3, 1>},
    {"material/PLT3002.bmp", Player<3, 2>},
    {"material/PLT3003.bmp", Player<3, 3>},
    {"material/PLT4001.bmp", Player<4, 1>},
    {"material/PLT4002.bmp", Player<4, 2>},
    {"material/PLT4003.bmp", Player<4, 3>},
    {"material/PLT5001.bmp", Player<5, 1>},
    {"material/PLT5002.bmp", Player<5, 2>},
    {"material/PLT5003.bmp", Player<5, 3>},
    {"material/PLT6001.bmp", Player<6, 1>},
    {"material/PLT6002.bmp", Player<6, 2>},
    {"material/PLT6003.bmp", Player<6, 3>},
    {"material/PLT7001.bmp", Player<7, 1>},
    {"material/PLT7002.bmp", Player<7, 2>},
    {"material/PLT7003.bmp", Player<7, 3>},
    {"material/PLT8001.bmp", Player<8, 1>},
    {"material/PLT8002.bmp", Player<8, 2>},
    {"material/PLT8003.bmp", Player<8, 3>},
    // What the play draws over the map.
    {"material/heart001.bmp", Heart<1>},
    {"material/heart002.bmp", Heart<2>},
    {"material/CRY001.bmp", CrystalMark},
    {"material/INFO001.bmp", Panel<false, 1>},
    {"material/INFO002.bmp", Panel<false, 2>},
    {"material/INFOB001.bmp", Panel<true, 1>},
    {"material/INFOB002.bmp", Panel<true, 2>},
    {"material/SAVE001.bmp", SaveChoice<1>},
    {"material/SAVE002.bmp", SaveChoice<2>},
    {"material/SAVE003.bmp", SaveChoice<3>},
    {"material/f_ra001.bmp", Face},
    {"material/bod001.bmp", WindowFrame},
    {"material/bod002.bmp", WindowPanel},
    {"material/fall.wav", RefusedSound},
    {"material/puu1.wav", CursorSound},
    {"material/stab2.wav", ChoiceSound},
    // tovan's ending: its texts, the epilogue picture and the staff roll's
    // backgrounds (the title's map again); the tunes are the ending tune.
    {"material/edmes1.dat", MakeEpilogue},
    {"material/edmes2.dat", MakeEndingText},
    {"material/END001.bmp", EpiloguePicture},
    {"material/m-map9.dat", MakeTovanTitleMap},
    {"material/void.mid", EndingMusic},
};

}  // namespace

// The span only views kOutputs, which has static storage, so it stays valid for the life of the
// program.
std::span<const Output> Outputs() { return kOutputs; }

// False means that nothing on disk was touched, not even the folders. Failures of the folder, the
// write and the rename each end in an exception that names the path.
bool WriteIfChanged(const std::filesystem::path& file, const Bytes& bytes) {
    {
        // The inner block closes this stream before the rename below; Windows, for one, can refuse
        // to replace a file that is still open. A file that cannot be opened counts as different.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            // The extra parentheses keep the line from being parsed as a function declaration. The
            // whole file is read, so a difference in length alone causes a rewrite.
            const Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return false;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create " + file.parent_path().string() + ": " + ec.message());
    std::filesystem::path temp = file;
    // Appends to the full name: fade.bmp gives fade.bmp.tmp in the same folder, which keeps the
    // rename within one directory.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so an error such as a full disk may only show now.
        // The test after it covers a failed open, write and flush together.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    // Until this succeeds an existing target keeps its old contents, because the new bytes went
    // only to the temporary file.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + file.string());
    }
    return true;
}

// An exception leaves the loop at once: earlier rows stay written and later ones are not tried. A
// repeated run skips the finished files as long as their generators give the same bytes.
int WriteOutputs(const std::filesystem::path& folder, std::ostream& log) {
    int written = 0;
    for (const Output& o : Outputs()) {
        // make() runs even when the file turns out to be current, since the comparison needs the
        // bytes. Rows that share a function, like those with EndingMusic, build the content anew
        // each time.
        if (WriteIfChanged(folder / o.path, o.make())) {
            // Logged after the rename, so a line here stands for a finished file.
            log << "wrote " << o.path << '\n';
            ++written;
        }
    }
    return written;
}

}  // namespace sample
