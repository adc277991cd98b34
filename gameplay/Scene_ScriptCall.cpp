// The event script scene's life on the scene stack: the look-up of its
// script, the interpreter's loop, branches and resumes. The statements
// themselves are in Scene_ScriptCallStatements.cpp.
#include "Scene_ScriptCall.h"

#include <algorithm>

#include "ReadToken.h"
#include "Scene_GameMain.h"
#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "app/SceneId.h"

namespace {

constexpr int kWordName = 0;
constexpr int kWordGame = 1;
constexpr int kWordDepth = 4;
// Shorter scripts are not run at all.
constexpr std::size_t kShortestScript = 4;

}  // namespace

void Scene_ScriptCall::OnInit() {
    m_branched = 0;
    m_calling = 0;
    m_script = nullptr;
    SvSceneManager* manager = GetManager();
    if (!manager) return;
    m_params = manager->GetParams();
    m_name = reinterpret_cast<const std::string*>(m_params[kWordName]);
    m_game = Scene_GameMain::FromParam(m_params[kWordGame]);

    CMyApp& app = GetMyApp();
    const std::string key = "SCRIPT_" + (m_name ? *m_name : std::string());
    // A name without an entry gets an empty one.
    m_script = &app.GetRealmTable()[key];
    Trace("Call " + key + " " + *m_script);
    // Every statement works on the game state: without one nothing runs.
    if (m_script->size() < kShortestScript || !m_game) {
        m_script = nullptr;
        Finish();
        return;
    }
    m_reader.SetText(m_script->data(), static_cast<int>(m_script->size()));
}

void Scene_ScriptCall::Update() {
    if (RunEventScript()) Finish();
}

void Scene_ScriptCall::OnResume(int /*endedId*/) {
    // Lowered after every scene this one called, messages included.
    if (m_params) --m_params[kWordDepth];
    if (!m_branched) return;
    // Inside its own call the statement that branched ends the scene once
    // the call is back.
    if (m_calling) return;
    Finish();
}

bool Scene_ScriptCall::RunEventScript() {
    if (!m_script) return true;
    std::string token;
    for (;;) {
        if (m_reader.IsEnd()) return true;
        ReadToken(m_reader, token);
        // Tokens that are no statement (stray numbers, empty tokens) are
        // skipped.
        if (RunStatement(token) == Step::Yield) return false;
    }
}

bool Scene_ScriptCall::EventGosub(const std::string& label) {
    m_branchLabel = label;
    SvSceneManager* manager = GetManager();
    if (!manager || !m_params) return false;
    if (m_params[kWordDepth] >= kMaxDepth) {
        Trace("  nesting limit: SCRIPT_" + label + " is not called");
        return false;
    }
    m_params[kWordName] = reinterpret_cast<SvSceneManager::Param>(&m_branchLabel);
    m_params[kWordGame] = m_game->ToParam();
    ++m_params[kWordDepth];
    return Call(SCENE_SCRIPTCALL, false);
}

bool Scene_ScriptCall::Call(int sceneId, bool deferred) {
    SvSceneManager* manager = GetManager();
    if (!manager) return false;
    if (deferred) {
        manager->CallScene(sceneId);
        return true;
    }
    m_calling = 1;
    manager->CallSceneKeepNow(sceneId);
    m_calling = 0;
    // A scene that ended inside the call has resumed this one already.
    return manager->GetScene() != this;
}

std::int32_t Scene_ScriptCall::FlagOperand(SvTextReaderBase& reader, std::int32_t def) {
    if (reader.SkipBlanks()) return def;
    const char c = *reader.GetCursor();
    if (c != 'F' && c != 'f') return def;
    reader.Skip(1);
    // "F" without a number names no flag.
    int n = -1;
    reader.ReadValueComma(n, -1);
    if (n < 0 || n > kLastFlag || !m_game) return def;
    return m_game->Flag[n];
}

std::int32_t Scene_ScriptCall::Depth() const {
    if (!m_params) return 0;
    const SvSceneManager::Param depth = m_params[kWordDepth];
    return static_cast<std::int32_t>(std::clamp<SvSceneManager::Param>(depth, -kMaxDepth - 1, kMaxDepth + 1));
}

std::string Scene_ScriptCall::Indent() const {
    const std::int32_t depth = Depth();
    return std::string(depth > 0 ? static_cast<std::size_t>(depth) : 0, '.');
}

void Scene_ScriptCall::Trace(const std::string& text) const { GetMyApp().Log((Indent() + text).c_str()); }

void Scene_ScriptCall::Finish() {
    if (Depth() > 0) Trace("return");
    ReturnScene();
}
