// The files tovan's title reads from material/: its start position, the
// chip types, the title map and the fade map, the menu's pictures, the
// player's pictures it loads before the play, and the prologue text.
#pragma once

#include "sample/tool/Bytes.h"
#include "sample/tool/Picture.h"

namespace sample {

Bytes MakeTovanInitial();
Bytes MakeTovanChipTypes();
// 256 lines of 256 chip numbers split by blanks.
Bytes MakeTovanTitleMap();
// A packed map of 256 x 256 empty cells.
Bytes MakeTovanFadeMap();
Bytes MakeTovanPrologue();
Picture MakeSelectionBar();
Picture MakeTitleLogo();
Picture MakeMakerMark();
// Pose `pose` (0..8) of the player, picture `number` (1..3).
Picture MakePlayerPicture(int pose, int number);

}  // namespace sample
