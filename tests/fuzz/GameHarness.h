// The shared harness of the game's loader fuzzers: one headless CMyApp for
// the whole run, over the platform fakes (fake clock, silent MIDI device,
// presentation device that shows nothing, no display modes or joysticks of
// the machine) and the recording dialog service (a box is recorded and
// answered with its default button, never shown). It lives on a temporary
// program folder holding the laid-out sample, a tiny picture for every
// fixed picture the playing scene loads and a one-line map of its start
// realm, so that its set-up reaches the data files. The folder is removed when the process ends.
//
// A target writes the fuzzed bytes where the game looks for the file
// (WriteProgramFile, WriteMaterialFile) and then calls the code that reads
// it: the application's own operations or a scene started through a real
// scene manager (StartScene).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CMyApp;
class SvSceneManager;

namespace fuzzsupport {

class GameHarness {
public:
    // Built at the first call, torn down at exit.
    static GameHarness& Get();

    CMyApp& App();
    // UTF-8 path of the program folder, with a trailing '/'.
    const std::string& Folder() const;
    // Bytes of a file below the program folder or the material folder
    // "material/DEF/".
    void WriteProgramFile(const std::string& relative, std::string_view bytes);
    void WriteMaterialFile(const std::string& name, std::string_view bytes);
    void RemoveMaterialFile(const std::string& name);

    // How a scene is run: `before` sees the new scene manager first (to
    // set the parameter words a caller would hand the scene), `after` sees
    // it after the frames, while the scenes still live.
    // `eachFrame` is called before every frame with its number from 0 (to
    // press and release keys as a player would).
    struct SceneRun {
        int frames = 1;
        std::function<void(SvSceneManager&)> before;
        std::function<void(SvSceneManager&)> after;
        std::function<void(int)> eachFrame;
    };
    // Starts the scene as the main loop starts its first one, on a new scene
    // manager, runs up to run.frames frames into the back surface (fewer
    // when the last scene returns or the manager quits) and deletes every
    // scene again. The texts and codes scenes throw to stop the program
    // end the run quietly (the program shows them in a box and ends); true
    // when the run ended without one.
    bool StartScene(int sceneId, const SceneRun& run);

    // Puts a stand-in in place of a scene: it returns in its first Update
    // and draws nothing. For the scenes a target's file starts but which
    // wait for the player (a message window) or belong to another target.
    void StubScene(int sceneId);

    // A run that closed the main window (a script's own exit) leaves the
    // program quitting: the window is made again, as at the start, so that
    // the next input runs on a live application. True when it was closed.
    bool ReopenIfClosed();

    // Message boxes shown so far; Forget drops them.
    int BoxCount() const;
    void ForgetBoxes();

    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

private:
    GameHarness();
    ~GameHarness();
    struct Parts;
    Parts* m_parts;
};

// Splits a fuzz input into pieces at a separator line, so that one target
// can fill several files that are read together (at most `count` pieces;
// the last takes the rest).
std::size_t SplitInput(const std::uint8_t* data, std::size_t size, std::string_view separator, std::string_view* pieces,
                       std::size_t count);

}  // namespace fuzzsupport
