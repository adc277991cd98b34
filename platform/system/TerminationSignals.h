// Ending from outside: a termination signal (SIGTERM, SIGINT, SIGHUP: a
// session logout, kill, Ctrl+C in a terminal) cannot wait for an answer
// nobody can give. For the watch's lifetime each such signal sets the quit
// flag (AppState.h), so that the close question is not asked and message
// boxes answer with their default button, and a close request (WM_CLOSE) is
// posted to the target window, so that the program ends in order.
//
// The handler itself only sets the flag and writes one byte to a pipe; a
// watcher thread posts the message, since posting is not signal-safe.
#pragma once

#include "platform/Win32.h"

namespace platform {

class TerminationWatch {
public:
    TerminationWatch();
    // Restores the actions that were in place before.
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // The window that receives WM_CLOSE (nullptr: none yet). When a signal
    // came before there was a window, the request is posted now.
    void SetTarget(HWND window);

private:
    bool m_installed = false;
};

}  // namespace platform
