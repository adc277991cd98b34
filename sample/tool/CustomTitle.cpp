/*
 * Draws the title menu's logo and cursor mark as palette pictures and builds its short sound, each
 * independently of the others.
 */
#include "sample/tool/CustomTitle.h"

#include <string_view>

namespace sample {

namespace {

constexpr std::string_view kLogoText = "OMBREL";
constexpr int kLogoScale = 8;

}  // namespace

Picture MakeCustomTitleLogo() {
    // 0 see-through black, 1 the plate, 2 shadow, 3 letters, 4 rim.
    Picture p(Picture::TextWidth(kLogoScale, kLogoText) + 24, 7 * kLogoScale + 24,
              {{0, 0, 0}, kCustomTitlePlate, {40, 40, 90}, {250, 230, 150}, {200, 120, 40}});
    p.FillRect(0, 0, p.Width(), p.Height(), 1);
    p.FillRect(0, 0, p.Width(), 2, 4);
    p.FillRect(0, p.Height() - 2, p.Width(), 2, 4);
    // The shadow goes first, three pixels right and down, so the letters drawn next cover it where
    // the two overlap.
    p.Text(15, 15, kLogoScale, kLogoText, 2);
    p.Text(12, 12, kLogoScale, kLogoText, 3);
    return p;
}

Picture MakeCustomTitleMark() {
    // A right-pointing triangle on entry 0.
    Picture p(16, 16, {{0, 0, 0}, {255, 220, 120}});
    for (int x = 0; x < 12; ++x) {
        // Column 0 gives 7, so rows 1 to 14 are filled; column 11 gives 7 - 6 = 1, so rows 7 and
        // 8.
        const int half = 7 - x * 7 / 12;
        p.FillRect(x + 2, 8 - half, 1, half * 2, 1);
    }
    return p;
}

Samples MakeCustomTitleSound() {
    Samples s;
    AddTone(s, {Wave::kTriangle, 660, 990, 45, 7000, 1});
    return s;
}

}  // namespace sample
