/*
 * Encodes rows of pixels as a PNG in a byte vector with libpng. WritePng prepares the row
 * pointers, palette and transparent colour and then calls WriteGuarded, whose libpng calls append
 * to the output through WriteToVector. A libpng error jumps back to the setjmp in WriteGuarded,
 * and WritePng then frees the structures and leaves the vector empty.
 */
#include "platform/graphics/PngWriter.h"

#include <png.h>

#include <memory>

namespace platform {
namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}
void Flush(png_structp) {}
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// libpng may jump out of here: no local object with a destructor.
bool WriteGuarded(png_structp png, png_infop info, const PngWriteSpec* spec, std::vector<std::uint8_t>* out,
                  png_bytep* rowPointers, png_colorp palette, png_color_16* colour) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, WriteToVector, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec->width), static_cast<png_uint_32>(spec->height),
                 spec->bitDepth, spec->colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec->palette.empty()) png_set_PLTE(png, info, palette, static_cast<int>(spec->palette.size()));
    if (!spec->transparentAlpha.empty())
        png_set_tRNS(png, info, spec->transparentAlpha.data(), static_cast<int>(spec->transparentAlpha.size()), nullptr);
    if (spec->transparentColour) png_set_tRNS(png, info, nullptr, 0, colour);
    // Writes out the chunks set so far, so header, palette and transparency must be set before
    // this.
    png_write_info(png, info);
    png_write_image(png, rowPointers);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool WritePng(const PngWriteSpec& spec, std::vector<std::uint8_t>& out) {
    out.clear();
    if (spec.width <= 0 || spec.height <= 0 || !spec.rows) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built here, not in WriteGuarded, so that the destructors run even after a libpng error.
    std::vector<png_bytep> rows(static_cast<std::size_t>(spec.height));
    // The cast is needed because libpng takes non-const row pointers, though it only reads the
    // rows when writing.
    for (int y = 0; y < spec.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(spec.rows + static_cast<std::size_t>(y) * spec.rowBytes);
    std::vector<png_color> palette;
    for (const PngRgb& c : spec.palette) palette.push_back(png_color{c.red, c.green, c.blue});
    png_color_16 colour{};
    colour.red = spec.transparentRed;
    colour.green = spec.transparentGreen;
    colour.blue = spec.transparentBlue;
    // Grey pictures have one sample, so their transparent value is taken from transparentRed.
    colour.gray = spec.transparentRed;
    bool ok = WriteGuarded(png, info, &spec, &out, rows.data(), palette.data(), &colour);
    png_destroy_write_struct(&png, &info);
    // Bytes appended before the error would be a cut-off file.
    if (!ok) out.clear();
    return ok;
}

}  // namespace platform
