// The layered map: its chunk reader on whole, cut and corrupted files, and
// its wrap-around drawing, with solid-colour chips so that the chip drawn at
// a place shows in the pixel at its centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/GetProgramDirectory.h"
#include "engine/SvDIB.h"
#include "platform/files/FileSystem.h"
#include "sample/tool/TestMap.h"
#include "scenes/CSMEMap.h"
#include "support/TempProgramFolder.h"

namespace {

std::string U16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string U32(std::uint32_t v) { return U16(static_cast<int>(v & 0xFFFF)) + U16(static_cast<int>(v >> 16)); }

// A chunk: tag, size field (the payload's length unless given), payload and
// trailer.
std::string Chunk(const std::string& tag, const std::string& payload, std::int64_t size = -1,
                  const std::string& trailer = "_NIL") {
    const std::uint32_t field = size < 0 ? static_cast<std::uint32_t>(payload.size()) : static_cast<std::uint32_t>(size);
    return tag + U32(field) + payload + trailer;
}

std::string Sz(int w, int h) { return Chunk("SZ", U16(w) + U16(h)); }

std::uint32_t Cell(int column, int row, int picture) {
    return static_cast<std::uint32_t>(column | (row << 8) | (picture << 16)) | 0xAB000000u;  // byte 3 is not read
}

std::string Md(const std::vector<std::uint32_t>& cells) {
    std::string payload;
    for (std::uint32_t c : cells) payload += U32(c);
    return Chunk("MD", payload);
}

std::string Path(const char* name) { return GetProgramDirectory() + name; }

struct LoadCase {
    const char* label;
    std::string bytes;
    int result;
    int layers, width, height;
};

TEST(CSMEMap, LoadResults) {
    const std::string md4 = Md({Cell(0, 0, 1), Cell(1, 0, 1), Cell(0, 1, 1), Cell(1, 1, 1)});
    const std::string good = "MapE" + Sz(2, 2) + md4;
    const std::string mdPayloadCut = good.substr(0, 4 + 14 + 6 + 7);
    const std::vector<LoadCase> cases = {
        {"MapE only", "MapE", 0, 0, 0, 0},
        {"a whole map", good, 0, 1, 2, 2},
        {"two layers", good + md4, 0, 2, 2, 2},
        {"wrong magic", "MapX" + Sz(2, 2) + md4, 3, 0, 0, 0},
        {"magic cut", "Map", 3, 0, 0, 0},
        {"empty file", "", 3, 0, 0, 0},
        {"MD before SZ, size 0", "MapE" + Chunk("MD", ""), 0, 1, 0, 0},
        {"MD before SZ, size 4", "MapE" + Chunk("MD", U32(0)), 1, 0, 0, 0},
        {"MD with a wrong size", "MapE" + Sz(2, 2) + Chunk("MD", std::string(12, '\0')), 1, 0, 0, 0},
        {"MD size one chip too large", "MapE" + Sz(2, 2) + Chunk("MD", std::string(20, '\0')), 1, 0, 0, 0},
        {"cut inside an MD payload", mdPayloadCut, 3, 0, 0, 0},
        {"cut inside the first cell", good.substr(0, 4 + 14 + 6 + 2), 3, 0, 0, 0},
        {"an unknown chunk skipped", "MapE" + Chunk("PN", "palette?") + Sz(2, 2) + Chunk("ZZ", "") + md4, 0, 1, 2, 2},
        {"an unknown chunk with a huge size", "MapE" + Chunk("PN", "abc", 0xFFFFFFF0u), 3, 0, 0, 0},
        {"an unknown chunk running to the end", "MapE" + Chunk("PN", "abcd", 8, ""), 3, 0, 0, 0},
        {"an unknown chunk exactly to the end", "MapE" + Chunk("PN", "abcd", 4, ""), 3, 0, 0, 0},
        {"SZ with size field 6", "MapE" + Chunk("SZ", U16(2) + U16(2) + "xy"), 3, 0, 0, 0},
        {"SZ with size field 0 but 4 bytes", "MapE" + Chunk("SZ", U16(2) + U16(2), 0) + md4, 0, 1, 2, 2},
        {"SZ cut", "MapE" + std::string("SZ") + U32(4) + U16(2), 3, 0, 0, 0},
        {"cut after one tag byte", "MapE" + Sz(2, 2) + "M", 1, 0, 0, 0},
        {"cut after the tag", "MapE" + Sz(2, 2) + "MD", 1, 0, 0, 0},
        {"cut inside the size field", "MapE" + Sz(2, 2) + "MD" + U16(16), 1, 0, 0, 0},
        {"cut after a payload", good.substr(0, good.size() - 4), 3, 0, 0, 0},
        {"cut inside a trailer", good.substr(0, good.size() - 2), 3, 0, 0, 0},
        {"a wrong trailer", "MapE" + Sz(2, 2) + Chunk("MD", md4.substr(6, 16), -1, "_NUL"), 3, 0, 0, 0},
        {"a wrong SZ trailer", "MapE" + Chunk("SZ", U16(2) + U16(2), -1, "NIL_"), 3, 0, 0, 0},
        // 24 bytes that ask for almost 4 GiB of cells: refused before
        // anything is allocated.
        {"a 4 GiB layer in a short file", "MapE" + Sz(32767, 32767) + "MD" + U32(32767u * 32767u * 4u), 3, 0, 0, 0},
        // Negative sizes pass the size check in 32-bit arithmetic, read no
        // cells and are never drawn.
        {"SZ -2 x -2, MD size 16", "MapE" + Sz(-2, -2) + "MD" + U32(16) + "_NIL", 0, 1, -2, -2},
        {"SZ -32768 x -32768, MD size 0", "MapE" + Sz(-32768, -32768) + Chunk("MD", ""), 0, 1, -32768, -32768},
        {"SZ 1 x -1, MD size -4", "MapE" + Sz(1, -1) + "MD" + U32(0xFFFFFFFCu) + "_NIL", 0, 1, 1, -1},
        {"SZ 1 x -1 with a payload", "MapE" + Sz(1, -1) + Chunk("MD", U32(0), 0xFFFFFFFCu), 3, 0, 0, 0},
        {"SZ 0 x 5, MD size 0", "MapE" + Sz(0, 5) + Chunk("MD", ""), 0, 1, 0, 5},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempProgramFolder dir;
        dir.Write("Test.sme", c.bytes);
        CSMEMap map;
        EXPECT_EQ(c.result, map.Load(Path("Test.sme").c_str()));
        EXPECT_EQ(c.layers, map.GetLayerCount());
        EXPECT_EQ(c.width, map.Width());
        EXPECT_EQ(c.height, map.Height());
        EXPECT_EQ(c.result == 0 ? Path("Test.sme") : "", map.GetPath());
        EXPECT_EQ(32, map.ChipWidth());
        EXPECT_EQ(32, map.ChipHeight());
        // Whatever was read draws safely.
        SvDIB chips, target;
        ASSERT_TRUE(chips.Create(64, 64, 24));
        ASSERT_TRUE(target.Create(64, 64, 24));
        map.SetChipPicture(1, &chips);
        map.Draw(&target, 0, 0, -5, 7, 64, 64);
    }
}

TEST(CSMEMap, ErrorsLeaveTheMapEmpty) {
    testsupport::TempProgramFolder dir;
    dir.Write("good.sme", "MapE" + Sz(2, 1) + Md({Cell(0, 0, 1), Cell(1, 0, 1)}));
    dir.Write("bad.sme", "MapE" + Sz(3, 3) + Md({Cell(0, 0, 1)}));
    CSMEMap map;
    for (const char* failing : {"bad.sme", "missing.sme"}) {
        SCOPED_TRACE(failing);
        ASSERT_EQ(0, map.Load(Path("good.sme").c_str()));
        ASSERT_EQ(1, map.GetLayerCount());
        EXPECT_NE(0, map.Load(Path(failing).c_str()));
        EXPECT_EQ(0, map.GetLayerCount());
        EXPECT_EQ(nullptr, map.GetLayer(0));
        EXPECT_EQ(0, map.Width());
        EXPECT_EQ(0, map.Height());
        EXPECT_EQ("", map.GetPath());
    }
    EXPECT_EQ(2, map.Load(Path("missing.sme").c_str()));
    EXPECT_EQ(2, map.Load(nullptr));
    EXPECT_EQ(1, map.Load(Path("bad.sme").c_str()));
}

TEST(CSMEMap, LayersKeepTheSizeTheyWereReadWith) {
    testsupport::TempProgramFolder dir;
    dir.Write("Test.sme", "MapE" + Sz(2, 1) + Md({Cell(1, 2, 3), Cell(4, 5, 6)}) + Sz(1, 3) +
                              Md({Cell(7, 0, 0), Cell(8, 0, 0), Cell(9, 0, 0)}));
    CSMEMap map;
    ASSERT_EQ(0, map.Load(Path("Test.sme").c_str()));
    EXPECT_EQ(1, map.Width());
    EXPECT_EQ(3, map.Height());
    ASSERT_EQ(2, map.GetLayerCount());
    const CSMEMap::Layer* a = map.GetLayer(0);
    const CSMEMap::Layer* b = map.GetLayer(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(2, a->width);
    EXPECT_EQ(1, a->height);
    EXPECT_EQ((std::vector<std::uint32_t>{Cell(1, 2, 3), Cell(4, 5, 6)}), a->cells);
    EXPECT_EQ(1, b->width);
    EXPECT_EQ(3, b->height);
    EXPECT_EQ(Cell(9, 0, 0), b->cells[2]);
    EXPECT_EQ(nullptr, map.GetLayer(2));
    EXPECT_EQ(nullptr, map.GetLayer(-1));
}

TEST(CSMEMap, ChipPictureListGrowsWithEmptyEntries) {
    CSMEMap map;
    SvDIB a, b;
    EXPECT_EQ(nullptr, map.GetChipPicture(0));
    map.SetChipPicture(3, &a);
    EXPECT_EQ(nullptr, map.GetChipPicture(0));
    EXPECT_EQ(nullptr, map.GetChipPicture(2));
    EXPECT_EQ(&a, map.GetChipPicture(3));
    EXPECT_EQ(nullptr, map.GetChipPicture(4));
    map.SetChipPicture(1, &b);
    EXPECT_EQ(&b, map.GetChipPicture(1));
    EXPECT_EQ(&a, map.GetChipPicture(3));
    map.SetChipPicture(-1, &b);  // no such entry
    EXPECT_EQ(nullptr, map.GetChipPicture(-1));
    // Reset keeps the pictures.
    map.Reset();
    EXPECT_EQ(&a, map.GetChipPicture(3));
}

// Chip (column, row) of picture p is solid ChipColour(p, column, row).
COLORREF ChipColour(int p, int column, int row) { return RGB(10 + column * 20, 10 + row * 20, 60 * p); }

void MakeChips(SvDIB& chips, int p) {
    ASSERT_TRUE(chips.Create(128, 96, 24));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            chips.FillRect(ChipColour(p, column, row), column * 32, row * 32, column * 32 + 32, row * 32 + 32);
}

constexpr COLORREF kBack = RGB(1, 2, 3);

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        MakeChips(chips1, 1);
        MakeChips(chips2, 2);
        ASSERT_TRUE(target.Create(640, 480, 24));
        target.FillRect(kBack, 0, 0, 640, 480);
    }
    void LoadMap(const std::string& bytes) {
        dir.Write("Test.sme", bytes);
        ASSERT_EQ(0, map.Load(Path("Test.sme").c_str()));
        map.SetChipPicture(1, &chips1);
        map.SetChipPicture(2, &chips2);
        map.SetChipPicture(3, nullptr);
    }
    COLORREF At(int x, int y) const { return target.GetPixel(x, y); }

