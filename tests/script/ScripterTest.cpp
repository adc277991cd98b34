// The scene-script scripter (scene 19) on the real application: a caller
// scene starts a root scripter on an inline text (or a file of the program
// folder) and the run goes frame by frame through the real scene manager,
// with text lines answered by key presses. Observed are the variables, the
// game flags, the error boxes, the log, the caption, the sounds and the
// back surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/SceneId.h"
#include "engine/SvDIB.h"
#include "gameplay/Scene_GameMain.h"
#include "script/CScene_SSCScripter.h"
#include "script/RegisterScriptScenes.h"
#include "script/SSCVariables.h"
#include "script/Scene_SSCSample.h"
#include "support/FakeMidiDevice.h"
#include "support/GameAppFixture.h"
#include "support/LogRecorder.h"
#include "support/SampleLayout.h"
#include "support/SoundRecorder.h"

namespace {

using testsupport::GameAppFixture;

constexpr COLORREF kCallerColour = 0xFF0000;  // blue
constexpr int kCallerId = SCENE_FONTTEST;

// The scene that starts a root scripter on the text of `text` (or the
// file `file`) with the label, and fills the target with its colour.
class Caller : public CScene {
public:
    static inline std::string text;
    static inline std::string file;
    static inline std::string label;
    static inline int resumed = 0;
    static inline int resumedId = -1;

