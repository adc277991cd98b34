// The application's buffer for composed error texts: the stop text of the
// main loop and the system-error text of the program entry are formatted
// into it before they are shown.
#pragma once

constexpr int kErrorTextSize = 4096;
char* ErrorText();
