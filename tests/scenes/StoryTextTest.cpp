// The story text scenes on the game application over the platform fakes,
// through the real scene manager: which lines are typed (text recorder),
// which tunes start (MIDI device), the keys that answer a line, the clear
// marker written to device.dat, and the story files that are missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/CScene.h"
#include "app/CSceneMessageBox.h"
#include "app/SceneId.h"
#include "engine/SvDIB.h"
#include "engine/SvFont.h"
#include "scenes/Scene_PrologueText.h"
#include "support/GameAppFixture.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;

// Stands in for the scenes a story leads into. It draws no text, so whatever the recorder holds
// after the change still comes from the story alone.
class StubScene : public CScene {
public:
    void OnDraw(SvDIB*) override {}
};

const std::string kDef = "material/DEF/";

// Lines with letters of their own: "Q" and "Z" are shown, "W" lies after
// the empty line and never is.
const std::string kStory = "Qq\r\nZz\r\n\r\nWw\r\n";

// Starts from the sample's files and appends the two tunes the prologue plays, then the caller's
// story files.
GameAppFixture::Content StoryFolder(const std::vector<std::pair<std::string, std::string>>& files) {
    GameAppFixture::Content c = GameAppFixture::SampleData();
    c.files.push_back({"material/SYOUSOU.mid", testsupport::TinyMidiFile()});
    c.files.push_back({"material/Ombrel_1.mid", testsupport::TinyMidiFile()});
    for (const auto& f : files) c.files.push_back(f);
    return c;
}

// Each test gets the same story in all three files unless a derived fixture passes its own list. A
// derived list replaces the default as a whole, so a story file left out of it is not written by
// this fixture.
class Story : public GameAppFixture {
protected:
    explicit Story(const std::vector<std::pair<std::string, std::string>>& files = {
                       {kDef + "edmes0.dat", kStory}, {kDef + "edmes1.dat", kStory}, {kDef + "edmes2.dat", kStory}})
        : GameAppFixture(StoryFolder(files)) {
        // The manager really carries out a requested change, so the scenes that follow a story
        // need a factory entry. The stubs keep the real ones from running.
        for (int id : {SCENE_GAMEMAIN, SCENE_STAFFROLL, SCENE_CLEARED})
            CMySceneFactory::Register(id, []() -> CScene* { return new StubScene; });
    }
    // Every byte drawn so far.
    std::string Drawn() const {
        std::string all;
        // The pieces are joined in drawing order and no test here clears the recorder, so the
        // result covers the whole test. Looking for a single letter therefore works however the
        // line was split into draws.
        for (const auto& d : text.All()) all += d.text;
        return all;
    }
    // Lets the line type out, then answers it.
    void AnswerLine() {
        // The line must be typed out before the key can answer it. The two frames afterwards let
        // the answer take effect, because callers read Changes() and Drawn() right away.
        RunFrames(30);
        FrameWithKey(SDL_SCANCODE_RETURN);
        RunFrames(2);
    }
    // Keeps only the file names, in the order of the starts, so that the folder of the fixture
    // does not matter to the comparison.
    std::vector<std::string> Tunes() {
        std::vector<std::string> out;
        for (const auto& s : Midi().Starts()) out.push_back(std::filesystem::path(s.source).filename().string());
        return out;
    }
    std::string ReadFile(const std::string& name) {
        return Folder().Read(name);
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        Folder().Write(name, bytes);
    }

    testsupport::TextRecorder text;
};

TEST_F(Story, PrologueShowsTheLinesBeforeTheEmptyOneThenStartsTheGame) {
    Start(SCENE_PROLOGUE);
    // No frame has run yet: the tune is started within Start itself.
    EXPECT_EQ((std::vector<std::string>{"SYOUSOU.mid"}), Tunes());
    RunFrames(20);
    EXPECT_EQ(SCENE_MESSAGEBOX, Manager().GetSceneId());
    AnswerLine();
    EXPECT_NE(std::string::npos, Drawn().find('Q'));
    // One answer uses up "Qq" only. The change to the game may come no earlier than the answer to
    // "Zz", the last line before the empty one.
    EXPECT_TRUE(Changes().empty());
    AnswerLine();
    EXPECT_NE(std::string::npos, Drawn().find('Z'));
    ASSERT_EQ(1u, Changes().size());
    EXPECT_EQ(SCENE_GAMEMAIN, Changes()[0].id);
    EXPECT_EQ(std::string::npos, Drawn().find('W'));
    EXPECT_EQ((std::vector<std::string>{"SYOUSOU.mid", "Ombrel_1.mid"}), Tunes());
}

