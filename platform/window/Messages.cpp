/*
 * Implements the Win32 message queue, timers and window procedures on one process-wide State. Any
 * thread may post; the message is queued under the mutex and the waiting side is woken. The main
 * thread polls the event source, takes messages through Take and dispatches them to the window
 * procedure or the timer callback. Timer messages are not stored in the queue but made when a read
 * finds a timer due. The waiting functions may return without a message, so callers look again, as
 * GetMessage does.
 */
#include "platform/window/Messages.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/system/Clock.h"

namespace platform {
namespace {

struct Window {
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    std::uint32_t due;
    TIMERPROC proc;
};

struct State {
    // Not recursive, so it must be released before calling a function that locks it again, such as
    // PostMessage.
    std::mutex mutex;  // guards queue and quit (posted from other threads)
    std::condition_variable posted;
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    // Main-thread only:
    std::map<HWND, Window> windows;
    std::vector<Timer> timers;
    std::uintptr_t nextHandle = 0x100;
    IEventSource* source = nullptr;
    DefProcExtension ext = nullptr;
    WindowDestroyedHook destroyed = nullptr;
};

State& S() {
    static State s;
    return s;
}

// The signed difference keeps the comparison right when the millisecond counter wraps: due
// 0xFFFFFFF0 and now 0x10 differ by 32, so the timer is due. It holds while the two are less than
// 2^31 ms apart, about 24 days.
bool Due(std::uint32_t due, std::uint32_t now) { return static_cast<std::int32_t>(now - due) >= 0; }

// A null hwnd matches every window, and 0, 0 means no message filter.
bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

// Takes the first matching queued message, or a quit, or a due timer.
bool Take(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
            if (Matches(*it, hwnd, lo, hi)) {
                *out = *it;
                if (remove) s.queue.erase(it);
                return true;
            }
        }
        // The quit is a flag looked at after the queue, so matching messages posted before or
        // after it are delivered first. A message filter hides it; a window filter does not.
        if (s.quitPosted && (lo == 0 && hi == 0)) {
            *out = MSG{};
            out->message = WM_QUIT;
            out->wParam = static_cast<WPARAM>(s.quitCode);
            if (remove) s.quitPosted = false;
            return true;
        }
    }
    // Timers come only when nothing else is queued, as on Windows.
    std::uint32_t now = Clock().MonotonicMs();
    for (auto& t : s.timers) {
        if (!Due(t.due, now)) continue;
        MSG m{};
        m.hwnd = t.hwnd;
        m.message = WM_TIMER;
        m.wParam = t.id;
        m.lParam = reinterpret_cast<LPARAM>(t.proc);
        m.time = now;
        if (!Matches(m, hwnd, lo, hi)) continue;
        // Counted from now, not from the missed due time, so a late reader gets one message
        // instead of a burst: with a period of 100 due at 1000 and read at 1350, the next is due
        // at 1450. A peek without removal leaves the timer due.
        if (remove) t.due = now + t.elapse;
        *out = m;
        return true;
    }
    return false;
}

}  // namespace

void SetEventSource(IEventSource* source) { S().source = source; }
IEventSource* GetEventSource() { return S().source; }
void SetDefProcExtension(DefProcExtension ext) { S().ext = ext; }

// Only registers the procedure and sends nothing; CreateMessageWindow adds WM_CREATE.
HWND NewWindowHandle(WNDPROC proc, LONG_PTR userData) {
    State& s = S();
    HWND h = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;  // handles are never reused
    s.windows[h] = Window{proc, userData};
    return h;
}

HWND CreateMessageWindow(WNDPROC proc, LONG_PTR userData) {
    HWND h = NewWindowHandle(proc, userData);
    SendMessage(h, WM_CREATE, 0, 0);
    return h;
}

void SetWindowDestroyedHook(WindowDestroyedHook hook) { S().destroyed = hook; }

