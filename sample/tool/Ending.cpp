#include "sample/tool/Ending.h"

#include <array>
#include <string>

namespace sample {

namespace {

constexpr std::uint32_t kQuarter = 480;
constexpr std::uint32_t kBar = 4 * kQuarter;
constexpr int kBars = 16;

// C major, slow: I vi IV V twice, then IV V iii vi, IV V I I.
constexpr std::array<std::array<std::uint8_t, 3>, kBars> kChords = {{
    {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
    {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
    {53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64},
    {53, 57, 60}, {55, 59, 62}, {60, 64, 67}, {60, 64, 67},
}};

// The piano's melody: per bar four quarter steps, each an offset into the
// bar's chord an octave up (0 to 2) or 9 for a rest.
constexpr std::array<std::array<std::uint8_t, 4>, kBars> kMelody = {{
    {2, 1, 0, 1}, {2, 9, 1, 0}, {0, 1, 2, 1}, {2, 1, 0, 9},
    {2, 1, 0, 1}, {0, 1, 2, 9}, {2, 2, 1, 0}, {1, 9, 2, 9},
    {0, 1, 2, 1}, {2, 1, 1, 0}, {0, 2, 1, 0}, {2, 9, 1, 9},
    {0, 1, 2, 2}, {1, 0, 1, 2}, {2, 1, 0, 9}, {0, 9, 9, 9},
}};

}  // namespace

MidiSong MakeEndingTune() {
    MidiSong song;
    song.name = "Ombrel_8";
    song.ticksPerQuarter = kQuarter;
    song.microsPerQuarter = 631579;  // 95 beats a minute
    song.lengthTicks = kBars * kBar;

    MidiTrack piano{"Piano", 0, 0, 100, 60, 50, {}};
    MidiTrack strings{"Strings", 1, 49, 76, 70, 80, {}};
    MidiTrack bass{"Bass", 2, 33, 96, 64, 30, {}};
    MidiTrack pad{"Pad", 3, 89, 56, 64, 100, {}};
    for (int bar = 0; bar < kBars; ++bar) {
        const std::uint32_t at = static_cast<std::uint32_t>(bar) * kBar;
        for (int step = 0; step < 4; ++step) {
            const std::uint8_t k = kMelody[bar][step];
            if (k > 2) continue;
            piano.notes.push_back({at + step * kQuarter, kQuarter - 30,
                                   static_cast<std::uint8_t>(kChords[bar][k] + 12), 84});
        }
        for (std::uint8_t key : kChords[bar]) strings.notes.push_back({at, kBar - 20, key, 54});
        const std::uint8_t root = static_cast<std::uint8_t>(kChords[bar][0] - 24);
        bass.notes.push_back({at, 3 * kQuarter - 30, root, 90});
        bass.notes.push_back({at + 3 * kQuarter, kQuarter - 30, static_cast<std::uint8_t>(root + 7), 76});
        if (bar % 4 == 0) pad.notes.push_back({at, 4 * kBar - 40, static_cast<std::uint8_t>(kChords[bar][0] - 12), 48});
    }
    song.tracks = {piano, strings, bass, pad};
    return song;
}

Picture MakeFacePicture() {
    // 0 transparent, 1 outline, 2 skin, 3 cheeks, 4 hair, 5 hair light,
    // 6 eyes, 7 eye light, 8 clothes.
    Picture p(kFaceSize, kFaceSize,
              {{255, 0, 255}, {40, 30, 40}, {250, 220, 190}, {245, 170, 160}, {70, 50, 110},
               {120, 100, 170}, {60, 90, 160}, {255, 255, 255}, {90, 130, 90}});
    const int cx = kFaceSize / 2;
    // Shoulders, then the face, then the hair around and over it.
    p.FillCircle(cx, kFaceSize + 30, 52, 1);
    p.FillCircle(cx, kFaceSize + 30, 50, 8);
    p.FillCircle(cx, 52, 40, 4);
    p.FillCircle(cx - 14, 34, 14, 5);
    p.FillCircle(cx, 62, 30, 1);
    p.FillCircle(cx, 62, 28, 2);
    p.FillRect(cx - 29, 30, 58, 16, 4);  // fringe
    for (int k = -2; k <= 2; ++k) p.FillCircle(cx + k * 12, 46, 6, 4);
    // Eyes with a light dot, cheeks and a small smile.
    for (int side : {-1, 1}) {
        p.FillCircle(cx + side * 11, 64, 5, 1);
        p.FillCircle(cx + side * 11, 64, 4, 6);
        p.FillRect(cx + side * 11 - 2, 61, 2, 2, 7);
        p.FillCircle(cx + side * 18, 74, 3, 3);
    }
    p.Line(cx - 5, 80, cx, 83, 1);
    p.Line(cx, 83, cx + 5, 80, 1);
    return p;
}

namespace {

// tovan draws every picture of a series with the first file's palette, so
// the frame "bod001.bmp" and the panel "bod002.bmp" share this one.
std::vector<Rgb> WindowPalette() {
    const Rgb edge{20, 20, 50};
    std::vector<Rgb> palette(256, Rgb{0, 0, 0});
    palette[0] = edge;
    palette[1] = edge;
    palette[2] = {110, 110, 180};
    palette[3] = {200, 200, 240};
    palette[4] = {255, 230, 120};
    palette[5] = {40, 50, 120};
    palette[6] = {32, 40, 104};
    palette[7] = {24, 30, 88};
    palette[8] = {16, 20, 72};
    palette[255] = edge;
    return palette;
}

}  // namespace

Picture MakeWindowFrame() {
    // 255 transparent, 1 dark edge, 2 frame, 3 frame light, 4 corner gem.
    // The message windows of play swap entries 0 and 255 and key index 0, so
    // index 255 is the see-through one there; tovan keys the index of the
    // top-left pixel, so that is 255 too. The cleared screen keys index 0,
    // which no pixel uses: entry 0 has the colour of 255, the edge's dark
    // blue, so there the inside is a solid dark panel and the corners square.
    constexpr std::uint8_t kClear = 255;
    Picture p(kWindowWidth, kWindowHeight, WindowPalette());
    const int w = kWindowWidth, h = kWindowHeight;
    p.FillRect(0, 0, w, h, kClear);
    p.FillRect(0, 0, w, 6, 1);
    p.FillRect(0, h - 6, w, 6, 1);
    p.FillRect(0, 0, 6, h, 1);
    p.FillRect(w - 6, 0, 6, h, 1);
    p.FillRect(1, 1, w - 2, 4, 2);
    p.FillRect(1, h - 5, w - 2, 4, 2);
    p.FillRect(1, 1, 4, h - 2, 2);
    p.FillRect(w - 5, 1, 4, h - 2, 2);
    p.FillRect(2, 2, w - 4, 1, 3);
    p.FillRect(2, 2, 1, h - 4, 3);
    for (int x : {6, w - 7})
        for (int y : {6, h - 7}) {
            p.FillCircle(x, y, 5, 1);
            p.FillCircle(x, y, 4, 4);
        }
    // Rounded outer corners, cut out of the edge.
    for (int x : {0, w - 1})
        for (int y : {0, h - 1}) {
            p.Set(x, y, kClear);
            p.Set(x == 0 ? 1 : x - 1, y, kClear);
            p.Set(x, y == 0 ? 1 : y - 1, kClear);
        }
    return p;
}

Picture MakeWindowPanel() {
    // 0 transparent (the corner's index), 5 to 8 the panel's blues, darker
    // towards the bottom.
    Picture p(kWindowWidth, kWindowHeight, WindowPalette());
    for (int y = 6; y < kWindowHeight - 6; ++y)
        p.FillRect(6, y, kWindowWidth - 12, 1, static_cast<std::uint8_t>(5 + (y - 6) * 4 / (kWindowHeight - 12)));
    return p;
}

Bytes MakeRealm9Map() {
    std::string text;
    text.reserve(256 * 256 * 2 + 512);
    for (int row = 0; row < 256; ++row) {
        const int band = row / 20;
        const int inBand = row % 20;
        for (int column = 0; column < 256; ++column) {
            int chip = 0;
            // Floor and ceiling of each band, and a pattern of its own in
            // between (pillars, stars, waves ...), from the chips 1 to 7.
            if (inBand == 0 || inBand == 19)
                chip = 1;
            else if (inBand == 18)
                chip = 2;
            else
                switch (band % 4) {
                case 0: chip = (column % 12 == 0) ? 3 : 0; break;
                case 1: chip = ((column * 7 + row * 13) % 29 == 0) ? 4 : 0; break;
                case 2: chip = (inBand == 10 + (column / 4) % 4) ? 5 : 0; break;
                default: chip = ((column / 6 + inBand / 6) % 2 == 0 && inBand > 12) ? 6 : (inBand == 1 ? 7 : 0); break;
                }
            if (column) text += ' ';
            text += std::to_string(chip);
        }
        text += "\r\n";
    }
    return Bytes(text.begin(), text.end());
}

}  // namespace sample
