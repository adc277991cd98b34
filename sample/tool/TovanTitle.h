// The files only tovan's title reads from material/: its title map, the
// fade map, the prologue text, and the menu's pictures (which game's title
// menu shows too).
#pragma once

#include "sample/tool/Bytes.h"
#include "sample/tool/Picture.h"

namespace sample {

// 256 lines of 256 chip numbers split by blanks.
Bytes MakeTovanTitleMap();
// A packed map of 256 x 256 empty cells.
Bytes MakeTovanFadeMap();
Bytes MakeTovanPrologue();
Picture MakeSelectionBar();
Picture MakeTitleLogo();
Picture MakeMakerMark();

}  // namespace sample
