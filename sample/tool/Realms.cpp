/*
 * Turns rooms drawn as rows of letters into three outputs that must agree on chip numbers: a 256
 * by 256 realm map, a list of chip types and the chip picture. kLetters gives a letter its chip
 * number and type, and the same number selects the cell that DrawGameChip paints. RealmChip
 * answers for a single map cell, with rock where no room lies. A new chip needs a row in kLetters,
 * a case in DrawGameChip and, for new colours, entries in both the enum and kExtra.
 */
#include "sample/tool/Realms.h"

#include <stdexcept>
#include <string>

#include "sample/tool/TestMap.h"

namespace sample {

namespace {

struct Letter {
    char letter;
    int chip;
    int type;
};

// Chips 16 to 31 have one row each. Types must stay within 0 to 9, because MakeChipTypes writes a
// single digit. No room draws 'r' or 'b', but their rows still give chips 20 and 27 a type.
constexpr Letter kLetters[] = {
    {'.', 16, 0}, {'#', 17, 1}, {'D', 18, 2}, {'h', 19, 3}, {'r', 20, 1}, {'M', 21, 4}, {'^', 22, 5}, {'v', 23, 6},
    {'H', 24, 9}, {'I', 25, 1}, {'B', 26, 1}, {'b', 27, 0}, {'g', 28, 0}, {'S', 29, 0}, {'=', 30, 1}, {',', 31, 0},
};

// Outside every room: solid rock of the realm's own kind.
int RockOf(int realm) { return realm == 2 ? 30 : 17; }

// Stages 1 and 2 lie in the cave (realm 1); 3, 4 and the annex 5 in the
// ruins (realm 2). Each room: stage, realm, origin, then its letters.
const std::vector<Room> kRooms = {
    {1, 1, 10, 10,
     {
         "############################################",
         "#..........................................#",
         "#..........................................#",
         "#..........................................#",
         "#..........................................#",
         "#..........................................#",
         "#..........................................#",
         "#..........................................#",
         "#..........................................#",
         "#..........hh..............................#",
         "#...M..............##.....................M#",
         "#g......H.....^^...##......S...........D...#",
         "############################################",
         "############################################",
     }},
    {2, 1, 10, 30,
     {
         "########################################################",
         "#..................................................#...#",
         "#..................................................#...#",
         "#..................................................#...#",
         "#.........................................####.....#...#",
         "#..................................................#...#",
         "#..................................................#...#",
         "#..................................................#...#",
         "#..................................................#...#",
         "#.................##vv#BB###.......................#...#",
         "#..................................................#...#",
         "#.......S.....................................S..S.#.D.#",
         "##########IIIIIIII#########^^^^^^#######################",
         "########################################################",
     }},
    {3, 2, 10, 10,
     {
         "================================================",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,=,,,,,,,,,,,,=,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=g,,,,,=,,,,,,,,,,,,=,,,,,,,,,,,,,,,,,,,,S,,,D,=",
         "================================================",
         "================================================",
     }},
    {4, 2, 10, 30,
     {
         "========================================",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=g,,,,D,,,,,H,,,,,,,,,,,,,,,,,,,,,S,,,,=",
         "========================================",
         "========================================",
     }},
    {5, 2, 10, 50,
     {
         "================================================",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,=",
         "=,,,,,S,,,,,,,,,,,,,,,,,,,,,,,,,,,,S,,,S,,S,D,,=",
         "================================================",
         "================================================",
     }},
};

}  // namespace

const std::vector<Room>& Rooms() {
    // The static makes the check run on the first call only. If it throws, the static stays unset
    // and the next call checks again.
    static const bool checked = [] {
        // RealmChip takes a room's width from its first row, so a shorter row further down would
        // be read past its end.
        for (const Room& r : kRooms)
            for (std::string_view row : r.rows)
                if (row.size() != r.rows.front().size()) throw std::logic_error("room rows of unequal width");
        return true;
    }();
    (void)checked;
    return kRooms;
}

// Returns -1 for an unlisted letter, which RealmChip hands on as it is, so a letter used in a room
// needs a row in kLetters.
int ChipOfLetter(char letter) {
    for (const Letter& l : kLetters)
        if (l.letter == letter) return l.chip;
    return -1;
}

// Chips 16 to 31 take their type from kLetters, and numbers above 31 are type 0: chip 24 gives 9,
// chip 40 gives 0.
int ChipType(int chip) {
    if (chip == 0) return 0;
    if (chip >= 1 && chip <= 15) return 1;  // the title's and staff roll's chips
    for (const Letter& l : kLetters)
        if (l.chip == chip) return l.type;
    return 0;
}

// In realm 1, cell (11, 21) falls in the room with origin (10, 10), at column 1 of row 11; the
// letter there is 'g', so the result is 28. Cell (0, 0) is in no room and gives 17. If rooms
// overlapped, the earlier one in the list would win.
int RealmChip(int realm, int x, int y) {
    for (const Room& r : Rooms()) {
        if (r.realm != realm) continue;
        const int cx = x - r.originX, cy = y - r.originY;
        // cy is tested first, so rows[0] is read only when the room has rows. The casts keep the
        // comparison signed, as cx and cy can be negative.
        if (cy >= 0 && cy < static_cast<int>(r.rows.size()) && cx >= 0 && cx < static_cast<int>(r.rows[0].size()))
            return ChipOfLetter(r.rows[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)]);
    }
    return RockOf(realm);
}

