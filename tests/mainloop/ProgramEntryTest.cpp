// The program entry on a scripted application: the crash check, sleep
// mode, DirectDraw, the restart loop, the orderly end and the handlers.
#include <algorithm>
#include <stdexcept>

#include "Fixture.h"
#include "app/SceneId.h"
#include "app/RunProgram.h"
#include "app/WinMain.h"
#include "platform/files/Paths.h"

namespace mainloop_test {
namespace {

using ProgramEntryTest = MainLoopTest;

// A scene 1 that returns at its first frame, so that a run ends in order.
void RegisterReturningOpening() {
    RegisterScene(SCENE_OPENING, {nullptr, [](ScriptedScene& s, int) { s.ReturnScene(); }});
}

// The two text cases are kept apart because they end differently: from OnInit the text is wrapped
// in the stop message and the marker ends at 0, while from window creation it is shown bare and
// the marker stays 1.
enum class Thrown { Nothing, TextInOnInit, TextInWindowCreation, Code210, Unknown };

struct HandlerCase {
    const char* name;
    int breakBefore;
    // Written as CanselSleepMode. With 1 the sleep question is not asked even though Break is 1.
    int cancelSleep;
    // 0 means that no answer is scripted for the run.
    int answer;  // to the first box
    Thrown thrown;
    // Concerns the sleep question only; that box is taken off the shown list before the rest is
    // compared with boxes.
    bool questionShown;
    bool gameRuns;
    std::vector<std::string> boxes;  // after the sleep question
    // 0 after an orderly end, but also after a message text from OnInit, so it does not simply
    // tell failure from success.
    int breakAfter;
};

TEST_F(ProgramEntryTest, CrashCheckAndHandlers) {
    const std::string stop =
        "－以下の理由によりシステムが停止されました－\n\n    Load Realm failed\n\n    OKを押すと終了します";
    const std::vector<HandlerCase> cases = {
        {"clean start", 0, 0, 0, Thrown::Nothing, false, true, {}, 0},
        {"crashed, No", 1, 0, IDNO, Thrown::Nothing, true, true, {}, 0},
        {"crashed, Yes: sleep mode", 1, 0, IDYES, Thrown::Nothing, true, false, {"終了しますか？"}, 0},
        {"crashed, question cancelled", 1, 1, 0, Thrown::Nothing, false, true, {}, 0},
        {"message text in OnInit", 1, 1, IDOK, Thrown::TextInOnInit, false, true, {stop}, 0},
        {"message text in window creation", 1, 1, IDOK, Thrown::TextInWindowCreation, false, false,
         {"メインウィンドウを作成できません"}, 1},
        {"integer code", 1, 1, IDOK, Thrown::Code210, false, true,
         {"- System Error: 210(0xd2) \n\nシステムを停止しました. 終了します.　　"}, 1},
        {"unknown exception, OK", 0, 0, IDOK, Thrown::Unknown, false, true, {kUnknownExceptionQuestion}, 1},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not once per case, so each case renews the
        // fixture itself; otherwise scenes, trace and recorded boxes of the previous case would
        // leak in. Tearing down first leaves the last SetUp to the framework's own TearDown.
        TearDown();
        SetUp();
        folder->Write("Setting.ini", "[System]\r\nCanselSleepMode=" + std::to_string(c.cancelSleep) +
                                         "\r\n[C++Exception]\r\nBreak=" + std::to_string(c.breakBefore) + "\r\n");
        if (c.answer) boxes->Answer(c.answer);
        // The type thrown decides the handling: const char* is a message text, int is a code, and
        // std::runtime_error ends in the unknown-exception question.
        switch (c.thrown) {
        case Thrown::TextInOnInit:
            RegisterScene(SCENE_OPENING,
                          {[](ScriptedScene&) { throw static_cast<const char*>("Load Realm failed"); }, nullptr});
            break;
        case Thrown::TextInWindowCreation:
            RegisterReturningOpening();
            host->throwOnCreate = [] { throw static_cast<const char*>("メインウィンドウを作成できません"); };
            break;
        case Thrown::Code210: RegisterScene(SCENE_OPENING, {[](ScriptedScene&) { throw 210; }, nullptr}); break;
        case Thrown::Unknown:
            RegisterScene(SCENE_OPENING, {[](ScriptedScene&) { throw std::runtime_error("x"); }, nullptr});
            break;
        // The sleep mode case registers the opening too, so a missing init1 in its trace shows
        // that the scene was available but not started.
        default: RegisterReturningOpening(); break;
        }

        // The result is 0 for the failures as well, so the cases are told apart by their boxes,
        // trace and marker.
        EXPECT_EQ(RunProgram(*host, SW_SHOW), 0);

        std::vector<std::string> shown = BoxTexts();
        bool asked = !shown.empty() && shown.front() == kSleepModeQuestion;
        EXPECT_EQ(asked, c.questionShown);
        if (asked) shown.erase(shown.begin());
        EXPECT_EQ(shown, c.boxes);
        // init1 is traced before the scene's own init callback runs, which is why cases that throw
        // in OnInit still count as running the game.
        EXPECT_EQ(TraceText().find("init1") != std::string::npos, c.gameRuns);
        EXPECT_EQ(Break(), c.breakAfter);
    }
}

TEST_F(ProgramEntryTest, TheQuestionsUseTheirIconsAndButtons) {
    folder->Write("Setting.ini", "[C++Exception]\r\nBreak=1\r\n");
    // Answers the sleep question. With Yes the run would enter sleep mode, and the scene that
    // raises the second box would not start.
    boxes->Answer(IDNO);
    RegisterScene(SCENE_OPENING, {[](ScriptedScene&) { throw std::runtime_error("x"); }, nullptr});
    RunProgram(*host, SW_SHOW);
    // Asserted, not just expected, because the lines below index both boxes.
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes->Boxes()[1].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONHAND));
    EXPECT_NE(std::find(host->logs.begin(), host->logs.end(), "C++Exception"), host->logs.end());
}

