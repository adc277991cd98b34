#include "sample/tool/TovanTitle.h"

#include <string>

namespace sample {

namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Index 0 is the transparent colour of every sprite.
std::vector<Rgb> SpritePalette() {
    std::vector<Rgb> p(256);
    p[0] = {0, 0, 0};
    p[1] = {250, 250, 255};
    p[2] = {90, 110, 200};
    p[3] = {200, 170, 90};
    p[4] = {60, 60, 80};
    p[5] = {230, 120, 100};
    for (int i = 0; i < 32; ++i) p[static_cast<std::size_t>(16 + i)] = {static_cast<std::uint8_t>(40 + i * 6),
                                                                        static_cast<std::uint8_t>(40 + i * 6), 255};
    return p;
}

}  // namespace

Bytes MakeTovanTitleMap() {
    // Open air with a floor and a few pillars around where the menu looks.
    std::string out;
    for (int row = 0; row < 256; ++row) {
        for (int col = 0; col < 256; ++col) {
            int chip = 0;
            if (row >= 250) chip = 1;
            else if (row >= 240 && (col % 9 == 2)) chip = 2;
            if (col) out += ' ';
            out += std::to_string(chip);
        }
        out += "\r\n";
    }
    return Text(out);
}

Bytes MakeTovanFadeMap() {
    // Value 0, run 65536: seven bits a byte, low first, high bit on the last.
    return Bytes{0x80, 0x00, 0x00, 0x84};
}

Bytes MakeTovanPrologue() {
    return Text(
        "町の外れの井戸の底に、古い迷路があるという。\r\n"
        "お使いの帰り道、足もとの石がくずれた。\r\n"
        "気がつくと、そこは暗い洞窟の中だった。\r\n");
}

Picture MakeSelectionBar() {
    Picture p(180, 30, SpritePalette());
    for (int x = 0; x < 180; ++x) {
        const int shade = 16 + (x < 90 ? x : 179 - x) * 31 / 90;
        p.FillRect(x, 2, 1, 26, static_cast<std::uint8_t>(shade));
    }
    return p;
}

Picture MakeTitleLogo() {
    // Rows of a width that is a multiple of 4 carry no padding.
    Picture p((Picture::TextWidth(6, "OMBREL") + 8 + 3) / 4 * 4, 7 * 6 + 8, SpritePalette());
    p.Text(4, 4, 6, "OMBREL", 2);
    return p;
}

Picture MakeMakerMark() {
    Picture p((Picture::TextWidth(3, "KSM") + 4 + 3) / 4 * 4, 7 * 3 + 4, SpritePalette());
    p.Text(2, 2, 3, "KSM", 3);
    return p;
}

}  // namespace sample
