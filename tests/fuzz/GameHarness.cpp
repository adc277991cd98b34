/*
 * Builds one headless game application for the fuzz targets of a process and runs scenes on it.
 * The first Get sets up the fakes, the program folder with its files, the scene registrations and
 * the main window; later calls return the same object. A target writes its input into the folder,
 * then runs the code that reads it, directly or through StartScene. The application, folder and
 * registrations carry over from one input to the next, while each StartScene gets a new scene
 * manager.
 */
#include "GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/RegisterComponentScenes.h"
#include "app/RunProgram.h"
#include "app/WinMain.h"
#include "engine/SvSceneManager.h"
#include "gameplay/GameFiles.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "platform/files/Paths.h"
#include "platform/window/Joystick.h"
#include "platform/window/KeyState.h"
#include "platform/window/PresentDevice.h"
#include "scenes/RegisterFrontEndScenes.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeDisplays.h"
#include "support/FakeMidiDevice.h"
#include "support/FakePresentDevice.h"
#include "support/HeadlessApp.h"
#include "support/SampleLayout.h"
#include "support/SdlInput.h"
#include "support/TempProgramFolder.h"

namespace fuzzsupport {

namespace {

// No joystick is plugged in.
class NoJoysticks : public platform::IJoystickDriver {
public:
    NoJoysticks() { platform::SetJoystickDriver(this); }
    ~NoJoysticks() override { platform::SetJoystickDriver(nullptr); }
    // Two devices are reported, yet both queries answer unplugged for either number.
    UINT NumDevs() override { return 2; }
    MMRESULT GetPos(UINT, JOYINFO*) override { return JOYERR_UNPLUGGED; }
    MMRESULT GetDevCaps(UINT, JOYCAPS*) override { return JOYERR_UNPLUGGED; }
};

// The last argument 0 keeps a driver already set in the environment, so a run can still choose
// another one.
struct DummyDrivers {
    DummyDrivers() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

// A scene that returns at once.
class ReturningScene : public CScene {
public:
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

}  // namespace

// In the order they are built; torn down in reverse.
struct GameHarness::Parts {
    // Comes before sdl because the driver names must be in the environment when SDL video starts.
    DummyDrivers drivers;
    testsupport::SdlVideoSession sdl;
    testsupport::TempProgramFolder folder;
    testsupport::FakeClock clock;
    testsupport::DialogRecorder dialogs;
    testsupport::FakePresentDevice device;
    testsupport::FakeMidiDevice midi;
    testsupport::FakeDisplays displays;
    NoJoysticks joysticks;
    std::unique_ptr<CMyApp> app;
    std::unique_ptr<CMySceneFactory> factory;
};

GameHarness& GameHarness::Get() {
    static GameHarness harness;
    return harness;
}

GameHarness::GameHarness() : m_parts(new Parts) {
    Parts& p = *m_parts;
    if (!p.sdl.Ok()) {
        std::fprintf(stderr, "fuzz harness: no SDL video: %s\n", SDL_GetError());
        std::abort();
    }
    testsupport::LayOutSample(p.folder.Path());
    gametest::WriteFixedPictures(p.folder);
    gametest::WriteRealm(p.folder, Scene_GameMain::kStartRealm);

    testsupport::ResetAppLayers();
    testsupport::SetLargeDesktop();
    platform::ResetKeyState();
    platform::SetPresentDevice(&p.device);

    CMySceneFactory::ClearRegistrations();
    RegisterComponentScenes();
    RegisterFrontEndScenes();
    RegisterGameplayScenes();

    p.app = std::make_unique<CMyApp>();
    // Set before the window is made, so that code running during its creation can reach the
    // application through the global.
    g_pMyApp = p.app.get();
    p.app->CreateMainWindow(0, kMainWindowStyle, kMainWindowCaption, nullptr);
    testsupport::ShowActive(*p.app);
    p.app->GetBGM().SetDirectory((platform::ProgramDirectory() + "material\\").c_str());
    p.factory = std::make_unique<CMySceneFactory>();
}

GameHarness::~GameHarness() {
    Parts& p = *m_parts;
    // The factory and the application go while the fakes still exist; the present device is
    // unhooked before deleting the parts destroys it.
    p.factory.reset();
    p.app.reset();
    g_pMyApp = nullptr;
    CMySceneFactory::ClearRegistrations();
    platform::SetPresentDevice(nullptr);
    testsupport::ResetAppLayers();
    platform::ResetKeyState();
    delete m_parts;
}

CMyApp& GameHarness::App() { return *m_parts->app; }

const std::string& GameHarness::Folder() const { return m_parts->folder.Path(); }

// The string takes its length from the view, so zero bytes in the input are kept.
void GameHarness::WriteProgramFile(const std::string& relative, std::string_view bytes) {
    m_parts->folder.Write(relative, std::string(bytes));
}

void GameHarness::WriteMaterialFile(const std::string& name, std::string_view bytes) {
    WriteProgramFile("material/DEF/" + name, bytes);
}

void GameHarness::RemoveMaterialFile(const std::string& name) {
    std::remove((Folder() + "material/DEF/" + name).c_str());
}

// The manager is declared outside the try, so it is destroyed on every way out. If ChangeSceneNow
// returns true, no frame runs but `after` is still called; a thrown text or code skips `after`.
// With frames = 64 and Frame returning true at i = 3, eachFrame has seen 0 to 3.
bool GameHarness::StartScene(int sceneId, const SceneRun& run) {
    SvSceneManager manager(m_parts->factory.get());
    try {
        if (run.before) run.before(manager);
        if (!manager.ChangeSceneNow(sceneId)) {
            for (int i = 0; i < run.frames; ++i) {
                if (run.eachFrame) run.eachFrame(i);
                SvApp::PumpMessages();
                if (manager.Frame(&App().GetBackSurface())) break;
            }
        }
        if (run.after) run.after(manager);
    } catch (const char*) {
        return false;
    } catch (int) {
        return false;
    }
    return true;
}

// The registration outlasts the current input; nothing here restores the real scene.
void GameHarness::StubScene(int sceneId) {
    CMySceneFactory::Register(sceneId, []() -> CScene* { return new ReturningScene; });
}

bool GameHarness::ReopenIfClosed() {
    CMyApp& app = App();
    if (!SvApp::IsQuitting() && IsWindow(app.GetHandle())) return false;
    MSG m;
    // Empties the queue without dispatching, so that no old message, a WM_QUIT included, reaches
    // the new window.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    SvApp::ResetProgramState();
    app.CreateMainWindow(0, kMainWindowStyle, kMainWindowCaption, nullptr);
    testsupport::ShowActive(app);
    return true;
}

int GameHarness::BoxCount() const { return static_cast<int>(m_parts->dialogs.Boxes().size()); }

void GameHarness::ForgetBoxes() { m_parts->dialogs.Clear(); }

// The pieces are views into data, valid only as long as it is. count must be at least 1, as the
// rest is stored unconditionally. With count 2, "A", separator, "B" gives both pieces and returns
// 2; "A" alone returns 1 and leaves the second empty. The result thus tells a missing piece from
// an empty one.
std::size_t SplitInput(const std::uint8_t* data, std::size_t size, std::string_view separator, std::string_view* pieces,
                       std::size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::size_t n = 0;
    while (n + 1 < count) {
        const std::size_t at = rest.find(separator);
        if (at == std::string_view::npos) break;
        pieces[n++] = rest.substr(0, at);
        rest.remove_prefix(at + separator.size());
    }
    pieces[n++] = rest;
    for (std::size_t i = n; i < count; ++i) pieces[i] = std::string_view();
    return n;
}

}  // namespace fuzzsupport
