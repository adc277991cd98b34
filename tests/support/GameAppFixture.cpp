/*
 * Builds a running application for a test on fake devices and a folder of its own, then drives it
 * frame by frame. Build lays out the files, installs the fakes, registers the scenes and creates
 * the application and its scene manager; Dismantle undoes this for both the destructor and a
 * failed constructor. Start enters the first scene, and Frame pumps messages before it runs the
 * manager once. Scene requests pass through RecordingManager, whose notes Changes and
 * RunUntilChange read back.
 */
#include "GameAppFixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/RegisterComponentScenes.h"
#include "app/RunProgram.h"
#include "app/WinMain.h"
#include "platform/files/Paths.h"
#include "platform/window/Joystick.h"
#include "platform/window/KeyState.h"
#include "platform/window/PresentDevice.h"
#include "scenes/RegisterFrontEndScenes.h"
#include "support/HeadlessApp.h"
#include "support/SampleLayout.h"

namespace testsupport {

// Records what scenes ask of the manager, then does what it asks.
class GameAppFixture::RecordingManager : public SvSceneManager {
public:
    RecordingManager(SceneFactory* factory, GameAppFixture& owner) : SvSceneManager(factory), m_owner(owner) {}

    void ChangeScene(int id) override {
        Note(REQ_CHANGE, id);
        SvSceneManager::ChangeScene(id);
    }
    void CallScene(int id) override {
        Note(REQ_CALL, id);
        SvSceneManager::CallScene(id);
    }
    bool CallSceneNow(int id) override {
        // Noted under the same kind as CallScene, so the record doesn't tell the two apart.
        Note(REQ_CALL, id);
        return SvSceneManager::CallSceneNow(id);
    }
    bool CallSceneKeepNow(int id) override {
        Note(REQ_CALLKEEP, id);
        return SvSceneManager::CallSceneKeepNow(id);
    }
    void ReturnScene() override {
        Note(REQ_RETURN, -1);
        SvSceneManager::ReturnScene();
    }
    void Quit() override {
        Note(REQ_QUIT, -1);
        SvSceneManager::Quit();
    }

private:
    // Frame counts up before the scenes run, so a request carries the number of the frame it was
    // made in.
    void Note(int kind, int id) { m_owner.m_requests.push_back(Request{m_owner.m_frame, kind, id}); }
    GameAppFixture& m_owner;
};

// No joystick is plugged in.
class GameAppFixture::NoJoysticks : public platform::IJoystickDriver {
public:
    NoJoysticks() { platform::SetJoystickDriver(this); }
    ~NoJoysticks() override { platform::SetJoystickDriver(nullptr); }
    // Reports two devices, yet both answer as unplugged, so callers go through their handling of
    // an absent stick.
    UINT NumDevs() override { return 2; }
    MMRESULT GetPos(UINT, JOYINFO*) override { return JOYERR_UNPLUGGED; }
    MMRESULT GetDevCaps(UINT, JOYCAPS*) override { return JOYERR_UNPLUGGED; }
};

// The final 0 keeps a driver already set in the environment. SDL reads the variable when its video
// starts, so this has to come first.
GameAppFixture::DummyVideo::DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

GameAppFixture::GameAppFixture() : GameAppFixture(SampleData()) {}

GameAppFixture::GameAppFixture(const Content& content) {
    try {
        Build(content);
    } catch (...) {
        // No destructor runs for a fixture that was not built: undo here
        // what was set up so far.
        Dismantle();
        throw;
    }
}

void GameAppFixture::Build(const Content& content) {
    if (!m_sdl.Ok()) throw std::runtime_error(std::string("GameAppFixture: no SDL video: ") + SDL_GetError());
    namespace fs = std::filesystem;
    if (content.kind == Content::Sample) {
        LayOutSample(m_folder.Path());
    } else if (content.kind == Content::Folder) {
        fs::path from = content.folder;
        // Relative names start at tests/data beside the sample's parent folder: with the sample in
        // /r/a/b, "x" becomes /r/tests/data/x.
        if (from.is_relative()) from = SampleDataFolder().parent_path().parent_path() / "tests" / "data" / from;
        if (!fs::is_directory(from)) throw std::runtime_error("GameAppFixture: no fixture folder " + from.string());
        fs::copy(from, m_folder.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Written last, so a test can add its own files on top of the sample or the copied folder.
    for (const auto& [name, bytes] : content.files) m_folder.Write(name, bytes);

    ResetAppLayers();
    SetLargeDesktop();
    platform::ResetKeyState();
    platform::SetPresentDevice(&m_device);
    m_joysticks = std::make_unique<NoJoysticks>();

    // Registrations don't belong to a fixture object, so those left from earlier are dropped
    // before the scenes register again.
    CMySceneFactory::ClearRegistrations();
    RegisterComponentScenes();
    RegisterFrontEndScenes();

    m_app = std::make_unique<CMyApp>();
    // Only borrows the application, which m_app owns; Dismantle sets it to null after the
    // destruction.
    g_pMyApp = m_app.get();
    m_app->CreateMainWindow(0, kMainWindowStyle, kMainWindowCaption, nullptr);
    ShowActive(*m_app);
    m_app->GetBGM().SetDirectory((platform::ProgramDirectory() + "material\\").c_str());

    m_factory = std::make_unique<CMySceneFactory>();
    m_manager = std::make_unique<RecordingManager>(m_factory.get(), *this);
}

GameAppFixture::~GameAppFixture() { Dismantle(); }

// Also runs on a half-built fixture: resetting an empty pointer does nothing, so it needn't know
// how far Build got.
void GameAppFixture::Dismantle() {
    // The scenes go while the application still exists, then the
    // application, then what it was built on.
    m_manager.reset();
    // Outlives the manager, which was given a raw pointer to it.
    m_factory.reset();
    m_app.reset();
    g_pMyApp = nullptr;
    CMySceneFactory::ClearRegistrations();
    m_joysticks.reset();
    platform::SetPresentDevice(nullptr);
    ResetAppLayers();
    platform::ResetKeyState();
}

SvDIB& GameAppFixture::Back() { return m_app->GetBackSurface(); }
SvSceneManager& GameAppFixture::Manager() { return *m_manager; }

void GameAppFixture::EndScenes() {
    // The new manager is built before the assignment destroys the old one with its scenes. The
    // frame number and recorded requests carry on.
    m_manager = std::make_unique<RecordingManager>(m_factory.get(), *this);
}

bool GameAppFixture::Start(int sceneId) {
    // Not recorded: the main loop's first scene, not a scene's request.
    return m_manager->SvSceneManager::ChangeSceneNow(sceneId);
}

bool GameAppFixture::Frame(bool drawn) {
    // Counted even if a quit message ends the frame before the scenes run.
    ++m_frame;
    if (SvApp::PumpMessages()) return true;
    return m_manager->Frame(drawn ? &m_app->GetBackSurface() : nullptr);
}

bool GameAppFixture::RunFrames(int count, bool drawn) {
    for (int i = 0; i < count; ++i)
        if (Frame(drawn)) return true;
    return false;
}

bool GameAppFixture::RunFrames(int count, const std::vector<KeyEvent>& keys, bool drawn) {
    for (int i = 0; i < count; ++i) {
        // Events are matched with the number the coming Frame will take: at m_frame 4, those for
        // frame 5 are pushed. Numbers count over the fixture's life, not from this call, so events
        // for past frames are skipped.
        for (const KeyEvent& k : keys)
            if (k.frame == m_frame + 1) PushKey(k.key, k.down);
        if (Frame(drawn)) return true;
    }
    return false;
}

bool GameAppFixture::FrameWithKey(SDL_Scancode key, bool drawn) {
    // Held for exactly one frame, and released even if that frame quits.
    KeyDown(key);
    const bool quit = Frame(drawn);
    KeyUp(key);
    return quit;
}

int GameAppFixture::RunUntilScene(int id, int limit) {
    // The limit is a total frame number: at frame 30, a limit of 50 allows 20 more. The scene is
    // checked before the quit, so reaching it in the last frame still counts; 0 means it wasn't
    // reached.
    while (m_frame < limit) {
        const bool quit = Frame();
        if (m_manager->GetSceneId() == id) return m_frame;
        if (quit) break;
    }
    return 0;
}

std::vector<GameAppFixture::Request> GameAppFixture::Changes() const {
    std::vector<Request> out;
    for (const Request& r : m_requests)
        if (r.kind == SvSceneManager::REQ_CHANGE) out.push_back(r);
    return out;
}

// Runs no frame if a change is already on record, and returns the frame of the first one, or 0 if
// none came.
int GameAppFixture::RunUntilChange(int limit) {
    while (m_frame < limit && Changes().empty())
        if (Frame()) break;
    const std::vector<Request> changes = Changes();
    return changes.empty() ? 0 : changes.front().frame;
}

bool GameAppFixture::Present() { return m_app->Present(true); }

}  // namespace testsupport
