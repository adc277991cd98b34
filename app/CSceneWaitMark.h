// The key-wait prompt that shows the next-page mark instead of the bar;
// it blinks and answers as the bar does (scene id 22).
#pragma once

#include "CSceneWaitPrompt.h"

class CSceneWaitMark : public CSceneWaitPrompt {
public:
    CSceneWaitMark();
    ~CSceneWaitMark() override;

    // The mark at (x, y) in the bright phase; visible, offset and size do
    // not apply.
    void OnDraw(SvDIB* target) override;

    static const char* const kMark;
};