    testsupport::TempProgramFolder dir;
    SvDIB chips1, chips2, target;
    CSMEMap map;
};

TEST_F(Drawing, WrapsAroundAtAnyScroll) {
    struct Case {
        const char* label;
        int width;
        int scrollX;
        int firstColumn;  // the map column at the left edge
        int firstX;       // where its chip starts on the target
    };
    // A 2-wide and a 3-wide map, two rows: chip (column, row) of picture 1
    // for cell (column, row). 3 does not divide 2^24, which a wrap by adding
    // a multiple of 2^24 pixels would get wrong.
    const std::vector<Case> cases = {
        {"2x2 at 0", 2, 0, 0, 0},
        {"2x2 at -1", 2, -1, 1, -31},
        {"2x2 at -32", 2, -32, 1, 0},
        {"2x2 far left", 2, -32 * 2 * 1000001 - 32, 1, 0},
        {"3-wide at 0", 3, 0, 0, 0},
        {"3-wide at -1", 3, -1, 2, -31},
        {"3-wide at -32", 3, -32, 2, 0},
        {"3-wide at -64", 3, -64, 1, 0},
        {"3-wide far left", 3, -32 * 3 * 1000001 - 32, 2, 0},
        {"3-wide at the lowest int", 3, -2147483647 - 1, 2, 0},  // -2^31 = -67108864 chips
        {"3-wide far right", 3, 32 * 3 * 5000 + 40, 1, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::uint32_t> cells;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < c.width; ++column) cells.push_back(Cell(column, row, 1));
        LoadMap("MapE" + Sz(c.width, 2) + Md(cells));
        target.FillRect(kBack, 0, 0, 640, 480);
        map.Draw(&target, 0, 0, c.scrollX, 0, 640, 480);
        for (int k = 0; k < 6; ++k) {
            const int column = (c.firstColumn + k) % c.width;
            const int centre = c.firstX + k * 32 + 16;
            if (centre < 0) continue;
            EXPECT_EQ(ChipColour(1, column, 0), At(centre, 16)) << "chip " << k;
            EXPECT_EQ(ChipColour(1, column, 1), At(centre, 48)) << "chip " << k;
            EXPECT_EQ(ChipColour(1, column, 0), At(centre, 80)) << "chip " << k;  // rows wrap too
        }
        // The whole target is covered, right and bottom edges included.
        EXPECT_NE(kBack, At(639, 479));
        EXPECT_NE(kBack, At(0, 0));
    }
}

