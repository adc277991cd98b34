/*
 * Paints the two pictures of the scene script. Both are built from back to front, so a later shape
 * covers an earlier one, and each picks its colours by their place in its own palette.
 */
#include "sample/tool/SceneScript.h"

namespace sample {

Picture MakeSceneScriptBack() {
    // Eight bands from deep blue to orange, then two rows of dark hills.
    std::vector<Rgb> palette;
    for (int i = 0; i < 8; ++i)
        palette.push_back(Rgb{static_cast<std::uint8_t>(20 + i * 29), static_cast<std::uint8_t>(24 + i * 14),
                              static_cast<std::uint8_t>(96 - i * 9)});
    palette.push_back(Rgb{24, 40, 32});
    palette.push_back(Rgb{12, 24, 20});
    Picture p(kSceneBackWidth, kSceneBackHeight, palette);
    const int band = kSceneBackHeight / 8;
    // A band is 42 rows plus one of overlap. The last one ends at row 336, and the hills drawn
    // next cover rows 337 to 339.
    for (int i = 0; i < 8; ++i) p.FillRect(0, i * band, kSceneBackWidth, band + 1, static_cast<std::uint8_t>(i));
    for (int x = 0; x < kSceneBackWidth; x += 160) p.FillCircle(x + 60, kSceneBackHeight + 40, 130, 8);
    for (int x = 0; x < kSceneBackWidth; x += 120) p.FillCircle(x + 20, kSceneBackHeight + 70, 110, 9);
    p.Text(16, 16, 2, "OMBREL SCENE SCRIPT", 0);
    return p;
}

Picture MakeSceneScriptMark() {
    // Entry 0 is the see-through colour around the mark.
    Picture p(kSceneMarkSize, kSceneMarkSize, {Rgb{255, 0, 255}, Rgb{250, 230, 120}, Rgb{200, 120, 40}});
    const int c = kSceneMarkSize / 2;
    p.FillCircle(c, c, c - 2, 2);
    p.FillCircle(c, c, c - 8, 1);
    p.Text(c - Picture::TextWidth(2, "S") / 2, c - 7, 2, "S", 2);
    return p;
}

}  // namespace sample
