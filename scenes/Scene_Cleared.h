// Scene 15, the last scene of a cleared game: it works out the clear check
// code from the play time, the route and the crystals collected, appends
// one entry to the result log record.dat and shows the same values on a
// "CONGRATULATION!!" screen until Esc restarts the whole scene loop.
//
// The playing scene stays suspended below the ending scenes, so the game
// state is still there to read (CMyApp::GetGameState). On leaving, the
// parameter words 12 and 13 hold 4 and 1: the mark that makes a playing
// scene that resumes below end too.
#pragma once

#include <cstdint>
#include <string>

#include "app/CScene.h"
#include "engine/SvDIB.h"

class Scene_GameMain;

class Scene_Cleared : public CScene {
public:
    static constexpr int kCodeBytes = 64;
    static constexpr int kBackOpacity = 50;
    static const char* const kRecordFile;
    static const char* const kFace;
    static const char* const kFrame;
    static const char* const kFrameBack;
    static const char* const kSeparator;
    static const char* const kEngineBanner;

    Scene_Cleared();
    ~Scene_Cleared() override;

    void OnInit() override;
    void Update() override;
    void OnDraw(SvDIB* target) override;

    // Fills the code field from the game state's values.
    void MakeClearCode();

    // The values shown and written.
    std::int32_t GetRoute() const { return m_route; }
    std::int64_t GetClearTime() const { return m_clearTime; }
    std::int64_t GetCrystals() const { return m_crystals; }
    const char* GetCode() const { return m_code; }

    // The seven lines of one record entry, each ending in CR LF, for this
    // time stamp.
    std::string RecordEntry(int year, int month, int day, int hour, int minute, int second) const;

private:
    // Appends the entry to record.dat, or leaves the file as it was.
    void WriteRecord();

    // Fields in order.
    SvSceneManager::Param* m_params = nullptr;
    Scene_GameMain* m_game = nullptr;
    char m_code[kCodeBytes] = {};
    SvDIB m_face;
    SvDIB m_frame;
    SvDIB m_frameBack;

    // The values of the game state, read once.
    std::int32_t m_route = 0;
    std::int64_t m_clearTime = 0;
    std::int64_t m_crystals = 0;
    // Esc counts only once it was seen up in this scene: the key that
    // answered the epilogue may still be held when this scene starts.
    bool m_escapeReleased = false;
};
