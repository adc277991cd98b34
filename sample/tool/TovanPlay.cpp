/*
 * Draws the pictures laid over the map during play, all with one palette whose entry 0 is
 * see-through. Numbers count from 1 and pick the variant by colour or shape, while a picture's
 * size stays the same for each number.
 */
#include "sample/tool/TovanPlay.h"

namespace sample {

namespace {

// Index 0 is the transparent colour of every sprite.
std::vector<Rgb> PlayPalette() {
    std::vector<Rgb> p(256);
    p[0] = {0, 0, 0};
    p[1] = {250, 250, 255};
    p[2] = {230, 60, 80};
    p[3] = {120, 200, 240};
    p[4] = {70, 70, 110};
    p[5] = {240, 240, 120};
    return p;
}

}  // namespace

Picture MakeHeart(int number) {
    Picture p(18, 16, PlayPalette());
    const std::uint8_t ink = number == 2 ? 2 : 4;
    p.FillCircle(5, 5, 4, ink);
    p.FillCircle(12, 5, 4, ink);
    // The rows shrink from 16 pixels at row 7 to 2 at row 14.
    for (int y = 7; y < 15; ++y) p.FillRect(1 + (y - 7), y, 16 - 2 * (y - 7), 1, ink);
    return p;
}

Picture MakeCrystalMark() {
    Picture p(16, 20, PlayPalette());
    for (int y = 0; y < 10; ++y) p.FillRect(8 - y * 8 / 10, y, 1 + y * 16 / 10, 1, 3);
    // The lower half mirrors the upper by using 19 - y for y; rows 9 and 10 are the widest, 15
    // pixels.
    for (int y = 10; y < 20; ++y) p.FillRect(8 - (19 - y) * 8 / 10, y, 1 + (19 - y) * 16 / 10, 1, 3);
    return p;
}

Picture MakePanel(bool wide, int number) {
    const int w = wide ? 420 : 360, h = wide ? 80 : 60;
    Picture p(w, h, PlayPalette());
    if (number == 1) {
        p.FillRect(0, 0, w, h, 4);
    } else {
        p.FillRect(0, 0, w, 2, 1);
        p.FillRect(0, h - 2, w, 2, 1);
        p.FillRect(0, 0, 2, h, 1);
        p.FillRect(w - 2, 0, 2, h, 1);
    }
    return p;
}

Picture MakeSaveChoice(int number) {
    Picture p(Picture::TextWidth(3, "NO SAVE") + 24, 3 * (7 * 3 + 6), PlayPalette());
    const char* items[] = {"SAVE 1", "NO SAVE", "SAVE 2"};
    // An item takes 27 rows, 21 of letters and 6 of gap. Text starts at column 16 to leave room
    // for the marker.
    for (int i = 0; i < 3; ++i) p.Text(16, 3 + i * 27, 3, items[i], i == number - 1 ? 5 : 1);
    p.FillRect(2, 10 + (number - 1) * 27, 8, 8, 5);
    return p;
}

}  // namespace sample
