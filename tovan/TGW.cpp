// The game window's life, its phases and the frame loop.
#include "tovan/TGW.h"

#include <exception>

#include "components/Dialogs.h"
#include "components/TForm.h"
#include "platform/graphics/GdiText.h"
#include "platform/system/Clock.h"
#include "platform/window/Cursor.h"
#include "platform/window/KeyState.h"

// Runs the window from one timer whose handler alternates between two methods. PhaseDispatch runs
// the init handlers that are due, selects the job of the phase reached and hands the timer to
// FrameLoop, which paces the frames, polls input, calls the job, shows the finished picture and
// composes the next. GoTitle, GoMain and GoEnding only record a phase, raise FPhaseChanged and
// point the timer back, so the loop finishes its current frame before the change takes place.
// FStop ends the loop for good.
TGW::TGW(TComponent* AOwner)
    : TCustomControl(AOwner),
      FGlyphs(kMaxGlyphs),
      FEntries(kLastEntry + 2),
      FSPRT(new TSPRT),
      FBG(new TfoBG),
      FTimer(new TTimer(this)),
      FMainMap(std::make_unique<TBGMap>()) {
    FMainMap->fill(0);
    for (TFloatBG& layer : FFloat) {
        layer.Map = std::make_unique<TBGMap>();
        layer.Map->fill(0);
    }
    // Each priority's list starts out empty, with its tail at the entry of the same number;
    // entries 0 to 255 are therefore not available for pictures.
    for (int p = 0; p < 256; ++p) FTails[static_cast<std::size_t>(p)] = p;
    FPen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SetFrmInt(60);
    SetBounds(Left(), Top(), 640, 480);
    FTimer->SetInterval(1);
    FTimer->SetOnTimer([this](TObject* sender) { PhaseDispatch(sender); });
    FTimer->SetEnabled(!Designing());
}

TGW::~TGW() {
    // Stopping and detaching the timer comes first, so that no tick runs on members already
    // released.
    FStop = true;
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer(nullptr);
    for (auto& font : FFonts) DeleteObject(font.second);
    if (FPen) DeleteObject(FPen);
    if (FScreenDC) {
        // GDI does not delete a bitmap that is selected into a device context, so the old one is
        // put back before the screen bitmap is deleted.
        SelectObject(FScreenDC, FOldBitmap);
        DeleteDC(FScreenDC);
    }
    if (FScreenBitmap) DeleteObject(FScreenBitmap);
    delete FBG;
    delete FSPRT;
    // The timer is an owned component, freed with the window.
}

// Rounds up to a multiple of 4, so 630 becomes 632. Once the screen is made the size can only
// shrink, because the pixel memory keeps the size it was made with.
void TGW::SetScrnWidth(int value) {
    value = (value + 3) / 4 * 4;
    if (Designing() || !FScreenMade || value <= FScrnWidth) FScrnWidth = value;
}

void TGW::SetScrnHeight(int value) {
    if (Designing() || !FScreenMade || value <= FScrnHeight) FScrnHeight = value;
}

void TGW::SetDizLevel(int value) {
    if (value >= 0 && value <= 32) FDizLevel = value;
}

// The division is whole: 60 gives 16 ms, 35 gives 28, and values above 980 give 0, which is no
// fixed pace.
void TGW::SetFrmInt(int value) {
    if (value < 1 || value > 999) return;
    FFrmInt = value;
    FFrameTime = 980 / value;
}

void TGW::Fail(const std::string& message, bool stop) {
    // Set before the box opens, so a timer tick arriving while it is shown finds FrameLoop
    // stopped.
    if (stop) FStop = true;
    MessageDlg(message, mtWarning, {mbOK});
}

// --- Phases -------------------------------------------------------------------

void TGW::GoTitle() {
    // Phases 1, 3 and 5 are the set-up steps; PhaseDispatch moves each on to the even number whose
    // job then runs.
    FPhase = 1;
    FPhaseChanged = true;
    FTimer->SetOnTimer([this](TObject* sender) { PhaseDispatch(sender); });
}

void TGW::GoMain() {
    FPhase = 3;
    FPhaseChanged = true;
    FTimer->SetOnTimer([this](TObject* sender) { PhaseDispatch(sender); });
}

void TGW::GoEnding() {
    FPhase = 5;
    FPhaseChanged = true;
    FTimer->SetOnTimer([this](TObject* sender) { PhaseDispatch(sender); });
}