// A message of this kind already queued for the window keeps its place and only gets the new
// parameters. Nobody needs waking then, since the queue was not empty.
BOOL PostCoalescedMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto& m : s.queue) {
            if (m.hwnd == hwnd && m.message == msg) {
                m.wParam = wParam;
                m.lParam = lParam;
                return TRUE;
            }
        }
    }
    return PostMessage(hwnd, msg, wParam, lParam);
}

// 0 means a timer is already due and UINT32_MAX that there are none; the waiting functions rely on
// both values.
std::uint32_t NextTimerDelayMs() {
    State& s = S();
    if (s.timers.empty()) return UINT32_MAX;
    std::uint32_t now = Clock().MonotonicMs();
    std::uint32_t best = UINT32_MAX;
    for (auto& t : s.timers) {
        if (Due(t.due, now)) return 0;
        best = std::min(best, t.due - now);
    }
    return best;
}

bool HasQueuedMessages() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.queue.empty() || s.quitPosted;
}

// No WM_DESTROY is sent; the hook gets nullptr once in place of a call per window. The event
// source, the extension, the hook and the handle counter are kept.
void ResetMessageLayer() {
    State& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.queue.clear();
        s.quitPosted = false;
        s.quitCode = 0;
    }
    s.windows.clear();
    s.timers.clear();
    if (s.destroyed) s.destroyed(nullptr);
}

}  // namespace platform

using platform::S;

BOOL IsWindow(HWND hwnd) { return S().windows.count(hwnd) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND hwnd) {
    auto& s = S();
    if (!s.windows.count(hwnd)) return FALSE;
    // Both messages go out while the window is still registered, because SendMessage finds the
    // procedure in that map.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    s.windows.erase(hwnd);
    if (s.destroyed) s.destroyed(hwnd);
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](const platform::Timer& t) { return t.hwnd == hwnd; }),
                   s.timers.end());
    std::lock_guard<std::mutex> lock(s.mutex);
    // Done last, so that messages posted by the handlers or the hook during destruction are
    // dropped too.
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), s.queue.end());
    return TRUE;
}

// Returns the previous value, so a caller that replaces the procedure can pass the old one to
// CallWindowProc. Other indexes change nothing and return 0.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    auto it = S().windows.find(hwnd);
    if (it == S().windows.end()) return 0;
    LONG_PTR old = 0;
    if (index == GWLP_USERDATA) {
        old = it->second.userData;
        it->second.userData = value;
    } else if (index == GWLP_WNDPROC) {
        old = reinterpret_cast<LONG_PTR>(it->second.proc);
        it->second.proc = reinterpret_cast<WNDPROC>(value);
    }
    return old;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    auto it = S().windows.find(hwnd);
    if (it == S().windows.end()) return 0;
    if (index == GWLP_USERDATA) return it->second.userData;
    if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(it->second.proc);
    return 0;
}

// The handle is not checked; a message for an unknown window is queued and comes to nothing in
// SendMessage.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        MSG m{};
        m.hwnd = hwnd;
        m.message = msg;
        m.wParam = wParam;
        m.lParam = lParam;
        s.queue.push_back(m);
    }
    // Two ways of waiting need two wake-ups: the condition variable for waits without an event
    // source, Wake for a wait inside the source.
    s.posted.notify_all();
    if (s.source) s.source->Wake();
    return TRUE;
}

