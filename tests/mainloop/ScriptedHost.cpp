/*
 * Drives the main loop from a test and records its steps as words in one list. RegisterScene
 * stores a script under an identifier and registers a constructor for it; the scene object made
 * from that looks its script up again at each init and update. A posted close waits in the message
 * queue until PumpMessages dispatches it to MainProc, which asks and then sets the host's quit
 * flag. The trace and the scripts are shared by the whole process, so they have to be cleared
 * between tests.
 */
#include "ScriptedHost.h"

#include <map>

#include "app/CMySceneFactory.h"
#include "platform/window/AppState.h"
#include "platform/window/Dialog.h"
#include "platform/window/Messages.h"
#include "platform/files/ProfileFile.h"
#include "platform/files/ProgramFolder.h"

namespace mainloop_test {
namespace {

std::map<int, SceneScript>& Scripts() {
    static std::map<int, SceneScript> s;
    return s;
}

// Takes no arguments, so the identifier has to be part of the function itself: one instance for
// each id.
template <int Id>
CScene* Make() {
    return new ScriptedScene(Id);
}

// Expands the sequence 0 to SCENE_COUNT - 1 into a table in which entry 1 is &Make<1>. The id
// indexes it directly and must lie in that range.
template <int... Ids>
CMySceneFactory::Constructor ConstructorFor(int id, std::integer_sequence<int, Ids...>) {
    CMySceneFactory::Constructor table[] = {&Make<Ids>...};
    return table[id];
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<ScriptedHost*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (msg == WM_CLOSE && host) {
        // As the application's window procedure: ask, unless the program
        // is ending from outside.
        if (!host->quit && !platform::QuitRequested()) {
            // Returning 0 after a refusal keeps the message from DefWindowProc, which would
            // destroy the window on WM_CLOSE.
            if (MessageBoxA(hwnd, "終了しますか？", "test", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
        }
        host->quit = true;
        Trace().push_back("closed");
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

std::string TraceText() {
    std::string s;
    for (const auto& e : Trace()) {
        if (!s.empty()) s += ' ';
        s += e;
    }
    return s;
}

ScriptedScene::~ScriptedScene() { Trace().push_back("delete" + std::to_string(m_id)); }

void ScriptedScene::OnInit() {
    // Written before the callback runs, so a step that throws still appears in the trace.
    Trace().push_back("init" + std::to_string(m_id));
    auto& s = Scripts()[m_id];
    if (s.onInit) s.onInit(*this);
}

void ScriptedScene::Update() {
    Trace().push_back("update" + std::to_string(m_id));
    // Counted before the call, so the first update passes 1. The count belongs to the object: a
    // scene built anew starts over.
    ++m_updates;
    auto& s = Scripts()[m_id];
    if (s.onUpdate) s.onUpdate(*this, m_updates);
}

void ScriptedScene::OnDraw(SvDIB* target) { Trace().push_back(target ? "draw" + std::to_string(m_id) : "nodraw"); }

void ScriptedScene::OnResume(int endedId) {
    Trace().push_back("resume" + std::to_string(m_id) + "<" + std::to_string(endedId));
}

void RegisterScene(int id, SceneScript script) {
    Scripts()[id] = std::move(script);
    CMySceneFactory::Register(id, ConstructorFor(id, std::make_integer_sequence<int, SCENE_COUNT>{}));
}

void ResetScenes() {
    Scripts().clear();
    CMySceneFactory::ClearRegistrations();
}

std::string SettingsPath() { return platform::ProgramFolderUtf8() + "Setting.ini"; }

ScriptedHost::ScriptedHost() = default;

// The window may never have been created, or may be gone already.
ScriptedHost::~ScriptedHost() {
    if (window && IsWindow(window)) DestroyWindow(window);
}

// Empties the whole queue even after quit is set. The flag is never cleared here, so once set each
// later call returns true as well.
bool ScriptedHost::PumpMessages() {
    Trace().push_back("pump");
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) quit = true;
        else DispatchMessage(&m);
    }
    return quit;
}

bool ScriptedHost::Present(bool) {
    Trace().push_back("present");
    ++presents;
    // Runs before the result is taken, so the callback can still queue the answer for this very
    // present.
    if (onPresent) onPresent(presents);
    if (presentResults.empty()) return true;
    bool r = presentResults.front();
    presentResults.pop_front();
    return r;
}

int ScriptedHost::ErrorBox(const char* text, UINT flags) {
    Trace().push_back("errorbox");
    return MessageBoxA(window, text, caption.c_str(), flags);
}

void ScriptedHost::CreateMainWindow(DWORD, DWORD s, const char* c) {
    Trace().push_back("create");
    style = s;
    caption = c;
    // The style and caption are already stored when this throws, but window stays null.
    if (throwOnCreate) throwOnCreate();
    window = platform::CreateMessageWindow(&MainProc, reinterpret_cast<LONG_PTR>(this));
}

void ScriptedHost::WaitMessage() {
    Trace().push_back("wait");
    ++waits;
    // Returns at once instead of blocking. With closeAfterWaits at 1 the first wait posts the
    // close and each later one posts another; 0 turns this off.
    if (closeAfterWaits && waits >= closeAfterWaits) QueueClose();
}

int ScriptedHost::MessageBox(const char* text, UINT flags) {
    Trace().push_back("box");
    int answer = MessageBoxA(window, text, caption.c_str(), flags);
    ++timerResets;
    return answer;
}

int ScriptedHost::GetInt(const char* key, int def) { return platform::GetProfileInt(SettingsPath(), section, key, def); }

void ScriptedHost::WriteInt(const char* key, int value) {
    platform::WriteProfileString(SettingsPath(), section, key, std::to_string(value));
}

bool ScriptedHost::InitDDraw() {
    Trace().push_back("ddraw");
    ++ddrawInits;
    ddrawOn = true;
    return true;
}

void ScriptedHost::ReleaseDDraw() {
    // A release while DirectDraw is off leaves no trace entry.
    if (ddrawOn) Trace().push_back("ddraw-off");
    ddrawOn = false;
}

void ScriptedHost::DrawText(SvDIB*, int x, int y, int size, int red, int green, int blue, const char* text) {
    // A call with 8, 16, size 12, colour 255, 0, 0 and text "A" is kept as "8,16,12,255,0,0:A".
    texts.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(size) + "," +
                    std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + ":" + text);
}

void ScriptedHost::QueueClose() { PostMessage(window, WM_CLOSE, 0, 0); }

}  // namespace mainloop_test
