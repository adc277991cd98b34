// Records every line of the application's trace log (CSystemApp::Log),
// which a player's run writes nowhere. Installed for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DebugLog.h"

namespace testsupport {

class LogRecorder : public platform::IDebugLog {
public:
    LogRecorder() { platform::SetDebugLog(this); }
    ~LogRecorder() override { platform::SetDebugLog(nullptr); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void Write(const char* text, int length) override { lines.emplace_back(text, static_cast<std::size_t>(length)); }
    bool Contains(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace testsupport
