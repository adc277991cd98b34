/*
 * Walks a definition area line by line, handing a callback what is left of each line once comments
 * are cut. Run wraps a loader; an SvDefinitionError thrown inside Read's callback unwinds to Run,
 * which reports it with the line count reached.
 */
#include "SvDefinitionLines.h"

#include <cstring>

#include "platform/window/Dialog.h"

void SvDefinitionLines::Read(const char* body, int length, const std::function<void(SvTextReader& line)>& onLine) {
    SvTextReader area(body, length);
    char buffer[kLineBuffer];
    while (!area.IsEnd()) {
        const int result = area.ReadLine(buffer, kLineBuffer);
        // Counted before the callback and for blank lines too, so an error names the line being
        // parsed; a second Read continues the count.
        ++m_line;
        // A line longer than the buffer: its rest is no line of its own.
        if (result == 20 && !area.IsEnd()) area.NextLine();

        size_t n = std::strlen(buffer);
        for (size_t i = 0; i < n; ++i) {
            // The first marker wins, even inside quotes: "ab // c" gives n = 3, while a single "/"
            // stays text.
            if (buffer[i] == ';' || (buffer[i] == '/' && i + 1 < n && buffer[i + 1] == '/')) {
                n = i;
                break;
            }
        }
        SvTextReader line(buffer, static_cast<int>(n));
        if (line.SkipBlanks()) continue;
        onLine(line);
    }
}

bool SvDefinitionLines::Run(const std::function<void(SvDefinitionLines& lines)>& load) {
    try {
        load(*this);
        return true;
    } catch (const SvDefinitionError& e) {
        ShowError(e.message, m_area, m_line);
        return false;
    }
}

std::string SvDefinitionLines::BoxText(const std::string& message, const std::string& area, int line) {
    return message + "\n\n  Area:\"" + area + "\"\n  Line:" + std::to_string(line);
}

void SvDefinitionLines::ShowError(const std::string& message, const std::string& area, int line) {
    MessageBoxA(nullptr, BoxText(message, area, line).c_str(), "cell Data", MB_OK | MB_ICONHAND);
}
