// The game window: its phases and frame timing on the fake clock, the
// display list drawn into the 8-bit screen and read back, the series cache,
// the backgrounds and their maps, and the boxes that stop it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>

#include "GameWindowFixture.h"
#include "components/TApplication.h"
#include "components/TForm.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/Window.h"
#include "platform/system/Clock.h"
#include "support/SampleLayout.h"

using tovantest::BmpBytes;
using tovantest::Packed;
using tovantest::Picture;

using tovantest::GameWindow;

// --- Properties and phases ------------------------------------------------------

TEST_F(GameWindow, PropertiesKeepTheirRangesAndTheConstructorsDefaults) {
    // A second window is used because the fixture has already changed the dither level and the
    // colour of gw, while this one still holds what its constructor set.
    TGW w;
    EXPECT_EQ(w.FrmInt(), 60);
    EXPECT_EQ(w.DizLevel(), 16);
    EXPECT_EQ(w.ScrnWidth(), 640);
    EXPECT_EQ(w.ScrnHeight(), 480);
    EXPECT_EQ(w.Width(), 640);
    EXPECT_EQ(w.Height(), 480);
    // Rates out of range are ignored, not pulled to the nearest limit: 1000 leaves 60 in place.
    for (int bad : {0, -5, 1000}) w.SetFrmInt(bad);
    EXPECT_EQ(w.FrmInt(), 60);
    w.SetDizLevel(33);
    EXPECT_EQ(w.DizLevel(), 16);
    w.SetScrnWidth(637);
    EXPECT_EQ(w.ScrnWidth(), 640);  // rounded up to a multiple of 4
    w.MakeScreen();
    w.SetScrnWidth(800);  // larger than the screen once it exists: ignored
    EXPECT_EQ(w.ScrnWidth(), 640);
    EXPECT_TRUE(w.Timer()->Enabled());
    EXPECT_EQ(w.Timer()->Interval(), 1u);
}

// The first tick goes through both init handlers and leaves phase 2 without running the job, which
// is what the fixture's ToTitle relies on.
TEST_F(GameWindow, OneTickRunsCreateThenTitleInitAndTheJobFollows) {
    std::vector<std::string> log;
    gw->On_0_Create = [&](TObject* s) {
        EXPECT_EQ(s, gw.get());
        log.push_back("create");
    };
    gw->On_1_TitleInit = [&](TObject*) { log.push_back("title"); };
    job = [&](int) { log.push_back("job"); };
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "title"}));
    EXPECT_EQ(gw->Phase(), 2);
    EXPECT_TRUE(gw->Timer()->Enabled());
    // The log is emptied so that its first entry belongs to the second tick. That tick runs the
    // job many times over, so just the first entry is compared.
    log.clear();
    Tick();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "job");
}