TEST_F(Drawing, VerticalWrapAndTheOneChipMore) {
    LoadMap("MapE" + Sz(3, 3) +
            Md({Cell(0, 0, 1), Cell(1, 0, 1), Cell(2, 0, 1), Cell(0, 1, 1), Cell(1, 1, 1), Cell(2, 1, 1),
                Cell(0, 2, 1), Cell(1, 2, 1), Cell(2, 2, 1)}));
    map.Draw(&target, 0, 0, 0, -32, 640, 480);
    EXPECT_EQ(ChipColour(1, 0, 2), At(16, 16));  // row 2 on top
    EXPECT_EQ(ChipColour(1, 1, 0), At(48, 48));

    // An area of 64 x 32 at (100, 200) draws 3 x 2 chips: one more each way.
    target.FillRect(kBack, 0, 0, 640, 480);
    map.Draw(&target, 100, 200, 0, 0, 64, 32);
    EXPECT_EQ(kBack, At(99, 216));
    EXPECT_EQ(ChipColour(1, 0, 0), At(116, 216));
    EXPECT_EQ(ChipColour(1, 2, 0), At(180, 216));
    EXPECT_EQ(kBack, At(212, 216));
    EXPECT_EQ(ChipColour(1, 2, 1), At(180, 248));
    EXPECT_EQ(kBack, At(116, 280));

    // A half-chip scroll inside the area: map pixel (16, 16) at (100, 200).
    target.FillRect(kBack, 0, 0, 640, 480);
    map.Draw(&target, 100, 200, 16, 16, 64, 32);
    EXPECT_EQ(ChipColour(1, 0, 0), At(90, 190));  // the copy is not clipped to the area
    EXPECT_EQ(ChipColour(1, 1, 1), At(120, 220));
}

