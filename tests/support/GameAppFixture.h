// The game's application object for one test, headless: a real CMyApp over
// the platform fakes (fake clock, silent MIDI device, presentation device
// that shows nothing, recorded message boxes, no display modes or joystick
// of the machine), on a temporary program folder that holds the laid-out
// sample, a fixture folder the test names, or nothing. It creates the main
// window, shows it active, points the music player at the material folder
// and sets the global application pointer; a real scene factory and scene
// manager run scenes frame by frame into the back surface, with key input
// given as system key events. Everything is torn down in order at the end.
//
// Use it as a GoogleTest fixture (TEST_F(GameAppFixture, ...) or a class
// derived from it) or as a plain object inside a test.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/SvSceneManager.h"
#include "support/DialogRecorder.h"
#include "support/FakeClock.h"
#include "support/FakeDisplays.h"
#include "support/FakeMidiDevice.h"
#include "support/FakePresentDevice.h"
#include "support/SdlInput.h"
#include "support/TempProgramFolder.h"

class CMyApp;
class CMySceneFactory;
class SvDIB;

namespace testsupport {

class GameAppFixture : public ::testing::Test {
public:
    // What the program folder holds when the application starts.
    struct Content {
        enum Kind { Sample, Empty, Folder };
        Kind kind = Sample;
        // Kind Folder: a folder copied whole into the program folder; a
        // relative name is taken below tests/data.
        std::string folder;
        // Files written after the layout (UTF-8 relative name, bytes), e.g.
        // a Setting.ini of the test's own.
        std::vector<std::pair<std::string, std::string>> files;
    };
    static Content SampleData() { return Content{}; }
    static Content EmptyFolder() { return Content{Content::Empty, {}, {}}; }
    static Content FixtureFolder(const std::string& folder) { return Content{Content::Folder, folder, {}}; }

    // A request the scene manager was given, with the frame that posted it
    // (0 before the first frame).
    struct Request {
        int frame;
        int kind;  // SvSceneManager::RequestKind
        int id;    // -1 for return and quit
    };

    GameAppFixture();
    explicit GameAppFixture(const Content& content);
    ~GameAppFixture() override;
    GameAppFixture(const GameAppFixture&) = delete;
    GameAppFixture& operator=(const GameAppFixture&) = delete;

    CMyApp& App() { return *m_app; }
    SvSceneManager& Manager();
    CMySceneFactory& Factory() { return *m_factory; }
    SvDIB& Back();
    TempProgramFolder& Folder() { return m_folder; }
    FakeClock& Clock() { return m_clock; }
    FakeMidiDevice& Midi() { return m_midi; }
    DialogRecorder& Dialogs() { return m_dialogs; }
    FakePresentDevice& Device() { return m_device; }

    // The scene factory's table holds the shared scene components and the
    // front-end scenes; a test enters stubs or its own scenes with
    // CMySceneFactory::Register. The table is emptied again at the end.

    // The first scene, made at once (the main loop's ChangeSceneNow). True
    // when it already asks to end.
    bool Start(int sceneId);
    // One scene frame, after pumping window messages as the main loop does:
    // drawn into the back surface, or logic only. True = quit.
    bool Frame(bool drawn = true);
    // `count` frames, or fewer when one reports quit (then true).
    bool RunFrames(int count, bool drawn = true);
    // Frames until the scene id is `id` or `limit` frames ran; the number of
    // the frame after which it was, or 0.
    int RunUntilScene(int id, int limit);
    // Frames until the first change request or `limit` frames; the number
    // of the frame that posted it, or 0.
    int RunUntilChange(int limit);
    // Frames run since the start (the number of the last frame).
    int FrameNumber() const { return m_frame; }
    // Shows the frame and waits for the frame time, as the main loop does
    // after a drawn frame; true when the next frame is to be drawn.
    bool Present();

    // Key input as the system delivers it: the key goes down or up before
    // the next frame reads it.
    void KeyDown(SDL_Scancode key) { PushKey(key, true); }
    void KeyUp(SDL_Scancode key) { PushKey(key, false); }
    // A key pressed for one frame: down before it, up after it.
    bool FrameWithKey(SDL_Scancode key, bool drawn = true);
    // Key events given by frame number (from 1): before frame `frame` runs.
    struct KeyEvent {
        int frame;
        SDL_Scancode key;
        bool down;
    };
    bool RunFrames(int count, const std::vector<KeyEvent>& keys, bool drawn = true);

    const std::vector<Request>& Requests() const { return m_requests; }
    // The change requests alone.
    std::vector<Request> Changes() const;

    // Deletes every scene (the manager goes, as at the end of a run of the
    // main loop); a new manager is made for the next Start.
    void EndScenes();

private:
    class RecordingManager;
    class NoJoysticks;
    void Build(const Content& content);
    void Dismantle();
    void TestBody() override {}

    // SDL's dummy video driver, unless the test's environment named one.
    struct DummyVideo {
        DummyVideo();
    } m_dummyVideo;
    SdlVideoSession m_sdl;
    TempProgramFolder m_folder;
    FakeClock m_clock;
    DialogRecorder m_dialogs;
    FakePresentDevice m_device;
    FakeMidiDevice m_midi;
    FakeDisplays m_displays;
    std::unique_ptr<NoJoysticks> m_joysticks;
    std::unique_ptr<CMyApp> m_app;
    std::unique_ptr<CMySceneFactory> m_factory;
    std::unique_ptr<RecordingManager> m_manager;
    std::vector<Request> m_requests;
    int m_frame = 0;
};

}  // namespace testsupport