Bytes MakeRealmMap(int realm) {
    std::string text;
    // Room and rock chips have two digits, so a line takes 512 digits, 255 blanks and the line
    // end, 769 bytes. All 256 lines make 196864 bytes, which fits the 197120 reserved.
    text.reserve(256 * 256 * 3 + 512);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (x) text += ' ';
            text += std::to_string(RealmChip(realm, x, y));
        }
        text += "\r\n";
    }
    return Bytes(text.begin(), text.end());
}

Bytes MakeChipTypes() {
    std::string text;
    // The position in the line is the chip number, so each type has to be exactly one character.
    // Chips 0 to 18 give one 0, fifteen 1s, then 0, 1 and 2.
    for (int chip = 0; chip < 256; ++chip) text += static_cast<char>('0' + ChipType(chip));
    text += "\r\n";
    return Bytes(text.begin(), text.end());
}

namespace {

// Palette entries 16 and up, after the sixteen colours of the first chips.
enum : std::uint8_t {
    kCaveDark = 16, kCaveDot, kRock, kRockLight, kRockDark, kWood, kWoodDark, kBrass, kSteel, kSteelLight,
    kHealGlow, kHealCore, kIce, kIceLight, kCrack, kGrassTuft, kFlame, kRuinBrick, kRuinMortar, kRuinDark,
    kRuinDot, kPaper, kInk,
};

// The order must follow the enum above, which starts at 16: kBrass is 23, so its colour is
// kExtra[7], {220, 180, 70}. An entry added to one list alone shifts the colours after it.
const Rgb kExtra[] = {
    {16, 14, 28}, {36, 32, 56}, {96, 84, 76}, {140, 126, 112}, {56, 48, 44}, {130, 84, 44}, {80, 50, 26},
    {220, 180, 70}, {150, 150, 160}, {220, 220, 230}, {120, 240, 150}, {230, 255, 230}, {150, 210, 240},
    {225, 245, 255}, {40, 30, 26}, {60, 170, 70}, {250, 170, 50}, {150, 90, 70}, {90, 70, 60}, {28, 22, 30},
    {54, 44, 56}, {235, 225, 190}, {60, 50, 40},
};

// As y grows by step, (y * 3) % step stays the same in every row. Both steps in use start at x =
// 6: step 11 gives 3 rows of 3 dots, step 9 gives 4 rows of 3.
void Dots(Picture& p, int x0, int y0, std::uint8_t index, int step) {
    for (int y = 2; y < 32; y += step)
        for (int x = (y * 3) % step; x < 32; x += step) p.Set(x0 + x, y0 + y, index);
}

// Also the base of the breakable block, which draws its cracks on top. Offset 31 is the last pixel
// of the cell; one more would mark the neighbouring chip.
void RockChip(Picture& p, int x, int y) {
    p.FillRect(x, y, 32, 32, kRock);
    p.Line(x, y, x + 31, y, kRockLight);
    p.Line(x, y + 31, x + 31, y + 31, kRockDark);
    p.Line(x + 31, y, x + 31, y + 31, kRockDark);
    p.Line(x + 5, y + 9, x + 14, y + 13, kRockDark);
    p.Line(x + 18, y + 22, x + 27, y + 19, kRockDark);
}

void RuinWall(Picture& p, int x, int y) {
    p.FillRect(x, y, 32, 32, kRuinBrick);
    for (int row = 0; row < 4; ++row) {
        p.Line(x, y + row * 8 + 7, x + 31, y + row * 8 + 7, kRuinMortar);
        // Upright joints stand at 0 and 16 in even courses and at 8 and 24 in odd ones, and stop
        // above the mortar line in the course's eighth pixel row.
        for (int k = (row % 2) * 8; k < 32; k += 16) p.Line(x + k, y + row * 8, x + k, y + row * 8 + 6, kRuinMortar);
    }
}

void DrawGameChip(Picture& p, int chip) {
    // Eight chips to a row: chip 26 is column 2 of row 3, at pixel (64, 96). Each drawn case fills
    // its whole cell first, so details have to come after the fill.
    const int x = (chip % 8) * 32, y = (chip / 8) * 32;
    switch (chip) {
    case 16:  // cave air
        p.FillRect(x, y, 32, 32, kCaveDark);
        Dots(p, x, y, kCaveDot, 11);
        break;
    case 17:  // rock
        RockChip(p, x, y);
        break;
    case 18:  // door
        p.FillRect(x, y, 32, 32, kCaveDark);
        p.FillRect(x + 4, y + 2, 24, 30, kWoodDark);
        p.FillRect(x + 6, y + 4, 20, 28, kWood);
        p.Line(x + 16, y + 4, x + 16, y + 31, kWoodDark);
        p.FillRect(x + 21, y + 17, 3, 3, kBrass);
        break;
    case 19:  // hidden block: looks like the air around it
        // These two calls must stay the same as for chip 16, or the block would show. Only the
        // type differs, 3 against 0.
        p.FillRect(x, y, 32, 32, kCaveDark);
        Dots(p, x, y, kCaveDot, 11);
        break;
    case 20:  // a hidden block once struck
        p.FillRect(x, y, 32, 32, kBrass);
        p.FillRect(x + 2, y + 2, 28, 28, kWood);
        p.Text(x + 13, y + 12, 1, "-", kBrass);
        break;
    case 21:  // memo: a notice on the wall
        p.FillRect(x, y, 32, 32, kCaveDark);
        p.FillRect(x + 6, y + 6, 20, 18, kPaper);
        for (int k = 0; k < 3; ++k) p.Line(x + 9, y + 10 + k * 5, x + 22, y + 10 + k * 5, kInk);
        break;
    case 22:  // floor spikes
        p.FillRect(x, y, 32, 32, kCaveDark);
        // Each of the four spikes loses a pixel on either side every 4 rows: widths 8, 6, 4, then
        // 2 for h 12 and 13. The test h > 11 gives just that tip the light colour.
        for (int k = 0; k < 4; ++k)
            for (int h = 0; h < 14; ++h)  // tips up, standing on the floor
                p.FillRect(x + k * 8 + h / 4, y + 31 - h, 8 - (h / 4) * 2, 1, h > 11 ? kSteelLight : kSteel);
        break;
    case 23:  // ceiling spikes
        p.FillRect(x, y, 32, 32, kCaveDark);
        for (int k = 0; k < 4; ++k)
            for (int h = 0; h < 14; ++h)  // tips down, hanging from above
                p.FillRect(x + k * 8 + h / 4, y + h, 8 - (h / 4) * 2, 1, h > 11 ? kSteelLight : kSteel);
        break;
    case 24:  // healing spot
        p.FillRect(x, y, 32, 32, kCaveDark);
        p.FillCircle(x + 16, y + 22, 9, kHealGlow);
        p.FillCircle(x + 16, y + 22, 4, kHealCore);
        break;
    case 25:  // ice
        p.FillRect(x, y, 32, 32, kIce);
        p.Line(x + 3, y + 4, x + 12, y + 4, kIceLight);
        p.Line(x + 16, y + 14, x + 28, y + 10, kIceLight);
        break;
    case 26:  // breakable block
        RockChip(p, x, y);
        p.Line(x + 8, y + 4, x + 16, y + 16, kCrack);
        p.Line(x + 16, y + 16, x + 12, y + 28, kCrack);
        p.Line(x + 16, y + 16, x + 26, y + 20, kCrack);
        break;
    case 27:  // a broken block: rubble on the air
        p.FillRect(x, y, 32, 32, kCaveDark);
        p.FillRect(x + 4, y + 2, 5, 3, kRockDark);
        p.FillRect(x + 20, y + 1, 6, 3, kRockDark);
        break;
    case 28:  // grass tuft
        p.FillRect(x, y, 32, 32, kCaveDark);
        // Even blades lean 2 pixels left, odd ones 2 right. The rightmost tip, for k = 5, is at
        // offset 31, still inside the cell.
        for (int k = 0; k < 6; ++k) p.Line(x + 4 + k * 5, y + 31, x + 2 + k * 5 + (k % 2) * 4, y + 20 + (k % 3) * 2, kGrassTuft);
        break;
    case 29:  // lantern: something to search
        p.FillRect(x, y, 32, 32, kCaveDark);
        // The post comes first so that the brass head covers its top and the flame lies on the
        // head.
        p.FillRect(x + 14, y + 6, 4, 26, kWoodDark);
        p.FillRect(x + 10, y + 4, 12, 10, kBrass);
        p.FillCircle(x + 16, y + 9, 3, kFlame);
        break;
    case 30:  // ruin wall
        RuinWall(p, x, y);
        break;
    case 31:  // ruin air
        p.FillRect(x, y, 32, 32, kRuinDark);
        Dots(p, x, y, kRuinDot, 9);
        break;
    default:
        break;
    }
}

}  // namespace

Picture MakeGameChips() {
    const Picture first = MakeMapChips();
    std::vector<Rgb> palette = first.Palette();
    // Pads with black or cuts off to exactly 16 entries, so that kExtra begins at the index the
    // enum expects.
    palette.resize(16);
    for (const Rgb& c : kExtra) palette.push_back(c);
    Picture p(256, 128, palette);
    // The copy comes before the new chips: chip 16 starts at y = 64, so anything the first picture
    // has in those cells is painted over.
    for (int y = 0; y < first.Height(); ++y)
        for (int x = 0; x < first.Width(); ++x) p.Set(x, y, first.At(x, y));
    for (int chip = 16; chip < 32; ++chip) DrawGameChip(p, chip);
    return p;
}

}  // namespace sample
