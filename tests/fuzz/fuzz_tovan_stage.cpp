// libFuzzer target: tovan's realm and stage files on arbitrary bytes. The
// input is a realm file (its event scripts) and a stage data script,
// separated by the first zero byte; both are loaded, the scripts the
// stage names run, and the stage's enemies move and meet the player for a
// few frames.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/ProgramFolder.h"
#include "platform/sound/MidiDevice.h"
#include "platform/sound/Sound.h"
#include "platform/window/Dialog.h"
#include "tovan/TForm1.h"

namespace {

class SilentDialogs : public platform::IDialogService {
public:
    int Show(HWND, const std::string&, const std::string&, UINT flags) override { return platform::DefaultButton(flags); }
};

class SilentSounds : public platform::ISoundPlayer {
public:
    BOOL Play(const char*, UINT) override { return TRUE; }
};

// Plays nothing and never ends by itself.
class SilentMidi : public platform::IMidiDevice {
public:
    MCIERROR Prepare() override { return 0; }
    MCIERROR Start(std::shared_ptr<const platform::MidiSong>, std::uint32_t, std::uint32_t, EndHandler) override {
        playing = true;
        return 0;
    }
    void Stop() override { playing = false; }
    bool IsPlaying() override { return playing; }
    bool playing = false;
};

std::string g_root;
std::string g_material;

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(g_material + name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// The font libraries keep their caches to the end: their leaks only, as in
// the test suites; our own code must not leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libfreetype\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SilentDialogs dialogs;
    static SilentSounds sounds;
    static SilentMidi midi;
    // Kept to the end of the process, as the window of the message target.
    static TForm1* form = [] {
        char folder[] = "/tmp/fuzz_tovan_stage.XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        g_root = std::string(folder) + "/";
        g_material = g_root + "material/";
        std::filesystem::create_directory(g_material);
        // The folder goes with the process.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_root, ignored);
        });
        platform::SetProgramFolderOverride(g_root);
        platform::SetDialogService(&dialogs);
        platform::SetSoundPlayer(&sounds);
        platform::SetMidiDevice(&midi);
        WriteFile("end3.mid", "MThd");
        auto* f = new TForm1;
        f->MaterialFolder = "material\\";
        return f;
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    WriteFile("RE1F.dat", input.substr(0, zero));
    WriteFile("STAD1.dat", zero == std::string::npos ? std::string() : input.substr(zero + 1));

    form->Flag.fill(0);
    form->Flag[3] = 1;
    form->CrystalRecord.Clear();
    form->CrystalRecord.Add("c1-1-7-9=OK");
    form->MessageLines.Clear();
    form->DeviceLines.Clear();
    form->DeviceLines.Add("KEYBOARD");
    form->DeviceLines.Add("RETURN");
    form->ChipTypeTable.fill(0);
    form->ChipTypeTable[1] = 1;
    form->ChipTypeTable[5] = 5;
    form->Realm = 1;
    form->Stage = 1;
    form->ScrollX = static_cast<int>(size % 9000) - 300;
    form->ScrollY = static_cast<int>(size % 7000) - 302;
    form->LoadRealm(1);
    form->LoadStage(1);
    form->RunEventScript("A");
    for (int i = 0; i < 8; ++i) {
        form->UpdateEnemies();
        form->CheckTouch();
    }
    form->DrawStageLines();
    return 0;
}