    void OnInit() override {
        SvSceneManager::Param* p = GetManager()->GetParams();
        p[0] = SCENE_SSCSCRIPTER;
        p[1] = file.empty() ? 0 : reinterpret_cast<SvSceneManager::Param>(file.c_str());
        p[2] = reinterpret_cast<SvSceneManager::Param>(label.c_str());
        p[3] = reinterpret_cast<SvSceneManager::Param>(text.data());
        p[4] = static_cast<SvSceneManager::Param>(text.size());
        GetManager()->CallSceneKeepNow(SCENE_SSCSCRIPTER);
    }
    void OnResume(int id) override {
        ++resumed;
        resumedId = id;
    }
    void OnDraw(SvDIB* target) override { target->FillRect(kCallerColour, 0, 0, 640, 480); }
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// A text layer at (10, 10) with a font, made the text output.
const std::vector<std::string> kPrelude = {
    "%create \"FONT\",f",        "%create \"TEXTLAYER\",t", "%cmd t->size 300,60",
    "%cmd t->pos 10,10",         "%cmd t->selectfont f",    "%settextout t",
};

std::vector<std::string> WithPrelude(const std::vector<std::string>& lines) {
    std::vector<std::string> out = kPrelude;
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

class Scripter : public GameAppFixture {
protected:
    explicit Scripter(const Content& content = EmptyFolder()) : GameAppFixture(content) {
        RegisterScriptScenes();
        CMySceneFactory::Register(kCallerId, &CMySceneFactory::Make<Caller>);
        Caller::text.clear();
        Caller::file.clear();
        Caller::label.clear();
        Caller::resumed = 0;
        Caller::resumedId = -1;
    }
    ~Scripter() override {
        CScene_SSCScripter::SetDepthLimit(0);
        App().SetGameState(nullptr);
    }

    void Run(const std::string& text, const std::string& label = "") {
        Caller::text = text;
        Caller::label = label;
        Start(kCallerId);
        Frame();  // the root's first lines
    }
    void RunLines(const std::vector<std::string>& lines, const std::string& label = "") { Run(Lines(lines), label); }

    int SceneId() { return Manager().GetSceneId(); }
    // The scripter that is current, or the one below the current message box.
    CScene_SSCScripter* Current() {
        auto* scene = static_cast<CScene*>(Manager().GetScene());
        if (auto* s = dynamic_cast<CScene_SSCScripter*>(scene)) return s;
        return scene ? dynamic_cast<CScene_SSCScripter*>(scene->GetParent()) : nullptr;
    }
    // The text of the message box that is up.
    std::string BoxText() {
        CScene_SSCScripter* s = Current();
        if (SceneId() != SCENE_MESSAGEBOX || !s) return "(no box)";
        const char* t = s->GetRoot()->GetLayoutText().GetText();
        return t ? t : "";
    }
    // A text line answered: A shows the rest at once, A again ends it; the
    // scripter goes on in the frame after.
    void Dismiss() {
        FrameWithKey(SDL_SCANCODE_RETURN);
        RunFrames(3);
        FrameWithKey(SDL_SCANCODE_RETURN);
        RunFrames(2);
    }
    bool Has(const std::string& name) { return GetSSCVariables().count(name) != 0; }
    int Var(const std::string& name) {
        auto found = GetSSCVariables().find(name);
        return found == GetSSCVariables().end() ? -12345 : found->second;
    }
    std::string BoxAt(size_t i) { return i < Dialogs().Boxes().size() ? Dialogs().Boxes()[i].text : "(none)"; }
    int Count(const std::string& line) {
        int n = 0;
        for (const std::string& l : log.lines) n += l == line;
        return n;
    }
    static std::string Block(const std::string& area, int line, const std::string& word, const std::string& text) {
        return "\n\n  Area:[" + area + "]\n  Line:" + std::to_string(line) + "\n  【" + word + "】\n\n" + text;
    }
    COLORREF Pixel(int x, int y) { return Back().GetPixel(x, y) & 0xFFFFFF; }

    testsupport::LogRecorder log;
    testsupport::SoundRecorder sounds;
};

TEST_F(Scripter, LineClassesCommentsAndTextLines) {
    RunLines(WithPrelude({"%%50%", "  //x", "%var a", "%let a = 1 // c", "text // shown", "%var end"}));
    ASSERT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_EQ("%50%", BoxText());
    EXPECT_FALSE(Has("a"));
    Dismiss();
    // The comment line is skipped and the command line ends at its "//".
    EXPECT_EQ(1, Var("a"));
    EXPECT_EQ("text // shown", BoxText());
    Dismiss();
    EXPECT_TRUE(Has("end"));
    EXPECT_EQ(kCallerId, SceneId());
    EXPECT_EQ(1, Caller::resumed);
    EXPECT_EQ(SCENE_SSCSCRIPTER, Caller::resumedId);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, ATextLineWaitsForTwoPresses) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "hello";
    RunLines(WithPrelude({text, "%var done"}));
    RunFrames(2);
    EXPECT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_EQ(text, BoxText());
    FrameWithKey(SDL_SCANCODE_RETURN);  // the rest of the text at once
    RunFrames(20);
    EXPECT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_FALSE(Has("done"));
    FrameWithKey(SDL_SCANCODE_RETURN);  // the prompt's answer
    RunFrames(2);
    EXPECT_TRUE(Has("done"));
    EXPECT_EQ(kCallerId, SceneId());
}

struct FailingLine {
    std::vector<std::string> before;  // lines between the label and the failing line
    std::string line;
    std::string message;
    std::string word;
};

TEST_F(Scripter, FailingLinesShowMessageWordAndLineThenGoOnAfterOK) {
    const std::vector<FailingLine> cases = {
        {{}, "%", "コマンドまたはパラメータが違います", ""},
        {{}, "%  create FONT,f", "不明なオブジェクト型です", "FONT,f"},
        {{"%create \"CGLAYER\",c"}, "%cmd c show 0", "operator \"->\" not found", "c"},
        {{}, "%cmd nothing->show 0", "未定義のオブジェクトが使用されました", "nothing"},
        {{"%var a"}, "%let a 5", "let に右辺値がありません。または左辺を解決できませんでした", "a"},
        {{}, "%let zz = 1", "変数 \"zz\" が未定義", "zz"},
        {{}, "%GOTO next.ssc,x", "syntax \" \"", "GOTO"},
        {{}, "%GOSUB", "syntax \" \"", "GOSUB"},
        {{}, "before any output", "出力先テキストレイヤの指定がありません", ""},
        {{"%create \"TEXTLAYER\",u", "%settextout u"}, "\tinto an unsized layer",
         "TextLayer CreateDC err.レイヤの画像が初期化されていません", ""},
        {{}, "%settextout none", "未定義のオブジェクト変数:none (Type=TEXTLAYER)", "none"},
        {{"%create \"FONT\",f"}, "%settextout f", "オブジェクト型不正: TEXTLAYER", "f"},
        {{}, "%systemparam other,1", "コマンドまたはパラメータが違います", "other"},
        {{}, "%IF (1 THEN RET", "", "IF"},  // the calculator's own message
        {{}, "%Create \"FONT\",f", "コマンドまたはパラメータが違います", "Create"},
    };
    for (const FailingLine& c : cases) {
        SCOPED_TRACE(c.line);
        EndScenes();
        Dialogs().Clear();
        std::vector<std::string> lines = {"%var outside", "[sec]"};
        lines.insert(lines.end(), c.before.begin(), c.before.end());
        lines.push_back(c.line);
        lines.push_back("%var after");
        RunLines(lines, "sec");
        RunFrames(2);
        ASSERT_EQ(1u, Dialogs().Boxes().size());
        const std::string first = c.line.substr(c.line.find_first_not_of(" \t"));
        const std::string block = Block("sec", static_cast<int>(c.before.size()) + 2, c.word, first);
        if (c.message.empty()) {
            const std::string text = BoxAt(0);
            ASSERT_GT(text.size(), block.size());
            EXPECT_EQ(block, text.substr(text.size() - block.size()));
        } else {
            EXPECT_EQ(c.message + block, BoxAt(0));
        }
        EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONHAND), Dialogs().Boxes()[0].flags);
        // Only the section ran; after OK the next line did.
        EXPECT_FALSE(Has("outside"));
        EXPECT_TRUE(Has("after"));
        EXPECT_EQ(kCallerId, SceneId());
    }
}

