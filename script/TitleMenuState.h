// The program-wide data of the custom title menu: its variable table, the
// menu whose set-up ran last (the calculator's "cnt" and "ID" read it), and
// the drawing state that every statement of every area, frame and menu
// shares (last position, end point, colour, text size, clear colour).
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CScene_CustomTitleMenu;

// Name (CP932 bytes) -> value. Emptied by every menu's set-up.
using TitleMenuVariableTable = std::map<std::string, std::int32_t>;
TitleMenuVariableTable& GetTitleMenuVariables();

// All 0 at program start and kept from then on; red, green and blue are
// kept within 0 to 255.
struct TitleMenuDrawState {
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t size = 0;
    std::int32_t clearColor = 0;
};
TitleMenuDrawState& GetTitleMenuDrawState();

// The menu whose OnInit ran last; null before the first and once that menu
// is gone.
CScene_CustomTitleMenu* GetRunningTitleMenu();
void SetRunningTitleMenu(CScene_CustomTitleMenu* menu);
