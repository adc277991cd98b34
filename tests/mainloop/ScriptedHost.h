// Seams for the program entry and the main loop: scenes registered under
// any identifier that follow a per-test script, and a scripted application
// (message pump on a real message window, presents that never wait,
// Setting.ini read and written in the temporary program folder, boxes
// through the dialog recorder). Every step lands in one trace.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/CScene.h"
#include "app/ProgramHost.h"
#include "engine/SvDIB.h"

namespace mainloop_test {

// What happened, in order: "init1", "update1", "draw1", "resume1<10",
// "delete1", "pump", "present", ...
std::vector<std::string>& Trace();
// The trace joined with blanks.
std::string TraceText();

class ScriptedScene;
// Called at each step of a scene of that identifier (n counts the calls of
// that step of that scene object, from 1).
struct SceneScript {
    std::function<void(ScriptedScene&)> onInit;
    std::function<void(ScriptedScene&, int n)> onUpdate;
};

class ScriptedScene : public CScene {
public:
    explicit ScriptedScene(int id) : m_id(id) {}
    ~ScriptedScene() override;
    void OnInit() override;
    void Update() override;
    void OnDraw(SvDIB* target) override;
    void OnResume(int endedId) override;
    int Id() const { return m_id; }

private:
    int m_id;
    int m_updates = 0;
};

// Registers the scripted scene under id with this script; Reset clears
// every registration and script.
void RegisterScene(int id, SceneScript script = {});
void ResetScenes();

class ScriptedHost : public ProgramHost {
public:
    ScriptedHost();
    ~ScriptedHost() override;

    // MainLoopHost
    bool PumpMessages() override;
    bool IsRestartRequested() override { return restart; }
    void RequestRestart(bool r) override { restart = r; }
    int GetDrawSkip() override { return drawSkip; }
    SvDIB* GetBackSurface() override { return &back; }
    bool Present(bool pauseWhileInactive) override;
    int ErrorBox(const char* text, UINT flags) override;
    void Log(const char* text) override { logs.emplace_back(text); }

    // ProgramHost
    void CreateMainWindow(DWORD exStyle, DWORD style, const char* caption) override;
    HWND GetMainWindow() override { return window; }
    void ShowMainWindow(int) override { Trace().push_back("show"); }
    void WaitMessage() override;
    int MessageBox(const char* text, UINT flags) override;
    void SetSection(const char* s) override { section = s; }
    int GetInt(const char* key, int def) override;
    void WriteInt(const char* key, int value) override;
    bool InitDDraw() override;
    void ReleaseDDraw() override;
    void SetMusicDirectory(const char* folder) override {
        musicFolder = folder;
        if (throwOnMusicFolder) throwOnMusicFolder();
    }
    void ResetFrameTimer() override { ++timerResets; }
    void DrawText(SvDIB* target, int x, int y, int size, int red, int green, int blue, const char* text) override;
    void DrawBackSurfaceToWindow() override { Trace().push_back("blit"); }

    // Posts WM_CLOSE to the main window, as the close box does.
    void QueueClose();

    // Script.
    int drawSkip = 0;
    std::deque<bool> presentResults;  // then true
    std::function<void()> throwOnCreate;
    // Called when the music folder is set: after DirectDraw was switched on,
    // before the scenes run.
    std::function<void()> throwOnMusicFolder;
    // Called with the number of presents so far, after each present.
    std::function<void(int)> onPresent;
    // Ends sleep mode after this many waits.
    int closeAfterWaits = 1;

    // State seen by the tests.
    bool restart = false;
    SvDIB back;
    HWND window = nullptr;
    std::string caption;
    DWORD style = 0;
    std::string section = "System";
    std::string musicFolder;
    std::vector<std::string> logs;
    std::vector<std::string> texts;  // DrawText calls
    int presents = 0;
    int waits = 0;
    int timerResets = 0;
    int ddrawInits = 0;
    bool ddrawOn = false;
    bool quit = false;
};

// Setting.ini of the temporary program folder.
std::string SettingsPath();

}  // namespace mainloop_test