// A phase without a job does not hold the window, so a single tick passes from creation to phase
// 8. A separate window is needed because the title job set by the fixture would keep gw in phase
// 2.
TEST_F(GameWindow, PhasesWithoutJobsRunOnToTheEndAndStop) {
    TGW w;
    std::vector<int> log;
    w.On_3_MainInit = [&](TObject*) { log.push_back(3); };
    w.On_5_EndingInit = [&](TObject*) { log.push_back(5); };
    w.On_7_Destroy = [&](TObject*) { log.push_back(7); };
    w.Timer()->Timer();
    EXPECT_EQ(log, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(w.Phase(), 8);
    EXPECT_TRUE(w.Stopped());
}

TEST_F(GameWindow, TheTimerOfTheMessageLoopDrivesTheWindow) {
    int frames = 0;
    job = [&](int) { ++frames; };
    // A few messages only: every tick moves the fake clock on by two
    // seconds, so the timer is always due again.
    auto pumpOne = [] {
        // PeekMessage returns at once on an empty queue, so a round in which no timer message is
        // due simply does nothing.
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    };
    // Both loops end as soon as their goal is reached and give up after 50 rounds, so a timer that
    // stays silent fails the checks below instead of hanging the test. One millisecond per round
    // matches the timer's interval of 1.
    for (int i = 0; i < 50 && gw->Phase() != 2; ++i) {  // the phase dispatch
        clock.AdvanceMs(1);
        pumpOne();
    }
    for (int i = 0; i < 50 && frames == 0; ++i) {  // a tick of frames
        clock.AdvanceMs(1);
        pumpOne();
    }
    EXPECT_EQ(gw->Phase(), 2);
    EXPECT_GT(frames, 0);
}

TEST_F(GameWindow, FramesAre980DivFrmIntApartAndFrmIntReadsTheRateAfterAFullTick) {
    // The frame time is a whole number of milliseconds: 980 / 35 = 28.
    gw->SetFrmInt(35);
    ToTitle();
    std::vector<std::uint32_t> times;
    job = [&](int) { times.push_back(GetTickCount()); };
    const std::uint32_t begin = GetTickCount();
    Tick();
    ASSERT_GE(times.size(), 2u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 28u) << i;
    // The tick ends once 2000 ms have passed since its start (one frame
    // time before the tick began).
    EXPECT_GT(times.back() - begin + 28, 2000u);
    // Together with the check above this pins down the last frame. If the first frame falls at
    // begin, 71 * 28 = 1988 is the one step that passes both, since 70 steps give 1960 and 72 give
    // 2016. That makes 72 frames, and 72 / 2 = 36 is within the tolerance around 35.
    EXPECT_LE(times.back() - begin + 28 - 28, 2000u);
    EXPECT_EQ(gw->FrmInt(), static_cast<int>(times.size()) / 2);
    EXPECT_NEAR(gw->FrmInt(), 35, 1);
    // The setter's frame time stays when FrmInt is read back as the rate.
    times.clear();
    Tick();
    ASSERT_GE(times.size(), 2u);
    EXPECT_EQ(times[1] - times[0], 28u);
    EXPECT_GT(clock.Sleeps(), 0);  // the waits slept instead of spinning
}

TEST_F(GameWindow, WithAltHeldATickEndsAfterHalfASecond) {
    gw->SetFrmInt(50);
    ToTitle();
    std::vector<std::uint32_t> times;
    job = [&](int) { times.push_back(GetTickCount()); };
    testsupport::PushKey(SDL_SCANCODE_LALT, true);
    // The frame time is 980 / 50 = 19 after truncation, and the tick counts from one frame time
    // before it began. Frames are 19 ms apart, so the first one past 500 ms comes at 519 at the
    // latest; in whole steps from start it is 27 * 19 = 513.
    const std::uint32_t start = GetTickCount() - 19;
    Tick();
    ASSERT_FALSE(times.empty());
    EXPECT_GT(times.back() - start, 500u);
    EXPECT_LE(times.back() - start, 500u + 19u);
    testsupport::PushKey(SDL_SCANCODE_LALT, false);
}

TEST_F(GameWindow, GoMainInsideAJobFinishesThatFrameAndEndsTheTick) {
    ToTitle();
    int mainInits = 0, mainFrames = 0;
    gw->On_3_MainInit = [&](TObject*) { ++mainInits; };
    gw->On_4_MainJob = [&](TObject*) { ++mainFrames; };
    int titleFrames = 0;
    // The line is reserved before GoMain is called, so finding it on the screen afterwards proves
    // that the list was still drawn once the job had asked for the change.
    job = [&](int) {
        ++titleFrames;
        gw->PutLine(10, 10, 20, 10, 1, 255, 255, 255, 0);
        gw->GoMain();
    };
    Tick();
    // A full tick would have run the job for two seconds, so a count of one shows that the request
    // cut the tick short.
    EXPECT_EQ(titleFrames, 1);
    EXPECT_EQ(At(ScreenCopy(), 12, 10), 255) << "the frame in progress is finished";
    EXPECT_EQ(mainInits, 0);
    Tick();  // the phase change
    EXPECT_EQ(mainInits, 1);
    EXPECT_EQ(gw->Phase(), 4);
    // The init handler and the frames of the new phase take separate ticks: the one before ran the
    // init and set phase 4, this one runs the job.
    Tick();
    EXPECT_GT(mainFrames, 0);
    EXPECT_EQ(titleFrames, 1);
}

TEST_F(GameWindow, AnInitHandlerThatThrowsStillReachesItsJobWithTheTimerRunning) {
    // The exception has to end in a message box inside the tick. If it came out of Timer(), it
    // would leave Tick() and the checks below would not be reached.
    gw->On_1_TitleInit = [](TObject*) { throw std::runtime_error("title set-up failed"); };
    int frames = 0;
    job = [&](int) { ++frames; };
    Tick();
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"title set-up failed"}));
    EXPECT_EQ(gw->Phase(), 2);
    EXPECT_TRUE(gw->Timer()->Enabled());
    Tick();
    EXPECT_GT(frames, 0);
}

// --- The display list -----------------------------------------------------------

TEST_F(GameWindow, TheListDraws4096EntriesAFrameAndThe4097thStopsWithItsMessage) {
    ToTitle();
    // Each entry colours one pixel of its own, because a line of width 1 stops before its end
    // point. Entry 1000 lands at (488, 1), and 4096 entries fill 512 columns of rows 0 to 7. The
    // priority i % 256 spreads them over the whole range, so the limit is seen to hold for the
    // list as a whole and not for one priority.
    auto reserve = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const int x = i % 512, y = i / 512;
            gw->PutLine(x, y, x + 1, y, 1, 255, 255, 255, i % 256);
        }
    };
    auto shot = Compose([&] { reserve(4096); });
    ASSERT_FALSE(shot.empty());
    int drawn = 0;
    for (int i = 0; i < 4096; ++i) drawn += At(shot, i % 512, i / 512) == 255;
    EXPECT_EQ(drawn, 4096);
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_FALSE(gw->Stopped());

    // Compose cannot be used here: it copies the screen in the second frame, and the stop means
    // there is none. The counter has to be reset by hand because the tick before left it high.
    frame = 0;
    job = [&](int f) {
        if (f == 0) {
            reserve(4097);
            gw->PutLine(0, 20, 10, 20, 1, 255, 255, 255, 0);  // one more after the stop
        }
    };
    Tick();
    EXPECT_EQ(frame, 1) << "no frame runs after the stop";
    EXPECT_TRUE(gw->Stopped());
    // Two reservations were refused, the 4097th and the line after it, but there is one box: a
    // stopped window turns down further reservations silently.
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{
                              "4095個以上のオブジェクトを表示しようとしています\r\n\r\n          <停止します>"}));
    EXPECT_EQ(dialogs.Boxes()[0].flags & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
    // The frame was finished: the 4096 entries were drawn, the others not.
    const auto last = ScreenCopy();
    // The last accepted entry, 4095, lies at (511, 7). The refused entry 4096 would have been at
    // (0, 8).
    EXPECT_EQ(At(last, 4095 % 512, 4095 / 512), 255);
    EXPECT_EQ(At(last, 4096 % 512, 4096 / 512), 0);
    EXPECT_EQ(At(last, 5, 20), 0);
}

