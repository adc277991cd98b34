// The realms the game is played in, drawn from a compact description: every
// stage is one room of letters (below) placed into its realm's 256 x 256
// chip map, the rest of the map solid rock. The chips of play are the
// numbers 16 to 31 of "mapchip.bmp" (rows 2 and 3 of the picture; rows 0
// and 1 are the title's and the staff roll's chips 0 to 15, as in
// "mapchip1.bmp"), and "maptype.dat" gives each its type.
//
//   letter  chip  type          letter  chip  type
//   .       16    0 open        ^       22    5 floor spike
//   #       17    1 wall        v       23    6 ceiling spike
//   D       18    2 door        H       24    9 healing spot
//   h       19    3 hidden      I       25    1 ice (ICEBURN)
//   r       20    1 struck hidden block (HIDDEN)
//   M       21    4 memo        B       26    1 breakable (DESTROY)
//   b       27    0 broken      g       28    0 grass tuft
//   S       29    0 lantern (a search spot's mark)
//   =       30    1 ruin wall   ,       31    0 ruin air
//
// Realm 1 (the cave) holds stages 1 and 2, realm 2 (the ruins) stages 3, 4
// and 5. A room's letter at (column, row) lies at map chip (origin x +
// column, origin y + row).
#pragma once

#include <string_view>
#include <vector>

#include "sample/tool/Bytes.h"
#include "sample/tool/Picture.h"

namespace sample {

struct Room {
    int stage;
    int realm;
    int originX, originY;
    std::vector<std::string_view> rows;  // all of one width
};

const std::vector<Room>& Rooms();
// The chip number of a room letter; -1 for a letter that is none.
int ChipOfLetter(char letter);
// The chip number at map chip (x, y) of a realm, as the map file holds it.
int RealmChip(int realm, int x, int y);

// "m-map<realm>.dat": 256 lines of 256 chip numbers, single blanks, CR LF.
Bytes MakeRealmMap(int realm);
// "maptype.dat": one line of 256 type digits, CR LF.
Bytes MakeChipTypes();
// The type digit of a chip number.
int ChipType(int chip);
// "mapchip.bmp": 256 x 128, the 32 chips 0 to 31.
Picture MakeGameChips();

}  // namespace sample