TEST_F(Scripter, CancelClosesTheWindowAndEndsTheScripter) {
    Dialogs().Answer(IDCANCEL);
    RunLines({"%bogus", "%var after"});
    EXPECT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_TRUE(RunFrames(3));  // the main window is gone
    EXPECT_FALSE(Has("after"));
}

TEST_F(Scripter, LineCountRunsOnAcrossTextLines) {
    RunLines(WithPrelude({"one", "%bogus two"}));
    Dismiss();
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ("コマンドまたはパラメータが違います" + Block("", 8, "bogus", "%bogus two"), BoxAt(0));
}

TEST_F(Scripter, VariablesConditionsAndFlags) {
    Scene_GameMain game;
    App().SetGameState(&game);
    game.Flag[3] = 40;
    RunLines({
        "%var v = 3",
        "%var v = 9",  // keeps 3
        "%var x=5",    // the name is "x=5"
        "%var a = 1",
        "%var t1",
        "%var t2",
        "%var t3",
        "%var t4",
        "%IF a = 1 THEN let t1 = 1",
        "%IF a=1 THEN let t2 = 1",  // the name "a=1" is no variable: false
        "%IF a = 2 THEN let t3 = 1 ELSE let t3 = 2",
        "%IF a = 1 THEN ELSE let t4 = 9",  // ELSE closes the true branch
        "%let v = v + F003 * 2",
        "%let F012 = -v",
        "%VARCAPTION F012",
        "%let t1 = 5 let t2 = 7",  // one statement a line
    });
    EXPECT_EQ(83, Var("v"));
    EXPECT_EQ(0, Var("x=5"));
    EXPECT_FALSE(Has("x"));
    EXPECT_EQ(5, Var("t1"));
    EXPECT_EQ(0, Var("t2"));
    EXPECT_EQ(2, Var("t3"));
    EXPECT_EQ(0, Var("t4"));
    EXPECT_EQ(-83, game.Flag[12]);
    EXPECT_STREQ("userDump: var F012 = -83 ok.", App().GetCaption());
    EXPECT_TRUE(log.Contains("userDump: var F012 = -83 ok."));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, ThenAndElseRunOneGotoEach) {
    for (int a : {1, 2}) {
        SCOPED_TRACE(a);
        EndScenes();
        log.lines.clear();
        RunLines({"%var a = " + std::to_string(a), "%var r", "%IF a = 1 THEN GOTO ,\"yes\" ELSE GOTO ,\"no\"",
                  "%let r = 99", "[yes]", "%let r = r + 1", "[no]", "%let r = r + 2"});
        RunFrames(3);
        EXPECT_EQ(a == 1 ? 1 : 2, Var("r"));
        EXPECT_EQ(1, Count("↓GOTO"));
        EXPECT_EQ(kCallerId, SceneId());
    }
    // Without an ELSE part a false condition ends the line.
    EndScenes();
    RunLines({"%var r", "%IF 0 THEN let r = 1 let r = 2", "%IF 1 | 0 THEN let r = r + 10"});
    EXPECT_EQ(10, Var("r"));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, CaptionsAndDumps) {
    RunLines({"%var n = 4", "%VARCAPTION n", "%DUMPMES 記録 n", "%VARCAPTION fps", "%FPS 50", "%VARCAPTION fps",
              "%VARCAPTION nothing", "%CAPTION \"見本\" rest"});
    EXPECT_TRUE(log.Contains("userDump: var n = 4 ok."));
    EXPECT_TRUE(log.Contains("記録 n"));
    EXPECT_TRUE(log.Contains("userDump: var fps = 50 ok."));
    EXPECT_TRUE(log.Contains("userDump: var nothing not found"));
    EXPECT_EQ(50, App().GetFrameTimer().GetFPS());
    EXPECT_STREQ("見本", App().GetCaption());
    EXPECT_TRUE(log.Contains("  『見本』"));
    EXPECT_EQ(2, Count(std::string(37, '*')));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, SoundsAndMusic) {
    Folder().Write("material/tune.mid", testsupport::TinyMidiFile(4));
    RunLines({"%SE,\"pi.wav\"", "%BGM \"tune.mid\""});
    ASSERT_EQ(1u, Midi().Starts().size());
    EXPECT_NE(std::string::npos, Midi().Starts()[0].source.find("tune.mid"));
    EXPECT_TRUE(App().GetBGM().IsMIDIPlaying());
    EndScenes();
    RunLines({"%BGMSTOP"});
    EXPECT_FALSE(App().GetBGM().IsMIDIPlaying());
    ASSERT_EQ(1u, sounds.Calls().size());
    EXPECT_EQ(std::string(App().MaterialPath("pi.wav")), sounds.Calls()[0].name);
    EXPECT_EQ(static_cast<UINT>(SND_ASYNC), sounds.Calls()[0].flags);
    EXPECT_TRUE(Dialogs().Boxes().empty()) << BoxAt(0);
}