TEST_F(GameWindow, EqualPrioritiesDrawInOrderAndAHigherPriorityOver) {
    WriteSquare("red001.bmp", 12, 12, 3);
    WriteSquare("green001.bmp", 12, 12, 12);
    WriteSquare("blue001.bmp", 12, 12, 48);
    ToTitle();
    auto shot = Compose([&] {
        // The names differ in case from the files and from the calls further down, yet must lead
        // to the same cached series.
        gw->PutSprite("BLUE", 1, 100, 100, 129);  // reserved first, drawn last
        gw->PutSprite("red", 1, 100, 100);         // 128 by default
        gw->PutSprite("Green", 1, 104, 100, 128);
    });
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(dialogs.Boxes().empty());
    // Anchor (6, 6): the 10 x 10 inside covers 95..104.
    EXPECT_EQ(At(shot, 96, 100), 48);
    // Green is anchored at 104, so its inside covers 99..108 and x 106 lies beyond the 104 where
    // red and blue end.
    EXPECT_EQ(At(shot, 106, 100), 12);  // green over red, outside blue
    EXPECT_EQ(At(shot, 94, 100), 0);
    EXPECT_EQ(gw->SeriesCount(), 3);  // names in lower case, each loaded once
    // Without blue the overlap of the other two shows: both reach x 100, where the later
    // reservation wins, while x 96 is covered by red alone.
    shot = Compose([&] {
        gw->PutSprite("red", 1, 100, 100, 128);
        gw->PutSprite("green", 1, 104, 100, 128);
    });
    EXPECT_EQ(At(shot, 100, 100), 12);
    EXPECT_EQ(At(shot, 96, 100), 3);
    // Blue was not asked for in this frame but stays cached; a series does not leave the cache
    // merely by going unused.
    EXPECT_EQ(gw->SeriesCount(), 3);
}

TEST_F(GameWindow, ASeriesReleasedByMemfreeInItsFrameStillDrawsAndTheNextReservationReloadsIt) {
    WriteSquare("s001.bmp", 12, 12, 3);
    ToTitle();
    auto shot = Compose([&] {
        gw->PutSprite("s", 1, 50, 50);
        // The suffix turns the call into a release of the series named before it. The count drops
        // at once, inside the job, while the entry reserved one line earlier is still to be drawn,
        // so the pictures must outlive their place in the cache until the frame is done.
        gw->PutSprite("S_memfree", 1, 0, 0);
        EXPECT_EQ(gw->SeriesCount(), 0);
    });
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(At(shot, 50, 50), 3);
    EXPECT_TRUE(dialogs.Boxes().empty());
    shot = Compose([&] { gw->PutSprite("s", 1, 60, 60); });
    EXPECT_EQ(At(shot, 60, 60), 3);
    EXPECT_EQ(gw->SeriesCount(), 1);
    EXPECT_TRUE(dialogs.Boxes().empty());
    // A second release of the same series in one frame: the uncached message.
    Compose([&] {
        // The first call releases the series that the previous frame loaded again, and the second
        // finds nothing under that name.
        gw->PutSprite("s_memfree", 1, 0, 0);
        gw->PutSprite("s_memfree", 1, 0, 0);
    });
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{
                              "キャッシュされていないデータを開放しようとしました。\r\n          <停止します>\r\ns_memfree"}));
    EXPECT_TRUE(gw->Stopped());
}

TEST_F(GameWindow, ReservationFailuresShowTheirMessagesByteForByteAndStop) {
    WriteSquare("two001.bmp", 12, 12, 3);
    WriteSquare("two002.bmp", 12, 12, 3);
    // The sheet must exist so that layer number 4 is what stops its case below. The map file for
    // LoadBGMap(4) is not written, which shows that the number is checked before the file is
    // looked for.
    folder.Write("fl.bmp", BmpBytes(Picture(32, 32, 1)));
    struct Case {
        std::function<void(TGW&)> call;
        std::string message;
        bool stops;
    };
    // The messages carry the name in lower case, TWO as two and Nobg as nobg, and a series file
    // with its number padded to three digits, none001.bmp.
    const std::vector<Case> cases = {
        {[](TGW& w) { w.PutSprite("two", 0, 0, 0); }, "キャラ番号がマイナス値です \r\ntwo\r\n0", true},
        {[](TGW& w) { w.PutSprite("TWO", 3, 0, 0); }, "キャラ番号が大きすぎます \r\ntwo\r\n3", true},
        {[](TGW& w) { w.PutTransSprite("two", -1, 0, 0, 50); }, "キャラ番号が０以下です \r\ntwo\r\n-1", true},
        {[](TGW& w) { w.PutTransSprite("two", 3, 0, 0, 50); }, "キャラ番号が大きすぎます \r\ntwo\r\n3", true},
        {[](TGW& w) { w.PutSprite("none", 1, 0, 0); },
         "ファイルを見つけることが出来ません\r\nnone001.bmp\r\n          <停止します>", true},
        {[](TGW& w) { w.PutTransSprite("none", 1, 0, 0, 50); }, "ファイルを見つけることが出来ません\r\nnone001.bmp",
         true},
        {[](TGW& w) { w.SetBG("Nobg", 0, 0); },
         "BGファイルを見つけることが出来ませんでした\r\nnobg\r\n          <停止します>", true},
        {[](TGW& w) { w.SetFloatBG("nofl", 2, 0, 0, 5); },
         "BGファイルを見つけることが出来ませんでした\r\nnofl\r\n          <停止します>", true},
        {[](TGW& w) { w.SetFloatBG("fl", 4, 0, 0, 5); },
         "フロートBGは4枚まで使用可能です。\r\n0から3の値で指定してください。\r\nfl\r\n          <停止します>", true},
        {[](TGW& w) { w.LoadBGMap(4, "map.dat"); },
         "読み込みBG Noは -１から3までの値で指定してください。\r\nmap.dat\r\n          <停止します>", true},
        {[](TGW& w) { w.LoadBGMap(-1, "nomap.dat"); },
         "読み込みBGファイルが見つかりません。\r\nnomap.dat\r\n          <停止します>", true},
        {[](TGW& w) { w.PutSprite("two_memfree", 1, 0, 0); },
         "キャッシュされていないデータを開放しようとしました。\r\n          <停止します>\r\ntwo_memfree", true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        dialogs.Clear();
        // Each case needs a new window, since one that has stopped turns down later reservations
        // without a box.
        TGW w;
        cases[i].call(w);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{cases[i].message})) << i;
        EXPECT_EQ(w.Stopped(), cases[i].stops) << i;
        // A list without reservations counts 256, not 0, so a refused call that had still taken an
        // entry would show as 257.
        EXPECT_EQ(w.EntryCount(), 256) << "nothing reserved " << i;
    }
}

