// The game window of tovan: a control that owns a software screen of 8-bit
// pixels, runs the game on a 1 ms timer as a sequence of phases (create,
// title, main play, ending, closing) and composes every frame from the main
// background, a display list of 256 priorities that the job handlers fill,
// and the message text. Pictures are loaded on first use and cached by
// their lower-case names; failures are shown in a warning box and stop the
// window, which then keeps its last picture.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "components/TCustomControl.h"
#include "components/TTimer.h"
#include "platform/Win32.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Win32Font.h"
#include "tovan/TBGMap.h"
#include "tovan/TPalette.h"
#include "tovan/TSPRT.h"
#include "tovan/TSpriteSet.h"
#include "tovan/TfoBG.h"

// One display-list entry. Its values by kind:
//   1 sprite       X, Y, Set, Number
//   2 line         X, Y (first point), V4 x2, V5 y2, V6 pen width, V7..V9 red, green, blue
//   3 float layer  X, Y (unused), V4 layer 0..3
//   4 translucent  X, Y, Set, V5 blend value, Number
//   5 text         X, Y, Text, V4 angle in degrees, V5 height, V6..V8 red, green, blue
struct TSpriteRESERVED {
    std::uint8_t Kind = 0;  // 0 free, 1 sprite, 2 line, 3 float layer, 4 translucent, 5 text
    std::int32_t Next = 0;  // the next entry of the same priority, 0 at the end
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::string Text;
    const TSpriteSet* Set = nullptr;
    std::int32_t Number = 0;
    std::int32_t V4 = 0, V5 = 0, V6 = 0, V7 = 0, V8 = 0, V9 = 0;
};

// A glyph of the message text.
struct TMessageGlyph {
    std::int32_t InUse = 0;  // 0 or -1
    std::int32_t Bold = 0;   // 0 or -1
    std::int32_t Face = 0;   // 0 or 1
    std::int32_t X = 0, Y = 0;
    std::int32_t Size = 0;
    std::int32_t Code = 0;   // first byte x 256 + second byte (0 for a one-byte character)
    std::int32_t Delay = 0;  // frames still to wait before it is drawn
};

// A float background layer: a sheet of 32 x 32 cells drawn through its map.
struct TFloatBG {
    std::string Name;
    std::unique_ptr<TSpriteSet> Set;
    std::int32_t ScrollX = 0, ScrollY = 0;
    std::int32_t Priority = 0;
    std::unique_ptr<TBGMap> Map;
};

class TGW : public TCustomControl {
public:
    explicit TGW(TComponent* AOwner = nullptr);
    ~TGW() override;

    // A repaint of the form shows the picture shown last again.
    void Paint() override;

    // --- Properties ---
    TNotifyEvent On_0_Create;
    TNotifyEvent On_7_Destroy;
    TNotifyEvent On_1_TitleInit;
    TNotifyEvent On_2_TitleJob;
    TNotifyEvent On_5_EndingInit;
    TNotifyEvent On_6_EndingJob;
    TNotifyEvent On_3_MainInit;
    TNotifyEvent On_4_MainJob;

    int ScrnWidth() const { return FScrnWidth; }
    void SetScrnWidth(int value);
    int ScrnHeight() const { return FScrnHeight; }
    void SetScrnHeight(int value);
    int DizLevel() const { return FDizLevel; }
    // 0..32; other values are ignored.
    void SetDizLevel(int value);
    // The target frames per second; after every timer tick it reads the
    // measured rate instead.
    int FrmInt() const { return FFrmInt; }
    // 1..999 set the frame time to 980 div value ms; others are ignored.
    void SetFrmInt(int value);

    // --- Phases ---
    void GoTitle();
    void GoMain();
    void GoEnding();

    // --- Reservations for the next picture ---
    void PutSprite(const std::string& name, int number, int x, int y, int priority = 128);
    void PutTransSprite(const std::string& name, int number, int x, int y, int blend, int priority = 128);
    void PutLine(int x1, int y1, int x2, int y2, int width, int red, int green, int blue, int priority);
    void PutText(int x, int y, int height, int red, int green, int blue, int angle, int priority,
                 const std::string& text);
    void SetBG(const std::string& name, int x, int y);
    void SetFloatBG(const std::string& name, int layer, int x, int y, int priority);
    // Fills the main map (-1) or float layer map 0..3 from a packed map file.
    void LoadBGMap(int index, const std::string& fileName);

    // --- Message text ---
    void SetMessage(const std::string& text);
    void SetMessagePos(int x, int y);
    void ClearMessage();
    void ShowAllMessage();
    void DrawMessage();
    // The decimal number of `length` characters from the 1-based `position`.
    int ReadEscapeNumber(const std::string& text, int position, int length);

    // --- The main map ---
    int GetMapCell(std::uint8_t column, std::uint8_t row) const;
    void SetMapCell(std::uint8_t column, std::uint8_t row, int value);

    // --- Input ---
    void PollInput();
    int GetDir9() const;
    int GetLastDir() const;
    int TrigA();
    int TrigB();

    // The input as last polled (0 or -1), read directly by the form.
    std::int32_t FRight = 0, FLeft = 0, FDown = 0, FUp = 0, FRButton = 0, FLButton = 0, FA = 0, FB = 0;
    POINT FMousePos{0, 0};
    // -1 while every glyph of the message is drawn.
    std::int32_t FMessageAllShown = -1;

