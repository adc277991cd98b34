// The menu sounds every scene with a choice plays from the material folder:
// "ki.wav" (cursor moved), "pi.wav" (choice made), "kick.wav" (refused).
#pragma once

#include "sample/tool/Wav.h"

namespace sample {

Samples MakeCursorSound();
Samples MakeChoiceSound();
Samples MakeRefusedSound();

}  // namespace sample