// The tests are a chain, not alternatives, so one call can pass through several phases: from 0
// with a title job it runs create and title set-up and ends in 2. A phase without a job falls
// through to the next, down to 8, where the window stops. The timer is off meanwhile so that a box
// opened by a handler cannot let a tick re-enter.
void TGW::PhaseDispatch(TObject*) {
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject* sender) { FrameLoop(sender); });
    // An init handler that throws must not leave the window frozen with its
    // timer off: the step is finished first, then the exception goes on to
    // the box that shows it.
    std::exception_ptr failure;
    auto run = [&](const TNotifyEvent& handler) {
        if (!handler) return;
        try {
            handler(this);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    if (FPhase == 0) {
        run(On_0_Create);
        FPhase = 1;
    }
    if (FPhase == 1) {
        run(On_1_TitleInit);
        FPhase = 2;
    }
    if (FPhase == 2 && !On_2_TitleJob) FPhase = 3;
    if (FPhase == 3) {
        run(On_3_MainInit);
        FPhase = 4;
    }
    if (FPhase == 4 && !On_4_MainJob) FPhase = 5;
    if (FPhase == 5) {
        run(On_5_EndingInit);
        FPhase = 6;
    }
    if (FPhase == 6 && !On_6_EndingJob) FPhase = 7;
    if (FPhase == 7) {
        run(On_7_Destroy);
        FPhase = 8;
        FStop = true;
    }
    if (FPhase == 2 && On_2_TitleJob) FJob = On_2_TitleJob;
    if (FPhase == 4 && On_4_MainJob) FJob = On_4_MainJob;
    if (FPhase == 6 && On_6_EndingJob) FJob = On_6_EndingJob;
    // Left set, this would end FrameLoop after a single frame on every tick.
    FPhaseChanged = false;
    if (!Designing()) FTimer->SetEnabled(true);
    if (failure) std::rethrow_exception(failure);
}

// --- The frame loop -----------------------------------------------------------

void TGW::SleepUntilTick(std::uint32_t tick) const {
    // Sleeps instead of spinning: the same frames, no core kept busy, and a
    // fake clock jumps there at once.
    const std::uint32_t now = GetTickCount();
    // The unsigned difference read as signed survives the wrap of the tick count: tick 5 seen from
    // 0xFFFFFFFB is 10 ms ahead, while a tick already past comes out negative.
    const std::uint32_t left = tick - now;
    if (static_cast<std::int32_t>(left) <= 0) return;
    platform::IClock& clock = platform::Clock();
    clock.SleepUntilUs(clock.MonotonicUs() + static_cast<std::uint64_t>(left) * 1000u);
}

// Bounds one run of FrameLoop so that the message loop gets its turn. Normally that is 2000 ms; a
// button held outside the window ends it after the current frame, and Alt or Tab, tested last,
// sets 500 even then.
bool TGW::TickLimitReached(std::uint32_t elapsed) const {
    std::uint32_t limit = 2000;
    const bool buttonHeld = FLButton || FRButton;
    TForm* parent = Parent();
    const int width = parent ? parent->Width() : Width();
    const int height = parent ? parent->Height() : Height();
    const bool outside = FMousePos.x < 0 || FMousePos.x > width || FMousePos.y < 0 || FMousePos.y > height;
    if (outside && buttonHeld) limit = 0;
    if (GetAsyncKeyState(VK_MENU) || GetAsyncKeyState(VK_TAB)) limit = 500;
    return elapsed > limit;
}

void TGW::ComposeFrame() {
    if (!FScreenMade) MakeScreen();
    // The order is the stacking: background or back colour, then the display list, then the
    // message on top.
    if (!FBGLoaded) {
        ClearScreen();
    } else if (FBG->DrawTileMap(*FMainMap, FScreen, FBGScrollX, FBGScrollY, FScrnWidth, FScrnHeight, 0, 0,
                                FScrnWidth)) {
        Fail("BGのマップデータに不正な値が存在します。\r\n          <停止します>");
    }
    DrawDisplayList();
    DrawMessage();
}

void TGW::FrameLoop(TObject*) {
    if (FStop) return;
    int frames = 0;
    if (FJob) {
        // Starting one frame time back makes the first frame due almost at once instead of a full
        // frame later.
        const std::uint32_t start = GetTickCount() - static_cast<std::uint32_t>(FFrameTime);
        std::uint32_t deadline = start;
        const auto frameTime = static_cast<std::uint32_t>(FFrameTime);
        for (;;) {
            while (GetTickCount() - deadline <= frameTime) SleepUntilTick(deadline + frameTime + 1);
            deadline += frameTime;
            // More than one frame behind, the missed frames are dropped, not rushed through: at 28
            // ms, a deadline of 1028 seen at 1100 moves to 1100.
            if (GetTickCount() - deadline > frameTime) deadline = GetTickCount();
            PollInput();
            FJob(this);
            if (!FScreenMade) MakeScreen();
            // Shows the picture composed in the previous pass, so the time spent composing does
            // not shift the moment of display. What the job has just reserved appears one frame
            // later.
            FlipScreen();
            ++frames;
            ComposeFrame();
            if (FStop || FPhaseChanged || TickLimitReached(GetTickCount() - start)) break;
        }
    }
    // A full run lasts about 2 seconds, so half the count is the rate per second; shorter runs
    // read lower. FFrameTime is not touched, so the pace stays as set.
    FFrmInt = frames / 2;
}

// --- Input ----------------------------------------------------------------------

namespace {

std::int32_t Held(int vk) { return GetAsyncKeyState(vk) != 0 ? -1 : 0; }

}  // namespace

void TGW::PollInput() {
    POINT p{-1, -1};
    // A cursor outside the client area counts as outside the parent.
    if (!platform::GetCursorClientPos(p)) p = POINT{-1, -1};
    FMousePos = p;
    platform::PumpKeyState();
    // Every key is read, so that each one's pressed-since-last-read bit is
    // taken in this poll (an int per key: both keys of a pair are asked).
    auto held = [](int vk) -> int { return platform::TakeKeyState(vk) != 0 ? 1 : 0; };
    const bool down = (held(VK_NUMPAD2) | held(VK_DOWN)) != 0;
    const bool left = (held(VK_NUMPAD4) | held(VK_LEFT)) != 0;
    const bool right = (held(VK_NUMPAD6) | held(VK_RIGHT)) != 0;
    const bool up = (held(VK_NUMPAD8) | held(VK_UP)) != 0;
    const bool lbutton = held(VK_LBUTTON) != 0;
    const bool rbutton = held(VK_RBUTTON) != 0;
    const bool a = (held(VK_SHIFT) | held('Z') | held(VK_SPACE)) != 0 || lbutton;
    const bool b = (held(VK_CONTROL) | held('X') | held(VK_RETURN)) != 0 || rbutton;
    FDown = down ? -1 : 0;
    FLeft = left ? -1 : 0;
    FRight = right ? -1 : 0;
    FUp = up ? -1 : 0;
    FLButton = lbutton ? -1 : 0;
    FRButton = rbutton ? -1 : 0;
    FA = a ? -1 : 0;
    FB = b ? -1 : 0;
    // Counts consecutive polls; GetLastDir compares these to find the newest direction.
    FHoldLeft = left ? FHoldLeft + 1 : 0;
    FHoldRight = right ? FHoldRight + 1 : 0;
    FHoldUp = up ? FHoldUp + 1 : 0;
    FHoldDown = down ? FHoldDown + 1 : 0;
}

int TGW::GetDir9() const {
    if (Held(VK_NUMPAD9)) return 9;
    if (Held(VK_NUMPAD7)) return 7;
    if (Held(VK_NUMPAD3)) return 3;
    if (Held(VK_NUMPAD1)) return 1;
    // Follows the numeric keypad: up and right give 5 + 1 + 3 = 9. Opposite keys cancel out, and
    // the middle 5 is returned as 0.
    const int dir = 5 + (FRight ? 1 : 0) - (FLeft ? 1 : 0) + 3 * (FUp ? 1 : 0) - 3 * (FDown ? 1 : 0);
    return dir == 5 ? 0 : dir;
}

// The smallest hold count belongs to the direction pressed last: right held for 40 polls and up
// for 3 give 8. On a tie the earlier one in the order 2, 8, 4, 6 stays.
int TGW::GetLastDir() const {
    int dir = 0;
    std::int32_t best = 0;
    auto consider = [&](bool isHeld, std::int32_t counter, int d) {
        if (!isHeld || counter <= 0) return;
        if (dir == 0 || counter < best) {
            dir = d;
            best = counter;
        }
    };
    consider(FDown && FHoldDown < 16777216, FHoldDown, 2);
    consider(FUp != 0, FHoldUp, 8);
    consider(FLeft != 0, FHoldLeft, 4);
    consider(FRight != 0, FHoldRight, 6);
    return dir;
}

// Counts calls, not polls, so it must be asked once a frame: a second call in the same frame no
// longer sees the press. The counter starts at 2, so a key already held at the first call does not
// trigger.
int TGW::TrigA() {
    FHoldA = FA ? FHoldA + 1 : 0;
    return FHoldA == 1 ? -1 : 0;
}

int TGW::TrigB() {
    FHoldB = FB ? FHoldB + 1 : 0;
    return FHoldB == 1 ? -1 : 0;
}

// --- The main map -------------------------------------------------------------

int TGW::GetMapCell(std::uint8_t column, std::uint8_t row) const { return (*FMainMap)[BGMapCell(column, row)]; }

// Callers must limit their own counters, since 256 passed as a byte arrives as 0.
void TGW::SetMapCell(std::uint8_t column, std::uint8_t row, int value) {
    (*FMainMap)[BGMapCell(column, row)] = value;
}