TEST_F(ProgramEntryTest, CancelPassesAnUnknownExceptionOnWithTheMarkerSet) {
    boxes->Answer(IDCANCEL);
    RegisterScene(SCENE_OPENING, {[](ScriptedScene&) { throw std::runtime_error("boom"); }, nullptr});
    EXPECT_THROW(RunProgram(*host, SW_SHOW), std::runtime_error);
    // A marker of 1 makes the next start ask about sleep mode, unless CanselSleepMode turns the
    // question off.
    EXPECT_EQ(Break(), 1);
}

// Every handler of the program entry closes DirectDraw, which is open by
// the time each of these is thrown.
TEST_F(ProgramEntryTest, TheHandlersReleaseDirectDraw) {
    enum Kind { kText, kCode, kUnknown };
    for (Kind kind : {kText, kCode, kUnknown}) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        static bool openWhenThrown;
        // The static keeps its value between kinds, so without this a true from the previous kind
        // could hide a throw that came too early.
        openWhenThrown = false;
        switch (kind) {
        case kText:
            // This kind needs no scene: the music folder is set after DirectDraw opens and before
            // scene 1 starts.
            host->throwOnMusicFolder = [this] {
                openWhenThrown = host->ddrawOn;
                throw static_cast<const char*>("t");
            };
            break;
        case kCode:
            RegisterScene(SCENE_OPENING, {[this](ScriptedScene&) {
                                              openWhenThrown = host->ddrawOn;
                                              throw 7;
                                          },
                                          nullptr});
            break;
        case kUnknown:
            // OK lets the handler finish and return 0; Cancel would pass the exception on out of
            // RunProgram.
            boxes->Answer(IDOK);
            RegisterScene(SCENE_OPENING, {[this](ScriptedScene&) {
                                              openWhenThrown = host->ddrawOn;
                                              throw std::runtime_error("x");
                                          },
                                          nullptr});
            break;
        }
        EXPECT_EQ(RunProgram(*host, SW_SHOW), 0);
        EXPECT_TRUE(openWhenThrown);
        EXPECT_FALSE(host->ddrawOn);
        // "ddraw-off" has nine characters, so the release must be the last thing traced.
        EXPECT_EQ(TraceText().substr(TraceText().size() - 9), "ddraw-off");
    }
    // A failure while the window is made comes before DirectDraw.
    TearDown();
    SetUp();
    host->throwOnCreate = [] { throw static_cast<const char*>("in creation"); };
    RunProgram(*host, SW_SHOW);
    EXPECT_NE(std::find(host->logs.begin(), host->logs.end(), "in creation"), host->logs.end());
    EXPECT_EQ(host->ddrawInits, 0);
}

TEST_F(ProgramEntryTest, StartUpOrder) {
    RegisterReturningOpening();
    EXPECT_EQ(RunProgram(*host, SW_SHOW), 0);
    // One pump comes before DirectDraw opens, then each frame pumps, updates and presents. The
    // scene returns during update1, yet that frame is still presented, and delete1 follows only
    // after the next pump.
    EXPECT_EQ(TraceText(), "create show pump ddraw init1 pump update1 present pump delete1 ddraw-off");
    EXPECT_EQ(host->style, 0x00CA0000u);
    // rfind from position 0 matches a prefix only; the size check then demands more text after
    // those six letters.
    EXPECT_EQ(host->caption.rfind("Ombrel", 0), 0u);
    EXPECT_GT(host->caption.size(), 6u);
    EXPECT_EQ(host->musicFolder, platform::ProgramDirectory() + "material\\");
    EXPECT_EQ(Break(), 0);
}

