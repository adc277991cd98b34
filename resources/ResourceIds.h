// The numbers of the program's resources: the two menus, the version
// dialog, the icons and every command of the window menu. Commands arrive
// as WM_COMMAND with these ids in the low word of wParam.
#pragma once

namespace resources {

// Menus.
constexpr int IDR_MENU_SYSTEM = 101;  // attached to the main window at start
constexpr int IDR_MENU_HIDDEN = 102;  // never shown; its frame-rate commands are served all the same

// Dialog and icons.
constexpr int IDD_VERSION = 103;
constexpr int IDI_ICON1 = 104;
constexpr int IDI_ICON2 = 105;

// Commands of menu 101.
constexpr unsigned ID_EXIT = 40001;
constexpr unsigned ID_MENU_NORMAL = 40010;
constexpr unsigned ID_MENU_AUTOHIDE = 40011;
constexpr unsigned ID_MENU_POPUP = 40012;
constexpr unsigned ID_JOYPAD_ON = 40013;
constexpr unsigned ID_JOYPAD_OFF = 40014;
constexpr unsigned ID_FULLSCREEN = 40015;
constexpr unsigned ID_WINDOWMODE = 40016;
constexpr unsigned ID_SAVER_ALLOW = 40017;
constexpr unsigned ID_SAVER_BLOCK = 40018;
constexpr unsigned ID_DIRECTDRAW = 40019;
constexpr unsigned ID_DIRECTSOUND = 40020;
constexpr unsigned ID_CDDA = 40021;
constexpr unsigned ID_DRAW_NORMAL = 40030;
constexpr unsigned ID_DRAW_HALF = 40031;
constexpr unsigned ID_VSYNC = 40032;
constexpr unsigned ID_VSYNC_WINDOW = 40033;
constexpr unsigned ID_VSYNC_CONIO = 40034;
constexpr unsigned ID_VSYNC_IDD2 = 40035;
constexpr unsigned ID_RESET = 40039;
constexpr unsigned ID_VERSION = 40040;

// Commands of menu 102: a placeholder popup and the frame rates.
constexpr unsigned ID_UNUSED_FIRST = 40023;
constexpr unsigned ID_UNUSED_LAST = 40026;
constexpr unsigned ID_FPS_60 = 40005;
constexpr unsigned ID_FPS_45 = 40004;
constexpr unsigned ID_FPS_30 = 40003;
constexpr unsigned ID_FPS_20 = 40027;
constexpr unsigned ID_FPS_15 = 40002;
constexpr unsigned ID_FPS_10 = 40006;
constexpr unsigned ID_FPS_5 = 40007;
constexpr unsigned ID_FPS_1 = 40028;

}  // namespace resources
