// Scene 10: fills the stage from its data script STAD<stage>.dat on top of
// the playing scene: enemies, items, crystals, characters, lines and the
// stage values, line by line. An EVENT or CLEARSTRING line whose test holds
// starts the named event script (scene 9) and waits for it before the
// next line is read. At the end of the text it returns to the playing
// scene. While it is current the main loop neither presents nor waits, so
// a stage is set up within one pass unless an event shows a message.
//
// Parameter words: 0 the stage number, 1 the game state.
#pragma once

#include <cstdint>
#include <string>

#include "app/CScene.h"
#include "engine/SvFileReader.h"
#include "engine/SvSceneManager.h"
#include "engine/SvTextReader.h"

class Scene_GameMain;

class Scene_StageScript : public CScene {
public:
    // A line holds at most this many bytes less one; a longer line goes on
    // as the next.
    static constexpr int kLineBytes = 8192;
    // Flag numbers a condition may test: F000 to F900.
    static constexpr int kLastFlag = 900;

    Scene_StageScript() = default;
    ~Scene_StageScript() override = default;

    // Loads the stage's file from the material folder; a missing file
    // leaves an empty text (the stage stays empty). The return is always
    // left to Update: a return asked for here would be carried out inside
    // the playing scene's own call, before it is ready for it.
    void OnInit() override;
    // Runs lines until the text ends (then returns to the playing scene)
    // or an event script has been started.
    void Update() override;
    void Check() override {}
    // The playing scene below draws.
    void OnDraw(SvDIB* target) override { DrawParent(target); }
    // The next Update goes on with the line after the event line.
    void OnResume(int /*endedId*/) override {}

    // Starts the event script `name` at once on top of this scene.
    void RunEvent(const std::string& name);

private:
    // Carries out one line; true when it started an event script.
    bool RunLine(SvTextReader& line);
    // The stage table statements.
    void Enemy(SvTextReader& line);
    void Chara(SvTextReader& line);
    void Item(SvTextReader& line);
    void Crystal(SvTextReader& line);
    void Line(SvTextReader& line);
    // The condition of an EVENT line (its operands up to the event name).
    bool EventCondition(SvTextReader& line);
    // F<n>, or nullptr for a number outside the flags.
    const std::int32_t* FlagAt(int n) const;

    // Members in the order of the stage script scene.
    SvSceneManager::Param* m_params = nullptr;
    std::string m_eventName;  // the name scene 9 reads while it runs
    Scene_GameMain* m_game = nullptr;
    SvTextReader m_reader;    // over the whole file, kept between Updates
    SvFileReader m_file;
};