TEST_F(Story, DirectionsDoNotAnswerALineAndCtrlRunsThroughAll) {
    Start(SCENE_PROLOGUE);
    for (int i = 0; i < 40; ++i) {
        FrameWithKey(i % 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_LEFT);
        Frame();
    }
    EXPECT_TRUE(Changes().empty());
    // The second line has not begun, so the first is still waiting in spite of all the direction
    // keys.
    EXPECT_EQ(std::string::npos, Drawn().find('Z'));
    // Ctrl stays down over many frames, unlike the single presses above, and has to carry the
    // story through both lines without an answer.
    KeyDown(SDL_SCANCODE_LCTRL);
    EXPECT_GT(RunUntilChange(400), 0);
    KeyUp(SDL_SCANCODE_LCTRL);
    ASSERT_EQ(1u, Changes().size());
    EXPECT_EQ(SCENE_GAMEMAIN, Changes()[0].id);
    EXPECT_NE(std::string::npos, Drawn().find('Z'));
}

// Its story ends before it begins: the empty line comes first and "Qq" lies behind it.
class EmptyStory : public Story {
protected:
    EmptyStory() : Story({{kDef + "edmes0.dat", "\r\nQq\r\n"}}) {}
};

TEST_F(EmptyStory, AFileStartingWithAnEmptyLineStartsTheGameAtOnce) {
    Start(SCENE_PROLOGUE);
    ASSERT_EQ(1u, Changes().size());
    // Frame 0 means that the request was posted during Start, before a frame was run.
    EXPECT_EQ(0, Changes()[0].frame);
    EXPECT_EQ(SCENE_GAMEMAIN, Changes()[0].id);
    // The second tune starts even though no line was shown, so it does not depend on an answer.
    EXPECT_EQ((std::vector<std::string>{"SYOUSOU.mid", "Ombrel_1.mid"}), Tunes());
    Frame();
    EXPECT_EQ(std::string::npos, Drawn().find('Q'));
}

TEST_F(Story, EndingWritesTheClearMarkerOverALongerFileAndStopsTheMusic) {
    // The first turn begins with a file of 48 bytes, the marker file has 18. Comparing the whole
    // file shows that no tail of the old one is left. The second turn begins with the marker
    // already in place, which must give the same bytes.
    for (const char* oldSecond : {"SOMETHING LONGER THAN THIS\r\nAND MORE\r\n", "RETURN\r\n"}) {
        WriteFile(kDef + "device.dat", std::string("KEYBOARD\r\n") + oldSecond);
        std::strcpy(App().GetDeviceLine(0), "KEYBOARD");
        std::strcpy(App().GetDeviceLine(1), oldSecond[0] == 'R' ? "RETURN" : "SOMETHING");
        App().GetBGM().PlayMIDI("SYOUSOU.mid", true);
        // Without a tune running here, the check below that the music has stopped would prove
        // nothing.
        ASSERT_TRUE(App().GetBGM().IsMIDIPlaying());
        Start(SCENE_ENDING);
        // Read before the first frame: the marker is written when the ending starts, not after its
        // lines are answered.
        EXPECT_EQ("KEYBOARD\r\nRETURN\r\n", ReadFile(kDef + "device.dat"));
        EXPECT_STREQ("RETURN", App().GetDeviceLine(1));
        EXPECT_FALSE(App().GetBGM().IsMIDIPlaying());
        AnswerLine();
        AnswerLine();
        ASSERT_FALSE(Changes().empty());
        // The newest request is the one that counts, because the loop starts the ending twice in
        // one fixture.
        EXPECT_EQ(SCENE_STAFFROLL, Changes().back().id);
        EndScenes();
    }
}

