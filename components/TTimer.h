// A timer on the window timers of the message loop. Its handler is never
// re-entered: ticks that fall due while the handler or a modal dialog runs
// are dropped, not queued.
#pragma once

#include "components/TComponent.h"
#include "platform/Win32.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return FInterval; }
    // Milliseconds; 0 stops the ticks.
    void SetInterval(unsigned interval);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler);

    // One tick as the message loop delivers it.
    void Timer();

private:
    void UpdateTimer();
    static LRESULT TimerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
    HWND FWindow = nullptr;
    bool FInHandler = false;
};
