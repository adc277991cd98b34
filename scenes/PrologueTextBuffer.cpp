#include "PrologueTextBuffer.h"

#include "TextEscapes.h"

int PrologueTextBuffer::OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) {
    // The plain character output of the text font, not the game font's.
    return textescapes::OutChar(*this, x, room, text, length,
                                [&] { return SvTextFont::OutChar(target, x, y, room, text, length); });
}