// Runs the procedure at once on the calling thread, past the queue. `it` is not used after the
// call, so the procedure may destroy its own window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto it = S().windows.find(hwnd);
    if (it == S().windows.end() || !it->second.proc) return 0;
    return it->second.proc(hwnd, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    auto& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.quitPosted = true;
        s.quitCode = exitCode;
    }
    s.posted.notify_all();
    if (s.source) s.source->Wake();
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    auto& s = S();
    // Polled before the queue is read, so that what the source posts is seen by this very call.
    if (s.source) s.source->Poll();
    return platform::Take(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    auto& s = S();
    if (s.source) s.source->Poll();
    if (platform::HasQueuedMessages()) return TRUE;
    std::uint32_t delay = platform::NextTimerDelayMs();
    if (delay == 0) return TRUE;
    if (s.source) {
        s.source->Wait(delay);
    } else if (delay != UINT32_MAX) {
        auto& c = platform::Clock();
        c.SleepUntilUs(c.MonotonicUs() + static_cast<std::uint64_t>(delay) * 1000u);
    } else {
        std::unique_lock<std::mutex> lock(s.mutex);
        // The condition is tested under the lock before sleeping, so a message posted just before
        // is not missed, and a spurious wake-up goes back to sleep.
        s.posted.wait(lock, [&] { return !s.queue.empty() || s.quitPosted; });
    }
    return TRUE;
}

void platform::WaitMessageUntilUs(std::uint64_t deadlineUs) {
    auto& s = S();
    if (s.source) s.source->Poll();
    if (platform::HasQueuedMessages()) return;
    auto& c = platform::Clock();
    const std::uint64_t now = c.MonotonicUs();
    if (deadlineUs <= now) return;
    const std::uint32_t timer = platform::NextTimerDelayMs();
    if (timer == 0) return;
    // A timer that comes due earlier shortens the wait. With 5000 us to the deadline and a timer
    // due in 3 ms, it ends after 3000 us.
    if (timer != UINT32_MAX) deadlineUs = std::min(deadlineUs, now + static_cast<std::uint64_t>(timer) * 1000u);
    // With a substituted clock, real-time waits would not match its time, so the whole wait is
    // left to that clock.
    if (&c != &platform::SystemClock()) {
        c.SleepUntilUs(deadlineUs);
        return;
    }
    const std::uint64_t us = deadlineUs - now;
    // With 2500 us left, the source waits at most 2 ms and the function returns early; a caller
    // that needs the exact time calls again for the rest.
    if (s.source) {
        // The source counts whole milliseconds: it wakes no later than the
        // deadline, and the last part of a millisecond is slept.
        if (us >= 1000) s.source->Wait(static_cast<std::uint32_t>(std::min<std::uint64_t>(us / 1000, UINT32_MAX - 1)));
        else c.SleepUntilUs(deadlineUs);
        return;
    }
    std::unique_lock<std::mutex> lock(s.mutex);
    s.posted.wait_for(lock, std::chrono::microseconds(us), [&] { return !s.queue.empty() || s.quitPosted; });
}

// The quit is removed when it is returned as FALSE, so the caller must leave its loop then;
// another call would wait for new messages.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    for (;;) {
        if (PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitMessage();
    }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
    // A timer with a callback bypasses the window procedure, so it works without a window as well.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& s = S();
    if (s.ext) {
        LRESULT r = 0;
        // The extension goes first and, by returning true, replaces the default handling below.
        if (s.ext(hwnd, msg, wParam, lParam, &r)) return r;
    }
    switch (msg) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are used by Windows itself and must be masked off.
        // WM_CLOSE is posted rather than the window destroyed, so its procedure can still refuse.
        if ((wParam & 0xFFF0) == SC_CLOSE) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    auto& s = S();
    std::uint32_t now = platform::Clock().MonotonicMs();
    if (elapseMs < 10) elapseMs = 10;  // USER_TIMER_MINIMUM
    // Setting a timer that exists for the same window and id restarts it with the new period and
    // callback instead of adding a second one.
    for (auto& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapseMs;
            t.due = now + elapseMs;
            t.proc = proc;
            if (s.source) s.source->Wake();
            return id;
        }
    }
    s.timers.push_back(platform::Timer{hwnd, id, elapseMs, now + elapseMs, proc});
    if (s.source) s.source->Wake();
    return id ? id : 1;
}

// As ticks are not stored in the queue, a killed timer leaves none behind. TRUE means there was
// such a timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& s = S();
    auto before = s.timers.size();
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                  [&](const platform::Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                   s.timers.end());
    return before != s.timers.size() ? TRUE : FALSE;
}
