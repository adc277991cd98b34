/*
 * Draws the sprites of play from filled shapes, all with one set of palette indices. A pixel left
 * unpainted, or painted with kKey again, shows the key colour and so becomes see-through. Shapes
 * are laid from back to front, so the order of the calls decides what is seen. The enemies use the
 * same palette as the rest but with another colour in entry 0. Pose, frame and choice numbers are
 * taken as given, without a range check.
 */
#include "sample/tool/Sprites.h"

#include <cstdlib>

namespace sample {

namespace {

// 0 key (magenta), then the colours of the sprites; entries past the last
// named one stay unused.
enum : std::uint8_t {
    // These names are the indices into SpritePalette, so both lists have to keep the same order:
    // kKey is 0, kRed 10, kPanelEdge 28.
    kKey, kOutline, kSkin, kHair, kCoat, kCoatLight, kBoots, kCanopy, kCanopyLight, kHandle,
    kRed, kPink, kWhite, kCyan, kBlue, kDeepBlue, kYellow, kGold, kGreen, kDarkGreen,
    kGrey, kLightGrey, kDarkGrey, kBrown, kOrange, kPurple, kPanel, kPanelLight, kPanelEdge,
};

// Only entry 0 varies, so the drawing code can use the same indices whichever key colour a picture
// needs.
std::vector<Rgb> SpritePalette(Rgb key) {
    return {key,          {30, 24, 36},    {250, 214, 182}, {72, 48, 96},    {180, 60, 70},   {230, 110, 110},
            {60, 40, 30}, {70, 120, 200},  {150, 190, 240}, {120, 90, 60},   {220, 40, 40},   {250, 150, 170},
            {250, 250, 250}, {120, 230, 240}, {60, 110, 230}, {30, 40, 120},  {250, 230, 80},  {210, 160, 40},
            {80, 190, 90},  {30, 100, 50},   {130, 130, 140}, {200, 200, 210}, {70, 70, 80},    {130, 80, 40},
            {240, 140, 40}, {150, 80, 190},  {24, 28, 70},    {70, 80, 150},   {180, 190, 240}};
}

const Rgb kMagenta{255, 0, 255};

Picture Blank(int w, int h) { return Picture(w, h, SpritePalette(kMagenta)); }

// The player's umbrella, open above (cx, top), or closed and held down.
void Umbrella(Picture& p, int cx, int top, bool open) {
    if (open) {
        p.FillCircle(cx, top + 12, 14, kCanopy);
        // The cut paints kKey over 31 x 16 pixels from the canopy's middle down and would wipe out
        // a head or coat already there, so the open umbrella has to be drawn before the figure.
        p.FillRect(cx - 15, top + 12, 31, 16, kKey);  // cut the circle in half
        p.FillCircle(cx - 4, top + 6, 3, kCanopyLight);
        p.Line(cx, top - 2, cx, top + 24, kHandle);
    } else {
        p.Line(cx, top, cx, top + 20, kHandle);
        p.FillRect(cx - 2, top + 4, 5, 12, kCanopy);
    }
}

}  // namespace

Picture MakePlayerPicture(int pose, int frame) {
    Picture p = Blank(kPlayerSize, kPlayerSize);
    const int cx = 32;
    // Past pose 0, odd poses face right and even ones left; a new pose has to keep to that
    // pairing.
    const int facing = (pose == 0) ? 0 : (pose % 2 == 1 ? 1 : -1);  // 1 right, -1 left
    const bool rising = pose == 5 || pose == 6;
    const bool falling = pose == 7 || pose == 8;
    const bool running = pose == 1 || pose == 2;
    // The umbrella: open above her while rising or falling (it slows her
    // down), drawn first so that she stands in front of its handle; held
    // closed at her side otherwise.
    if (rising || falling) Umbrella(p, cx + facing * 4, falling ? 2 : 4 + frame, true);
    // Legs: three steps while running, apart in the air, together at rest.
    const int step = running ? (frame - 2) * 3 : 0;
    const int spread = (rising || falling) ? 3 : 0;
    // Frames 1, 2 and 3 give a step of -3, 0 and 3, and the legs move against each other: they
    // stand at columns 24 and 36, then 27 and 33, then both at 30.
    p.FillRect(cx - 5 - spread + step, 52, 4, 10, kBoots);
    p.FillRect(cx + 1 + spread - step, 52, 4, 10, kBoots);
    // The shoes fill rows 61 to 63, down to the picture's last row in every pose.
    p.FillRect(cx - 6 - spread + step, 61, 6, 3, kOutline);
    p.FillRect(cx + 0 + spread - step, 61, 6, 3, kOutline);
    // Coat and head.
    p.FillRect(cx - 8, 36, 17, 17, kCoat);
    p.FillRect(cx - 8, 36, 4, 17, kCoatLight);
    p.FillCircle(cx, 28, 8, kSkin);
    p.FillRect(cx - 8, 19, 17, 6, kHair);
    if (facing == 0) {
        p.Set(cx - 3, 29, kOutline);
        p.Set(cx + 3, 29, kOutline);
    } else {
        p.FillRect(cx - facing * 8, 22, 4, 10, kHair);  // hair at the back
        p.Set(cx + facing * 4, 29, kOutline);
    }
    // The closed umbrella comes last, in front of her, 11 columns towards the side she faces (to
    // the right in the front pose). It sinks by one row in frame 2.
    if (!rising && !falling) Umbrella(p, cx + (facing == 0 ? 11 : facing * 11), 36 + (frame == 2 ? 1 : 0), false);
    return p;
}

Picture MakeHeart(bool full) {
    Picture p = Blank(16, 16);
    const std::uint8_t fill = full ? kRed : kDarkGrey;
    p.FillCircle(5, 6, 4, kOutline);
    p.FillCircle(11, 6, 4, kOutline);
    // Each row starts one column further in and is 2 narrower: 14 wide from column 1 at row 6, 2
    // wide from column 7 at row 12. The fill below does the same one pixel further in, which
    // leaves the outline showing.
    for (int y = 6; y < 15; ++y) p.FillRect(1 + (y - 6), y, 15 - 2 * (y - 6) - 1, 1, kOutline);
    p.FillCircle(5, 6, 3, fill);
    p.FillCircle(11, 6, 3, fill);
    for (int y = 6; y < 14; ++y) p.FillRect(2 + (y - 6), y, 13 - 2 * (y - 6) - 1, 1, fill);
    if (full) p.FillRect(4, 4, 2, 2, kPink);
    return p;
}

Picture MakeCrystal(int frame) {
    Picture p = Blank(32, 32);
    // A diamond that narrows and widens as it turns.
    const int half = 4 + (frame == 1 || frame == 3 ? 4 : frame == 2 ? 8 : 1);
    for (int y = 4; y < 28; ++y) {
        const int d = y < 16 ? y - 4 : 27 - y;
        // Here half is 8 in frames 1 and 3, 12 in frame 2 and 5 in frame 4, while d runs from 0 at
        // the tips to 11 at rows 15 and 16. At its widest, frame 2 thus has 2 * (12 * 11 / 12) + 1
        // = 23 pixels and frame 4 has 9.
        const int w = half * d / 12;
        p.FillRect(16 - w, y, 2 * w + 1, 1, y < 16 ? kCyan : kBlue);
    }
    p.Line(16, 4, 16, 27, kWhite);
    if (frame == 2) p.FillRect(12, 10, 2, 2, kWhite);
    return p;
}

// The series number follows the order of kEnemySeries; 8 and any number without a case give the
// platform. Frames count from 1. No shape may cover the top-left pixel, since the key colour is
// read there.
Picture MakeEnemy(int series, int frame) {
    Picture p(32, 32, SpritePalette(kEnemyKey));
    const int f = frame - 1;  // 0 or 1
    switch (series) {
    case 0:  // slime: a blob that squashes
        // The centre sinks by one as the radius shrinks by one, so the top drops from row 12 to
        // row 14 while the base stays on the ground.
        p.FillCircle(16, 22 + f, 10 - f, kGreen);
        p.FillRect(5, 24 + f, 23, 8 - f, kGreen);
        p.FillRect(11, 18 + f, 3, 3, kOutline);
        p.FillRect(19, 18 + f, 3, 3, kOutline);
        break;
    case 1:  // kumo: a spider on its thread
        p.Line(16, 0, 16, 12, kLightGrey);
        p.FillCircle(16, 18, 7, kDarkGrey);
        for (int k = 0; k < 4; ++k) {
            p.Line(10, 14 + k * 3, 3, 12 + k * 4 + f * 2, kDarkGrey);
            p.Line(22, 14 + k * 3, 29, 12 + k * 4 + f * 2, kDarkGrey);
        }
        p.Set(14, 18, kRed);
        p.Set(18, 18, kRed);
        break;
    case 2:  // sk-t: a skeleton's body
        p.FillRect(12, 0, 8, 18, kLightGrey);
        for (int y = 2; y < 16; y += 4) p.FillRect(9, y, 14, 2, kWhite);
        p.FillRect(11 - f * 2, 18, 3, 14, kWhite);
        p.FillRect(18 + f * 2, 18, 3, 14, kWhite);
        break;
    case 3:  // sk-h: its head
        p.FillCircle(16, 18, 10, kWhite);
        p.FillRect(10, 26, 12, 6, kLightGrey);
        p.FillCircle(12 + f * 2, 17, 2, kOutline);
        p.FillCircle(20 + f * 2, 17, 2, kOutline);
        break;
    case 4:  // mok: a tree stump that blinks
        p.FillRect(6, 8, 20, 24, kBrown);
        p.FillRect(6, 8, 20, 3, kOrange);
        if (f == 0) {
            p.FillRect(10, 16, 3, 3, kYellow);
            p.FillRect(19, 16, 3, 3, kYellow);
        } else {
            p.FillRect(10, 17, 3, 1, kOutline);
            p.FillRect(19, 17, 3, 1, kOutline);
        }
        break;
    case 5:  // bub: a bubble that wobbles
        p.FillCircle(16, 18, 11 + f, kCyan);
        p.FillCircle(16, 18, 8 + f, kBlue);
        p.FillCircle(12, 14, 2, kWhite);
        break;
    case 6:  // SHA: a shadow ghost
        p.FillCircle(16, 14, 11, kPurple);
        p.FillRect(5, 14, 23, 12, kPurple);
        // The four tatters are 6 columns apart; frame 2 shifts them by 3, half that distance, so
        // cloth and gaps change places.
        for (int x = 5; x < 28; x += 6) p.FillRect(x + f * 3, 26, 3, 4, kPurple);
        p.FillRect(11, 11, 3, 4, kWhite);
        p.FillRect(19, 11, 3, 4, kWhite);
        break;
    case 7:  // fire: a flame that flickers
        p.FillCircle(16, 22, 8, kRed);
        p.FillCircle(16 + (f ? 2 : -2), 14, 6, kOrange);
        p.FillCircle(16, 22, 4, kYellow);
        p.Line(16 + (f ? 3 : -3), 2, 16, 12, kOrange);
        break;
    default:  // mud: a floating platform
        p.FillRect(0, 12, 32, 12, kBrown);
        p.FillRect(0, 12, 32, 3, kOrange);
        p.FillRect(4 + f * 4, 24, 6, 4, kBrown);
        p.FillRect(20 - f * 4, 24, 6, 4, kBrown);
        break;
    }
    return p;
}

namespace {

// The body is inset by 4 pixels, so the frame still shows around it when both are laid together.
// The frame's two crossing rectangles leave out 2 x 2 pixels at each corner, which rounds it and
// keeps the top-left pixel on the key colour.
Picture Panel(int w, int h, bool body) {
    Picture p = Blank(w, h);
    if (body) {
        p.FillRect(4, 4, w - 8, h - 8, kPanel);
        p.FillRect(4, 4, w - 8, 2, kPanelLight);
    } else {
        p.FillRect(0, 2, w, h - 4, kPanelEdge);
        p.FillRect(2, 0, w - 4, h, kPanelEdge);
    }
    return p;
}

}  // namespace

Picture MakeInfoPanel(bool body) { return Panel(kPanelWidth, kPanelHeight, body); }
// This panel is 16 rows higher than the other, 400 x 80.
Picture MakeInfoBPanel(bool body) { return Panel(kPanelWidth, kPanelHeight + 16, body); }

// The choice must be 0 to 2, as it indexes kTexts directly.
Picture MakeSaveChoice(int choice) {
    static const char* const kTexts[] = {"SAVE 1", "NO SAVE", "SAVE 2"};
    Picture p = Blank(kChoiceWidth, kChoiceHeight);
    p.FillRect(2, 2, kChoiceWidth - 4, kChoiceHeight - 4, choice == 1 ? kDarkGrey : kDeepBlue);
    p.FillRect(2, 2, kChoiceWidth - 4, 2, kPanelLight);
    const char* t = kTexts[choice];
    p.Text((kChoiceWidth - Picture::TextWidth(2, t)) / 2, 13, 2, t, kYellow);
    return p;
}

Picture MakeKeyItem() {
    Picture p = Blank(32, 32);
    p.FillCircle(10, 16, 6, kGold);
    // Painting the middle with kKey turns it into a see-through hole, so this has to follow the
    // gold circle.
    p.FillCircle(10, 16, 3, kKey);
    p.FillRect(15, 15, 14, 3, kGold);
    p.FillRect(24, 18, 2, 4, kGold);
    p.FillRect(28, 18, 2, 5, kGold);
    return p;
}

Picture MakeHiddenItem() {
    Picture p = Blank(32, 32);
    p.Text(4, 12, 1, "HIDE", kPink);
    p.Line(2, 2, 29, 2, kPink);
    p.Line(2, 29, 29, 29, kPink);
    return p;
}

Picture MakeRingItem() {
    Picture p = Blank(32, 32);
    p.FillCircle(16, 18, 9, kGold);
    p.FillCircle(16, 18, 6, kKey);
    // The stone comes last because it overlaps the top of the ring.
    p.FillCircle(16, 8, 4, kRed);
    return p;
}

Picture MakeOrbItem() {
    Picture p = Blank(32, 32);
    p.FillRect(8, 26, 16, 6, kDarkGrey);
    p.FillCircle(16, 16, 10, kPurple);
    p.FillCircle(12, 12, 3, kPink);
    return p;
}

Picture MakeCharacter() {
    Picture p = Blank(32, 32);
    p.FillRect(9, 14, 14, 14, kGreen);
    p.FillCircle(16, 9, 6, kSkin);
    p.FillRect(10, 2, 13, 4, kOrange);
    p.FillRect(10, 28, 4, 4, kBoots);
    p.FillRect(18, 28, 4, 4, kBoots);
    return p;
}

}  // namespace sample
