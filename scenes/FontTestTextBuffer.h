// The font test's text renderer: a buffered renderer with its own font that
// reads the prologue text's escapes in front of each character and then
// draws it with the game font's character output.
#pragma once

#include "engine/SvBufferedTextEx.h"

class FontTestTextBuffer : public SvBufferedTextEx {
public:
    int OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) override;
};