class NoStories : public Story {
protected:
    // Leaving the argument out would bring in the default's three stories, so an empty list is
    // passed. The sample has story files of its own, which is why the names are also removed;
    // removing a file that does not exist is no error.
    NoStories() : Story(std::vector<std::pair<std::string, std::string>>{}) {
        for (const char* name : {"edmes0.dat", "edmes1.dat", "edmes2.dat"})
            std::filesystem::remove(Folder().Path() + kDef + name);
    }
};

TEST_F(NoStories, EndingWithoutItsStoryStillWritesTheMarkerAndGoesOn) {
    std::strcpy(App().GetDeviceLine(0), "KEYBOARD");
    WriteFile(kDef + "device.dat", "KEYBOARD\r\nOLD LINE THAT IS LONG\r\n");
    Start(SCENE_ENDING);
    EXPECT_EQ("KEYBOARD\r\nRETURN\r\n", ReadFile(kDef + "device.dat"));
    ASSERT_EQ(1u, Changes().size());
    EXPECT_EQ(SCENE_STAFFROLL, Changes()[0].id);
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(NoStories, PrologueThrows) {
    try {
        Start(SCENE_PROLOGUE);
        // Reached only if Start returns normally; without it a missing throw would pass unnoticed.
        ADD_FAILURE() << "no throw";
    } catch (const char* message) {
        EXPECT_STREQ("Load prologue failed", message);
    }
    // The exception left Start halfway, so the scenes are ended explicitly before the fixture goes
    // away.
    EndScenes();
}

TEST_F(NoStories, PrologueTextThrows) {
    try {
        Start(SCENE_PROLOGUETEXT);
        ADD_FAILURE() << "no throw";
    } catch (const char* message) {
        EXPECT_STREQ("Load prologue failed", message);
    }
    EndScenes();
}

TEST_F(NoStories, EpilogueShowsOneBoxThenTheClearedScreen) {
    Start(SCENE_EPILOGUE);
    ASSERT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ("Load prologue failed", Dialogs().Boxes()[0].text);
    // Only the icon bits are compared; the button flags of the box are left open.
    EXPECT_EQ(static_cast<UINT>(MB_ICONHAND), Dialogs().Boxes()[0].flags & MB_ICONMASK);
    ASSERT_EQ(1u, Changes().size());
    EXPECT_EQ(SCENE_CLEARED, Changes()[0].id);
    RunFrames(3);
    // Still one box after three more frames: the failed load is reported once and not again in
    // each frame.
    EXPECT_EQ(1u, Dialogs().Boxes().size());
    EXPECT_EQ(SCENE_CLEARED, Manager().GetSceneId());
}

TEST_F(Story, EpilogueTypesItsLinesThenTheClearedScreen) {
    Start(SCENE_EPILOGUE);
    AnswerLine();
    AnswerLine();
    ASSERT_EQ(1u, Changes().size());
    EXPECT_EQ(SCENE_CLEARED, Changes()[0].id);
    EXPECT_NE(std::string::npos, Drawn().find('Z'));
    EXPECT_EQ(std::string::npos, Drawn().find('W'));
    EXPECT_TRUE(Dialogs().Boxes().empty());
}

TEST_F(Story, CutAndCorruptedStoriesNeverCrash) {
    const std::string longLine(9000, 'x');
    // The stories end without a line break, after half of one, or inside a backslash code. The one
    // with a zero byte is given its length of 5, since a string built from the bare literal would
    // stop at the zero and hold just "Q".
    for (const std::string& bytes : {std::string("Qq"), std::string("Q\r"), std::string("\\s"), std::string("\\fo"),
                                     std::string("\x82", 1), std::string("Q\0Z\r\n", 5), longLine}) {
        WriteFile(kDef + "edmes0.dat", bytes);
        Midi();
        Start(SCENE_PROLOGUE);
        KeyDown(SDL_SCANCODE_LCTRL);
        // What gets typed is not checked, only that the scene still comes to its end and asks for
        // a change.
        EXPECT_GT(RunUntilChange(400), 0) << bytes.size();
        // The key is released before the next turn, which would otherwise start with Ctrl already
        // held.
        KeyUp(SDL_SCANCODE_LCTRL);
        EndScenes();
    }
}

TEST_F(Story, CutAndCorruptedPrologueTextsNeverCrash) {
    const std::string longLine(9000, 'x');
    for (const std::string& bytes :
         {std::string("Qq"), std::string("\\s"), std::string("\\fo"), std::string("\\s9"), std::string("\\s99Q\\n\\bo"),
          std::string("Q\\"), std::string("\x82", 1), std::string("Q\0Z\r\n", 5), longLine}) {
        WriteFile(kDef + "edmes0.dat", bytes);
        Start(SCENE_PROLOGUETEXT);
        KeyDown(SDL_SCANCODE_LCTRL);
        // Its return at the end, with nothing below it, ends the run.
        EXPECT_TRUE(RunFrames(400)) << bytes.size();
        KeyUp(SDL_SCANCODE_LCTRL);
        EndScenes();
    }
}

TEST(StoryOnSample, ThePrologueOfTheSampleIsTypedAndLeadsIntoTheGame) {
    GameAppFixture run(GameAppFixture::SampleData());
    CMySceneFactory::Register(SCENE_GAMEMAIN, []() -> CScene* { return new StubScene; });
    testsupport::TextRecorder text;
    run.Start(SCENE_PROLOGUE);
    run.RunFrames(30);
    EXPECT_EQ(SCENE_MESSAGEBOX, run.Manager().GetSceneId());
    EXPECT_FALSE(text.All().empty());
    run.KeyDown(SDL_SCANCODE_LCTRL);
    EXPECT_GT(run.RunUntilChange(2000), 0);
    ASSERT_EQ(1u, run.Changes().size());
    EXPECT_EQ(SCENE_GAMEMAIN, run.Changes()[0].id);
    EXPECT_TRUE(run.Dialogs().Boxes().empty());
}

// Scene 17 types edmes0.dat into its own 600 x 200 text window.
class PrologueText : public Story {
protected:
    // Sixteen characters against one: the test compares the ink of the two lines to see whether
    // the window was cleared between them.
    PrologueText() : Story({{kDef + "edmes0.dat", "QqQqQqQqQqQqQqQq\r\nZ\r\n\r\nWw\r\n"}}) { text.fillCells = true; }

    // While a line is typed the message box is the current scene and the text scene is its parent;
    // otherwise the text scene is current itself. Null if it is neither.
    Scene_PrologueText* Scene() {
        SvScene* current = Manager().GetScene();
        auto* box = dynamic_cast<CSceneMessageBox*>(current);
        return dynamic_cast<Scene_PrologueText*>(box ? box->GetParent() : current);
    }
    // Frames until the line is typed and its prompt waits; false if never.
    bool TypeOut() {
        for (int i = 0; i < 400; ++i) {
            auto* box = dynamic_cast<CSceneMessageBox*>(Manager().GetScene());
            // Looked at before a frame is run, so a prompt that already waits returns at once.
            // After an answer, run a few frames first, or the old prompt is taken for the new one.
            if (box && box->GetState() == CSceneMessageBox::kPromptWaiting) return true;
            if (Frame()) return false;
        }
        return false;
    }
    // Pixels of the text window's surface with any alpha.
    int InkInWindow() {
        // The count relies on a 32-bit surface with alpha in the last of each pixel's four bytes:
        // for x = 5 that is byte 23 of the row.
        SvDIB* surface = Scene()->GetTextBuffer().GetSurfaceBitmap();
        int ink = 0;
        for (int y = 0; y < surface->GetHeight(); ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->GetBits()) + y * surface->GetStride();
            for (int x = 0; x < surface->GetWidth(); ++x)
                if (row[4 * x + 3] != 0) ++ink;
        }
        return ink;
    }
    // Lit pixels of the back surface inside and outside the window.
    void LitOnScreen(int& inside, int& outside) {
        inside = outside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // The top byte is masked off, so a pixel whose colour is black is not lit,
                // whatever that byte holds.
                if ((Back().GetPixel(x, y) & 0xFFFFFF) == 0) continue;
                if (x >= 20 && x < 620 && y >= 260 && y < 460) ++inside;
                else ++outside;
            }
    }
};