TEST_F(GameWindow, DrawingAPictureNumberOutsideTheSetStopsWithItsMessage) {
    WriteSquare("one001.bmp", 12, 12, 3);
    // The number here is valid. The draw calls below are made directly, without a reservation, and
    // so exercise the check of the number that is made again at drawing.
    gw->PutSprite("one", 1, 0, 0);  // loads the series
    const TSpriteSet* set = nullptr;
    // The cache's set, reached through a fresh series load of the loader.
    TSPRT loader;
    // own holds the set and has to live until the last draw call, because set is a plain pointer
    // into it.
    auto own = loader.LoadSpriteSeries("one", gw->PaletteTable(), 0);
    set = own.get();
    // With a count of 1 the one valid number is 1, which makes 0 and 2 the nearest wrong numbers
    // on either side.
    ASSERT_EQ(set->Count, 1);
    struct Case {
        bool trans;
        int number;
        std::string message;
    };
    for (const Case& c : {Case{false, 0, "BGキャラ番号がマイナス値です \r\n\r\n0"},
                          Case{false, 2, "BGキャラ番号が大きすぎます \r\n\r\n2"},
                          Case{true, 0, "キャラ番号が０以下です \r\n\r\n0"},
                          Case{true, 2, "キャラ番号が大きすぎます \r\n\r\n2"}}) {
        dialogs.Clear();
        // The draw calls report failure by their result as well as by the box. All four cases
        // share gw, and the box comes each time.
        const bool ok = c.trans ? gw->DrawTransSprite(*set, c.number, 0, 0, 50) : gw->DrawSprite(*set, c.number, 0, 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.message}));
    }
    EXPECT_TRUE(gw->Stopped());
}

// A picture with transparent holes and many colours, for the clipping tests.
static Picture Speckled(int w, int h, std::uint32_t seed) {
    // Pixel (0, 0) keeps index 0, and so do about a quarter of the others; the rest take 1 to 255.
    // The test treats index 0 as transparent. The fixed seed gives the same picture on every run.
    Picture p(w, h, 0);
    tovantest::UseWindowColours(p);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x | y) != 0 && random() % 4 != 0) p.At(x, y) = static_cast<std::uint8_t>(1 + random() % 255);
    return p;
}

TEST_F(GameWindow, SpritesAndTranslucentSpritesAreClippedAtEveryEdgeLikeANaiveCopy) {
    const Picture p = Speckled(21, 17, 7);  // padded row 24: anchor (12, 8)
    folder.Write("sp001.bmp", BmpBytes(p));
    TSPRT loader;
    // No tick runs in this test, so the screen has to be made by hand before anything is copied to
    // it.
    gw->MakeScreen();
    auto set = loader.LoadSpriteSeries("sp", gw->PaletteTable(), 0);
    ASSERT_EQ(set->Count, 1);
    std::vector<std::uint8_t> background(640 * 480);
    // The pattern changes from pixel to pixel and from row to row, so a blend that reads the wrong
    // place below the sprite gives a different result.
    for (std::size_t i = 0; i < background.size(); ++i) background[i] = static_cast<std::uint8_t>(i * 7 + i / 640);
    // The picture covers columns x - 12 to x + 8, and its padded row reaches x + 11. At 628 the
    // padded row ends exactly at 639, and at 651 just the first column is left at 639. At -11 the
    // padding alone touches column 0, which must stay as it was.
    const std::vector<int> xs = {-30, -12, -11, -1, 0, 5, 300, 627, 628, 639, 640, 651, 652, 700};
    // The rows covered are y - 8 to y + 8: at -8 the last row lies on row 0, at 471 the picture
    // ends exactly on row 479, and at 488 it begins one row below the screen.
    const std::vector<int> ys = {-20, -9, -8, 0, 3, 240, 471, 479, 480, 488, 489, 600};
    for (int mode : {-1, 0, 1, 2}) {  // -1 opaque, else the blend of each mix mode
        // The blend value selects the mix mode: 100 gives mode 0, the negative value mode 1 and 50
        // mode 2. The opaque pass does not use it.
        const int blend = mode == 0 ? 100 : mode == 1 ? -5 : 50;
        for (int x : xs)
            for (int y : ys) {
                // The screen is restored before each draw, or the sprites of earlier positions
                // would remain in the comparison.
                std::copy(background.begin(), background.end(), gw->Screen());
                if (mode < 0)
                    ASSERT_TRUE(gw->DrawSprite(*set, 1, x, y));
                else
                    ASSERT_TRUE(gw->DrawTransSprite(*set, 1, x, y, blend));
                // The expected picture tests each pixel against the screen edges on its own. It
                // takes blended values from the window's own Mix, so this test is about placement
                // and clipping; the values themselves are checked in the next one.
                std::vector<std::uint8_t> expected = background;
                for (int py = 0; py < p.height; ++py)
                    for (int px = 0; px < p.width; ++px) {
                        const std::uint8_t s = p.pixels[static_cast<std::size_t>(py) * p.width + px];
                        const int sx = x - 12 + px, sy = y - 8 + py;
                        if (s == 0 || sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
                        std::uint8_t& d = expected[static_cast<std::size_t>(sy) * 640 + sx];
                        d = mode < 0 ? s : gw->Mix(mode, d, s);
                    }
                // The whole screen is compared, not just the area of the sprite, so a stray write
                // elsewhere also fails.
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), gw->Screen()))
                    << "mode " << mode << " at " << x << ", " << y;
            }
    }
}

