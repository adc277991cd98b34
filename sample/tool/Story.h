// The story texts of game ("edmes0.dat" the prologue, "edmes1.dat" the
// epilogue, "edmes2.dat" the start of the ending: Shift-JIS, one message a
// line, CR LF) and the epilogue's picture "END001.bmp".
#pragma once

#include "sample/tool/Bytes.h"
#include "sample/tool/Picture.h"

namespace sample {

Bytes MakePrologue();
Bytes MakeEpilogue();
Bytes MakeEndingText();
// A night sky over the well of the town, 320 x 200.
Picture MakeEpiloguePicture();

}  // namespace sample