TEST_F(PrologueText, TypesEachLineIntoTheClearedWindowWithThePromptAtItsEndThenReturns) {
    Start(SCENE_PROLOGUETEXT);
    ASSERT_NE(nullptr, Scene());
    int x = 0, y = 0;
    Scene()->GetTextBuffer().GetPosition(x, y);
    EXPECT_EQ(20, x);
    EXPECT_EQ(260, y);
    PrologueTextBuffer& buffer = Scene()->GetTextBuffer();
    EXPECT_EQ(600, buffer.GetSurfaceBitmap()->GetWidth());
    EXPECT_EQ(200, buffer.GetSurfaceBitmap()->GetHeight());
    EXPECT_EQ(32, buffer.GetSurfaceBitmap()->GetBitCount());
    EXPECT_EQ(0xFFFFFFFFu, buffer.GetColor());
    EXPECT_EQ(2, buffer.GetQuality());
    EXPECT_EQ(2, buffer.GetCharSpacing());
    EXPECT_STREQ("ＭＳ Ｐゴシック", buffer.GetFont()->GetFaceName());
    // Windows fonts may carry a negative height, which measures the character instead of the cell,
    // so the sign is dropped.
    EXPECT_EQ(18, std::abs(buffer.GetFont()->GetHeight()));
    ASSERT_TRUE(TypeOut());
    EXPECT_NE(std::string::npos, Drawn().find("Qq"));
    const int firstInk = InkInWindow();
    EXPECT_GT(firstInk, 0);
    // The prompt stands behind the text, inside the window; nothing is lit
    // outside it.
    const CSceneWaitPrompt& prompt = Scene()->GetPrompt();
    EXPECT_GT(prompt.GetX(), 20);
    EXPECT_LT(prompt.GetX(), 620);
    EXPECT_GE(prompt.GetY(), 260);
    EXPECT_LT(prompt.GetY(), 460);
    int inside = 0, outside = 0;
    LitOnScreen(inside, outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(0, outside);

    FrameWithKey(SDL_SCANCODE_RETURN);
    RunFrames(2);
    ASSERT_TRUE(TypeOut());
    EXPECT_NE(std::string::npos, Drawn().find('Z'));
    // The window was cleared for the short line: only its ink is left.
    const int secondInk = InkInWindow();
    EXPECT_GT(secondInk, 0);
    // If the first line had 1600 pixels, a single character would have about 100, and 400 is below
    // 1600. With the first line left standing the count would be near 1600 or more, and four times
    // that fails.
    EXPECT_LT(secondInk * 4, firstInk);

    FrameWithKey(SDL_SCANCODE_RETURN);
    RunFrames(3);
    ASSERT_FALSE(Requests().empty());
    // This scene goes back to its caller instead of naming a next scene, so there is a return
    // request and no change.
    EXPECT_EQ(SvSceneManager::REQ_RETURN, Requests().back().kind);
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(std::string::npos, Drawn().find('W'));
    // Unlike the prologue, this scene starts no music.
    EXPECT_TRUE(Tunes().empty());
}

TEST(StoryOnSample, ThePrologueTextRunsThroughTheSamplesStoryAndReturns) {
    GameAppFixture run(GameAppFixture::SampleData());
    testsupport::TextRecorder text;
    run.Start(SCENE_PROLOGUETEXT);
    run.RunFrames(30);
    EXPECT_EQ(SCENE_MESSAGEBOX, run.Manager().GetSceneId());
    EXPECT_FALSE(text.All().empty());
    run.KeyDown(SDL_SCANCODE_LCTRL);
    // Its return, with nothing below it, ends the run.
    EXPECT_TRUE(run.RunFrames(2000));
    run.KeyUp(SDL_SCANCODE_LCTRL);
    ASSERT_FALSE(run.Requests().empty());
    EXPECT_EQ(SvSceneManager::REQ_RETURN, run.Requests().back().kind);
    EXPECT_TRUE(run.Changes().empty());
    EXPECT_TRUE(run.Dialogs().Boxes().empty());
}

}  // namespace
