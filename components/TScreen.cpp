/*
 * Answers questions about screen, pointer and keys from the window layer and keeps no state of its
 * own.
 */
#include "components/TScreen.h"

#include "platform/window/Cursor.h"
#include "platform/window/KeyState.h"
#include "platform/window/Window.h"

int Screen::Width() { return GetSystemMetrics(SM_CXSCREEN); }
int Screen::Height() { return GetSystemMetrics(SM_CYSCREEN); }

bool Mouse::CursorPos(POINT& point) { return platform::GetCursorClientPos(point); }

// The mask drops the low bits, which do not tell whether the key is down.
bool KeyHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
