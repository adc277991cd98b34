/*
 * Holds the menu's shared data; both tables are built on first use.
 */
#include "TitleMenuState.h"

namespace {
// Not owned: it must be reset before the menu is destroyed.
CScene_CustomTitleMenu* g_running = nullptr;
}

TitleMenuVariableTable& GetTitleMenuVariables() {
    static TitleMenuVariableTable table;
    return table;
}

TitleMenuDrawState& GetTitleMenuDrawState() {
    static TitleMenuDrawState state;
    return state;
}

CScene_CustomTitleMenu* GetRunningTitleMenu() { return g_running; }
void SetRunningTitleMenu(CScene_CustomTitleMenu* menu) { g_running = menu; }
