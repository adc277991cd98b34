/*
 * One static buffer, zero at start, shared by all callers.
 */
#include "ErrorText.h"

namespace {
char g_errorText[kErrorTextSize];
}

char* ErrorText() { return g_errorText; }
