// The escapes that the prologue-text and font-test buffers read in front of
// each character: "\n" a new line, "\sNN" the character height NN, "\wNN"
// ignored, "\foN" the face (0 Gothic, 1 Mincho, others none), "\boN" bold
// unless N is 0. An escape cut by the text's terminator is drawn as text;
// the bytes left are no guard, since the layers print with the whole-text
// count.
#pragma once

#include "engine/SvTextFont.h"

namespace textescapes {

// Applies the escapes at the front of the text to the renderer's font and
// bold, moving text on and length down by the bytes skipped, which are
// added to consumed. True when "\n" ended the line (room is then -1 and
// nothing more is to be drawn in this call).
bool Read(SvTextFont& renderer, int& room, const char*& text, int& length, int& consumed);

// The result of one character after its escapes: at heights of 15 and more
// the pen moves one pixel further when escape and drawn bytes make 2 or
// more.
int Finish(SvTextFont& renderer, int& x, int consumed, int drawn);

// A buffer's OutChar: the escapes, then `draw` (the buffer's base
// character output, called with no arguments) and the extra pixel.
template <class Draw>
int OutChar(SvTextFont& renderer, int& x, int& room, const char*& text, int& length, Draw draw) {
    int consumed = 0;
    if (Read(renderer, room, text, length, consumed)) return consumed;
    return Finish(renderer, x, consumed, draw());
}

}  // namespace textescapes
