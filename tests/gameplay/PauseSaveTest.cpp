// The save point after a warp (5), the pause (11) and the game over (8) on
// the real application object over a playing scene of a small game folder:
// sounds by the recorder, texts by the text recorder, music by the fake
// MIDI device, and keys scripted per read of the keyboard state, so that
// the scenes' busy key loops see a key let go while they poll.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GameFiles.h"
#include "app/CMyApp.h"
#include "app/CMySceneFactory.h"
#include "app/SceneId.h"
#include "engine/SvApp.h"
#include "engine/SvTextReader.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "gameplay/Scene_GameMain.h"
#include "gameplay/Scene_GameOver.h"
#include "gameplay/Scene_Pause.h"
#include "gameplay/Scene_StageStart.h"
#include "platform/window/Messages.h"
#include "support/GameAppFixture.h"
#include "support/ScriptedKeys.h"
#include "support/SoundRecorder.h"
#include "support/TestFileSystem.h"
#include "support/TextRecorder.h"

namespace {

using testsupport::GameAppFixture;
using testsupport::ScriptedKeys;
using testsupport::TestFileSystem;

// The fade tiles: tile k of the 8 by 3 grid covers a pattern of its own in
// a colour of its own; index 0 is the key.
std::string FadePicture() {
    auto palette = gametest::DistinctPalette();
    palette[0] = gametest::Rgb{1, 2, 3};
    return gametest::MakeBmp8(256, 96, palette, [](int x, int y) {
        const int k = (y / 32) * 8 + x / 32;
        return (x % 32 + 3 * (y % 32)) % (k % 5 + 2) == 0 ? 30 + k : 0;
    });
}

GameAppFixture::Content GameFolder() {
    auto content = GameAppFixture::EmptyFolder();
    auto add = [&](const std::string& name, const std::string& bytes) { content.files.emplace_back(name, bytes); };
    const std::string picture = gametest::CornerPicture();
    for (const std::string& name : gametest::FixedPictureNames()) add("material/DEF/" + name, picture);
    for (const char* name : {"INFO001.bmp", "INFO002.bmp", "INFOB001.bmp", "INFOB002.bmp", "SAVE001.bmp",
                             "SAVE002.bmp", "SAVE003.bmp"})
        add(std::string("material/DEF/") + name, picture);
    add("material/DEF/m-map10.dat", "1\r\n");
    add("material/DEF/fade.bmp", FadePicture());
    add("material/end3.mid", testsupport::TinyMidiFile(4));
    add("material/Ombrel_6.mid", testsupport::TinyMidiFile(4));
    return content;
}

// Scene 10: returns in its first Update, as the real stage script does
// with nothing to fill.
class StageScriptStub : public CScene {
public:
    void Update() override { ReturnScene(); }
    void OnDraw(SvDIB*) override {}
};

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class AroundPlay : public GameAppFixture {
protected:
    AroundPlay() : GameAppFixture(GameFolder()) {
        RegisterGameplayScenes();
        CMySceneFactory::Register(SCENE_STAGESCRIPT, []() -> CScene* { return new StageScriptStub; });
    }
    bool Exists(const std::string& name) { return Folder().Exists("material/DEF/" + name); }

    // A new game, played once its stage script has returned.
    Scene_GameMain& Play() {
        Start(SCENE_GAMEMAIN);
        Scene_GameMain* game = App().GetGameState();
        if (!game) throw "no game";
        RunFrames(2, false);
        return *game;
    }

    // Warps within realm 10 and runs the fade until the save point opens;
    // it opens in a frame and runs its first frame there. The texts of
    // that frame alone are kept.
    Scene_StageStart* WarpToSavePoint(Scene_GameMain& game, const char* warp) {
        SvTextReader reader(warp, static_cast<int>(std::strlen(warp)));
        game.DoWarp(reader, false);
        for (int i = 0; i < 60; ++i) {
            texts.Clear();
            if (Frame()) return nullptr;
            if (Manager().GetSceneId() == SCENE_STAGESTART)
                return dynamic_cast<Scene_StageStart*>(Manager().GetScene());
        }
        return nullptr;
    }

    // The frame numbers of the return requests posted after frame `after`.
    std::vector<int> ReturnsAfter(int after) const {
        std::vector<int> frames;
        for (const Request& r : Requests())
            if (r.frame > after && r.kind == SvSceneManager::REQ_RETURN) frames.push_back(r.frame);
        return frames;
    }

    int Count(const std::string& sound) const {
        int n = 0;
        for (const std::string& name : sounds.Names()) n += EndsWith(name, sound);
        return n;
    }

    testsupport::SoundRecorder sounds;
    testsupport::TextRecorder texts;
};

// --- The save point ---------------------------------------------------------

TEST_F(AroundPlay, ASavePointOnTheSameStageReturnsInItsFirstFrameLoadingAndSavingNothing) {
    Scene_GameMain& game = Play();
    // Whatever keys are down.
    KeyDown(SDL_SCANCODE_Z);
    KeyDown(SDL_SCANCODE_RIGHT);
    TestFileSystem files;
    Scene_StageStart* point = WarpToSavePoint(game, "1001,5,8,0");
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(game.PreviousAssignedStage, game.AssignedStage);
    for (const std::string& name : files.OpenedNames()) {
        const std::string file = TestFileSystem::FileName(name);
        EXPECT_EQ(std::string::npos, file.find("INFO")) << file;
        EXPECT_EQ(std::string::npos, file.find("SAVE")) << file;
    }
    // Its first frame is the one that opened it: it asks for the return
    // there and draws nothing.
    const int opened = FrameNumber();
    EXPECT_EQ(std::vector<int>{opened}, ReturnsAfter(opened - 1));
    EXPECT_TRUE(texts.All().empty());
    RunFrames(3);
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    EXPECT_FALSE(Exists("save1.dat"));
    EXPECT_FALSE(Exists("save2.dat"));
    EXPECT_EQ(0, Count("stab2.wav"));
    EXPECT_EQ(0, Count("ki.wav"));
    KeyUp(SDL_SCANCODE_Z);
    KeyUp(SDL_SCANCODE_RIGHT);
    Frame();
}

TEST_F(AroundPlay, TheSavePointCursorMovesBetweenItsEndsWithASoundPerStep) {
    Scene_GameMain& game = Play();
    Scene_StageStart* point = WarpToSavePoint(game, "1002,5,8,0");
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(1, point->Cursor());
    struct Step {
        SDL_Scancode key;
        int cursor;
        bool sound;
    };
    const Step steps[] = {{SDL_SCANCODE_UP, 0, true},    {SDL_SCANCODE_UP, 0, false},  {SDL_SCANCODE_DOWN, 1, true},
                          {SDL_SCANCODE_DOWN, 2, true},  {SDL_SCANCODE_DOWN, 2, false}};
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        const int before = Count("ki.wav");
        ASSERT_FALSE(FrameWithKey(s.key));
        ASSERT_FALSE(Frame());  // the key is up again
        EXPECT_EQ(s.cursor, point->Cursor());
        EXPECT_EQ(before + (s.sound ? 1 : 0), Count("ki.wav"));
    }
    EXPECT_EQ(SCENE_STAGESTART, Manager().GetSceneId());
    EXPECT_TRUE(ReturnsAfter(0).empty() || ReturnsAfter(0).back() < FrameNumber() - 10);
}

