// PNG pictures through the platform's libpng reader: 8-bit RGB (24-bit
// section), RGB with alpha (32-bit, per-pixel alpha) and palette (8-bit);
// every other kind gives no picture. tRNS gives the colour key: the
// transparent colour of an RGB picture, or the one palette entry with
// alpha 0 when every other entry is opaque.
#include <cstring>

#include "SvImageLoader.h"
#include "platform/window/Dialog.h"
#include "platform/graphics/PngReader.h"

namespace {

// One notice per arming: DecodePNG clears this before it shows the message, and ResetNotices sets
// it again.
bool g_transparencyNoticeArmed = true;

}  // namespace

void SvImageLoader::ResetNotices() { g_transparencyNoticeArmed = true; }

// On failure info stays empty, bits stays null and key keeps the caller's value, since all three
// are filled only at the end. A picture without a usable key leaves key untouched too, so the
// caller must set its default first. The returned section owns the memory that bits points to, so
// bits is valid only until the bitmap is deleted.
HBITMAP SvImageLoader::DecodePNG(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits, DWORD& key) {
    info.reset();
    bits = nullptr;
    platform::PngPicture picture;
    const platform::PngResult read = platform::ReadPng(bytes, size, picture);
    if (read == platform::PngResult::kUnsupported) return nullptr;

    // The transparency chunk is judged as soon as it has been read.
    bool hasKey = false;
    DWORD pictureKey = 0xFFFFFFFF;
    if (picture.hasTransparency) {
        if (picture.colourType == platform::kPngColourRgb) {
            // Packed with red in the low byte, as a COLORREF: red 255, green 0, blue 128 give
            // 0x8000FF. Only the low 8 bits of each sample count.
            pictureKey = (picture.transparentRed & 0xFF) | ((picture.transparentGreen & 0xFF) << 8) |
                         ((picture.transparentBlue & 0xFF) << 16);
            hasKey = true;
        } else if (picture.colourType == platform::kPngColourPalette) {
            // index keeps the first entry with alpha 0 and is used only when that entry is the
            // sole one.
            int clear = 0, partial = 0, index = -1;
            for (std::size_t i = 0; i < picture.transparentAlpha.size(); ++i) {
                const BYTE alpha = picture.transparentAlpha[i];
                if (alpha == 0) {
                    if (++clear == 1) index = static_cast<int>(i);
                } else if (alpha < 255) {
                    ++partial;
                }
            }
            // Alphas 255, 0, 255 give key 1. With 0, 0 or 0, 128 a single key cannot express the
            // transparency, so the picture is decoded without one.
            if (clear == 1 && partial == 0) {
                pictureKey = static_cast<DWORD>(index);
                hasKey = true;
            } else if (g_transparencyNoticeArmed) {
                // Disarmed before the box opens, because a message box dispatches messages while
                // it waits and a decode started from there would otherwise show a second one.
                g_transparencyNoticeArmed = false;
                MessageBoxA(platform::MainWindow(), "複数の透明パレット、または０でない不透明度は現在未対応です", nullptr,
                            MB_OK);
            }
        }
    }
    // Tested only after the transparency, so a picture whose later data fails to read can still
    // raise the notice.
    if (read != platform::PngResult::kOk) return nullptr;

    const int width = picture.width, height = picture.height;
    const int bitCount = picture.colourType == platform::kPngColourRgb    ? 24
                         : picture.colourType == platform::kPngColourRgba ? 32
                                                                          : 8;
    InfoBlock block(new BITMAPINFO{});
    BITMAPINFOHEADER& h = block->bmiHeader;
    h = platform::MakeDibHeader(width, height, bitCount);
    // DIB rows are padded to four bytes: a 24-bit row 5 pixels wide takes 16 bytes, not 15. Source
    // and target rows therefore advance by separate sizes.
    const int stride = platform::DibStride(width, bitCount);
    if (bitCount == 8) {
        for (std::size_t i = 0; i < picture.palette.size() && i < 256; ++i)
            block->bmiColors[i] = RGBQUAD{picture.palette[i].blue, picture.palette[i].green, picture.palette[i].red, 0};
    }

    void* sectionBits = nullptr;
    HBITMAP section = CreateDIBSection(::GetDC(nullptr), block.get(), DIB_RGB_COLORS, &sectionBits);
    if (!section) return nullptr;
    auto* out = static_cast<BYTE*>(sectionBits);
    for (int r = 0; r < height; ++r) {
        // Rows are flipped: the section's row 0 takes the picture's last row.
        const BYTE* in = picture.rows.get() + static_cast<std::size_t>(height - 1 - r) * picture.rowBytes;
        BYTE* row = out + static_cast<std::size_t>(r) * stride;
        if (bitCount == 8) {
            std::memcpy(row, in, static_cast<std::size_t>(width));
        } else if (bitCount == 24) {
            for (int x = 0; x < width; ++x, in += 3, row += 3) {
                // PNG stores red first, a DIB blue first, so the outer two bytes swap.
                row[0] = in[2];
                row[1] = in[1];
                row[2] = in[0];
            }
        } else {
            for (int x = 0; x < width; ++x, in += 4, row += 4) {
                row[0] = in[2];
                row[1] = in[1];
                row[2] = in[0];
                row[3] = in[3];
            }
        }
    }
    if (hasKey) key = pictureKey;
    info = std::move(block);
    bits = sectionBits;
    return section;
}
