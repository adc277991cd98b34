// Every decoder on its fixtures cut at every length and with header bytes
// and offsets corrupted: the answer is a picture or no picture, never a
// read outside the bytes (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/SvImageLoader.h"
#include "support/DialogRecorder.h"

// The largest single block asked of operator new while it is watched, so
// that a test sees a decoder take memory a file cannot justify (the
// sanitizer build's allocator would only be slow about it).
namespace {
std::size_t g_largestNew = 0;
bool g_watchNew = false;
}  // namespace

// Both sides of the replacement are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t bytes) {
    if (g_watchNew && bytes > g_largestNew) g_largestNew = bytes;
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct Fixture {
    std::string name;
    std::string bytes;
    size_t headerEnd;  // bytes worth corrupting one by one
};

std::vector<Fixture> AllFixtures() {
    std::vector<Fixture> out;
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (int header : {40, 124}) {
            fixtures::BmpSpec spec;
            spec.width = 7;
            spec.height = 3;
            spec.bitCount = bits;
            spec.headerSize = header;
            spec.topDown = bits == 8;
            spec.bitfields = header == 40 && (bits == 16 || bits == 32);
            out.push_back({"bmp" + std::to_string(bits) + "-" + std::to_string(header), fixtures::MakeBmp(spec),
                           static_cast<size_t>(14 + header + 12)});
        }
    for (bool c256 : {false, true})
        for (int sx : {0, 3}) {
            fixtures::MagPlan plan;
            plan.colours256 = c256;
            plan.startX = sx;
            plan.endX = sx + 17;
            plan.endY = 9;
            fixtures::PlanAllNibbles(plan, 7);
            std::string bytes = fixtures::MakeMag(plan);
            out.push_back({std::string("mag") + (c256 ? "256" : "16") + "-" + std::to_string(sx), bytes,
                           bytes.find('\x1A') + 1 + 32});
        }
    const int types[] = {platform::kPngColourRgb, platform::kPngColourRgba, platform::kPngColourPalette};
    for (int type : types) {
        platform::PngWriteSpec spec;
        spec.width = 5;
        spec.height = 4;
        spec.colourType = type;
        spec.rowBytes = static_cast<size_t>(5 * (type == 2 ? 3 : type == 6 ? 4 : 1));
        if (type == platform::kPngColourPalette) {
            spec.palette.assign(8, platform::PngRgb{9, 8, 7});
            spec.transparentAlpha = {255, 0};
        }
        std::vector<std::uint8_t> rows(spec.rowBytes * 4);
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(type == 3 ? i % 8 : i * 13);
        std::string bytes = fixtures::MakePng(spec, rows);
        out.push_back({"png" + std::to_string(type), bytes, std::min<size_t>(bytes.size(), 80)});
    }
    return out;
}

bool Decode(const BYTE* bytes, size_t size) {
    SvImageLoader loader;
    SvImageLoader::InfoBlock info;
    void* bits = nullptr;
    DWORD key = 0xFFFFFFFF;
    HBITMAP b = loader.DecodeMemory(bytes, size, info, bits, key);
    if (!b || b == SvImageLoader::Refused()) {
        EXPECT_EQ(info, nullptr);
        EXPECT_EQ(bits, nullptr);
        return false;
    }
    EXPECT_NE(info, nullptr);
    EXPECT_NE(bits, nullptr);
    DeleteObject(b);
    return true;
}

bool Decode(const std::string& bytes) { return Decode(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()); }

TEST(DecoderRobustness, FixturesDecodeWhole) {
    testsupport::DialogRecorder boxes;
    for (const Fixture& f : AllFixtures()) EXPECT_TRUE(Decode(f.bytes)) << f.name;
}

TEST(DecoderRobustness, CutAtEveryLength) {
    testsupport::DialogRecorder boxes;
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        // Copied to a buffer of exactly the cut length, so that a read past
        // it is a sanitizer error.
        for (size_t n = 0; n < f.bytes.size(); ++n) {
            std::unique_ptr<BYTE[]> cut(new BYTE[n > 0 ? n : 1]);
            std::memcpy(cut.get(), f.bytes.data(), n);
            Decode(cut.get(), n);
        }
    }
}