TEST_F(Scripter, GosubSeesAndChangesVariables) {
    RunLines({"%var n = 1", "%GOSUB ,\"sub\"", "%let n = n * 10", "%RET", "[sub]", "%let n = n + 1"});
    EXPECT_EQ(SCENE_SSCSCRIPTER, SceneId());  // the section runs in the next frame
    RunFrames(3);
    EXPECT_EQ(20, Var("n"));
    EXPECT_EQ(1, Caller::resumed);
    const std::vector<std::string> expected = {"Call 【-】/local (SSCS)", "↓GOSUB", ".Call 【sub】/local (SSCS)",
                                               "ret", "ret"};
    EXPECT_EQ(expected, log.lines);
}

TEST_F(Scripter, GotoEndsBothAndExitEndsTheRun) {
    RunLines({"%GOTO ,\"s\"", "%var after", "[s]", "%var inS"});
    RunFrames(3);
    EXPECT_TRUE(Has("inS"));
    EXPECT_FALSE(Has("after"));
    EXPECT_EQ(1, Caller::resumed);

    EndScenes();
    Caller::resumed = 0;
    log.lines.clear();
    RunLines({"%GOSUB ,\"a\"", "%var afterRoot", "%RET", "[a]", "%GOSUB ,\"b\"", "%var afterA", "[b]", "%EXIT",
              "%var afterExit"});
    RunFrames(4);
    EXPECT_EQ(kCallerId, SceneId());
    EXPECT_EQ(1, Caller::resumed);
    EXPECT_FALSE(Has("afterRoot"));
    EXPECT_FALSE(Has("afterA"));
    EXPECT_FALSE(Has("afterExit"));
    EXPECT_EQ(3, Count("ret") + Count(".ret"));
}

