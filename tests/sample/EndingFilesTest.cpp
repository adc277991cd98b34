// The sample's ending files as the game reads them: the staff roll's tune,
// realm 9's chip map, the credits and the cleared screen's pictures, laid
// out as the build lays them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/CChipMap.h"
#include "engine/SvDIB.h"
#include "platform/sound/MidiFile.h"
#include "sample/tool/Ending.h"
#include "sample/tool/Midi.h"
#include "sample/tool/Outputs.h"
#include "support/SampleLayout.h"
#include "support/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

class EndingFiles : public ::testing::Test {
protected:
    EndingFiles() {
        testsupport::LayOutSample(folder.Path());
    }
    testsupport::TempProgramFolder folder;
};

TEST_F(EndingFiles, TheTuneIsAWellFormedLoopLongerThanAPage) {
    const std::string bytes = folder.Read("material/Ombrel_8.mid");
    platform::MidiSong song;
    ASSERT_TRUE(platform::ParseMidiFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), song));
    // A staff-roll page lasts 15 seconds; the tune should not restart
    // within one.
    EXPECT_GT(song.lengthUs, 30'000'000u);
    EXPECT_LT(song.lengthUs, 90'000'000u);
    std::size_t noteOns = 0;
    for (const auto& e : song.events) noteOns += (e.status & 0xF0) == 0x90 && e.data2 > 0;
    EXPECT_GT(noteOns, 100u);
}

TEST_F(EndingFiles, RealmNineHasAFullMapOfTheFirstChips) {
    CChipMap map;
    ASSERT_EQ(map.Load("material\\DEF\\m-map9.dat"), 0);
    for (int y = 0; y < CChipMap::kSize; ++y)
        for (int x = 0; x < CChipMap::kSize; ++x) {
            const int chip = map.GetChip(x, y);
            ASSERT_TRUE(chip >= 0 && chip <= 7) << x << "," << y;
        }
    // Every band of 20 rows (one staff-roll background) starts with a floor.
    for (int band = 0; band * 20 < CChipMap::kSize; ++band) EXPECT_EQ(map.GetChip(5, band * 20), 1) << band;
    // 256 lines of 256 numbers: nothing runs over into the next row.
    const std::string text = folder.Read("material/DEF/m-map9.dat");
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 256u);
}

TEST_F(EndingFiles, TheCreditsEndWithALineThatIsNeverShown) {
    const std::string text = folder.Read("material/DEF/edscr.dat");
    ASSERT_FALSE(text.empty());
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    // Three pages, the line the built-in page takes, more pages, and the
    // last line, which ends the roll.
    EXPECT_GE(lines, 6u);
    EXPECT_LT(text.find("\r\n") , 8190u);
}

TEST_F(EndingFiles, ThePicturesLoadWithTheirKeyColourInTheCorner) {
    struct Case {
        const char* name;
        int width, height;
        COLORREF entry0;
    };
    const Case cases[] = {
        {"material\\DEF\\f_ra001.bmp", sample::kFaceSize, sample::kFaceSize, RGB(255, 0, 255)},
        {"material\\DEF\\bod001.bmp", sample::kWindowWidth, sample::kWindowHeight, RGB(20, 20, 50)},
        {"material\\DEF\\bod002.bmp", sample::kWindowWidth, sample::kWindowHeight, RGB(20, 20, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvDIB picture;
        ASSERT_TRUE(picture.Load(c.name));
        EXPECT_EQ(picture.GetWidth(), c.width);
        EXPECT_EQ(picture.GetHeight(), c.height);
        EXPECT_EQ(picture.GetBitCount(), 8);
        // The cleared screen turns the key on: palette entry 0 is see-through
        // (the frame uses none of it; see below).
        EXPECT_EQ(picture.GetPaletteColor(0), c.entry0);
    }
    // The window's panel is see-through at its edge, where the frame shows.
    const sample::Picture panel = sample::MakeWindowPanel();
    EXPECT_EQ(panel.At(2, 2), 0);
    EXPECT_NE(panel.At(sample::kWindowWidth / 2, sample::kWindowHeight / 2), 0);
    // The frame is see-through inside and at its corner in index 255, which
    // the windows of play key after swapping 0 and 255, and tovan keys from
    // the corner; entry 0 has the same colour, so swapping changes no colour.
    const sample::Picture frame = sample::MakeWindowFrame();
    EXPECT_EQ(frame.At(sample::kWindowWidth / 2, sample::kWindowHeight / 2), 255);
    EXPECT_EQ(frame.At(0, 0), 255);
    EXPECT_EQ(frame.Palette().at(0), frame.Palette().at(255));
    EXPECT_EQ(std::count(frame.Pixels().begin(), frame.Pixels().end(), 0), 0);
}

}  // namespace