TEST(DecoderRobustness, CorruptedHeaderBytesAndOffsets) {
    testsupport::DialogRecorder boxes;
    const BYTE values[] = {0x00, 0x01, 0x07, 0x1A, 0x7F, 0x80, 0xFE, 0xFF};
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        for (size_t at = 0; at < f.headerEnd && at < f.bytes.size(); ++at)
            for (BYTE v : values) {
                std::string s = f.bytes;
                s[at] = static_cast<char>(v);
                Decode(s);
            }
        // Whole 32-bit fields (offsets, sizes) set to extremes.
        for (size_t at = 0; at + 4 <= f.headerEnd && at + 4 <= f.bytes.size(); at += 2)
            for (std::uint32_t v : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, static_cast<std::uint32_t>(f.bytes.size())}) {
                std::string s = f.bytes;
                for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
                Decode(s);
            }
    }
}

TEST(DecoderRobustness, CorruptedBodies) {
    testsupport::DialogRecorder boxes;
    for (const Fixture& f : AllFixtures()) {
        SCOPED_TRACE(f.name);
        for (size_t at = f.headerEnd; at < f.bytes.size(); ++at) {
            std::string s = f.bytes;
            s[at] = static_cast<char>(s[at] ^ 0xFF);
            Decode(s);
        }
    }
}

// Seen in the fuzzer's speed: a header claiming a picture of 12000 rows of
// up to 12 K bytes, in a file of a few hundred bytes, took and cleared up
// to 144 MB (twice where the start x is cropped) before the decode ran out
// of flag bytes. A file too
// short for its flag A is refused before any picture memory is taken.
TEST(DecoderRobustness, MagClaimingMoreThanItsFileHoldsTakesNoMemory) {
    for (bool c256 : {false, true})
        for (int startX : {0, 3}) {
            SCOPED_TRACE(std::string(c256 ? "256" : "16") + " colours, start " + std::to_string(startX));
            fixtures::MagPlan plan;
            plan.colours256 = c256;
            plan.startX = startX;
            plan.endX = startX + 17;
            plan.endY = 9;
            fixtures::PlanAllNibbles(plan, 7);
            std::string bytes = fixtures::MakeMag(plan);
            const size_t header = bytes.find('\x1A') + 1;
            // End x and end y of the header: 12000 from the start, a picture
            // the bitmap layer would make (72 or 144 MB).
            for (size_t at : {header + 8, header + 10}) {
                const int end = 12000 + (at == header + 8 ? startX : 0);
                bytes[at] = static_cast<char>(end & 0xFF);
                bytes[at + 1] = static_cast<char>(end >> 8);
            }
            g_largestNew = 0;
            g_watchNew = true;
            SvImageLoader loader;
            SvImageLoader::InfoBlock info;
            void* bits = nullptr;
            HBITMAP bitmap = loader.DecodeMAG(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), info, bits);
            g_watchNew = false;
            EXPECT_EQ(bitmap, nullptr);
            if (bitmap) DeleteObject(bitmap);
            EXPECT_LT(g_largestNew, 1u << 20);
        }
}

}  // namespace

namespace {

// The fuzzers' seeds in tests/fuzz/corpus/ are these fixtures; set
// OMBREL_WRITE_FUZZ_SEEDS to the corpus folder to write them again.
TEST(DecoderRobustness, WriteFuzzSeeds) {
    const char* folder = std::getenv("OMBREL_WRITE_FUZZ_SEEDS");
    if (!folder) GTEST_SKIP() << "OMBREL_WRITE_FUZZ_SEEDS not set";
    for (const Fixture& f : AllFixtures()) {
        std::string kind = f.name.substr(0, 3);
        std::ofstream out(std::string(folder) + "/" + kind + "/" + f.name, std::ios::binary);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    }
}

}  // namespace