TEST_F(Scripter, MissingLabelsRunNothing) {
    RunLines({"%GOSUB ,\"none\"", "%var afterGosub", "%GOTO ,\"none\"", "%var afterGoto", "%RET", "[a]", "%var inA"});
    RunFrames(4);
    EXPECT_TRUE(Has("afterGosub"));
    EXPECT_FALSE(Has("afterGoto"));
    EXPECT_EQ(kCallerId, SceneId());

    // The label keeps the blanks before the comment: no section matches.
    EndScenes();
    RunLines({"%GOTO ,a  // c", "%var after", "[a]", "%var inA"});
    RunFrames(3);
    EXPECT_FALSE(Has("inA"));
    EXPECT_FALSE(Has("after"));
    EXPECT_TRUE(log.Contains(".Call 【a  】/local (SSCS)"));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, FilesAndSectionsOfOtherFiles) {
    Folder().Write("sub/other.ssc", Lines({"%var top", "%RET", "[d]", "%let n = n + 100"}));
    RunLines({"%var n", "%GOSUB \"sub\\other.ssc\",\"d\"", "%GOSUB \"sub/other.ssc\" ", "%RET"});
    RunFrames(4);
    EXPECT_EQ(100, Var("n"));
    EXPECT_TRUE(Has("top"));
    EXPECT_TRUE(log.Contains(".Call 【d】/sub\\other.ssc (SSCS)"));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, AMissingNestedFileFailsInTheCallersBox) {
    RunLines({"%GOSUB \"missing.ssc\",\"x\"", "%var after"});
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ("Load .ssc failed" + Block("", 1, "GOSUB", "%GOSUB \"missing.ssc\",\"x\""), BoxAt(0));
    // Nothing was started: the root went on with its next line and ended.
    EXPECT_TRUE(Has("after"));
    EXPECT_EQ(0, Count(".Call 【x】/missing.ssc (SSCS)"));
    RunFrames(1);
    EXPECT_EQ(kCallerId, SceneId());
    EXPECT_EQ(1, Caller::resumed);
}

TEST_F(Scripter, AGosubAfterADescendantsFileSearchesTheOwnText) {
    // c inherits the root's text; d loads another file and e a section of
    // it; once they have ended, c's next GOSUB must search the root's text.
    Folder().Write("other.ssc", Lines({"[d]", "%GOSUB ,\"f\"", "[f]", "%var inF"}));
    RunLines({"%GOSUB ,\"c\"", "%RET", "[c]", "%GOSUB \"other.ssc\",\"d\"", "%GOSUB ,\"e\"", "%RET", "[e]",
              "%var inE"});
    RunFrames(12);
    EXPECT_TRUE(Has("inF"));
    EXPECT_TRUE(Has("inE"));
    EXPECT_EQ(kCallerId, SceneId());
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, ANestedTextOutputIsForgottenWhenItsScripterEnds) {
    RunLines({"%GOSUB ,\"n\"", "hello", "%var after", "%RET", "[n]", "%create \"FONT\",f", "%create \"TEXTLAYER\",t",
              "%cmd t->size 100,40", "%cmd t->selectfont f", "%settextout t", "nested text"});
    RunFrames(2);
    ASSERT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_EQ("nested text", BoxText());
    Dismiss();
    RunFrames(2);
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ("出力先テキストレイヤの指定がありません" + Block("", 2, "", "hello"), BoxAt(0));
    EXPECT_TRUE(Has("after"));
}