TEST_F(GameWindow, TheMixTableCombinesKnownPalettePairs) {
    gw->MakeScreen();
    struct Case {
        int mode, d, s, expected;
    };
    // Mode 0 acts like adding: black below leaves the sprite's colour and white stays white. Mode
    // 1 acts like multiplying: white below lets the sprite's colour through and black stays black.
    // Mode 2 acts like an average, so 21 with itself is 21.
    for (const Case& c : {Case{0, 0, 5, 5}, Case{0, 255, 77, 255}, Case{0, 1, 4, 69}, Case{1, 255, 5, 5},
                          Case{1, 0, 5, 0}, Case{2, 255, 0, 213}, Case{2, 21, 21, 21}})
        EXPECT_EQ(gw->Mix(c.mode, static_cast<std::uint8_t>(c.d), static_cast<std::uint8_t>(c.s)), c.expected)
            << c.mode << " " << c.d << " " << c.s;
}

TEST_F(GameWindow, LinesEndRoundWhenWideAndBeforeTheEndPointWhenThin) {
    ToTitle();
    auto shot = Compose([&] {
        // Width 9 reaches 4 pixels to either side of y 100, which gives rows 96 to 104, and the
        // round ends reach x 96 and x 204.
        gw->PutLine(100, 100, 200, 100, 9, 255, 255, 255, 10);
        gw->PutLine(10, 10, 20, 10, 1, 255, 255, 255, 10);
        gw->PutLine(10, 30, 20, 30, 1, 255, 0, 0, 10);  // another pen key
    });
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(At(shot, 96, 100), 255);   // the cap reaches half the width past the end
    EXPECT_EQ(At(shot, 95, 100), 0);
    EXPECT_EQ(At(shot, 150, 104), 255);
    EXPECT_EQ(At(shot, 150, 105), 0);
    EXPECT_EQ(At(shot, 97, 96), 0);      // a square end would fill this corner
    // Measured from the end point (200, 100), (203, 103) has the squared distance 9 + 9 = 18,
    // inside the radius of 4.5 with its square of 20.25. The next pixel diagonally gives 16 + 16 =
    // 32 and stays empty.
    EXPECT_EQ(At(shot, 203, 103), 255);
    EXPECT_EQ(At(shot, 204, 104), 0);
    EXPECT_EQ(At(shot, 204, 100), 255);
    EXPECT_EQ(At(shot, 205, 100), 0);
    EXPECT_EQ(At(shot, 10, 10), 255);
    EXPECT_EQ(At(shot, 19, 10), 255);
    EXPECT_EQ(At(shot, 20, 10), 0);
    EXPECT_EQ(At(shot, 15, 30), NearestPaletteIndex(gw->PaletteTable(), 255, 0, 0));
}

