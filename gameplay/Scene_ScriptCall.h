// Scene 9: runs one event script of the realm's script table ("SCRIPT_" and
// the event's name) on top of the scene that started it: the stage script,
// the playing scene or another event script. It changes the game state
// directly, and yields whenever it hands control to another scene: a
// message window (it goes on after the message), a MOVE branch (it goes on
// after the branch), a conditional branch (it ends when the branch
// returns) and the ending (it never comes back). While it is the current
// scene the main loop neither presents nor waits, so a script runs to its
// next yield within one pass.
//
// Parameter words: 0 the name (a std::string that lives while this scene
// runs), 1 the game state, 4 the nesting depth (0 for a script the game or
// the stage script starts, one more for each branch).
#pragma once

#include <cstdint>
#include <string>

#include "app/CScene.h"
#include "engine/SvSceneManager.h"
#include "engine/SvTextReader.h"

class Scene_GameMain;

class Scene_ScriptCall : public CScene {
public:
    // Branches deeper than this count as returned at once: a script that
    // branches into itself would otherwise add a scene a pass until memory
    // runs out.
    static constexpr int kMaxDepth = 1000;
    // Flag numbers the statements accept: F000 to F900.
    static constexpr int kLastFlag = 900;

    Scene_ScriptCall() = default;
    ~Scene_ScriptCall() override = default;

    // Looks the script up (a name without an entry gets an empty one) and
    // ends at once when it is shorter than 4 bytes.
    void OnInit() override;
    // Runs the script to its end or to its next yield.
    void Update() override;
    void Check() override {}
    // The scene below draws.
    void OnDraw(SvDIB* target) override { DrawParent(target); }
    // The nesting depth goes down by one; after a conditional branch this
    // scene ends too, otherwise the next Update goes on after the statement
    // that called.
    void OnResume(int endedId) override;

    // Executes statements until the text ends (true) or a statement hands
    // control to another scene (false).
    bool RunEventScript();
    // Starts "SCRIPT_" + label at once on top of this scene, one level
    // deeper. False when the branch has returned already: at the depth cap
    // nothing is started, and a script that is missing or too short ends
    // inside the call.
    bool EventGosub(const std::string& label);
    // A SET operand: "F" or "f" and a number n (and its comma) give F<n>
    // for n from 0 to 900, `def` otherwise; anything else gives `def` and
    // is left to be read again.
    std::int32_t FlagOperand(SvTextReaderBase& reader, std::int32_t def);

private:
    // What a statement leaves the loop to do.
    enum class Step { Continue, Yield, NoStatement };
    // Carries out the statement the keyword starts (its operands follow at
    // the reader's cursor); NoStatement for a token that is none.
    Step RunStatement(const std::string& keyword);
    // The statements' bodies (Scene_ScriptCallStatements.cpp).
    struct Statements;

    // Calls a scene: at once with this scene kept below it (false when it
    // has ended inside the call and this scene is current again), or
    // deferred in place of this scene.
    bool Call(int sceneId, bool deferred);

    // The trace lines, indented by one "." per nesting level.
    std::string Indent() const;
    void Trace(const std::string& text) const;
    std::int32_t Depth() const;
    // Ends this scene; "return" is traced inside a branch.
    void Finish();

    // Members in the order of the event script scene.
    SvSceneManager::Param* m_params = nullptr;
    const std::string* m_name = nullptr;
    Scene_GameMain* m_game = nullptr;
    SvTextReader m_reader;
    // The entry in the application's realm table. The table only changes
    // when a realm is loaded, which a warp does from the playing scene's
    // own frame, never while a script scene is on the stack.
    const std::string* m_script = nullptr;
    std::string m_branchLabel;
    std::uint8_t m_branched = 0;

    // The text of the last MESSAGE, whose address parameter word 0 holds:
    // it stays valid while this scene lives.
    std::string m_message;

    // Set while this scene is inside one of its own scene calls: a branch
    // that ends at once resumes it there, and it must not ask to end then,
    // since the manager would delete it before the call has come back.
    std::uint8_t m_calling = 0;
};
