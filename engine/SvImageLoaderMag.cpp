// MAG pictures (the MAKI02 format of Japanese personal computers): a
// comment up to the byte 0x1A, a 32-byte header, the palette (green, red,
// blue), then flag A (one bit per flag position: does flag B change it),
// flag B (bytes XORed into the flag line) and the pixel units. Each nibble
// of a flag byte yields one unit of two bytes: 0 takes the next two pixel
// bytes, 1-15 copy a unit already written at a fixed distance to the left
// and upwards.
//
// All reads are bounded: a read past the end of the file ends the decode
// with no picture (a file too short for its flag A is refused before the
// picture's memory is taken); a copy from outside the picture's memory gives a zero
// unit (inside it the format's own addressing stays, so a left reference at
// x = 0 reads the end of the row below). A start x that is not a multiple
// of 8 (16 colours) or 4 (256 colours) decodes the full flag width into a
// line buffer that is cropped into the rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "SvImageLoader.h"

namespace {

constexpr char kMagic[] = "MAKI02  ";

// Units to the left and picture rows upwards for nibbles 1-15.
constexpr int kLeft[16] = {0, 1, 2, 4, 0, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
constexpr int kUp[16] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 4, 4, 4, 8, 8, 8, 16};

int S16(const BYTE* p) { return static_cast<short>(p[0] | (p[1] << 8)); }
std::size_t U32(const BYTE* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::size_t>(p[3]) << 24);
}
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Decodes the units into `out` (rows bottom-up, `lineBytes` apart, the top
// picture row last). False when a read runs past the end of the file.
bool DecodeUnits(const BYTE* file, std::size_t size, std::size_t flagA, std::size_t flagB, std::size_t pixels,
                 int positions, int height, BYTE* out, std::size_t lineBytes) {
    const std::size_t total = lineBytes * static_cast<std::size_t>(height);
    std::vector<BYTE> flags(static_cast<std::size_t>(positions), 0);
    unsigned mask = 0;  // 0: the next flag A byte is needed
    BYTE a = 0;
    for (int row = 0; row < height; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(height - 1 - row) * lineBytes;
        for (int i = 0; i < positions; ++i) {
            if (mask == 0) {
                // Read when it is needed, so a flag A that ends exactly at
                // the end of the file still decodes.
                if (flagA >= size) return false;
                a = file[flagA++];
                mask = 0x80;
            }
            if (a & mask) {
                if (flagB >= size) return false;
                flags[static_cast<std::size_t>(i)] ^= file[flagB++];
            }
            mask >>= 1;
            for (int half = 0; half < 2; ++half) {
                const int nibble = half == 0 ? flags[static_cast<std::size_t>(i)] >> 4 : flags[static_cast<std::size_t>(i)] & 15;
                const std::size_t at = rowStart + static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(half) * 2;
                if (nibble == 0) {
                    if (pixels + 2 > size) return false;
                    out[at] = file[pixels];
                    out[at + 1] = file[pixels + 1];
                    pixels += 2;
                    continue;
                }
                const long long from = static_cast<long long>(at) - 2LL * kLeft[nibble] +
                                       static_cast<long long>(kUp[nibble]) * static_cast<long long>(lineBytes);
                if (from < 0 || from + 2 > static_cast<long long>(total)) {
                    out[at] = 0;
                    out[at + 1] = 0;
                } else {
                    out[at] = out[from];
                    out[at + 1] = out[from + 1];
                }
            }
        }
    }
    return true;
}

}  // namespace

