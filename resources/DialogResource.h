// Dialog descriptions as data: the version dialog IDD_VERSION that the
// "バージョン情報" command shows. Positions and sizes are dialog units
// (a quarter of the font's average character width across, an eighth of
// its height down), as in a resource script.
#pragma once

#include <span>

namespace resources {

struct DialogItem {
    enum class Kind { Icon, Text, EtchedRule, Button };
    Kind kind = Kind::Text;
    int id = -1;                // control id (IDOK for the OK button, -1 for statics)
    int x = 0, y = 0, width = 0, height = 0;
    const char* text = nullptr; // CP932; for an icon its resource name
    bool isDefault = false;     // the default push button
};

struct DialogTemplate {
    int id = 0;
    const char* title = nullptr;  // CP932
    const char* face = nullptr;   // CP932
    int pointSize = 9;
    int width = 0, height = 0;
    std::span<const DialogItem> items;
};

// The description of a dialog id, or null.
const DialogTemplate* FindDialog(int dialogId);

}  // namespace resources