TEST_F(Scripter, ReplacedObjectsStayAliveUntilTheirScripterEnds) {
    RunLines({"%create \"FONT\",f", "%create \"TEXTLAYER\",t", "%cmd t->size 200,40", "%cmd t->selectfont f",
              "%settextout t", "%create \"FONT\",f", "%create \"TEXTLAYER\",t", "typed into the first layer",
              "%cmd t->size 10,10", "%settextout t", "second", "%var end"});
    ASSERT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_EQ(2u, Current()->GetObjects().size());
    Dismiss();
    EXPECT_EQ("second", BoxText());
    Dismiss();
    EXPECT_TRUE(Has("end"));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, TheDepthCapStopsAGotoLoopWithABox) {
    CScene_SSCScripter::SetDepthLimit(5);
    RunLines({"[a]", "%var k", "%GOTO ,\"a\"", "%var after"}, "a");
    RunFrames(12);
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ(std::string(CScene_SSCScripter::kTooDeep) + Block("a", 3, "GOTO", "%GOTO ,\"a\""), BoxAt(0));
    // OK went on: the deepest scripter ran its next line and every
    // scripter of the chain ended.
    EXPECT_TRUE(Has("after"));
    EXPECT_EQ(kCallerId, SceneId());
    EXPECT_EQ(1, Caller::resumed);
    EXPECT_EQ(1, Count(".....Call 【a】/local (SSCS)"));
    EXPECT_EQ(0, Count("......Call 【a】/local (SSCS)"));
}

TEST_F(Scripter, ObjectsAreDrawnInNameOrderOverTheSceneBelow) {
    RunLines(WithPrelude({"%create \"CGLAYER\",b", "%cmd b->create 20,20", "%cmd b->fillrect 0,0,20,20,0x0000FF",
                          "%cmd b->pos 100,100", "%create \"CGLAYER\",a", "%cmd a->create 20,20",
                          "%cmd a->fillrect 0,0,20,20,0x00FF00", "%cmd a->pos 110,110", "hold"}));
    RunFrames(2);
    ASSERT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_EQ(0x0000FFu, Pixel(105, 105));
    EXPECT_EQ(0x0000FFu, Pixel(115, 115));  // b sorts after a: drawn over it
    EXPECT_EQ(0x00FF00u, Pixel(125, 125));
    EXPECT_EQ(kCallerColour, Pixel(5, 400));
}

TEST_F(Scripter, TheTextOutputLayerIsNotDrawnAsAnObject) {
    // Its draw position (rect) differs from its own position (pos), where
    // the message box shows the typed text.
    RunLines({"%create \"FONT\",f", "%cmd f->color 0xFFFFFF", "%create \"TEXTLAYER\",t", "%cmd t->size 200,40",
              "%cmd t->pos 10,10", "%cmd t->rect 300,300,499,339", "%cmd t->selectfont f", "%settextout t",
              "WWWWWWWW"});
    FrameWithKey(SDL_SCANCODE_RETURN);
    RunFrames(3);
    ASSERT_EQ(SCENE_MESSAGEBOX, SceneId());
    int typed = 0, elsewhere = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 220; ++x) typed += Pixel(x, y) != kCallerColour;
    for (int y = 300; y < 340; ++y)
        for (int x = 300; x < 500; ++x) elsewhere += Pixel(x, y) != kCallerColour;
    EXPECT_GT(typed, 0);
    EXPECT_EQ(0, elsewhere);
}

TEST_F(Scripter, BackSceneDrawOffInTheRootOnly) {
    RunLines(WithPrelude({"%systemparam bBackSceneDraw,0", "hold"}));
    Back().FillRect(0x123456, 0, 0, 640, 480);
    RunFrames(2);
    ASSERT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_FALSE(Current()->GetBackSceneDraw());
    EXPECT_EQ(0x123456u, Pixel(5, 400));  // neither drawn nor cleared

    EndScenes();
    RunLines(WithPrelude({"%GOSUB ,\"n\"", "%RET", "[n]", "%systemparam bBackSceneDraw,0", "hold"}));
    RunFrames(2);
    Back().FillRect(0x123456, 0, 0, 640, 480);
    RunFrames(2);
    ASSERT_EQ(SCENE_MESSAGEBOX, SceneId());
    EXPECT_EQ(kCallerColour, Pixel(5, 400));
}

