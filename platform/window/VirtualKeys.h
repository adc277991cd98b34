// Translation of SDL keys into Win32 virtual-key codes, shared by the
// message pump (WM_KEYDOWN) and the key-state table.
#pragma once

namespace platform {

// sdlScancode and sdlKeycode are SDL_Scancode and SDL_Keycode values.
// Returns 0 for keys without a virtual-key code. The keypad digits give
// VK_NUMPAD0-9 whatever NumLock says; left and right Shift, Ctrl and Alt
// give their own codes (VK_LSHIFT ...), which callers fold into VK_SHIFT,
// VK_CONTROL and VK_MENU.
int VirtualKeyFromSdl(int sdlScancode, int sdlKeycode);

// VK_LSHIFT/VK_RSHIFT -> VK_SHIFT, and likewise for Ctrl and Alt; others unchanged.
int GenericVirtualKey(int vk);

}  // namespace platform
