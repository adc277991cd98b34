// The Win32-shaped message layer: windows are handles with a window
// procedure, messages are queued (PostMessage, from any thread) or
// dispatched at once (SendMessage), and window timers are a deadline list
// that the pump checks on the main thread. The SDL event pump plugs in as an
// event source that turns system events into posted messages.
#pragma once

#include <cstdint>

#include "platform/Win32.h"

using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_USERDATA = -21;

namespace platform {

// Supplies system events to the message layer. Poll moves pending events
// into the queue without blocking; Wait blocks until an event arrives or
// timeoutMs passes (UINT32_MAX: no timeout), then does what Poll does; Wake
// ends a Wait from another thread.
class IEventSource {
public:
    virtual ~IEventSource() = default;
    virtual void Poll() = 0;
    virtual void Wait(std::uint32_t timeoutMs) = 0;
    virtual void Wake() = 0;
};

// Installs the event source (nullptr: none). Not owned.
void SetEventSource(IEventSource* source);
IEventSource* GetEventSource();

// Extra default processing that the window layer adds (menus, minimise,
// cursor). Returns true when it handled the message and sets *result.
using DefProcExtension = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT* result);
void SetDefProcExtension(DefProcExtension ext);

// Creates a window handle served by `proc`. Sends WM_CREATE.
HWND CreateMessageWindow(WNDPROC proc, LONG_PTR userData = 0);
// Creates the handle only; the caller sends WM_CREATE when it is ready.
HWND NewWindowHandle(WNDPROC proc, LONG_PTR userData = 0);

// Called for each window as it is destroyed, after WM_NCDESTROY, and with
// nullptr when the whole layer is reset. The window layer keeps its own
// records of windows in step through it.
using WindowDestroyedHook = void (*)(HWND);
void SetWindowDestroyedHook(WindowDestroyedHook hook);

// Posts a message, replacing one of the same window and number still in the
// queue (the pointer's latest position, one pending repaint).
BOOL PostCoalescedMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Milliseconds until the next window timer is due (0 when one is due now,
// UINT32_MAX when none is set).
std::uint32_t NextTimerDelayMs();

// Whether a message is queued (posted messages and quit; not timers).
bool HasQueuedMessages();

// Blocks until a message is queued (also one posted from another thread, as
// for a termination signal), a window timer is due, an event arrives, or the
// clock reaches deadlineUs (Clock().MonotonicUs()), whichever comes first.
// A test's clock is not waited on: it jumps to the deadline.
void WaitMessageUntilUs(std::uint64_t deadlineUs);

// Drops every window, queued message and timer (between tests).
void ResetMessageLayer();

}  // namespace platform

BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until a message arrives; returns 0 for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Blocks until a message is queued, a timer is due or an event arrives.
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
