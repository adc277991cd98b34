// The program's trace log (the texts the application's Log is given). A
// player's run writes it nowhere; tests install a listener that sees each
// line, so that a scene's trace can be checked without a mock of the
// application.
#pragma once

namespace platform {

class IDebugLog {
public:
    virtual ~IDebugLog() = default;
    // `length` bytes of CP932 text (no terminator needed).
    virtual void Write(const char* text, int length) = 0;
};

// Hands the text to the installed listener; nothing without one.
void WriteDebugLog(const char* text, int length);
// Installs a listener (nullptr: the log goes nowhere again). Not owned.
void SetDebugLog(IDebugLog* log);

}  // namespace platform
