// The pictures tovan's play draws over the map: the life hearts, the
// crystal count, the pause and stage-start panels and the save choice.
#pragma once

#include "sample/tool/Picture.h"

namespace sample {

// Picture 1 an empty heart, 2 a full one.
Picture MakeHeart(int number);
Picture MakeCrystalMark();
// Picture 1 the dark back of a panel (drawn subtractive), 2 its frame.
Picture MakePanel(bool wide, int number);
// 1 slot 1 chosen, 2 no save, 3 slot 2.
Picture MakeSaveChoice(int number);

}  // namespace sample
