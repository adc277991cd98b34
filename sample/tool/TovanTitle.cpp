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

Bytes MakeTovanInitial() { return Text("STAGE=1001\r\nREALM=10\r\nX=17\r\nY=8\r\nDEBUGONLY=0\r\n"); }

Bytes MakeTovanChipTypes() {
    // Chip 0 is air, 1..15 walls, the rest air again.
    std::string types(256, '0');
    for (int i = 1; i < 16; ++i) types[static_cast<std::size_t>(i)] = '1';
    return Text(types + "\r\n");
}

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
    Picture p(Picture::TextWidth(6, "OMBREL") + 8, 7 * 6 + 8, SpritePalette());
    p.Text(4, 4, 6, "OMBREL", 2);
    return p;
}

Picture MakeMakerMark() {
    Picture p(Picture::TextWidth(3, "KSM") + 4, 7 * 3 + 4, SpritePalette());
    p.Text(2, 2, 3, "KSM", 3);
    return p;
}

Picture MakePlayerPicture(int pose, int number) {
    Picture p(32, 32, SpritePalette());
    p.FillCircle(16, 8, 6, 5);                      // head
    p.FillRect(10, 14, 12, 10, 2);                  // body
    p.FillRect(10 + (number - 1) * 2, 24, 4, 7, 4);  // legs in step
    p.FillRect(18 - (number - 1) * 2, 24, 4, 7, 4);
    p.FillRect(2 + pose * 3, 0, 2, 2, 1);           // which pose, for the eye
    return p;
}

}  // namespace sample
