// The text layer of the prologue-text scene: its own escapes in the text
// ("\n" a new line, "\sNN" the character height, "\wNN" ignored, "\foN"
// the face, "\boN" bold), then each character with the text font's plain
// output, one pixel further apart after an escape at heights of 15 and more.
#pragma once

#include "engine/SvTextLayer.h"

class PrologueTextBuffer : public SvTextLayer {
public:
    int OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) override;
};