TEST_F(Scripter, LinesUpToTheLimit) {
    auto padded = [](size_t size) {
        std::string line = "%var q = 1";
        line.resize(size, ' ');
        return line;
    };
    RunLines({padded(8190)});
    EXPECT_EQ(1, Var("q"));
    EXPECT_TRUE(Dialogs().Boxes().empty());

    // 8191 bytes: too long; the next line runs.
    EndScenes();
    GetSSCVariables().clear();
    RunLines({padded(8191), "%var next"});
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ("Line too long" + Block("", 1, "", padded(8191)), BoxAt(0));
    EXPECT_FALSE(Has("q"));
    EXPECT_TRUE(Has("next"));

    // 8192 bytes: too long, and its last byte is read as a line of its own.
    EndScenes();
    Dialogs().Clear();
    std::string line = padded(8191) + "X";
    RunLines({line, "%var next"});
    ASSERT_EQ(2u, Dialogs().Boxes().size());
    EXPECT_EQ("Line too long" + Block("", 1, "", padded(8191)), BoxAt(0));
    EXPECT_EQ("出力先テキストレイヤの指定がありません" + Block("", 2, "", "X"), BoxAt(1));
    EXPECT_TRUE(Has("next"));

    // A last line without CR LF is an ordinary one.
    EndScenes();
    Dialogs().Clear();
    Run("%var last");
    EXPECT_TRUE(Has("last"));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Scripter, ANewRootStartsWithoutVariables) {
    RunLines({"%var kept = 2", "%GOSUB ,\"s\"", "%RET", "[s]", "%let kept = kept + 1"});
    RunFrames(3);
    EXPECT_EQ(3, Var("kept"));
    EndScenes();
    RunLines({"%var other"});
    EXPECT_FALSE(Has("kept"));
}

// A message box whose set-up fails with an exception that is no message
// text: the second handler's box.
class FailingBox : public CScene {
public:
    void OnInit() override { throw 7; }
    void OnDraw(SvDIB*) override {}
};

TEST_F(Scripter, OtherExceptionsCloseOnOKAndPassOnOnCancel) {
    CMySceneFactory::Register(SCENE_MESSAGEBOX, &CMySceneFactory::Make<FailingBox>);
    Caller::text = Lines(WithPrelude({"shown"}));
    Dialogs().Answer(IDCANCEL);
    Start(kCallerId);
    EXPECT_THROW(Frame(), int);
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ(std::string("一般例外が以下の場所で発生しました") + Block("", 7, "", "shown"), BoxAt(0));
    EXPECT_FALSE(SvApp::IsQuitting());

    EndScenes();
    Start(kCallerId);
    Frame();
    ASSERT_EQ(2u, Dialogs().Boxes().size());
    EXPECT_EQ(BoxAt(0), BoxAt(1));
    EXPECT_TRUE(RunFrames(2));  // OK closed the main window
}

// A scene that is no scripter starting 19 with slot 0 other than 19: the
// slot is no root to follow, the scripter runs as a root of its own.
class StrayCaller : public Caller {
public:
    void OnInit() override {
        SvSceneManager::Param* p = GetManager()->GetParams();
        p[0] = 0x1234;
        p[1] = 0;
        p[2] = 0;
        p[3] = reinterpret_cast<SvSceneManager::Param>(text.data());
        p[4] = static_cast<SvSceneManager::Param>(text.size());
        GetManager()->CallSceneKeepNow(SCENE_SSCSCRIPTER);
    }
};

TEST_F(Scripter, OnlyAScripterStartsANestedOne) {
    CMySceneFactory::Register(kCallerId, &CMySceneFactory::Make<StrayCaller>);
    GetSSCVariables()["old"] = 1;
    RunLines({"%var a", "%GOSUB ,\"s\"", "%RET", "[s]", "%let a = 5"});
    RunFrames(3);
    EXPECT_FALSE(Has("old"));  // a root's start empties the table
    EXPECT_EQ(5, Var("a"));
    EXPECT_EQ(kCallerId, SceneId());
    EXPECT_EQ(1, Caller::resumed);
}

