// Records every message box and answers from a script: each box takes the
// next scripted answer, or its default button when the script is used up.
// Installed for its lifetime.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/window/Dialog.h"

namespace testsupport {

struct RecordedBox {
    std::string text;     // CP932
    std::string caption;  // CP932
    UINT flags;
    int answer;
};

class DialogRecorder : public platform::IDialogService {
public:
    DialogRecorder();
    ~DialogRecorder() override;

    void Answer(int id) { m_script.push_back(id); }
    int Show(HWND owner, const std::string& text, const std::string& caption, UINT flags) override;

    const std::vector<RecordedBox>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    std::deque<int> m_script;
    std::vector<RecordedBox> m_boxes;
};

}  // namespace testsupport
