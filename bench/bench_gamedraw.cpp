// Cost of one frame of the game picture: the playing scene's OnDraw into
// the application's 640x480 back surface, of 24 and of 32 bits (the depths
// the application makes), on a busy screen: a full chip map, 20 enemies, 10
// items, 4 crystals, a full life row, the see-through player and the warp
// fade at its darkest. The application is a real CMyApp, headless on SDL's
// dummy video, over a temporary program folder with pictures of realistic
// sizes and shapes. Prints frame_us=X (the median of single frames) for
// each depth, with the map and the fade alone beside it. Target: under
// 600 us, a small part of the 28,571 us of a frame at 35 frames a second.
// A frame with a memo window typing over the same game (the window's
// pictures, a two-line text half typed out, on average) prints
// frame_message_us=X; target: under 1000 us, the whole frame's budget.
// One frame of play, Check and Update with 30 enemies and 30 characters
// moving over the same full chip map (a quarter of its chips walls),
// prints update_us=X; target: under 100 us.
#include <benchmark/benchmark.h>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CSceneMessageBox.h"
#include "app/RegisterComponentScenes.h"
#include "app/RunProgram.h"
#include "app/SceneId.h"
#include "app/WinMain.h"
#include "engine/SvApp.h"
#include "engine/SvSceneManager.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "platform/files/ProgramFolder.h"
#include "platform/sound/MidiDevice.h"
#include "platform/window/Dialog.h"
#include "platform/window/Messages.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/Window.h"

