// The game window's screen: the 8-bit DIB section with its fixed palette,
// the colour-mix table, showing and clearing it, and the sprite copies.
#include <algorithm>
#include <cstring>

#include "platform/window/Presentation.h"
#include "tovan/TGW.h"

void TGW::MakeScreen() {
    if (FScreenMade) return;
    FScreenMade = true;
    FClipLeft = 0;
    FClipTop = 0;
    FClipRight = FScrnWidth;
    FClipBottom = FScrnHeight;

    // The fixed palette. It is the colour table of the screen itself here:
    // there is no system palette to realise, so the steps a 256-colour
    // display needs do nothing.
    FPaletteTable = BuildWindowPalette();
    for (int i = 0; i < 256; ++i)
        FCubeMap[static_cast<std::size_t>(i)] =
            NearestPaletteIndex(FPaletteTable, FPaletteTable[i].Red, FPaletteTable[i].Green, FPaletteTable[i].Blue);
    const TColor back = Color;
    FBackColorIndex = NearestPaletteIndex(FPaletteTable, back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);

    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = FScrnWidth;
    info.bmiHeader.biHeight = -FScrnHeight;  // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = BI_RGB;
    for (int i = 0; i < 256; ++i)
        info.bmiColors[i] = RGBQUAD{FPaletteTable[i].Blue, FPaletteTable[i].Green, FPaletteTable[i].Red, 0};
    void* bits = nullptr;
    FScreenBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
    if (!FScreenBitmap) {
        // A screen size the drawing layer refuses: nothing can be shown.
        FScrnWidth = FScrnHeight = 0;
        FClipRight = FClipBottom = 0;
        Fail("パレットを作成できませんでした。 \r\n再起動してください\r\n");
    } else {
        FScreen = static_cast<std::uint8_t*>(bits);
        FScreenDC = CreateCompatibleDC(nullptr);
        FOldBitmap = SelectObject(FScreenDC, FScreenBitmap);
    }

    // The colour-mix table: [mode][d][s] is the palette index that shows
    // colour d combined with colour s by adding (0), subtracting (1) or
    // averaging (2), found through the colour cube.
    FMixTable.assign(3u << 16, 0);
    for (int mode = 0; mode < 3; ++mode)
        for (int d = 0; d < 256; ++d)
            for (int s = 0; s < 256; ++s) {
                const TPaletteEntry& a = FPaletteTable[static_cast<std::size_t>(d)];
                const TPaletteEntry& b = FPaletteTable[static_cast<std::size_t>(s)];
                auto mix = [mode](int x, int y) {
                    switch (mode) {
                    case 0: return std::min(x + y, 255);
                    case 1: return std::max(x + y - 255, 0);
                    default: return (x + y) / 2;
                    }
                };
                const int r = mix(a.Red, b.Red), g = mix(a.Green, b.Green), bl = mix(a.Blue, b.Blue);
                int cube = r / 64 + (g / 64) * 4 + (bl / 64) * 16;
                const int level = ((r % 64) + (g % 64) + (bl % 64)) / 3;
                for (int threshold : {15, 31, 47})
                    if (level > threshold) cube += 64;
                FMixTable[(static_cast<std::size_t>(mode) << 16) | (static_cast<std::size_t>(d) << 8) |
                          static_cast<std::size_t>(s)] = FCubeMap[static_cast<std::size_t>(cube)];
            }
}

void TGW::FlipScreen() {
    if (!FScreenBitmap || !platform::PresentationAvailable()) return;
    // A picture equal to the one shown last is not shown again: the window
    // keeps it (and repaints it itself), and a still screen costs no
    // conversion or presentation every frame.
    const std::size_t bytes = static_cast<std::size_t>(FScrnWidth) * FScrnHeight;
    if (FShown.size() == bytes && std::memcmp(FShown.data(), FScreen, bytes) == 0) return;
    FShown.assign(FScreen, FScreen + bytes);
    // The presentation scales the picture to the window.
    platform::PixelTarget target;
    if (!platform::GetBitmapPixelTarget(FScreenBitmap, target)) return;
    platform::UploadFrame(target);
    platform::PresentWindow();
}

void TGW::Paint() {
    if (FScreenBitmap && !FShown.empty() && platform::PresentationAvailable()) platform::PresentWindow();
}

void TGW::ClearScreen() {
    if (FScreen) std::memset(FScreen, FBackColorIndex, static_cast<std::size_t>(FScrnWidth) * FScrnHeight);
}

template <class Put>
void TGW::DrawRuns(const std::int32_t* words, int x, int y, Put put) {
    if (!FScreen) return;
    const TPackedPicture picture{words};
    const long long left = static_cast<long long>(x) - picture.AnchorX();
    const long long top = static_cast<long long>(y) - picture.AnchorY();
    const int width = picture.Width(), height = picture.Height();
    if (left >= FClipRight || top >= FClipBottom || left + width <= FClipLeft || top + height <= FClipTop) return;
    const long long firstRow = std::max<long long>(0, FClipTop - top);
    const long long endRow = std::min<long long>(height, FClipBottom - top);
    // Columns of the box that lie inside the clip rectangle.
    const long long from = FClipLeft - left, to = FClipRight - left;
    for (long long r = firstRow; r < endRow; ++r) {
        std::uint8_t* line = FScreen + (top + r) * FScrnWidth + left;
        const std::int32_t* run = picture.Row(static_cast<int>(r));
        long long column = 0;
        while (column < width) {
            const std::int32_t skip = run[0], count = run[1];
            if (skip < 0 || count < 0 || (skip == 0 && count == 0)) break;
            column += skip;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(run + 2);
            const long long a = std::max(column, from), b = std::min(column + count, to);
            if (a < b) put(line + a, bytes + (a - column), static_cast<int>(b - a));
            column += count;
            run += 2 + (count + 3) / 4;
        }
    }
}

bool TGW::DrawSprite(const TSpriteSet& set, int number, int x, int y) {
    if (number < 1) {
        Fail("BGキャラ番号がマイナス値です \r\n\r\n" + std::to_string(number));
        return false;
    }
    if (number > set.Count) {
        Fail("BGキャラ番号が大きすぎます \r\n\r\n" + std::to_string(number));
        return false;
    }
    const std::int32_t* picture = set.Picture(number);
    if (!picture) return true;  // an empty cell draws nothing
    DrawRuns(picture, x, y, [](std::uint8_t* to, const std::uint8_t* from, int count) {
        std::memcpy(to, from, static_cast<std::size_t>(count));
    });
    return true;
}

bool TGW::DrawTransSprite(const TSpriteSet& set, int number, int x, int y, int blend) {
    FMixMode = blend < 0 ? 1 : blend >= 100 ? 0 : 2;
    if (number < 1) {
        Fail("キャラ番号が０以下です \r\n\r\n" + std::to_string(number));
        return false;
    }
    if (number > set.Count) {
        Fail("キャラ番号が大きすぎます \r\n\r\n" + std::to_string(number));
        return false;
    }
    const std::int32_t* picture = set.Picture(number);
    if (!picture || FMixTable.empty()) return true;
    DrawRuns(picture, x, y,
             [this](std::uint8_t* to, const std::uint8_t* from, int count) { BlendRun(to, from, count); });
    return true;
}

void TGW::BlendRun(std::uint8_t* screen, const std::uint8_t* sprite, int count) const {
    const std::uint8_t* table = FMixTable.data() + (static_cast<std::size_t>(FMixMode) << 16);
    for (int i = 0; i < count; ++i) screen[i] = table[(static_cast<std::size_t>(screen[i]) << 8) | sprite[i]];
}
