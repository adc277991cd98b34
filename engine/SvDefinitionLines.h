// The line loop of the definition files (the "Cell" area of cell groups,
// the "GameFont" area of game fonts): lines of at most 511 bytes, comments
// cut at ";" and "//", blank lines skipped, a line counter for the error box.
#pragma once

#include <functional>
#include <string>

#include "SvTextReader.h"

// The error record a definition-file loader throws: one message (CP932).
struct SvDefinitionError {
    std::string message;
};

class SvDefinitionLines {
public:
    // The bytes a line is read into; longer lines are cut there and the
    // rest of such a line is ignored.
    static constexpr int kLineBuffer = 512;

    explicit SvDefinitionLines(const char* areaName) : m_area(areaName ? areaName : "") {}

    // Calls onLine with a reader set on each line of the area body that
    // holds something after its comment is cut and its blanks skipped. The
    // rest of the header line (where the body starts) is line 1.
    void Read(const char* body, int length, const std::function<void(SvTextReader& line)>& onLine);

    // Runs a loader: an SvDefinitionError it throws is shown in the box
    // (GetLine() is 0 before the first line) and gives false; other
    // exceptions pass to the caller.
    bool Run(const std::function<void(SvDefinitionLines& lines)>& load);

    int GetLine() const { return m_line; }
    const std::string& GetArea() const { return m_area; }

    // The box: no owner, caption "cell Data", stop icon, this text.
    static std::string BoxText(const std::string& message, const std::string& area, int line);
    static void ShowError(const std::string& message, const std::string& area, int line);

private:
    std::string m_area;
    int m_line = 0;
};
