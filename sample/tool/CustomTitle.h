// The custom title menu's files beside title.dat (committed text): its
// pictures in the program folder's "title/" folder, the logo "logo.bmp"
// (entry 0 is the see-through colour, the letters' shadow in a colour the
// menu makes see-through with CG's colour operand) and the cursor mark
// "mark.bmp", and the sound "move.wav" that the menu plays when the
// current item changes.
#pragma once

#include "sample/tool/Picture.h"
#include "sample/tool/Wav.h"

namespace sample {

// The colour of the logo's backing plate, which title.dat turns
// see-through (palette entry 1).
constexpr Rgb kCustomTitlePlate{0x10, 0x20, 0x30};

Picture MakeCustomTitleLogo();
Picture MakeCustomTitleMark();
Samples MakeCustomTitleSound();

}  // namespace sample
