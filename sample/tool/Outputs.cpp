#include "sample/tool/Outputs.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "sample/tool/BmpWriter.h"
#include "sample/tool/Ending.h"
#include "sample/tool/FadePicture.h"
#include "sample/tool/MagEncoder.h"
#include "sample/tool/MakerLogo.h"
#include "sample/tool/MenuSounds.h"
#include "sample/tool/OpeningTune.h"
#include "sample/tool/TestMap.h"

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
Bytes Face() { return WriteBmp8(MakeFacePicture()); }
Bytes WindowFrame() { return WriteBmp8(MakeWindowFrame()); }
Bytes WindowPanel() { return WriteBmp8(MakeWindowPanel()); }
Bytes MapChips() { return WriteBmp8(MakeMapChips()); }

// The program folder: the maker logo lies in cg/, music in material/, the
// map-load test's map and chips in the program folder itself, every other
// data file in the data folder material/DEF/.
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
    {"material/DEF/f_ra001.bmp", Face},
    {"material/DEF/bod001.bmp", WindowFrame},
    {"material/DEF/bod002.bmp", WindowPanel},
    {"Test.sme", MakeTestMap},
    {"mapchip1.bmp", MapChips},
};

}  // namespace

std::span<const Output> Outputs() { return kOutputs; }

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