TEST_F(Drawing, LayersInOrderAndCellsThatDrawNothing) {
    // Layer 1 over layer 0: its holes name the empty entry 3, a missing
    // entry (4, 255) or entry 0 that was never set.
    LoadMap("MapE" + Sz(6, 1) + Md({Cell(0, 0, 1), Cell(1, 0, 1), Cell(2, 0, 1), Cell(3, 0, 1), Cell(0, 1, 1), Cell(1, 1, 1)}) +
            Md({Cell(3, 2, 2), Cell(0, 0, 3), Cell(0, 0, 4), Cell(0, 0, 255), Cell(0, 0, 0), Cell(2, 2, 2)}));
    map.Draw(&target, 0, 0, 0, 0, 640, 32);
    EXPECT_EQ(ChipColour(2, 3, 2), At(16, 16));
    EXPECT_EQ(ChipColour(1, 1, 0), At(48, 16));
    EXPECT_EQ(ChipColour(1, 2, 0), At(80, 16));
    EXPECT_EQ(ChipColour(1, 3, 0), At(112, 16));
    EXPECT_EQ(ChipColour(1, 0, 1), At(144, 16));
    EXPECT_EQ(ChipColour(2, 2, 2), At(176, 16));

    // One layer alone.
    target.FillRect(kBack, 0, 0, 640, 480);
    map.DrawLayer(&target, 1, 0, 0, 0, 0, 640, 32);
    EXPECT_EQ(ChipColour(2, 3, 2), At(16, 16));
    EXPECT_EQ(kBack, At(48, 16));
    EXPECT_EQ(kBack, At(112, 16));
    map.DrawLayer(&target, 2, 0, 0, 0, 0, 640, 32);   // no such layer
    map.DrawLayer(&target, -1, 0, 0, 0, 0, 640, 32);
    map.DrawLayer(nullptr, 0, 0, 0, 0, 0, 640, 32);
    EXPECT_EQ(kBack, At(48, 16));
}

