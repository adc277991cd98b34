// The pictures of play, all 8 bits with palette entry 0 the key colour and
// the picture's top-left pixel at index 0 (the playing scene keys the
// colour it finds there; tovan keys the top-left index):
//   PLT<pose>00<frame>.bmp  the player, 64 x 64, nine poses of three frames
//                           (0 front, 1/2 running right/left, 3/4 standing
//                           right/left, 5/6 rising, 7/8 falling), the feet
//                           on the bottom row, the body centred on column 32
//   heart001/002.bmp        empty and full heart, 16 x 16
//   CRY001-004.bmp          a crystal turning, 32 x 32
//   <enemy>001/002.bmp      nine enemy series of two frames, 32 x 32, keyed
//                           by the enemies' own corner colour (41, 140, 90)
//   INFO001/002, INFOB001/002  the save point's and the pause's panels
//                           (frame, then body), 400 x 64
//   SAVE001-003.bmp         the save point's three choices, 160 x 40
//   KEYA001, hide001, ring001, orb001  item pictures, 32 x 32
//   npc001.bmp              the stage character of the annex, 32 x 32
#pragma once

#include <string>

#include "sample/tool/Picture.h"

namespace sample {

constexpr int kPlayerSize = 64;
constexpr int kPanelWidth = 400;
constexpr int kPanelHeight = 64;
constexpr int kChoiceWidth = 160;
constexpr int kChoiceHeight = 40;
// The colour the playing scene keys in enemy pictures besides the corner.
constexpr Rgb kEnemyKey{41, 140, 90};

// The enemy series in the order of their types' picture names: slime, kumo,
// sk-t, sk-h, mok, bub, SHA, fire, mud.
constexpr const char* kEnemySeries[] = {"slime", "kumo", "sk-t", "sk-h", "mok", "bub", "SHA", "fire", "mud"};

Picture MakePlayerPicture(int pose, int frame);
Picture MakeHeart(bool full);
Picture MakeCrystal(int frame);
Picture MakeEnemy(int series, int frame);
// body false: the frame (drawn faint), true: the body drawn over it.
Picture MakeInfoPanel(bool body);
Picture MakeInfoBPanel(bool body);
// 0 SAVE 1, 1 no save, 2 SAVE 2.
Picture MakeSaveChoice(int choice);
Picture MakeKeyItem();
Picture MakeHiddenItem();
Picture MakeRingItem();
Picture MakeOrbItem();
Picture MakeCharacter();

}  // namespace sample
