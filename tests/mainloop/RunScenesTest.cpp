// The main loop's order within a pass, driven with scripted scenes.
#include "app/RunScenes.h"

#include "Fixture.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"

namespace mainloop_test {
namespace {

using RunScenesTest = MainLoopTest;

// A quit in a logic-only frame takes a shorter way out than one in a drawn frame: no present and
// no further pump come before the delete. DrawSkipIsReadAnewForEveryFrame quits in a drawn frame
// and expects "present pump" in between.
TEST_F(RunScenesTest, QuitInALogicOnlyFrameEndsThePassBeforeItsDrawnFrame) {
    host->drawSkip = 1;
    RegisterScene(SCENE_OPENING, {nullptr, [](ScriptedScene& s, int n) {
                                      if (n == 3) s.GetManager()->Quit();
                                  }});
    RunScenes(*host);
    // Pass 1: a logic-only frame and a drawn one, presented; pass 2: the
    // logic-only frame asks to quit, and nothing of that pass follows it.
    EXPECT_EQ(TraceText(), "init1 pump update1 update1 draw1 present pump update1 delete1");
}

// A skip of 2 would give three updates before the draw. Update 1 sets it to 0, so the second frame
// is already the drawn one. Pass 2 then has a single frame, whose quit leaves out the draw but not
// the present.
TEST_F(RunScenesTest, DrawSkipIsReadAnewForEveryFrame) {
    host->drawSkip = 2;
    RegisterScene(SCENE_OPENING, {nullptr, [this](ScriptedScene& s, int n) {
                                      if (n == 1) host->drawSkip = 0;  // as the window menu does mid-pass
                                      if (n == 3) s.GetManager()->Quit();
                                  }});
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "init1 pump update1 update1 draw1 present pump update1 present pump delete1");
}

// After the false answer the next frame does not call OnDraw at all; a call with a null target
// would show as "nodraw". The third update has no draw for another reason: it quits.
TEST_F(RunScenesTest, ASkippedFrameRunsWithoutTarget) {
    host->presentResults = {false, true};
    RegisterScene(SCENE_OPENING, {nullptr, [](ScriptedScene& s, int n) {
                                      if (n == 3) s.GetManager()->Quit();
                                  }});
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "init1 pump update1 draw1 present pump update1 present pump update1 present pump delete1");
}

TEST_F(RunScenesTest, ReturningFromTheOnlySceneEndsTheLoop) {
    RegisterScene(SCENE_OPENING, {nullptr, [](ScriptedScene& s, int n) {
                                      if (n == 2) s.ReturnScene();
                                  }});
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "init1 pump update1 draw1 present pump update1 present pump delete1");
}

TEST_F(RunScenesTest, ACloseQueuedBetweenPassesRunsNoFurtherFrame) {
    // QueueClose posts to this window, so it has to exist before the run.
    host->CreateMainWindow(0, 0, "t");
    boxes->Answer(IDCANCEL);  // the first close is refused
    RegisterScene(SCENE_OPENING, {nullptr, [this](ScriptedScene&, int n) {
                                      // Each request waits in the queue for the next pass's pump.
                                      // The one from update 1 meets the Cancel answer and pass 2
                                      // still runs its frame; the one from update 2 is accepted in
                                      // pass 3, so no third update follows.
                                      if (n == 1 || n == 2) host->QueueClose();
                                  }});
    // CreateMainWindow has put "create" in the trace.
    Trace().clear();
    RunScenes(*host);
    EXPECT_EQ(TraceText(),
              "init1 pump update1 draw1 present pump update1 draw1 present pump closed delete1");
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[0], "終了しますか？");
}

// The frame that makes the request is still drawn and presented. The flag stays set after the run,
// so a caller can tell a restart from an ordinary end.
TEST_F(RunScenesTest, ARestartRequestTakesEffectAtTheTopOfTheNextPass) {
    RegisterScene(SCENE_OPENING, {nullptr, [this](ScriptedScene&, int n) {
                                      if (n == 1) host->RequestRestart(true);
                                  }});
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "init1 pump update1 draw1 present pump delete1");
    EXPECT_TRUE(host->IsRestartRequested());
}