    // --- Internal, open for tests and benchmarks ---
    void PhaseDispatch(TObject* Sender);
    void FrameLoop(TObject* Sender);
    void MakeScreen();
    void FlipScreen();
    void ClearScreen();
    // False (after its message) for a picture number outside the set.
    bool DrawSprite(const TSpriteSet& set, int number, int x, int y);
    bool DrawTransSprite(const TSpriteSet& set, int number, int x, int y, int blend);
    void BlendRun(std::uint8_t* screen, const std::uint8_t* sprite, int count) const;
    // Draws the display list from priority 0 to 255 and empties it.
    void DrawDisplayList();
    // Composes the next picture: the main background (or the back colour),
    // the display list, the message.
    void ComposeFrame();

    TTimer* Timer() const { return FTimer; }
    int Phase() const { return FPhase; }
    bool Stopped() const { return FStop; }
    bool ScreenMade() const { return FScreenMade; }
    // The screen pixels, ScrnWidth bytes a row, top row first.
    std::uint8_t* Screen() const { return FScreen; }
    HDC ScreenDC() const { return FScreenDC; }
    const TPalette& PaletteTable() const { return FPaletteTable; }
    std::uint8_t BackColorIndex() const { return FBackColorIndex; }
    // The colour-mix table entry [mode][d][s].
    std::uint8_t Mix(int mode, std::uint8_t d, std::uint8_t s) const {
        return FMixTable[(static_cast<std::size_t>(mode) << 16) | (static_cast<std::size_t>(d) << 8) | s];
    }
    int SeriesCount() const { return static_cast<int>(FSeriesSets.size()); }
    int EntryCount() const { return FEntryCount; }
    int GlyphCount() const { return FGlyphCount; }
    const TMessageGlyph& Glyph(int i) const { return FGlyphs[static_cast<std::size_t>(i)]; }
    const TBGMap& MainMap() const { return *FMainMap; }
    int MainScrollX() const { return FBGScrollX; }
    int MainScrollY() const { return FBGScrollY; }
    const TFloatBG& FloatLayer(int layer) const { return FFloat[static_cast<std::size_t>(layer)]; }

    static constexpr int kMaxGlyphs = 2000;
    static constexpr int kMaxSeries = 1024;
    static constexpr int kFirstEntry = 257;
    static constexpr int kLastEntry = 4352;

private:
    // Shows a message in the warning box; `stop` also stops the window.
    void Fail(const std::string& message, bool stop = true);
    // Appends an entry at `priority` and returns it, or nullptr (after the
    // overflow message) when the frame's list is full.
    TSpriteRESERVED* Reserve(int priority, const char* overflowMessage);
    // The set of a series, loaded on first use; nullptr when released,
    // missing or stopped.
    const TSpriteSet* LookupSeries(const std::string& name, bool trans);
    bool CheckNumber(const TSpriteSet& set, int number, const std::string& name, bool trans);
    bool SeriesFileExists(const std::string& name) const;
    void DrawLine(const TSpriteRESERVED& e);
    void DrawText(const TSpriteRESERVED& e);
    void DrawFloatLayer(int layer);
    // Copies or blends a packed picture into the screen, clipped.
    template <class Put>
    void DrawRuns(const std::int32_t* picture, int x, int y, Put put);
    HFONT Font(int height, int weight, int face, int escapement);
    void ReleaseDeferred();
    bool TickLimitReached(std::uint32_t elapsed) const;
    void SleepUntilTick(std::uint32_t tick) const;

    // Message state.
    std::vector<TMessageGlyph> FGlyphs;
    int FGlyphCount = 0;
    int FMessageX = 0, FMessageY = 0;
    int FMessageSize = 16;
    int FMessageWait = 5;
    int FMessageFace = 0;
    int FMessageBold = 0;

    // The display list.
    std::array<std::int32_t, 256> FTails{};
    std::vector<TSpriteRESERVED> FEntries;
    int FEntryCount = 256;
    bool FOverflowShown = false;

    std::uint8_t FBackColorIndex = 0;

    // Hold counters of the trigger queries and the directions.
    std::int32_t FHoldA = 2, FHoldB = 2, FHoldUp = 0, FHoldDown = 0, FHoldLeft = 0, FHoldRight = 0;

    int FClipLeft = 0, FClipTop = 0, FClipRight = 640, FClipBottom = 480;

    TSPRT* FSPRT;
    TfoBG* FBG;
    TTimer* FTimer;
    TNotifyEvent FJob;

    TPalette FPaletteTable{};
    std::array<std::uint8_t, 256> FCubeMap{};

    // The screen.
    HDC FScreenDC = nullptr;
    std::uint8_t* FScreen = nullptr;
    HBITMAP FScreenBitmap = nullptr;
    HBITMAP FOldBitmap = nullptr;
    std::vector<std::uint8_t> FShown;  // the picture shown last

    std::int32_t FFrameTime = 16;

    // The line pen cache.
    HPEN FPen = nullptr;
    std::uint32_t FPenKey = 0x1FFFFFF;

    int FFrmInt = 60;
    int FScrnWidth = 640;
    int FScrnHeight = 480;
    int FDizLevel = 16;

    // The series cache, names in lower case, in the order loaded.
    std::vector<std::unique_ptr<TSpriteSet>> FSeriesSets;
    std::vector<std::string> FSeriesNames;
    // Series that left the cache while entries of this frame may still
    // point at them; freed once the display list is drawn.
    std::vector<std::unique_ptr<TSpriteSet>> FReleased;

    bool FScreenMade = false;
    std::vector<std::uint8_t> FMixTable;
    int FMixMode = 0;

    int FPhase = 0;
    bool FPhaseChanged = false;

    bool FBGLoaded = false;
    std::string FBGName;
    std::int32_t FBGScrollX = 0, FBGScrollY = 0;
    std::unique_ptr<TBGMap> FMainMap;

    std::array<TFloatBG, 4> FFloat;

    bool FStop = false;

    // Fonts by (height, weight, face, escapement), kept for the window's life.
    std::map<std::tuple<int, int, int, int>, HFONT> FFonts;
};
