#include "sample/tool/MakerLogo.h"

namespace sample {

namespace {

// Entries 1-7 are the colours of A, 9-15 the same shades lit for B.
std::vector<Rgb> LogoPalette() {
    return {
        {0, 0, 0},       {20, 30, 90},    {30, 50, 130},   {40, 70, 170},
        {60, 100, 200},  {90, 140, 230},  {130, 180, 250}, {200, 210, 255},
        {0, 0, 0},       {120, 140, 210}, {150, 170, 225}, {180, 200, 240},
        {205, 220, 250}, {225, 235, 255}, {240, 245, 255}, {255, 255, 255},
    };
}

}  // namespace

Picture MakeMakerLogo(bool lit) {
    Picture p(kLogoWidth, kLogoHeight, LogoPalette());
    const std::uint8_t shade = lit ? 8 : 0;  // lit shades lie 8 entries higher

    // An umbrella: the canopy in bands from dark at the top to light at the
    // rim, a scalloped rim, the shaft and the hooked handle.
    const int cx = 40, cy = 38, r = 30;
    for (int y = cy - r; y <= cy; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                p.Set(x, y, static_cast<std::uint8_t>(shade + 1 + (y - (cy - r)) * 6 / (r + 1)));
    for (int k = -3; k <= 3; k += 2) p.FillCircle(cx + k * 8 + (k > 0 ? 1 : 0) - (k < 0 ? 1 : 0), cy + 2, 6, 0);
    p.FillRect(cx - 1, cy - r - 4, 3, 5, static_cast<std::uint8_t>(shade + 6));  // tip
    p.FillRect(cx - 1, cy - 4, 3, 28, static_cast<std::uint8_t>(shade + 7));     // shaft
    const int hx = cx - 4, hy = cy + 24;
    for (int y = hy; y <= hy + 6; ++y)
        for (int x = hx - 6; x <= hx + 6; ++x) {
            const int d = (x - hx) * (x - hx) + (y - hy) * (y - hy);
            if (d > 9 && d <= 25) p.Set(x, y, static_cast<std::uint8_t>(shade + 7));
        }

    // The name, with a shadow line of the darker shade below each dot row.
    p.Text(88, 13, 3, "SAMPLE WORKS", static_cast<std::uint8_t>(shade + 4));
    p.Text(88, 12, 3, "SAMPLE WORKS", static_cast<std::uint8_t>(shade + 7));
    p.Text(88, 46, 2, "OMBREL DATA SET", static_cast<std::uint8_t>(shade + 5));
    p.FillRect(88, 40, Picture::TextWidth(3, "SAMPLE WORKS"), 2, static_cast<std::uint8_t>(shade + 3));
    return p;
}

}  // namespace sample
