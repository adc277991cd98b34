/*
 * Decodes a PNG held in memory into a PngPicture with libpng. ReadPng checks the signature,
 * creates the libpng structures and owns what must survive an error, while ReadGuarded makes the
 * reading calls and gets its bytes through ReadFromMemory, which moves a cursor in ReadState. A
 * libpng error jumps back to the setjmp in ReadGuarded and becomes kFailed, and ReadPng then frees
 * the structures on that path too.
 */
#include "platform/graphics/PngReader.h"

#include <png.h>

#include <cstring>
#include <new>

#include "platform/graphics/Gdi.h"

namespace platform {
namespace {

struct ReadState {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// Hands libpng the next bytes; a request past the end is an error, so a
// cut file ends the read instead of reading outside the buffer.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, whereas pos + count could. With size
    // 100 and pos 96, a request for 4 bytes passes and one for 5 is an error.
    if (count > state->size - state->pos) png_error(png, "read past the end of the picture");
    std::memcpy(out, state->data + state->pos, count);
    state->pos += count;
}

// libpng requires that an error handler does not return; the jump makes setjmp in ReadGuarded
// return 1.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Everything libpng can jump out of. No local object with a destructor
// lives here: a longjmp would skip it. The caller owns what is kept.
PngResult ReadGuarded(png_structp png, png_infop info, ReadState* state, PngPicture* out,
                      std::unique_ptr<png_bytep[]>* rowPointers) {
    if (setjmp(png_jmpbuf(png))) return PngResult::kFailed;
    png_set_read_fn(png, state, ReadFromMemory);
    png_set_benign_errors(png, 1);
    png_set_user_limits(png, kMaxBitmapSide, kMaxBitmapSide);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->bitDepth = depth;
    out->colourType = type;
    // The header fields are already stored, so the caller can see them with kUnsupported too;
    // palette and transparency are not.
    if (depth != 8 || (type != kPngColourRgb && type != kPngColourRgba && type != kPngColourPalette))
        return PngResult::kUnsupported;

    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p colour = nullptr;
    if (png_get_tRNS(png, info, &alpha, &alphaCount, &colour)) {
        out->hasTransparency = true;
        // Copied because the array belongs to libpng and goes away with its structures.
        if (type == kPngColourPalette && alpha && alphaCount > 0) out->transparentAlpha.assign(alpha, alpha + alphaCount);
        if (colour) {
            out->transparentRed = colour->red;
            out->transparentGreen = colour->green;
            out->transparentBlue = colour->blue;
        }
    }
    png_colorp palette = nullptr;
    int paletteCount = 0;
    if (png_get_PLTE(png, info, &palette, &paletteCount) && palette) {
        for (int i = 0; i < paletteCount; ++i)
            out->palette.push_back(PngRgb{palette[i].red, palette[i].green, palette[i].blue});
    }

    out->rowBytes = png_get_rowbytes(png, info);
    if (width == 0 || height == 0 || out->rowBytes == 0 ||
        static_cast<long long>(out->rowBytes) * height > kMaxBitmapBytes)
        return PngResult::kFailed;
    out->rows.reset(new (std::nothrow) std::uint8_t[out->rowBytes * height]);
    rowPointers->reset(new (std::nothrow) png_bytep[height]);
    if (!out->rows || !*rowPointers) return PngResult::kFailed;
    for (png_uint_32 y = 0; y < height; ++y) (*rowPointers)[y] = out->rows.get() + y * out->rowBytes;
    // Needs all row pointers at once, since an interlaced picture visits its rows in several
    // passes.
    png_read_image(png, rowPointers->get());
    return PngResult::kOk;
}

}  // namespace

bool IsPngSignature(const std::uint8_t* bytes, std::size_t size) {
    return bytes && size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

PngResult ReadPng(const std::uint8_t* bytes, std::size_t size, PngPicture& out) {
    out = PngPicture{};
    if (!IsPngSignature(bytes, size)) return PngResult::kFailed;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return PngResult::kFailed;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngResult::kFailed;
    }
    ReadState state{bytes, size, 0};
    std::unique_ptr<png_bytep[]> rowPointers;
    PngResult result = PngResult::kFailed;
    // The vectors filled in ReadGuarded can throw; catching here lets the structures be destroyed
    // below.
    try {
        result = ReadGuarded(png, info, &state, &out, &rowPointers);
    } catch (const std::bad_alloc&) {
        result = PngResult::kFailed;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // Only the pixels are dropped; header fields, palette and transparency read so far stay.
    if (result != PngResult::kOk) out.rows.reset();
    return result;
}

}  // namespace platform
