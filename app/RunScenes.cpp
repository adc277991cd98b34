#include "RunScenes.h"

#include <cstdio>

#include "CMySceneFactory.h"
#include "ErrorText.h"
#include "SceneId.h"
#include "engine/SvSceneManager.h"

const char* const kStopTextFormat = "－以下の理由によりシステムが停止されました－\n\n    %s\n\n    OKを押すと終了します";

namespace {

// The event and stage script overlays run unthrottled, so that a whole
// script takes no visible time.
bool IsScriptOverlay(int id) { return id == SCENE_SCRIPTCALL || id == SCENE_STAGESCRIPT; }

void Loop(MainLoopHost& app, SvSceneManager& manager) {
    // A first scene that already asks to end (it returned with nothing
    // below it) ends the loop as a frame's quit would.
    if (manager.ChangeSceneNow(SCENE_OPENING)) return;
    bool draw = true;
    for (;;) {
        if (app.PumpMessages()) return;
        if (app.IsRestartRequested()) return;
        // The setting is read anew for every frame: the window menu can
        // change it inside a frame.
        for (int i = 1; i <= app.GetDrawSkip(); ++i) {
            if (manager.Frame(nullptr)) return;
        }
        if (manager.Frame(draw ? app.GetBackSurface() : nullptr)) return;
        if (IsScriptOverlay(manager.GetSceneId())) continue;
        draw = app.Present(true);
    }
}

}  // namespace

void RunScenes(MainLoopHost& app) {
    CMySceneFactory factory;
    // Declared outside the handler's span: the stop box is shown while the
    // scenes still exist, and they are deleted on every way out.
    SvSceneManager manager(&factory);
    try {
        Loop(app, manager);
    } catch (const char* text) {
        std::snprintf(ErrorText(), kErrorTextSize, kStopTextFormat, text ? text : "");
        app.ErrorBox(ErrorText(), MB_OK | MB_ICONHAND);
        app.RequestRestart(false);
    }
}
