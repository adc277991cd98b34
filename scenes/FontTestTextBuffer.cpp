/*
 * Hands the escape reader a callback that draws with SvGameFont's output, both working on the same
 * caller's variables.
 */
#include "FontTestTextBuffer.h"

#include "TextEscapes.h"

int FontTestTextBuffer::OutChar(SvDIB* target, int& x, int& y, int& room, const char*& text, int& length) {
    return textescapes::OutChar(*this, x, room, text, length,
                                [&] { return SvGameFont::OutChar(target, x, y, room, text, length); });
}