TEST_F(ProgramEntryTest, WithDDrawZeroDirectDrawIsNeverOpened) {
    folder->Write("Setting.ini", "[DirectDraw]\r\nDDraw=0\r\n");
    RegisterReturningOpening();
    RunProgram(*host, SW_SHOW);
    // Counts the openings, since ddrawOn is false after an ordinary run too.
    EXPECT_EQ(host->ddrawInits, 0);
}

TEST_F(ProgramEntryTest, ARestartRunsTheScenesAgainFromSceneOne) {
    static int runs;
    static std::vector<int> seen;
    // Statics outlive the test body, so both are set back in case the test is repeated in one
    // process.
    runs = 0;
    seen.clear();
    // Each run starts with an all-zero parameter block.
    RegisterScene(SCENE_OPENING, {[](ScriptedScene& s) {
                                      ++runs;
                                      seen.push_back(s.GetManager()->GetParams()[3]);
                                      // Leaves a mark for the next run to find: the first run
                                      // reads 0 and stores 1, and if the block were carried over,
                                      // seen would be {0, 1}.
                                      s.GetManager()->GetParams()[3] = runs;
                                  },
                                  [this](ScriptedScene& s, int) {
                                      // Only the first run asks for a restart; the second returns
                                      // its scene, which ends the program.
                                      if (runs == 1) host->RequestRestart(true);
                                      else s.ReturnScene();
                                  }});
    EXPECT_EQ(RunProgram(*host, SW_SHOW), 0);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
    // One reset for two runs: the timer is reset for the restart, not for the first start.
    EXPECT_EQ(host->timerResets, 1);
    EXPECT_NE(std::find(host->logs.begin(), host->logs.end(), "※AllScene Restart"), host->logs.end());
    EXPECT_FALSE(host->IsRestartRequested());
    EXPECT_EQ(Break(), 0);
}

TEST_F(ProgramEntryTest, ALoopWithoutSceneCanBeResetAndClosed) {
    // The count n goes on across the restart, so the restart is asked for once, at 2, and the
    // close comes at 4. If it began again at 1, each run would restart at its second frame.
    host->onPresent = [this](int n) {
        if (n == 2) host->RequestRestart(true);
        if (n == 4) host->QueueClose();
    };
    EXPECT_EQ(RunProgram(*host, SW_SHOW), 0);
    EXPECT_EQ(host->presents, 4);
    // The undefined-scene box appears once per run, first start and restart, and the closing
    // question comes last.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"CMySceneFactory::CreateScene シーン未定義",
                                                    "CMySceneFactory::CreateScene シーン未定義", "終了しますか？"}));
    EXPECT_EQ(Break(), 0);
}

TEST_F(ProgramEntryTest, SleepModeShowsItsNoticeAndWaitsBetweenPumps) {
    folder->Write("Setting.ini", "[System]\r\nMenuMode=3\r\n[C++Exception]\r\nBreak=1\r\n");
    boxes->Answer(IDYES);
    host->closeAfterWaits = 3;
    RegisterReturningOpening();
    EXPECT_EQ(RunProgram(*host, SW_SHOW), 0);
    EXPECT_EQ(host->texts, (std::vector<std::string>{"20,60,16,255,255,255:<Sleep Mode>",
                                                     "20,80,16,255,255,255:ゲームを停止しています",
                                                     "20,100,16,255,255,255:設定を変更した後、いったん終了して再実行して下さい."}));
    // The notice is drawn and blitted once, before the waiting starts. Each of the three waits is
    // followed by a pump, and the last pump meets the close; no scene, present or DirectDraw step
    // appears.
    EXPECT_EQ(TraceText(), "create show pump box blit pump wait pump wait pump wait pump closed");
    EXPECT_NE(std::find(host->logs.begin(), host->logs.end(), "Enter Sleep Mode"), host->logs.end());
    EXPECT_EQ(host->ddrawInits, 0);
    EXPECT_EQ(Break(), 0);
    // The marker goes back to 0 in this same file, and that write must leave the other settings
    // alone.
    EXPECT_NE(folder->Read("Setting.ini").find("MenuMode=3"), std::string::npos);
}

}  // namespace
}  // namespace mainloop_test
