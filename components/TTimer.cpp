/*
 * Runs a handler periodically from the WM_TIMER messages of a message window the timer owns. The
 * setters store their value and call UpdateTimer, which restarts or stops the window timer.
 * TimerProc passes each tick to Timer, which decides whether the handler runs.
 */
#include "components/TTimer.h"

#include "components/Dialogs.h"
#include "components/TApplication.h"
#include "platform/window/Messages.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FWindow = platform::CreateMessageWindow(&TTimer::TimerProc, reinterpret_cast<LONG_PTR>(this));
}

TTimer::~TTimer() {
    if (FWindow) {
        KillTimer(FWindow, 1);
        SetWindowLongPtr(FWindow, GWLP_USERDATA, 0);
        DestroyWindow(FWindow);
    }
}

void TTimer::SetEnabled(bool enabled) {
    if (FEnabled == enabled) return;
    FEnabled = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned interval) {
    if (FInterval == interval) return;
    FInterval = interval;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = std::move(handler);
    // Function objects cannot be compared, so each call restarts the interval, even with the same
    // handler.
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (!FWindow) return;
    // Stopped first, so a change begins a full new interval and an unmet condition below leaves no
    // timer running.
    KillTimer(FWindow, 1);
    if (FEnabled && FInterval > 0 && FOnTimer) SetTimer(FWindow, 1, FInterval, nullptr);
}

void TTimer::Timer() {
    // A tick may already be under way when the timer is disabled or loses its handler, so both are
    // checked again.
    if (FInHandler || ModalDepth() > 0 || !FEnabled || !FOnTimer) return;
    FInHandler = true;
    // A copy: the handler may replace itself.
    const TNotifyEvent handler = FOnTimer;
    TApplication::Guard([&] { handler(this); });
    FInHandler = false;
}

LRESULT TTimer::TimerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        auto* self = reinterpret_cast<TTimer*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (self) self->Timer();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
