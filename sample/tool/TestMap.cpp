/*
 * Builds a chip picture and a layered map that refers to it. GroundAt and ThingAt decide by fixed
 * arithmetic what lies at a cell, TestMapCell packs their answer into a cell value, and
 * MakeTestMap writes these values out layer by layer. The numbers of Ground and Thing serve twice,
 * as the column where a chip is painted and as the column stored in a cell, so reordering either
 * enum moves picture and map together.
 */
#include "sample/tool/TestMap.h"

#include <string_view>

namespace sample {

namespace {

enum : std::uint8_t {
    // These are indices into ChipPalette and have to keep its order.
    kBlack, kGrass, kLightGreen, kDarkGreen, kDirt, kDarkBrown, kWater, kLightBlue,
    kSand, kGrey, kLightGrey, kDarkGrey, kRed, kYellow, kWhite, kBrick,
};

std::vector<Rgb> ChipPalette() {
    return {
        {0, 0, 0},      {70, 150, 60},   {130, 200, 100}, {30, 90, 40},
        {150, 110, 60}, {90, 60, 30},    {40, 90, 190},   {130, 180, 240},
        {220, 200, 140}, {130, 130, 130}, {190, 190, 190}, {70, 70, 80},
        {200, 40, 40},  {240, 210, 60},  {250, 250, 250}, {170, 70, 50},
    };
}

// Ground chips, row 0.
enum Ground { kGrassChip, kFlowers, kPath, kRiver, kShore, kFloor, kMeadow, kBridge };
// Things, row 1, each on grass.
enum Thing { kTree, kRock, kWall, kBush, kSign, kChest, kPillar, kMark };

// A small ordered pattern so that the grass is not flat.
void Speckle(Picture& p, int x0, int y0, std::uint8_t index, int step) {
    // The rows are step apart, so y * 5 leaves the same remainder in each of them and the dots
    // form a regular grid. Step 7 marks rows 1, 8, 15, 22 and 29 at columns 5, 12, 19 and 26.
    for (int y = 1; y < 32; y += step)
        for (int x = (y * 5) % step; x < 32; x += step) p.Set(x0 + x, y0 + y, index);
}

// The chip number is also its column in the picture: chip 3, the river, starts at x = 96.
void DrawGround(Picture& p, int chip) {
    const int x = chip * 32, y = 0;
    switch (chip) {
    case kGrassChip:
        p.FillRect(x, y, 32, 32, kGrass);
        Speckle(p, x, y, kDarkGreen, 7);
        break;
    case kFlowers:
        p.FillRect(x, y, 32, 32, kGrass);
        Speckle(p, x, y, kDarkGreen, 7);
        p.FillCircle(x + 8, y + 9, 2, kRed);
        p.FillCircle(x + 22, y + 14, 2, kYellow);
        p.FillCircle(x + 12, y + 24, 2, kWhite);
        break;
    case kPath:
        p.FillRect(x, y, 32, 32, kDirt);
        Speckle(p, x, y, kDarkBrown, 6);
        break;
    case kRiver:
        p.FillRect(x, y, 32, 32, kWater);
        p.Line(x + 4, y + 8, x + 12, y + 8, kLightBlue);
        p.Line(x + 18, y + 20, x + 27, y + 20, kLightBlue);
        break;
    case kShore:
        p.FillRect(x, y, 32, 32, kSand);
        Speckle(p, x, y, kDirt, 5);
        break;
    case kFloor:
        p.FillRect(x, y, 32, 32, kLightGrey);
        // Lines at 15 and 31 make four tiles of 16 x 16. The left and top edges get none, so
        // neighbouring floor chips join without a doubled line.
        p.Line(x, y + 15, x + 31, y + 15, kGrey);
        p.Line(x + 15, y, x + 15, y + 31, kGrey);
        p.Line(x, y + 31, x + 31, y + 31, kGrey);
        p.Line(x + 31, y, x + 31, y + 31, kGrey);
        break;
    case kMeadow:
        p.FillRect(x, y, 32, 32, kLightGreen);
        Speckle(p, x, y, kGrass, 4);
        break;
    case kBridge:
        p.FillRect(x, y, 32, 32, kWater);
        // The deck covers rows 4 to 27 and leaves 4 rows of water above and below it.
        p.FillRect(x, y + 4, 32, 24, kDirt);
        for (int k = 0; k < 32; k += 6) p.Line(x + k, y + 4, x + k, y + 27, kDarkBrown);
        break;
    }
}

void DrawThing(Picture& p, int chip) {
    const int x = chip * 32, y = 32;
    // This is the same grass as kGrassChip, so a thing blends into the plain ground beside it. The
    // wall paints over all of it.
    p.FillRect(x, y, 32, 32, kGrass);
    Speckle(p, x, y, kDarkGreen, 7);
    switch (chip) {
    case kTree:
        p.FillRect(x + 13, y + 20, 6, 11, kDarkBrown);
        p.FillCircle(x + 16, y + 13, 11, kDarkGreen);
        p.FillCircle(x + 13, y + 10, 4, kGrass);
        break;
    case kRock:
        p.FillCircle(x + 16, y + 18, 11, kGrey);
        p.FillCircle(x + 13, y + 15, 4, kLightGrey);
        p.FillRect(x + 5, y + 27, 23, 3, kDarkGrey);
        break;
    case kWall:
        p.FillRect(x, y, 32, 32, kBrick);
        for (int row = 0; row < 4; ++row) {
            p.Line(x, y + row * 8 + 7, x + 31, y + row * 8 + 7, kDarkGrey);
            // Bricks are 16 wide and 8 high, and odd rows start 8 further right. The pattern
            // repeats after 32 pixels, so a row of wall chips reads as one wall.
            for (int k = (row % 2) * 8; k < 32; k += 16) p.Line(x + k, y + row * 8, x + k, y + row * 8 + 6, kDarkGrey);
        }
        break;
    case kBush:
        p.FillCircle(x + 10, y + 20, 8, kDarkGreen);
        p.FillCircle(x + 22, y + 20, 8, kDarkGreen);
        p.FillCircle(x + 16, y + 14, 8, kDarkGreen);
        p.FillCircle(x + 12, y + 17, 2, kRed);
        break;
    case kSign:
        p.FillRect(x + 14, y + 16, 4, 15, kDarkBrown);
        p.FillRect(x + 5, y + 5, 22, 12, kDirt);
        p.Line(x + 8, y + 9, x + 23, y + 9, kDarkBrown);
        p.Line(x + 8, y + 13, x + 20, y + 13, kDarkBrown);
        break;
    case kChest:
        p.FillRect(x + 6, y + 12, 20, 16, kDarkBrown);
        p.FillRect(x + 6, y + 12, 20, 5, kDirt);
        p.FillRect(x + 14, y + 16, 4, 5, kYellow);
        break;
    case kPillar:
        p.FillRect(x + 10, y + 4, 12, 26, kLightGrey);
        p.FillRect(x + 8, y + 2, 16, 4, kGrey);
        p.FillRect(x + 8, y + 27, 16, 4, kGrey);
        break;
    case kMark: {
        // The map's origin: the letters of the format's name.
        p.FillRect(x + 2, y + 2, 28, 28, kBlack);
        const std::string_view text = "SME";
        p.Text(x + 16 - Picture::TextWidth(1, text) / 2, y + 12, 1, text, kWhite);
        break;
    }
    }
}

// Picture 1 goes into the third byte, so even column 0 of row 0 gives 0x10000 and can't be
// mistaken for a hole, which is 0. The chest, column 5 of row 1, gives 0x10105.
std::uint32_t Chip(int column, int row) { return static_cast<std::uint32_t>(column | (row << 8) | (1 << 16)); }

// The first match decides. The river and its shores are tested before the road, so on row 9 the
// river's columns become the bridge and the shore's become path. In the open, (1, 10) gives 7 +
// 110 = 117 = 9 * 13 and so gets flowers.
int GroundAt(int x, int y) {
    if (x == 10 || x == 11) return y == 9 ? kBridge : kRiver;
    if (x == 9 || x == 12) return y == 9 ? kPath : kShore;
    if (y == 9) return kPath;
    if (x >= 16 && x <= 21 && y >= 3 && y <= 7) return kFloor;
    if (y >= 12 && x <= 6) return kMeadow;
    return (x * 7 + y * 11) % 13 == 0 ? kFlowers : kGrassChip;
}

// -1 for a hole.
int ThingAt(int x, int y) {
    // Here too the first match decides, so fixed places come before the scattered things at the
    // end.
    if (x == 0 && y == 0) return kMark;
    if (x == 10 || x == 11) return -1;  // nothing stands in the river
    if (y == 9) return x == 8 ? kSign : -1;
    // A walled yard around the floor, open at the bottom middle.
    if ((y == 2 || y == 8) && x >= 15 && x <= 22) return (y == 8 && (x == 18 || x == 19)) ? -1 : kWall;
    if ((x == 15 || x == 22) && y > 2 && y < 8) return kWall;
    // Chest and pillars stand on the yard's floor, so they have to be placed before the test below
    // that keeps the floor empty.
    if (x == 18 && y == 5) return kChest;
    if ((x == 17 || x == 20) && y == 4) return kPillar;
    // Things stand on grass: none on the yard's floor or the river's shore.
    if (GroundAt(x, y) == kFloor || GroundAt(x, y) == kShore) return -1;
    if (y == 0 || y == kTestMapHeight - 1) return x % 3 == 1 ? kTree : -1;
    // The remainders spread things without a random source, so the map is the same on each build:
    // (2, 8) gives 10 + 24 = 34 = 2 * 17, a tree. Where several rules fit, tree wins over rock and
    // rock over bush.
    if ((x * 5 + y * 3) % 17 == 0) return kTree;
    if ((x * 3 + y * 7) % 23 == 0) return kRock;
    if ((x + y * 5) % 19 == 0) return kBush;
    return -1;
}

// The length counts the payload alone, not the tag, the length itself or the closing "_NIL". For
// "SZ" it is 4, two 16-bit numbers.
void PutChunk(Bytes& out, std::string_view tag, const Bytes& payload) {
    PutText(out, tag);
    PutU32LE(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    PutText(out, "_NIL");
}

}  // namespace

Picture MakeMapChips() {
    Picture p(kMapChipColumns * 32, kMapChipRows * 32, ChipPalette());
    for (int chip = 0; chip < kMapChipColumns; ++chip) {
        DrawGround(p, chip);
        DrawThing(p, chip);
    }
    return p;
}

std::uint32_t TestMapCell(int layer, int x, int y) {
    // A place outside the map reads as a hole, as does any layer other than 0 and 1.
    if (x < 0 || y < 0 || x >= kTestMapWidth || y >= kTestMapHeight) return 0;
    if (layer == 0) return Chip(GroundAt(x, y), 0);
    if (layer == 1) {
        const int thing = ThingAt(x, y);
        return thing < 0 ? 0 : Chip(thing, 1);
    }
    return 0;
}

Bytes MakeTestMap() {
    Bytes out;
    PutText(out, "MapE");
    Bytes name;
    PutText(name, "Ombrel sample map");
    PutChunk(out, "PN", name);
    Bytes size;
    PutU16LE(size, kTestMapWidth);
    PutU16LE(size, kTestMapHeight);
    PutChunk(out, "SZ", size);
    for (int layer = 0; layer < kTestMapLayers; ++layer) {
        Bytes cells;
        // Cells go out row by row, 4 bytes each, so a layer's payload is 24 * 18 * 4 = 1728 bytes.
        for (int y = 0; y < kTestMapHeight; ++y)
            for (int x = 0; x < kTestMapWidth; ++x) PutU32LE(cells, TestMapCell(layer, x, y));
        PutChunk(out, "MD", cells);
    }
    return out;
}

}  // namespace sample