class ScripterOnEmptyFolder : public Scripter {};

TEST_F(ScripterOnEmptyFolder, AMissingRootFileStopsTheLauncher) {
    try {
        Start(SCENE_SSCSAMPLE);
        ADD_FAILURE() << "no throw";
    } catch (const char* message) {
        EXPECT_STREQ("Load .ssc failed", message);
    }
    EndScenes();  // the half-started run goes without harm
}

class ScripterOnSample : public Scripter {
protected:
    ScripterOnSample() : Scripter(SampleData()) {}
};

TEST_F(ScripterOnSample, TheSampleRunsToItsEnd) {
    Start(SCENE_SSCSAMPLE);
    int texts = 0;
    for (int frame = 0; frame < 400 && SceneId() != SCENE_SSCSAMPLE; ++frame) {
        if (SceneId() == SCENE_MESSAGEBOX) {
            ++texts;
            Dismiss();
        } else {
            RunFrames(1);
        }
    }
    EXPECT_EQ(SCENE_SSCSAMPLE, SceneId());
    EXPECT_TRUE(Dialogs().Boxes().empty()) << BoxAt(0);
    EXPECT_GE(texts, 4);
    EXPECT_FALSE(sounds.Names().empty());
    EXPECT_TRUE(log.Contains(".Call 【count】/local (SSCS)"));
    // Every picture it loads is there.
    EXPECT_TRUE(Folder().Exists("ssc/back.bmp"));
    EXPECT_TRUE(Folder().Exists("ssc/mark.bmp"));
    // The folder's names are UTF-8.
    EXPECT_TRUE(Folder().Exists(reinterpret_cast<const char*>(u8"サンプル.ssc")));
    EXPECT_EQ(1u, Midi().Starts().size());
    EXPECT_FALSE(App().GetBGM().IsMIDIPlaying());
    EXPECT_EQ(2u, sounds.Names().size());
    EXPECT_STREQ("userDump: var count = 2 ok.", App().GetCaption());
}

// The sample script cut at many places (inside two-byte characters,
// quotes and statements) and with bytes changed: every run ends without
// harm, its boxes answered with OK.
TEST_F(ScripterOnSample, CutAndCorruptedScriptsRunWithoutHarm) {
    std::ifstream in(testsupport::SampleDataFolder() / std::filesystem::path(u8"サンプル.ssc"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    // A cut GOSUB may call the whole text again and again.
    CScene_SSCScripter::SetDepthLimit(20);
    std::vector<std::string> texts;
    for (size_t cut = 1; cut < whole.size(); cut += 29) texts.push_back(whole.substr(0, cut));
    std::uint32_t seed = 12345;
    for (int i = 0; i < 24; ++i) {
        std::string changed = whole;
        for (int k = 0; k < 6; ++k) {
            seed = seed * 1103515245u + 12345u;
            const size_t at = (seed >> 8) % changed.size();
            seed = seed * 1103515245u + 12345u;
            changed[at] = static_cast<char>(seed >> 16);
        }
        texts.push_back(changed);
    }
    using namespace std::string_literals;
    texts.push_back("%cmd text->"s);
    texts.push_back("%GOSUB \""s);
    texts.push_back("\0%var a\0\r\n%let a = (((\r\n%IF (a THEN\r"s);
    texts.push_back("%create \"TEXTLAYER\",t\r\n%settextout t\r\n%cmd t->size 10,10\r\n\x82"s);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EndScenes();
        Run(text);
        for (int frame = 0; frame < 300 && SceneId() != kCallerId && !SvApp::IsQuitting(); ++frame) {
            if (SceneId() == SCENE_MESSAGEBOX) Dismiss();
            else RunFrames(1);
        }
        ASSERT_FALSE(SvApp::IsQuitting());
        EXPECT_EQ(kCallerId, SceneId());
    }
}

}  // namespace