TEST_F(AroundPlay, WalkingOnFromTheMiddleChoiceLeavesWithoutSaving) {
    struct Case {
        SDL_Scancode walk;
        SDL_Scancode moveFirst;  // SDL_SCANCODE_UNKNOWN: stays in the middle
        bool leaves;
    };
    const Case cases[] = {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN, true},
                          {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN, true},
                          {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, false},
                          {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.walk << " after " << c.moveFirst);
        EndScenes();
        Scene_GameMain& game = Play();
        Scene_StageStart* point = WarpToSavePoint(game, "1002,5,8,0");
        ASSERT_NE(nullptr, point);
        if (c.moveFirst != SDL_SCANCODE_UNKNOWN) {
            FrameWithKey(c.moveFirst);
            Frame();
        }
        const int before = FrameNumber();
        KeyDown(c.walk);
        ASSERT_FALSE(Frame());
        RunFrames(2);
        KeyUp(c.walk);
        Frame();
        EXPECT_EQ(c.leaves ? std::vector<int>{before + 1} : std::vector<int>{}, ReturnsAfter(before));
        EXPECT_FALSE(Exists("save1.dat"));
        EXPECT_FALSE(Exists("save2.dat"));
    }
}

TEST_F(AroundPlay, ButtonASavesIntoTheSlotOfTheChoiceAndLeaves) {
    struct Case {
        SDL_Scancode move;  // from the middle
        const char* written;
    };
    const Case cases[] = {{SDL_SCANCODE_UP, "save1.dat"}, {SDL_SCANCODE_UNKNOWN, nullptr},
                          {SDL_SCANCODE_DOWN, "save2.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written ? c.written : "no save");
        EndScenes();
        std::remove((Folder().Path() + "/material/DEF/save1.dat").c_str());
        std::remove((Folder().Path() + "/material/DEF/save2.dat").c_str());
        Scene_GameMain& game = Play();
        game.Flag[5] = 77;
        Scene_StageStart* point = WarpToSavePoint(game, "1002,5,8,0");
        ASSERT_NE(nullptr, point);
        if (c.move != SDL_SCANCODE_UNKNOWN) {
            FrameWithKey(c.move);
            Frame();
        }
        sounds.Clear();
        const int before = FrameNumber();
        // A goes up at the first read of the wait (read 1 is the frame's
        // input).
        ScriptedKeys keys;
        KeyDown(SDL_SCANCODE_Z);
        keys.At(2, SDL_SCANCODE_Z, false);
        ASSERT_FALSE(Frame());
        EXPECT_EQ(2, keys.Reads());
        EXPECT_EQ(std::vector<int>{before + 1}, ReturnsAfter(before));
        EXPECT_EQ(c.written && std::strcmp(c.written, "save1.dat") == 0, Exists("save1.dat"));
        EXPECT_EQ(c.written && std::strcmp(c.written, "save2.dat") == 0, Exists("save2.dat"));
        EXPECT_EQ(c.written ? 1 : 0, Count("stab2.wav"));
        if (c.written) {
            // The flags of the running game went into it.
            const std::string bytes = Folder().Read(std::string("material/DEF/") + c.written);
            EXPECT_NE(std::string::npos, bytes.find("\r\n0\r\n0\r\n0\r\n0\r\n0\r\n77\r\n")) << bytes.substr(0, 40);
        }
        RunFrames(2);
        EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
    }
}

TEST_F(AroundPlay, AHeldAWritesTheSaveOnceAndLeavesOnlyOnceItIsLetGo) {
    Scene_GameMain& game = Play();
    Scene_StageStart* point = WarpToSavePoint(game, "1002,5,8,0");
    ASSERT_NE(nullptr, point);
    FrameWithKey(SDL_SCANCODE_UP);
    Frame();
    ASSERT_EQ(0, point->Cursor());
    sounds.Clear();
    KeyDown(SDL_SCANCODE_Z);
    ScriptedKeys keys;
    // Read 1 is the frame's input, 2 to 49 the wait with A down.
    keys.At(50, SDL_SCANCODE_Z, false);
    const int before = FrameNumber();
    ASSERT_FALSE(Frame());
    EXPECT_FALSE(keys.Overran());
    EXPECT_EQ(50, keys.Reads());
    EXPECT_EQ(std::vector<int>{before + 1}, ReturnsAfter(before));
    EXPECT_TRUE(Exists("save1.dat"));
    EXPECT_EQ(1, Count("stab2.wav"));
    RunFrames(3);
    EXPECT_EQ(1, Count("stab2.wav"));
    EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
}

TEST_F(AroundPlay, TheSavePointShowsTheStageChangeAndTheCrystalCount) {
    Scene_GameMain& game = Play();
    game.CrystalRecord["c10-1001-1-1"] = "OK";
    game.CrystalRecord["c10-1001-2-1"] = "OK";
    Scene_StageStart* point = WarpToSavePoint(game, "1002,5,8,0");
    ASSERT_NE(nullptr, point);
    texts.Clear();
    ASSERT_FALSE(Frame());
    struct Text {
        std::string text;
        int x, y;
        COLORREF colour;
    };
    const Text counter[] = {{"×2", 587, 450, RGB(255, 255, 128)}, {"×2", 588, 450, RGB(255, 255, 128)}};
    const Text stage{"STAGE:1001 → 1002", 120, 100, RGB(240, 240, 100)};
    // The game's own texts come first (life, stage plate).
    const auto& all = texts.All();
    ASSERT_GE(all.size(), 3u);
    const auto& last = all.back();
    EXPECT_EQ(stage.text, last.text);
    EXPECT_EQ(stage.x, last.x);
    EXPECT_EQ(stage.y, last.y);
    EXPECT_EQ(stage.colour, last.colour);
    for (int i = 0; i < 2; ++i) {
        const auto& d = all[all.size() - 3 + static_cast<size_t>(i)];
        EXPECT_EQ(counter[i].text, d.text);
        EXPECT_EQ(counter[i].x, d.x);
        EXPECT_EQ(counter[i].y, d.y);
        EXPECT_EQ(counter[i].colour, d.colour);
    }
    // Byte for byte: the multiplication sign and the arrow in Shift-JIS.
    EXPECT_EQ(std::string("\x81\x7E" "2"), all[all.size() - 3].text);
    EXPECT_EQ(std::string("STAGE:1001 \x81\xA8 1002"), last.text);
}

// --- The pause --------------------------------------------------------------

class Pause : public AroundPlay {
protected:
    // The pause opened over a running game the way play opens it, with Esc
    // still held.
    Scene_Pause* Open(Scene_GameMain& game) {
        KeyDown(SDL_SCANCODE_ESCAPE);
        Manager().GetParams()[15] = game.ToParam();
        Manager().CallSceneKeepNow(SCENE_PAUSE);
        return dynamic_cast<Scene_Pause*>(Manager().GetScene());
    }
};

TEST_F(Pause, KeysReadInItsLoopsDecideWhenAndHowItEnds) {
    struct Event {
        int read;  // of the pause's second frame, from 1
        SDL_Scancode key;
        bool down;
    };
    enum Effect { None, Resume, Title, Quit };
    struct Case {
        const char* name;
        std::vector<Event> events;
        int returnFrame;  // of the pause, 0 = none within five frames
        Effect effect;
        int reads;        // reads of the second frame (0: not checked)
    };
    const auto ESC = SDL_SCANCODE_ESCAPE;
    const std::vector<Case> cases = {
        // Reads: 1.. the wait for the opening Esc, then one for Esc, one
        // for T, one for Q, then the input device.
        {"opening Esc let go", {{3, ESC, false}}, 0, None, 7},
        {"Esc up then down again", {{2, ESC, false}, {3, ESC, true}, {6, ESC, false}}, 2, Resume, 6},
        {"Esc tapped between two reads", {{2, ESC, false}, {3, ESC, true}, {3, ESC, false}}, 2, Resume, 4},
        {"T", {{1, ESC, false}, {3, SDL_SCANCODE_T, true}, {7, SDL_SCANCODE_T, false}}, 2, Title, 7},
        // The input device last saw the opening Esc as button B held: a B
        // counts from its read of the next frame on.
        {"B", {{1, ESC, false}, {9, SDL_SCANCODE_X, true}, {10, SDL_SCANCODE_X, false}}, 3, Resume, 5},
        // Last: the window is gone after it.
        {"Q", {{1, ESC, false}, {4, SDL_SCANCODE_Q, true}, {9, SDL_SCANCODE_Q, false}}, 0, Quit, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndScenes();
        Scene_GameMain& game = Play();
        sounds.Clear();
        Scene_Pause* pause = Open(game);
        ASSERT_NE(nullptr, pause);
        EXPECT_EQ(1, Count("ki.wav"));
        const int opened = FrameNumber();
        ScriptedKeys keys;
        // Its first frame only draws: no key is read, the Esc still held
        // does not close it.
        ASSERT_FALSE(Frame());
        EXPECT_EQ(0, keys.Reads());
        EXPECT_EQ(Scene_Pause::KEYS_WAITRELEASE, pause->KeyState());
        for (const Event& e : c.events) keys.At(e.read, e.key, e.down);
        const int presents = Device().presents;
        bool quit = Frame();
        EXPECT_FALSE(keys.Overran());
        if (c.reads) {
            EXPECT_EQ(c.reads, keys.Reads());
        }
        if (c.effect == Quit) {
            // The window is gone: nothing is shown any more, and the main
            // loop ends at its next pump.
            EXPECT_TRUE(SvApp::IsQuitting());
            Present();
            EXPECT_EQ(presents, Device().presents);
            EXPECT_TRUE(Frame());
            EXPECT_TRUE(ReturnsAfter(opened).empty());
            EXPECT_EQ(0, game.ReturnToTitle);
            continue;
        }
        EXPECT_FALSE(quit);
        if (c.effect == Title) {
            // The pause ends with the request set; the playing scene's next
            // Update clears it and ends the playing scene too.
            EXPECT_EQ(std::vector<int>{opened + c.returnFrame}, ReturnsAfter(opened));
            EXPECT_EQ(1, game.ReturnToTitle);
            EXPECT_FALSE(Frame());
            EXPECT_EQ(0, game.ReturnToTitle);
            EXPECT_EQ((std::vector<int>{opened + c.returnFrame, opened + c.returnFrame + 1}), ReturnsAfter(opened));
            continue;
        }
        for (int i = 0; i < 3 && !quit; ++i) quit = Frame();
        EXPECT_FALSE(quit);
        EXPECT_FALSE(SvApp::IsQuitting());
        if (c.returnFrame) {
            EXPECT_EQ(std::vector<int>{opened + c.returnFrame}, ReturnsAfter(opened));
            EXPECT_EQ(SCENE_GAMEMAIN, Manager().GetSceneId());
        } else {
            EXPECT_TRUE(ReturnsAfter(opened).empty());
            EXPECT_EQ(SCENE_PAUSE, Manager().GetSceneId());
        }
        EXPECT_EQ(c.effect == Title ? 1 : 0, game.ReturnToTitle);
    }
}

TEST_F(Pause, ItDrawsThePanelTextsAndTheCrystalCount) {
    Scene_GameMain& game = Play();
    game.CrystalRecord["c10-1001-1-1"] = "OK";
    ASSERT_NE(nullptr, Open(game));
    KeyUp(SDL_SCANCODE_ESCAPE);
    texts.Clear();
    ASSERT_FALSE(Frame());
    struct Text {
        std::string text;
        int x, y;
        COLORREF colour;
    };
    const std::vector<Text> tail = {
        {"\x81\x7E" "1", 587, 450, RGB(255, 255, 128)},   {"\x81\x7E" "1", 588, 450, RGB(255, 255, 128)},
        {"GAME PAUSE", 178, 74, RGB(210, 210, 230)},        {"RETURN TITLE -> [T]", 120, 147, RGB(240, 240, 150)},
        {"GAME QUIT -> [Q]", 120, 182, RGB(240, 240, 150)},
    };
    const auto& all = texts.All();
    ASSERT_GE(all.size(), tail.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        const auto& d = all[all.size() - tail.size() + i];
        SCOPED_TRACE(tail[i].text);
        EXPECT_EQ(tail[i].text, d.text);
        EXPECT_EQ(tail[i].x, d.x);
        EXPECT_EQ(tail[i].y, d.y);
        EXPECT_EQ(tail[i].colour, d.colour);
    }
}

// --- The game over ----------------------------------------------------------

class GameOver : public AroundPlay {
protected:
    // The last game picture: a pattern of its own.
    void PaintLastPicture() {
        for (int y = 0; y < 480; y += 8)
            for (int x = 0; x < 640; x += 8)
                Back().FillRect(RGB((x * 3) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF), x, y, x + 8, y + 8);
    }
    void Copy(SvDIB& target) {
        target.Create(640, 480, 32);
        Back().DrawTo(&target, 0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    }
    int Differ(SvDIB& a, SvDIB& b) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += (a.GetPixel(x, y) & 0xFFFFFF) != (b.GetPixel(x, y) & 0xFFFFFF);
        return n;
    }
};

TEST_F(GameOver, TheLastPictureDarkensStepByStepUnderTheTwoLines) {
    ASSERT_FALSE(Start(SCENE_GAMEOVER));
    ASSERT_EQ(1u, Midi().Starts().size());
    EXPECT_TRUE(EndsWith(Midi().Starts()[0].source, "end3.mid"));
    PaintLastPicture();
    for (int frame = 1; frame <= 32; ++frame) {
        SCOPED_TRACE(frame);
        const int level = frame <= 28 ? (frame / 2) * 15 : 210;
        SvDIB before, expected;
        Copy(before);
        Copy(expected);
        App().DrawFade(&expected, level);
        texts.Clear();
        ASSERT_FALSE(Frame());
        EXPECT_EQ(0, Differ(expected, Back()));
        // The next level would show otherwise: the levels are told apart by
        // the tiles.
        if (level < 210) {
            App().DrawFade(&before, level + 15);
            EXPECT_GT(Differ(before, Back()), 0);
        }
        ASSERT_EQ(2u, texts.All().size());
        EXPECT_EQ("She captured eternity..", texts.All()[0].text);
        EXPECT_EQ(160, texts.All()[0].x);
        EXPECT_EQ(160, texts.All()[0].y);
        EXPECT_EQ(RGB(240, 200, 100), texts.All()[0].colour);
        EXPECT_EQ("GAME OVER", texts.All()[1].text);
        EXPECT_EQ(170, texts.All()[1].x);
        EXPECT_EQ(200, texts.All()[1].y);
        EXPECT_EQ(RGB(240, 20, 20), texts.All()[1].colour);
    }
    // The tune plays once: at its end nothing starts again.
    Clock().AdvanceMs(60000);
    Midi().Finish();
    testsupport::PumpMessages();
    Frame();
    EXPECT_EQ(1u, Midi().Starts().size());
}

TEST_F(GameOver, ItReturnsAfter391FramesOrAtOnceOnAOrB) {
    struct Case {
        SDL_Scancode key;  // SDL_SCANCODE_UNKNOWN: none
        int atFrame;       // the key's frame
        int returnFrame;
    };
    const Case cases[] = {{SDL_SCANCODE_UNKNOWN, 0, 391},
                          {SDL_SCANCODE_Z, 5, 5},
                          {SDL_SCANCODE_RETURN, 1, 1},
                          {SDL_SCANCODE_X, 200, 200},
                          {SDL_SCANCODE_UP, 3, 391}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key);
        EndScenes();
        const size_t starts = Midi().Starts().size();
        ASSERT_FALSE(Start(SCENE_GAMEOVER));
        const int opened = FrameNumber();
        std::vector<KeyEvent> keys;
        if (c.key != SDL_SCANCODE_UNKNOWN) {
            keys.push_back({opened + c.atFrame, c.key, true});
            keys.push_back({opened + c.atFrame + 1, c.key, false});
        }
        int returned = 0;
        for (int frame = 1; frame <= 400 && !returned; ++frame) {
            for (const KeyEvent& k : keys)
                if (k.frame == opened + frame) (k.down ? KeyDown(k.key) : KeyUp(k.key));
            Frame(false);
            if (!ReturnsAfter(opened).empty()) returned = frame;
        }
        if (c.key != SDL_SCANCODE_UNKNOWN) KeyUp(c.key);
        EXPECT_EQ(c.returnFrame, returned);
        ASSERT_EQ(starts + 2, Midi().Starts().size());
        EXPECT_TRUE(EndsWith(Midi().Starts().back().source, "Ombrel_6.mid"));
        // It loops: at its end it starts again (a while later, so the
        // music's guard against a failing device stays out of it).
        Clock().AdvanceMs(60000);
        Midi().Finish();
        testsupport::PumpMessages();
        EXPECT_EQ(starts + 3, Midi().Starts().size());
        EXPECT_TRUE(EndsWith(Midi().Starts().back().source, "Ombrel_6.mid"));
    }
}

}  // namespace
