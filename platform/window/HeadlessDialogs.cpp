/*
 * Prints the box as UTF-8, flushes it at once, and leaves the choice of answer to DefaultButton;
 * the owner is ignored.
 */
#include "platform/window/HeadlessDialogs.h"

#include <cstdio>

#include "platform/files/Encoding.h"

int HeadlessDialogs::Show(HWND, const std::string& text, const std::string& caption, UINT flags) {
    std::fprintf(stderr, "[%s] %s\n", platform::Cp932ToUtf8Lossy(caption).c_str(),
                 platform::Cp932ToUtf8Lossy(text).c_str());
    std::fflush(stderr);
    return platform::DefaultButton(flags);
}
