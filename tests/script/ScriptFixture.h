// The application fixture for the scene-script tests: a real CMyApp on an
// empty program folder, a scripter that owns the objects under test, a
// game state registered while a test wants flags, and helpers that run a
// value or a command line through a statement reader.
#pragma once

#include <cstring>
#include <string>

#include "app/CMyApp.h"
#include "gameplay/Scene_GameMain.h"
#include "script/CSSCObject.h"
#include "script/CScene_SSCScripter.h"
#include "script/SSCTA.h"
#include "script/SSCVariables.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"

namespace scripttest {

class ScriptFixture : public testsupport::GameAppFixture {
public:
    ScriptFixture() : GameAppFixture(EmptyFolder()) { GetSSCVariables().clear(); }
    ~ScriptFixture() override {
        StopGame();
        GetSSCVariables().clear();
    }

    // A game runs: its state is the application's game state.
    Scene_GameMain& StartGame() {
        App().SetGameState(&m_game);
        return m_game;
    }
    void StopGame() { App().SetGameState(nullptr); }
    Scene_GameMain& Game() { return m_game; }

    // ReadInt over the text, as a statement operand.
    static int Value(const std::string& text, int def) {
        SSCTA reader;
        reader.SetText(text.data(), static_cast<int>(text.size()));
        return reader.ReadInt(def);
    }

    // The rest of a "cmd" line (what follows "->") run on the object; the
    // message text it threw, or "" when none.
    static std::string Cmd(CSSCObject* object, const std::string& rest) {
        SSCTA reader;
        reader.SetText(rest.data(), static_cast<int>(rest.size()));
        try {
            object->Call(reader);
        } catch (const char* message) {
            return message ? message : "(null)";
        }
        return "";
    }

    template <class T>
    T* Make(const char* type, const char* name) {
        return dynamic_cast<T*>(m_scripter.CreateObject(type, name));
    }

    CScene_SSCScripter& Scripter() { return m_scripter; }
    testsupport::LogRecorder& Log() { return m_log; }

private:
    testsupport::LogRecorder m_log;
    Scene_GameMain m_game;
    CScene_SSCScripter m_scripter;
};

}  // namespace scripttest
