// Scene 20: the sample launcher of the scene scripts. It starts a root
// scripter on "サンプル.ssc" of the program folder over itself and, once
// that run has ended, stays with a cleared screen. The game's flow never
// starts it; the scene factory makes it by its identifier.
#pragma once

#include "app/CScene.h"

class Scene_SSCSample : public CScene {
public:
    static const char* const kSampleFile;

    // A file that cannot be read throws the scripter's load message out of
    // here, to the main loop's stop box.
    void OnInit() override;
    void OnDraw(SvDIB* target) override { ClearTarget(target); }
};