TEST_F(GameWindow, AFloatLayerAtScroll8200DrawsAsAt8) {
    // Two cells: the first a gradient, the second flat; the map's 0 is cell 1.
    Picture p(64, 32, 0);
    tovantest::UseWindowColours(p);
    // The values run from 1 to 128 and differ across a row, so a shift by one pixel changes the
    // picture. The corner pixel keeps index 0.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) p.At(x, y) = static_cast<std::uint8_t>(x == 0 && y == 0 ? 0 : 1 + x + 32 * (y % 4));
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) p.At(x, y) = 200;
    folder.Write("layer.bmp", BmpBytes(p));
    ToTitle();
    gw->SetFloatBG("layer", 1, 0, 0, 10);  // loads, reserves nothing
    EXPECT_EQ(gw->EntryCount(), 256);
    auto at8 = Compose([&] { gw->SetFloatBG("layer", 1, 8, 3, 10); });
    // The map is 256 cells of 32 pixels each way and repeats after 8192 pixels: 8200 - 8192 = 8
    // and 8195 - 8192 = 3.
    auto at8200 = Compose([&] { gw->SetFloatBG("layer", 1, 8200, 8195, 10); });
    ASSERT_FALSE(at8.empty());
    EXPECT_EQ(at8, at8200);
    EXPECT_EQ(gw->FloatLayer(1).ScrollX, 8);
    EXPECT_EQ(gw->FloatLayer(1).ScrollY, 3);
    // One pixel left of and above the main grid: the cell's anchor (16, 16)
    // lands at (32 - 8 + 15 - 32, 32 - 3 + 15 - 32) = (7, 12), so screen
    // (0, 0) shows the cell's pixel (9, 4).
    EXPECT_EQ(At(at8, 0, 0), 1 + 9 + 32 * (4 % 4));
    EXPECT_TRUE(dialogs.Boxes().empty());

    // A map cell past the sheet: one box for the layer, and the stop.
    TGW& w = *gw;
    // The file is one run of the value 5, longer than the 65,536 cells, so it fills the map. A
    // float map counts from 0 where the sheet counts from 1, so 5 asks for cell 6 of a sheet with
    // two.
    const std::string mapFile = Packed(5) + Packed(70000);
    folder.Write("bad.dat", mapFile);
    w.LoadBGMap(1, "bad.dat");
    // The bad value is in all the cells on the screen, but the layer gives up at the first and
    // shows one box.
    Compose([&] { w.SetFloatBG("layer", 1, 0, 0, 10); });
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"BGキャラ番号が大きすぎます \r\n\r\n6"}));
    EXPECT_TRUE(w.Stopped());
}

TEST_F(GameWindow, SetBGWithANewNameLoadsItButKeepsTheOldScroll) {
    Picture a(64, 32, 0), b(64, 32, 0);
    tovantest::UseWindowColours(a);
    tovantest::UseWindowColours(b);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 32; ++y) {
            // Four different colours tell both the picture and the tile apart: 40 can come from
            // nothing but tile 1 of b.
            a.At(x, y) = static_cast<std::uint8_t>(x < 32 ? 10 : 20);
            b.At(x, y) = static_cast<std::uint8_t>(x < 32 ? 30 : 40);
        }
    folder.Write("a.bmp", BmpBytes(a, false));
    folder.Write("b.bmp", BmpBytes(b, false));
    ToTitle();
    gw->SetBG("A", 100, 50);  // loads; the scroll stays
    EXPECT_EQ(gw->MainScrollX(), 0);
    gw->SetBG("a", 100, 50);
    EXPECT_EQ(gw->MainScrollX(), 100);
    EXPECT_EQ(gw->MainScrollY(), 50);
    gw->SetBG("b", 7, 9);
    EXPECT_EQ(gw->MainScrollX(), 100);
    EXPECT_EQ(gw->MainScrollY(), 50);
    gw->SetMapCell(3, 1, 1);
    EXPECT_EQ(gw->GetMapCell(3, 1), 1);
    // Nothing is reserved, since the main background is drawn in each frame from its name, scroll
    // and map.
    auto shot = Compose([] {});
    ASSERT_FALSE(shot.empty());
    // Scroll (100, 50): screen (0, 0) is map column 3, row 1, tile 1 of b.
    EXPECT_EQ(At(shot, 0, 0), 40);
    // The scroll splits into 100 = 3 * 32 + 4 and 50 = 32 + 18, so 28 columns and 14 rows of the
    // first tile are left, ending at (27, 13).
    EXPECT_EQ(At(shot, 27, 13), 40);
    EXPECT_EQ(At(shot, 28, 0), 30);  // column 4, tile 0
    EXPECT_EQ(At(shot, 0, 14), 30);  // row 2
    EXPECT_TRUE(dialogs.Boxes().empty());
    // An empty name frees the picture: the screen is cleared again.
    gw->SetBG("", 0, 0);
    shot = Compose([] {});
    EXPECT_EQ(At(shot, 0, 0), 0);
}

TEST_F(GameWindow, AMainMapCellPastTheSheetStopsWithItsMessage) {
    Picture a(32, 32, 9);
    folder.Write("one.bmp", BmpBytes(a, false));
    ToTitle();
    gw->SetBG("one", 0, 0);
    // The sheet holds one tile, number 0. At scroll 0 the changed cell lies at x 32..63 of the top
    // row, so the first frame meets it.
    gw->SetMapCell(1, 0, 5);
    Compose([] {});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"BGのマップデータに不正な値が存在します。\r\n          <停止します>"}));
    EXPECT_TRUE(gw->Stopped());
    EXPECT_EQ(frame, 1);
}