// CallScene deletes the calling scene and ReturnScene has it built anew, hence the second init1
// and the resume1 with the ended id. The calling frame is still presented; the overlay's three
// frames are not.
TEST_F(RunScenesTest, NothingIsPresentedWhileAScriptOverlayIsCurrent) {
    for (int overlay : {SCENE_SCRIPTCALL, SCENE_STAGESCRIPT}) {
        SCOPED_TRACE(overlay);
        Trace().clear();
        ResetScenes();
        // The rebuilt scene counts n from 1 again, so n cannot tell the first visit from the
        // second; this flag outlives the scene and does. A static is initialised only once, hence
        // the assignment for each overlay.
        static bool called;
        called = false;
        RegisterScene(SCENE_OPENING, {nullptr, [overlay](ScriptedScene& s, int n) {
                                          if (!called) {
                                              called = true;
                                              s.GetManager()->CallScene(overlay);
                                          } else if (n == 2) {
                                              s.GetManager()->Quit();
                                          }
                                      }});
        RegisterScene(overlay, {nullptr, [](ScriptedScene& s, int n) {
                                    if (n == 3) s.ReturnScene();
                                }});
        host->presents = 0;
        RunScenes(*host);
        std::string id = std::to_string(overlay);
        EXPECT_EQ(TraceText(), "init1 pump update1 present pump delete1 init" + id + " update" + id + " draw" + id +
                                   " pump update" + id + " draw" + id + " pump update" + id + " pump delete" + id +
                                   " init1 resume1<" + id + " update1 draw1 present pump update1 present pump delete1");
    }
}

TEST_F(RunScenesTest, AMessageTextStopsTheLoopWithTheStopBox) {
    // Set beforehand to give the last check something to detect: a stop by message text clears a
    // pending restart.
    host->RequestRestart(true);
    RegisterScene(SCENE_OPENING, {[](ScriptedScene&) { throw static_cast<const char*>("Load Realm failed"); }, nullptr});
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "init1 errorbox delete1");
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text,
              "－以下の理由によりシステムが停止されました－\n\n    Load Realm failed\n\n    OKを押すと終了します");
    EXPECT_EQ(boxes->Boxes()[0].flags, static_cast<UINT>(MB_OK | MB_ICONHAND));
    EXPECT_FALSE(host->IsRestartRequested());
}

TEST_F(RunScenesTest, TheStopBoxIsShownWhileTheScenesStillExist) {
    RegisterScene(SCENE_OPENING, {nullptr, [](ScriptedScene&, int n) {
                                      if (n == 2) throw static_cast<const char*>("x");
                                  }});
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "init1 pump update1 draw1 present pump update1 errorbox delete1");
}

// The stop box is for a thrown const char*. An int leaves RunScenes unchanged, and delete1 shows
// that the scene went first.
TEST_F(RunScenesTest, OtherExceptionsPassOnAfterTheScenesAreDeleted) {
    RegisterScene(SCENE_OPENING, {nullptr, [](ScriptedScene&, int) { throw 210; }});
    EXPECT_THROW(RunScenes(*host), int);
    EXPECT_EQ(TraceText(), "init1 pump update1 delete1");
    EXPECT_TRUE(boxes->Boxes().empty());
}

// With no scene registered, the factory reports it in a box and the loop goes on without one. The
// second box is the close question.
TEST_F(RunScenesTest, WithoutASceneTheLoopKeepsPresentingAndCanBeClosedOrReset) {
    host->CreateMainWindow(0, 0, "t");
    Trace().clear();
    host->onPresent = [this](int n) {
        if (n == 3) host->QueueClose();
    };
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "pump present pump present pump present pump closed");
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[0], "CMySceneFactory::CreateScene シーン未定義");

    Trace().clear();
    // The accepted close left quit set, and PumpMessages would return it at the first pump of the
    // second run. The present count restarts because the callback acts on n == 2.
    host->quit = false;
    host->presents = 0;
    host->onPresent = [this](int n) {
        if (n == 2) host->RequestRestart(true);
    };
    RunScenes(*host);
    EXPECT_EQ(TraceText(), "pump present pump present pump");
}

TEST_F(RunScenesTest, EachRunStartsFromSceneOneWithAZeroedParameterBlock) {
    static std::vector<bool> zero;
    zero.clear();
    RegisterScene(SCENE_OPENING, {[](ScriptedScene& s) {
                                      auto* p = s.GetManager()->GetParams();
                                      bool z = true;
                                      for (int i = 0; i < SvSceneManager::kParamCount; ++i) z = z && p[i] == 0;
                                      zero.push_back(z);
                                      // Dirties the block, so that the second run's check fails if
                                      // values are carried over.
                                      p[0] = 4;
                                      p[15] = 99;
                                  },
                                  [](ScriptedScene& s, int) { s.GetManager()->Quit(); }});
    RunScenes(*host);
    RunScenes(*host);
    EXPECT_EQ(zero, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace mainloop_test