TEST_F(Drawing, ChipsOutsideTheirPictureAndEarlierLayersOfAnotherSize) {
    // Column 200 lies outside the chip picture: the copy draws nothing of it.
    // The second size chunk does not change how the first layer wraps.
    LoadMap("MapE" + Sz(2, 1) + Md({Cell(200, 0, 1), Cell(1, 0, 1)}) + Sz(3, 2) +
            Md({Cell(0, 0, 0), Cell(0, 0, 0), Cell(0, 0, 0), Cell(0, 0, 0), Cell(0, 0, 0), Cell(0, 0, 0)}));
    map.Draw(&target, 0, 0, 0, 0, 640, 480);
    EXPECT_EQ(kBack, At(16, 16));
    EXPECT_EQ(ChipColour(1, 1, 0), At(48, 16));
    EXPECT_EQ(kBack, At(80, 16));
    EXPECT_EQ(ChipColour(1, 1, 0), At(112, 16));
    EXPECT_EQ(ChipColour(1, 1, 0), At(112, 48));
}

// Files held in memory, whose size and reads can be made to lie or fail the
// way a disk or a file shrinking under the reader would.
class MemoryFiles : public platform::IFileSystem {
public:
    struct File : platform::IFile {
        const MemoryFiles* owner;
        std::size_t at = 0;
        bool GetSize(std::uint64_t& size) override {
            size = owner->claimedSize ? owner->claimedSize : owner->bytes.size();
            return !owner->sizeFails;
        }
        std::int64_t Read(void* buffer, std::size_t count) override {
            if (at >= owner->failAt) return -1;
            const std::size_t n = std::min({count, owner->bytes.size() - std::min(at, owner->bytes.size()),
                                            owner->failAt - at, owner->chunk});
            if (n) std::memcpy(buffer, owner->bytes.data() + at, n);
            at += n;
            return static_cast<std::int64_t>(n);
        }
        std::int64_t Write(const void*, std::size_t) override { return -1; }
        bool SeekEnd() override { return false; }
        bool SeekTo(std::uint64_t) override { return false; }
        bool TruncateAtPosition() override { return false; }
    };
    std::unique_ptr<platform::IFile> Open(std::string_view, DWORD access, DWORD) override {
        ++opens;
        if (access & GENERIC_WRITE) return nullptr;  // the map is only read
        auto f = std::make_unique<File>();
        f->owner = this;
        return f;
    }
    MemoryFiles() { platform::SetFileSystem(this); }
    ~MemoryFiles() override { platform::SetFileSystem(nullptr); }

    std::string bytes;
    std::uint64_t claimedSize = 0;  // 0: the real size
    bool sizeFails = false;
    std::size_t failAt = static_cast<std::size_t>(-1);  // reads from here on fail
    std::size_t chunk = static_cast<std::size_t>(-1);   // at most this much per read
    int opens = 0;
};

