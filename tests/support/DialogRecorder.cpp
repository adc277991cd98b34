/*
 * Answers message boxes at once, from the queued script or the flags, and logs each with the
 * answer it got.
 */
#include "DialogRecorder.h"

namespace testsupport {

DialogRecorder::DialogRecorder() { platform::SetDialogService(this); }

DialogRecorder::~DialogRecorder() { platform::SetDialogService(nullptr); }

int DialogRecorder::Show(HWND, const std::string& text, const std::string& caption, UINT flags) {
    // Used only when the script is empty; otherwise the oldest queued id replaces it, whatever
    // buttons the flags offer.
    int answer = platform::DefaultButton(flags);
    if (!m_script.empty()) {
        answer = m_script.front();
        m_script.pop_front();
    }
    m_boxes.push_back(RecordedBox{text, caption, flags, answer});
    return answer;
}

}  // namespace testsupport