TEST_F(GameWindow, MapFilesFillTheMapsAndCutOrCorruptedFilesNeverOverrun) {
    struct Case {
        std::string bytes;
        std::int32_t first, last;  // cells 0 and 65,535 afterwards
    };
    // A file is a list of pairs, value then count. A run longer than the map is cut at its end,
    // and a count of 0 writes nothing, which is why the last case leaves 8 and not 9 in cell 0.
    const std::vector<Case> cases = {
        {Packed(7) + Packed(65536), 7, 7},
        {Packed(7) + Packed(70000), 7, 7},
        {Packed(3) + Packed(2) + Packed(4), 3, -1},          // an incomplete pair is dropped
        {std::string("\x05\x05\x05\x05\x05\x05\x05", 7), -1, -1},  // a number never ending
        {"", -1, -1},
        {Packed(9) + Packed(0) + Packed(8) + Packed(1), 8, -1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        folder.Write("m.dat", cases[i].bytes);
        // The value -1 marks cells that a load did not touch. Without it the cells would still
        // hold what the previous case wrote, and a file that fills nothing would seem to have
        // filled them.
        for (int c = 0; c < 256; ++c) gw->SetMapCell(static_cast<std::uint8_t>(c), 255, -1);
        gw->SetMapCell(0, 0, -1);
        // Number -1 is the main map, and 0 to 3 are the maps of the float layers.
        gw->LoadBGMap(-1, "m.dat");
        EXPECT_EQ(gw->GetMapCell(0, 0), cases[i].first) << i;
        EXPECT_EQ(gw->GetMapCell(255, 255), cases[i].last) << i;
    }
    // Column by column: cell 256 is column 1, row 0.
    folder.Write("m.dat", Packed(1) + Packed(256) + Packed(2) + Packed(1));
    // The run of 256 ones fills column 0 down to row 255, and the single 2 that follows lands at
    // the top of column 1.
    gw->LoadBGMap(0, "m.dat");
    EXPECT_EQ(gw->FloatLayer(0).Map->at(BGMapCell(1, 0)), 2);
    EXPECT_EQ(gw->FloatLayer(0).Map->at(BGMapCell(0, 255)), 1);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(GameWindow, ACutOrCorruptedSeriesFileNeverCrashes) {
    const std::string whole = BmpBytes(Picture(16, 16, 4));
    // The cuts fall at an empty file, inside the 14-byte file header, inside the colour table,
    // which starts at byte 54, right after a table of 256 colours (54 + 1024 = 1078), and inside
    // the last pixels.
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{60}, std::size_t{1078}, whole.size() - 5}) {
        folder.Write("cut001.bmp", whole.substr(0, cut));
        dialogs.Clear();
        TGW w;
        w.PutSprite("cut", 1, 10, 10);
        // The second call covers the state that the first one left behind, whether or not the
        // series was loaded.
        w.PutSprite("cut", 1, 10, 10);
        w.DrawDisplayList();
        EXPECT_LE(dialogs.Boxes().size(), 2u) << cut;
    }
    std::string corrupt = whole;
    // In a BMP file the width is the 32-bit number at byte 18.
    tovantest::Put32(corrupt, 18, 100000);  // a width far past the data
    folder.Write("bad001.bmp", corrupt);
    TGW w;
    // There is nothing to compare here: the test passes if loading and drawing come back.
    w.PutSprite("bad", 1, 0, 0);
    w.DrawDisplayList();
}

TEST_F(GameWindow, TextIsDrawnInTheMinchoFaceWithItsEscapementAndTheNearestIndex) {
    ToTitle();
    text.fillCells = true;
    auto shot = Compose([&] { gw->PutText(30, 40, 20, 255, 0, 0, 450, 7, "Hi"); });
    ASSERT_FALSE(shot.empty());
    // A reservation lasts for one frame, so a tick of many frames still gives a single record.
    // Unlike message text, this text has no shadow.
    ASSERT_EQ(text.All().size(), 1u);
    const auto& d = text.All()[0];
    EXPECT_EQ(d.text, "Hi");
    EXPECT_EQ(d.x, 30);
    EXPECT_EQ(d.y, 40);
    EXPECT_EQ(d.height, 20);
    EXPECT_EQ(d.escapement, 900);  // 450 mod 360 = 90 degrees
    EXPECT_EQ(At(shot, 31, 41), NearestPaletteIndex(gw->PaletteTable(), 255, 0, 0));
    text.Clear();
    // The angle is a remainder that is then given in tenths of a degree: -370 leaves -10, which
    // becomes -100.
    Compose([&] { gw->PutText(0, 0, 12, 0, 0, 255, -370, 7, "x"); });
    ASSERT_EQ(text.All().size(), 1u);
    EXPECT_EQ(text.All()[0].escapement, -100);  // the remainder keeps the sign
}

TEST_F(GameWindow, TheScreenIsClearedWithTheIndexNearestToTheBackColour) {
    TGW w;
    // The colour has red in its lowest byte, as a COLORREF does.
    w.Color = 0x0000FF;  // red
    w.MakeScreen();
    EXPECT_EQ(w.BackColorIndex(), NearestPaletteIndex(w.PaletteTable(), 255, 0, 0));
    w.ClearScreen();
    EXPECT_EQ(w.Screen()[0], w.BackColorIndex());
    EXPECT_EQ(w.Screen()[640 * 480 - 1], w.BackColorIndex());
    // The palette: the cube and the four system colours.
    EXPECT_EQ(w.PaletteTable()[0].Red, 0);
    EXPECT_EQ(w.PaletteTable()[106].Blue, 164);
    EXPECT_EQ(w.PaletteTable()[255].Green, 255);
    EXPECT_EQ(w.PaletteTable()[5].Red, 79);
}