namespace {

namespace fs = std::filesystem;

// ---- The program folder's files -------------------------------------------

struct Rgb {
    int r, g, b;
};

void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An 8-bit BMP; index(x, y) gives each pixel, palette entry i colour(i).
std::string Bmp8(int width, int height, const std::function<Rgb(int)>& colour,
                 const std::function<int(int, int)>& index) {
    const int stride = (width + 3) & ~3;
    std::string pixels;
    for (int y = height - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<char>(index(x, y));
        pixels += row;
    }
    std::string info;
    Put32(info, 40);
    Put32(info, static_cast<unsigned>(width));
    Put32(info, static_cast<unsigned>(height));
    Put16(info, 1);
    Put16(info, 8);
    Put32(info, 0);
    Put32(info, static_cast<unsigned>(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, 256);
    Put32(info, 0);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = colour(i);
        info += static_cast<char>(c.b);
        info += static_cast<char>(c.g);
        info += static_cast<char>(c.r);
        info += '\0';
    }
    std::string file = "BM";
    Put32(file, static_cast<unsigned>(14 + info.size() + pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<unsigned>(14 + info.size()));
    return file + info + pixels;
}

Rgb Shade(int i) { return Rgb{(i * 37) & 0xFF, (i * 11 + 40) & 0xFF, (i * 5 + 90) & 0xFF}; }

// A sprite: an ellipse of shaded pixels on the key colour, which sits in
// the top-left corner (palette entry 255, magenta).
std::string Sprite(int width, int height, int tone) {
    return Bmp8(
        width, height, [](int i) { return i == 255 ? Rgb{255, 0, 255} : Shade(i); },
        [=](int x, int y) {
            const double dx = (x + 0.5 - width / 2.0) / (width / 2.0), dy = (y + 0.5 - height / 2.0) / (height / 2.0);
            return dx * dx + dy * dy <= 1.0 ? (tone + x + y) % 200 : 255;
        });
}

// 64 map chips of 32x32 with patterns of their own.
std::string Chips() {
    return Bmp8(256, 256, Shade, [](int x, int y) { return ((x / 32 + (y / 32) * 8) * 3 + (x ^ y) % 7) & 0xFF; });
}

// The fade tiles: tile v (0 to 8 from the darkest) covers 8 - v of every 8
// pixels in black; index 1 (magenta) is the see-through colour, which the
// application's fade rule makes the key.
std::string Fade() {
    return Bmp8(
        256, 96, [](int i) { return i == 0 ? Rgb{0, 0, 0} : (i == 1 ? Rgb{255, 0, 255} : Shade(i)); },
        [](int x, int y) {
            const int v = (y / 32 - 1) * 8 + x / 32;
            if (v < 0 || v > 8) return 1;
            return ((x + 3 * y) & 7) < 8 - v ? 0 : 1;
        });
}

std::string MapFile() {
    std::string map;
    for (int row = 0; row < 256; ++row)
        for (int column = 0; column < 256; ++column) {
            map += std::to_string(1 + (row * 7 + column * 3) % 63);
            map += column < 255 ? " " : "\r\n";
        }
    return map;
}

class ProgramFolder {
public:
    ProgramFolder() {
        std::string tmpl = (fs::temp_directory_path() / "ombrel-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw "mkdtemp failed";
        m_path = tmpl + "/";
        platform::SetProgramFolderOverride(m_path);
        for (int pose = 0; pose < 9; ++pose)
            for (int frame = 1; frame <= 3; ++frame)
                Material("PLT" + std::to_string(pose) + "00" + std::to_string(frame) + ".bmp",
                         Sprite(62, 64, pose * 3 + frame));
        Material("heart001.bmp", Sprite(18, 16, 10));
        Material("heart002.bmp", Sprite(18, 16, 20));
        for (int i = 1; i <= 4; ++i) Material("CRY00" + std::to_string(i) + ".bmp", Sprite(32, 32, 30 + i));
        for (const char* enemy : {"slime", "kumo", "sk-t", "sk-h", "mok", "bub", "SHA", "fire", "mud"})
            for (int frame = 1; frame <= 2; ++frame)
                Material(std::string(enemy) + "00" + std::to_string(frame) + ".bmp", Sprite(32, 32, 50 + frame));
        for (const char* item : {"KEYA", "gem", "orb"}) Material(std::string(item) + "001.bmp", Sprite(32, 32, 70));
        Material("mapchip.bmp", Chips());
        Material("fade.bmp", Fade());
        Material("m-map10.dat", MapFile());
        // Chips 4, 8, 12 ... are walls, the rest open.
        std::string types;
        for (int chip = 0; chip < 64; ++chip) types += chip % 4 == 0 ? '1' : '0';
        Material("maptype.dat", types);
        // The message window's frame (keyed on index 0 once 0 and 255 are
        // exchanged), its back picture and the face.
        Material("bod001.bmp", Bmp8(
                                   480, 160, Shade,
                                   [](int x, int y) {
                                       const bool edge = x < 6 || y < 6 || x >= 474 || y >= 154;
                                       return edge ? 40 + (x + y) % 100 : 255;
                                   }));
        Material("bod002.bmp", Bmp8(480, 160, Shade, [](int x, int y) { return (x / 8 + y / 8) % 2 ? 0 : 120; }));
        Material("f_ra001.bmp", Sprite(120, 160, 90));
    }
    ~ProgramFolder() {
        platform::SetProgramFolderOverride("");
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }

private:
    void Material(const std::string& name, const std::string& bytes) {
        const fs::path p = fs::path(m_path) / "material" / "DEF" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string m_path;
};

// ---- The application --------------------------------------------------------

// Any box would be a fault of the set-up: answered at once and counted.
class QuietBoxes : public platform::IDialogService {
public:
    QuietBoxes() { platform::SetDialogService(this); }
    ~QuietBoxes() override { platform::SetDialogService(nullptr); }
    int Show(HWND, const std::string& text, const std::string&, UINT flags) override {
        std::fprintf(stderr, "bench_gamedraw: box: %s\n", text.c_str());
        return platform::DefaultButton(flags);
    }
};

// No synthesizer: its worker threads would only compete with the frame.
class SilentMidi : public platform::IMidiDevice {
public:
    SilentMidi() { platform::SetMidiDevice(this); }
    ~SilentMidi() override { platform::SetMidiDevice(nullptr); }
    MCIERROR Prepare() override { return 0; }
    MCIERROR Start(std::shared_ptr<const platform::MidiSong>, std::uint32_t, std::uint32_t, EndHandler) override {
        return 0;
    }
    void Stop() override {}
    bool IsPlaying() override { return false; }
};

// Scene 10 in place of the stage script: the stage is filled below.
class EmptyStage : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

// A running game on a headless CMyApp whose back surface has `bits` bits.
class Session {
public:
    explicit Session(int bits) {
        platform::ResetMessageLayer();
        platform::ResetWindowLayer();
        SvApp::ResetProgramState();
        platform::SetDesktop(platform::ScreenState{1280, 1024, bits, false});
        platform::SetScreen(platform::ScreenState{1280, 1024, bits, false});
        CMySceneFactory::ClearRegistrations();
        RegisterGameplayScenes();
        RegisterComponentScenes();
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new EmptyStage; });

        m_app = std::make_unique<CMyApp>();
        g_pMyApp = m_app.get();
        m_app->CreateMainWindow(0, kMainWindowStyle, kMainWindowCaption, nullptr);
        ShowWindow(m_app->GetHandle(), SW_SHOW);
        SendMessage(m_app->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
        SvApp::PumpMessages();
        m_factory = std::make_unique<CMySceneFactory>();
        m_manager = std::make_unique<SvSceneManager>(m_factory.get());
        m_manager->ChangeSceneNow(SCENE_GAMEMAIN);
        m_app->LoadMapChip("mapchip.bmp");
        m_game = m_app->GetGameState();
        if (!m_game) throw "no game";
        Fill(*m_game);
        // The first frame loads the item pictures.
        Draw();
    }
    ~Session() {
        m_manager.reset();
        m_factory.reset();
        m_app.reset();
        g_pMyApp = nullptr;
        CMySceneFactory::ClearRegistrations();
    }

    void Draw() { m_game->OnDraw(&m_app->GetBackSurface()); }
    // One frame of play (the stage script's scene stays above the game, so
    // nothing the frame starts can take its place).
    void Play() {
        m_game->Check();
        m_game->Update();
    }
    // Where the enemies and the characters stand, x and y by turns.
    std::vector<int> Positions() const {
        std::vector<int> out;
        for (const Scene_GameMain::EnemyRow& e : m_game->EnemyTable) out.insert(out.end(), {e.X, e.Y});
        for (const Scene_GameMain::CharaRow& c : m_game->CharaTable) out.insert(out.end(), {c.X, c.Y});
        return out;
    }
    // The stage filled for play instead: every enemy and character moving,
    // no items or crystals to take, no fade.
    void FillForPlay() {
        Scene_GameMain& game = *m_game;
        game.WarpMode = Scene_GameMain::WARP_NONE;
        game.FadeCounter = 0;
        game.ItemCount = 0;
        game.CrystalCount = 0;
        // Contacts do no harm in any of the rounds.
        game.InvincibleTimer = 1 << 30;
        const int types[] = {1, 2, 3, 7, 8, 9};
        const char* const scripts[] = {"+X", "-Y", "-X", "+X", "40-70", "66664444"};
        game.EnemyCount = Scene_GameMain::kMaxEnemies;
        for (int i = 0; i < Scene_GameMain::kMaxEnemies; ++i) {
            Scene_GameMain::EnemyRow& e = game.EnemyTable[i];
            e = Scene_GameMain::EnemyRow{};
            e.Type = types[i % 6];
            e.EnemyActScript = scripts[i % 6];
            e.Active = 1;
            e.Speed = 2 + i % 3;
            e.X = game.ScrollX + 40 + (i % 6) * 100;
            e.Y = game.ScrollY + 60 + (i / 6) * 80;
        }
        game.CharaCount = Scene_GameMain::kMaxCharas;
        for (int i = 0; i < Scene_GameMain::kMaxCharas; ++i) {
            Scene_GameMain::CharaRow& c = game.CharaTable[i];
            c = Scene_GameMain::CharaRow{};
            c.Kind = 1 + i % 2;
            c.Script = i % 2 ? "6666L4444R88882222" : "-X";
            c.Speed = 2;
            c.Touch = 1;
            c.X = game.ScrollX + 70 + (i % 6) * 100;
            c.Y = game.ScrollY + 100 + (i / 6) * 80;
        }
    }
    // Calls the memo window over the game, as the playing scene does.
    void OpenMessage(const char* text) {
        m_app->GetFrameTimer().SetFPS(60);
        m_manager->GetParams()[0] = reinterpret_cast<SvSceneManager::Param>(text);
        m_manager->CallSceneKeepNow(SCENE_MESSAGE);
        if (m_manager->GetSceneId() != SCENE_MESSAGEBOX) throw "no message box";
    }
    // One frame of the message box on top: its logic, then its drawing,
    // which draws the window and the game below it first.
    bool MessageFrame() {
        SvScene* top = m_manager->GetScene();
        auto* box = dynamic_cast<CSceneMessageBox*>(static_cast<CScene*>(top));
        if (!box) return false;
        top->Check();
        top->OnDraw(&m_app->GetBackSurface());
        return box->GetState() <= CSceneMessageBox::kTyping;
    }
    int Bits() { return m_app->GetBackSurface().GetBitCount(); }
    void DrawMapAlone() {
        m_app->DrawMap(&m_app->GetBackSurface(), m_game->ScrollX, m_game->ScrollY + m_game->LookDown);
    }
    void DrawFadeAlone() { m_app->DrawFade(&m_app->GetBackSurface(), m_game->FadeCounter * 8); }

private:
    static void Fill(Scene_GameMain& game) {
        game.ScrollX = 1000;
        game.ScrollY = 2000;
        game.LookDown = 18;
        // The translucent player (even phase, not invincible).
        game.WalkPhase = 2;
        game.InvincibleTimer = 0;
        game.Direction = 1;
        game.SpeedX = 4;
        // The warp fade at its darkest.
        game.WarpMode = Scene_GameMain::WARP_FADE;
        game.FadeCounter = 16;
        game.Life = 22;
        game.MaxLife = 22;
        const int types[] = {1, 2, 3, 6, 7, 8, 9, 10};
        game.EnemyCount = 20;
        for (int i = 0; i < 20; ++i) {
            Scene_GameMain::EnemyRow& e = game.EnemyTable[i];
            e.Type = types[i % 8];
            e.Active = 1;
            e.Dir = i % 2 + 1;
            e.X = game.ScrollX + 40 + (i % 5) * 130;
            e.Y = game.ScrollY + 80 + (i / 5) * 100;
        }
        game.ItemCount = 10;
        for (int i = 0; i < 10; ++i) {
            Scene_GameMain::ItemRow& item = game.ItemTable[i];
            item.Kind = 1 + i % 3;
            item.Visible = 1;
            std::snprintf(item.Picture, sizeof item.Picture, "%s", i % 2 ? "gem" : "orb");
            item.X = game.ScrollX + 60 + i * 55;
            item.Y = game.ScrollY + 440;
        }
        game.CrystalCount = 4;
        for (int i = 0; i < 4; ++i) {
            game.CrystalTable[i].State = 1;
            game.CrystalTable[i].X = game.ScrollX + 120 + i * 140;
            game.CrystalTable[i].Y = game.ScrollY + 30;
        }
    }

    std::unique_ptr<CMyApp> m_app;
    std::unique_ptr<CMySceneFactory> m_factory;
    std::unique_ptr<SvSceneManager> m_manager;
    Scene_GameMain* m_game = nullptr;
};

void BM_GameFrame(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        session.Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameFrame)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_GameUpdate(benchmark::State& state) {
    Session session(32);
    session.FillForPlay();
    for (auto _ : state) {
        session.Play();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameUpdate)->Unit(benchmark::kMicrosecond);

double Microseconds(const timespec& a, const timespec& b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e6 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e3;
}

// The median of single runs.
double Median(const std::function<void()>& run, int rounds = 300) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        timespec a{}, b{};
        clock_gettime(CLOCK_MONOTONIC, &a);
        run();
        clock_gettime(CLOCK_MONOTONIC, &b);
        times.push_back(Microseconds(a, b));
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!platform::StartSdlWindowing()) {
        std::fprintf(stderr, "bench_gamedraw: no video driver\n");
        return 1;
    }
    int rc = 0;
    try {
        QuietBoxes boxes;
        SilentMidi midi;
        ProgramFolder folder;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // The figure lines, with the frame's two largest parts beside it:
        // the chip map and the fade at the same place and level.
        for (int bits : {24, 32}) {
            Session session(bits);
            const double frame = Median([&] { session.Draw(); });
            const double map = Median([&] { session.DrawMapAlone(); });
            const double fade = Median([&] { session.DrawFadeAlone(); });
            std::printf("frame_us=%.1f bits=%d map_us=%.1f fade_us=%.1f\n", frame, session.Bits(), map, fade);
        }
        // At 60 frames a second and 35 ms a byte the text's 200 bytes type
        // for about 440 frames: the 300 measured all type.
        static const char kMemo[] =
            "古い石板に文字が刻まれている。\\n「北の塔の扉は、三つの宝玉がそろうとき開かれる。"
            "宝玉は地下の迷宮、森の祠、そして湖の底に眠る」\\n"
            "石板の裏には、古い地図がかすかに残っている。旅の者よ、勇気を持って進め。";
        for (int bits : {24, 32}) {
            Session session(bits);
            session.OpenMessage(kMemo);
            bool typing = true;
            const double frame = Median([&] { typing = session.MessageFrame() && typing; });
            std::printf("frame_message_us=%.1f bits=%d%s\n", frame, session.Bits(), typing ? "" : " (text done early)");
        }
        {
            Session session(32);
            session.FillForPlay();
            const std::vector<int> before = session.Positions();
            const double update = Median([&] { session.Play(); });
            // The figures moved: a frame that ended early would show it here.
            const std::vector<int> after = session.Positions();
            int moved = 0;
            for (size_t i = 0; i < before.size(); i += 2) moved += before[i] != after[i] || before[i + 1] != after[i + 1];
            std::printf("update_us=%.1f enemies=%d characters=%d moved=%d\n", update, Scene_GameMain::kMaxEnemies,
                        Scene_GameMain::kMaxCharas, moved);
        }
    } catch (const char* text) {
        std::fprintf(stderr, "bench_gamedraw: %s\n", text);
        rc = 1;
    } catch (int code) {
        std::fprintf(stderr, "bench_gamedraw: error %d\n", code);
        rc = 1;
    }
    platform::StopSdlWindowing();
    return rc;
}
