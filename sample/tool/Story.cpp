/*
 * Builds the story's texts and the epilogue's night picture. The texts are copied byte for byte,
 * so their encoding is the one the compiler gives to plain string literals.
 */
#include "sample/tool/Story.h"

#include <string_view>

namespace sample {

namespace {
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }
}  // namespace

Bytes MakePrologue() {
    return Text(
        "町の外れに、夜だけ開く古い井戸がある。\r\n"
        "その底には、星の欠片を集めた迷宮が眠っているという。\r\n"
        "傘をひとつ手に、少女は縄ばしごを降りていった。\r\n");
}

Bytes MakeEpilogue() {
    return Text(
        "井戸の口から、朝の光が差し込んでいた。\r\n"
        "集めた欠片は、ポケットの中で小さく鳴っている。\r\n"
        "少女は傘をひらき、町へ帰る道を歩きだした。\r\n");
}

Bytes MakeEndingText() {
    return Text(
        "最後の扉が、静かにひらいた。\r\n"
        "迷宮の奥から、やわらかな風が吹いてくる。\r\n");
}

Picture MakeEpiloguePicture() {
    // 0 black, 1 to 4 the sky's blues, 5 stars, 6 stone, 7 stone light.
    Picture p(320, 200,
              {{0, 0, 0}, {16, 20, 60}, {24, 32, 84}, {36, 48, 110}, {52, 70, 140}, {255, 250, 200},
               {90, 90, 100}, {150, 150, 160}});
    // Four blues of 50 rows each: row 49 gives 1 + 196 / 200 = 1, row 50 gives 2.
    for (int y = 0; y < 200; ++y) p.FillRect(0, y, 320, 1, static_cast<std::uint8_t>(1 + y * 4 / 200));
    // The strides scatter the stars the same way each time, no lower than row 120.
    for (int i = 0; i < 40; ++i) p.FillRect((i * 97) % 320, (i * 53) % 120, 2, 2, 5);
    p.FillRect(110, 150, 100, 50, 6);
    p.FillRect(104, 144, 112, 8, 7);
    return p;
}

}  // namespace sample