TEST(CSMEMap, ReadsThroughTheFileLayerWhateverItDelivers) {
    MemoryFiles files;
    const std::string good = "MapE" + Sz(2, 1) + Md({Cell(0, 0, 1), Cell(1, 0, 1)});
    CSMEMap map;

    // Reads that deliver a few bytes at a time.
    files.bytes = good;
    files.chunk = 3;
    EXPECT_EQ(0, map.Load("Test.sme"));
    EXPECT_EQ(1, files.opens);
    ASSERT_EQ(1, map.GetLayerCount());
    EXPECT_EQ(Cell(1, 0, 1), map.GetLayer(0)->cells[1]);
    files.chunk = static_cast<std::size_t>(-1);

    // A size that cannot be told: the file cannot be read.
    files.sizeFails = true;
    EXPECT_EQ(2, map.Load("Test.sme"));
    files.sizeFails = false;

    // A read error counts as the end of the file.
    struct Case {
        std::size_t failAt;
        int result;
    };
    for (const Case& c : std::vector<Case>{{0, 3}, {4, 0}, {6, 1}, {18, 0}, {26, 3}, {30, 3}, {good.size(), 0}}) {
        SCOPED_TRACE(c.failAt);
        files.failAt = c.failAt;
        EXPECT_EQ(c.result, map.Load("Test.sme"));
        if (c.result != 0) {
            EXPECT_EQ(0, map.GetLayerCount());
        }
    }
    files.failAt = static_cast<std::size_t>(-1);

    // A file that claims 4 GiB and holds 24 bytes (it shrank while being
    // read): the layer it asks for is never held beyond what was read.
    files.bytes = "MapE" + Sz(32767, 32767) + "MD" + U32(32767u * 32767u * 4u);
    files.claimedSize = 5ull << 30;
    EXPECT_EQ(3, map.Load("Test.sme"));
    EXPECT_EQ(0, map.GetLayerCount());
}

// The sample's map cut at every length and with every byte changed: never a
// crash, a result of the format's, and an empty map after every error.
TEST(CSMEMap, EveryCutAndEveryChangedByteOfTheSampleMap) {
    MemoryFiles files;
    const sample::Bytes sampleMap = sample::MakeTestMap();
    const std::string whole(sampleMap.begin(), sampleMap.end());
    // The lengths at which a cut falls between chunks and still loads.
    std::set<std::size_t> boundaries{4};
    for (std::size_t at = 4; at + 6 <= whole.size();) {
        std::uint32_t size;
        std::memcpy(&size, whole.data() + at + 2, 4);
        at += 6 + size + 4;
        boundaries.insert(at);
    }
    ASSERT_TRUE(boundaries.count(whole.size()));

    SvDIB chips, target;
    ASSERT_TRUE(chips.Create(256, 64, 8));
    ASSERT_TRUE(target.Create(96, 96, 24));
    CSMEMap map;
    map.SetChipPicture(1, &chips);
    int failures = 0;
    // The result, after checking what any load must leave.
    auto check = [&](const std::string& label) {
        const int result = map.Load("Test.sme");
        const bool empty = map.GetLayerCount() == 0 && map.Width() == 0 && map.Height() == 0;
        if ((result != 0 && result != 1 && result != 3) || (result != 0 && !empty)) {
            ADD_FAILURE() << label << ": result " << result << ", " << map.GetLayerCount() << " layers";
            ++failures;
        }
        map.Draw(&target, 0, 0, -40, -40, 96, 96);
        return result;
    };
    for (std::size_t length = 0; length <= whole.size() && failures < 5; ++length) {
        files.bytes = whole.substr(0, length);
        const int result = check("cut at " + std::to_string(length));
        if ((boundaries.count(length) != 0) != (result == 0)) {
            ADD_FAILURE() << "cut at " << length << ": result " << result;
            ++failures;
        }
    }
    for (std::size_t at = 0; at < whole.size() && failures < 5; ++at) {
        for (const unsigned char value : {0x00, 0xFF, 0x80}) {
            files.bytes = whole;
            files.bytes[at] = static_cast<char>(value);
            check("byte " + std::to_string(at) + " = " + std::to_string(value));
        }
        files.bytes = whole;
        files.bytes[at] = static_cast<char>(files.bytes[at] ^ 0x01);
        check("byte " + std::to_string(at) + " flipped");
    }
}

}  // namespace