TEST_F(GameWindow, OnAFormTheComposedPictureIsShownInTheWindow) {
    ASSERT_TRUE(platform::StartSdlWindowing());
    struct Stop {
        ~Stop() {
            platform::StopSdlWindowing();
            platform::ResetWindowLayer();
        }
    } stop;
    // The application is declared after the guard and so is destroyed before it: the form is gone
    // by the time windowing stops, also when an ASSERT leaves the test early.
    TApplication app;
    TForm* form = app.CreateForm<TForm>();
    form->SetClientSize(640, 480);
    form->Show();
    TGW* w = new TGW(form);
    w->Align = alClient;
    w->Color = 0;
    int frames = 0;
    w->On_2_TitleJob = [&](TObject*) {
        // The line is reserved in the first frame alone, so that a later picture, without it, can
        // be told from the first.
        if (frames++ == 0) w->PutLine(0, 100, 640, 100, 9, 255, 0, 0, 0);
    };
    w->Timer()->Timer();
    w->Timer()->Timer();
    ASSERT_GE(frames, 2);
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadWindowPixels(pixels, width, height));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    // The last frame shown is the one composed before it: the line in the
    // first, cleared in the second and later ones.
    EXPECT_EQ(pixels[static_cast<std::size_t>(100) * 640 + 320] & 0xFFFFFF, 0x000000u);
    frames = 0;
    // The line is now reserved in every frame, so it must be there whichever frame was the last
    // one shown.
    w->On_2_TitleJob = [&](TObject*) { w->PutLine(0, 100, 640, 100, 9, 255, 0, 0, 0); };
    w->GoTitle();
    w->Timer()->Timer();
    w->Timer()->Timer();
    ASSERT_TRUE(platform::ReadWindowPixels(pixels, width, height));
    // Red at the palette's nearest colour.
    const TPaletteEntry red = w->PaletteTable()[NearestPaletteIndex(w->PaletteTable(), 255, 0, 0)];
    // A window pixel has red in bits 16 to 23 and blue in the lowest byte; the mask takes off the
    // top byte.
    EXPECT_EQ(pixels[static_cast<std::size_t>(100) * 640 + 320] & 0xFFFFFF,
              (static_cast<std::uint32_t>(red.Red) << 16) | (red.Green << 8) | red.Blue);
    EXPECT_EQ(pixels[static_cast<std::size_t>(90) * 640 + 320] & 0xFFFFFF, 0x000000u);
}

TEST_F(GameWindow, PastA1024SeriesCacheTheOldestSeriesMakesRoomAndStillDrawsInItsFrame) {
    for (int i = 0; i <= 1024; ++i)
        WriteSquare("c" + std::to_string(i) + "001.bmp", 12, 12, static_cast<std::uint8_t>(1 + i % 200));
    ToTitle();
    auto shot = Compose([&] {
        gw->PutSprite("c0", 1, 20, 20);
        // Series c1 to c1023 fill the cache beside c0, and c1024 pushes c0 out while its sprite is
        // still waiting in the list.
        for (int i = 1; i <= 1024; ++i) gw->PutSprite("c" + std::to_string(i), 1, 100, 100);
        EXPECT_EQ(gw->SeriesCount(), 1024);
    });
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(At(shot, 20, 20), 1);  // the series that left the cache, drawn
    // All of these share a place and a priority, so the last one reserved lies on top: 1 + 24 =
    // 25.
    EXPECT_EQ(At(shot, 100, 100), 1 + 1024 % 200);
    EXPECT_TRUE(dialogs.Boxes().empty());
    // Asked for again, it is loaded again in place of the next oldest.
    shot = Compose([&] { gw->PutSprite("c0", 1, 30, 30); });
    EXPECT_EQ(At(shot, 30, 30), 1);
    EXPECT_EQ(gw->SeriesCount(), 1024);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(GameWindow, APriorityOutside0To255GoesToTheNearestEndAndAScreenTooLargeStops) {
    ToTitle();
    auto shot = Compose([&] {
        // 300 counts as 255 and -7 as 0, which is why the line reserved second lies under this one
        // where they cross at (5, 5).
        gw->PutLine(0, 5, 10, 5, 1, 255, 255, 255, 300);
        gw->PutLine(5, 0, 5, 10, 1, 0, 0, 255, -7);  // drawn first, under the other
    });
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(At(shot, 5, 5), 255);
    EXPECT_EQ(At(shot, 5, 2), NearestPaletteIndex(gw->PaletteTable(), 0, 0, 255));

    TGW w;
    // The width is accepted here because no screen exists yet to limit it; the failure comes when
    // the screen is made.
    w.SetScrnWidth(20000);  // more than the drawing layer makes
    w.MakeScreen();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"パレットを作成できませんでした。 \r\n再起動してください\r\n"}));
    EXPECT_TRUE(w.Stopped());
    // These calls run on a window that has no screen. They have no result to check; they must
    // simply return.
    w.ClearScreen();
    w.PutLine(0, 0, 10, 10, 1, 1, 1, 1, 0);
    w.DrawDisplayList();
    w.SetMessage("A");
    w.DrawMessage();
}

TEST_F(GameWindow, TheSampleMessageWindowShowsWhatLiesBelowItsInside) {
    // The play screen's window: the frame, then the panel blended over it.
    testsupport::LayOutSample(folder.Path());
    ToTitle();
    // The two pictures differ just in the white line, which has priority 0 and so lies under both
    // sprites.
    auto window = [&](bool line) {
        return Compose([&] {
            if (line) gw->PutLine(0, 115, 639, 115, 9, 255, 255, 255, 0);
            gw->PutSprite("material\\bod", 1, 320, 115, 128);
            gw->PutTransSprite("material\\bod", 2, 320, 115, -100, 128);
        });
    };
    const auto plain = window(false), lined = window(true);
    ASSERT_EQ(plain.size(), lined.size());
    // If either sprite were opaque at these points, the line would be hidden and both pictures
    // would show the same index.
    EXPECT_NE(At(plain, 320, 115), At(lined, 320, 115));
    EXPECT_NE(At(plain, 200, 115), At(lined, 200, 115));
    EXPECT_TRUE(BoxTexts().empty());
}