HBITMAP SvImageLoader::DecodeMAG(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits) {
    info.reset();
    bits = nullptr;
    if (!bytes || size < 12 || std::memcmp(bytes, kMagic, 8) != 0) return nullptr;
    // The comment runs from byte 12 up to and including the first 0x1A.
    const BYTE* end = static_cast<const BYTE*>(std::memchr(bytes + 12, 0x1A, size - 12));
    if (!end) return nullptr;
    const std::size_t header = static_cast<std::size_t>(end - bytes) + 1;
    if (header + 32 > size) return nullptr;
    const BYTE* hd = bytes + header;

    const BYTE mode = hd[3];
    if (mode & 0x04) return nullptr;
    const int bitCount = (mode & 0x80) ? 8 : 4;
    const int startX = S16(hd + 4), startY = S16(hd + 6), endX = S16(hd + 8), endY = S16(hd + 10);
    const int width = endX - startX + 1, height = endY - startY + 1;
    if (width <= 0 || height <= 0) return nullptr;
    const std::size_t flagA = U32(hd + 12), flagB = U32(hd + 16), pixels = U32(hd + 24);
    if (flagA < 32) return nullptr;  // no room for a palette: a negative count

    InfoBlock block(new BITMAPINFO{});
    BITMAPINFOHEADER& h = block->bmiHeader;
    h = platform::MakeDibHeader(width, height, bitCount);
    const int stride = platform::DibStride(width, bitCount);

    std::size_t count = bitCount == 8 ? 256 : 16;
    if (32 + 3 * count != flagA) count = (flagA - 32) / 3;  // the remainder bytes are skipped
    const std::size_t stored = std::min<std::size_t>(count, 256);
    // The stored colours lie whole inside the file, or there is no picture.
    if (header + 32 + 3 * stored > size) return nullptr;
    for (std::size_t i = 0; i < stored; ++i) {
        const std::size_t at = header + 32 + 3 * i;
        RGBQUAD& q = block->bmiColors[i];
        q.rgbGreen = bytes[at];
        q.rgbRed = bytes[at + 1];
        q.rgbBlue = bytes[at + 2];
    }
    // One colour everywhere: a grey ramp instead.
    bool oneColour = stored > 0;
    for (std::size_t i = 1; i < stored && oneColour; ++i) {
        const RGBQUAD& a = block->bmiColors[0];
        const RGBQUAD& b = block->bmiColors[i];
        oneColour = a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
    }
    if (oneColour) {
        for (std::size_t i = 0; i < stored; ++i) {
            const BYTE grey = static_cast<BYTE>(120 / (count - i) + 127);
            block->bmiColors[i] = RGBQUAD{grey, grey, grey, 0};
        }
    }

    // A flag byte covers 8 pixels (16 colours) or 4 pixels (256 colours).
    const int perFlag = bitCount == 4 ? 8 : 4;
    const int positions = FloorDiv(endX, perFlag) - FloorDiv(startX, perFlag) + 1;
    const int skip = startX - FloorDiv(startX, perFlag) * perFlag;  // pixels before the picture's first
    const std::size_t lineBytes = static_cast<std::size_t>(positions) * 4;
    // Offsets count from the header; one past the file reads as the end.
    auto at = [&](std::size_t offset) { return offset > size - header ? size : header + offset; };

    // Every flag position reads a bit of flag A: a file too short for them
    // can never decode, so a header that claims a huge picture is refused
    // before its memory is taken.
    const std::size_t flagPositions = static_cast<std::size_t>(positions) * static_cast<std::size_t>(height);
    if ((size - at(flagA)) * 8 < flagPositions) return nullptr;

    void* sectionBits = nullptr;
    HBITMAP section = CreateDIBSection(::GetDC(nullptr), block.get(), DIB_RGB_COLORS, &sectionBits);
    if (!section) return nullptr;

    auto* out = static_cast<BYTE*>(sectionBits);
    bool ok;
    if (skip == 0 && lineBytes == static_cast<std::size_t>(stride)) {
        ok = DecodeUnits(bytes, size, at(flagA), at(flagB), at(pixels), positions, height, out, lineBytes);
    } else {
        std::vector<BYTE> lines(lineBytes * static_cast<std::size_t>(height), 0);
        ok = DecodeUnits(bytes, size, at(flagA), at(flagB), at(pixels), positions, height, lines.data(), lineBytes);
        for (int r = 0; ok && r < height; ++r) {
            const BYTE* line = lines.data() + static_cast<std::size_t>(r) * lineBytes;
            BYTE* row = out + static_cast<std::size_t>(r) * stride;
            if (bitCount == 8) {
                std::memcpy(row, line + skip, static_cast<std::size_t>(width));
            } else {
                for (int x = 0; x < width; ++x) {
                    const int p = x + skip;
                    const BYTE v = (p & 1) ? (line[p >> 1] & 0x0F) : (line[p >> 1] >> 4);
                    row[x >> 1] = (x & 1) ? static_cast<BYTE>(row[x >> 1] | v) : static_cast<BYTE>(v << 4);
                }
            }
        }
    }
    if (!ok) {
        DeleteObject(section);
        return nullptr;
    }
    info = std::move(block);
    bits = sectionBits;
    return section;
}
