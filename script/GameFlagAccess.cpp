/*
 * Turns a flag name into a number and reads or writes that flag. Both accesses go through FlagOf,
 * which asks for the running game on each call, so no pointer is kept after a game ends.
 */
#include "GameFlagAccess.h"

#include "app/CMyApp.h"
#include "app/GetMyApp.h"
#include "gameplay/Scene_GameMain.h"

namespace {

// The flag of the running game, or null.
Scene_GameMain::int32* FlagOf(int number) {
    // The parser lets F999 through; this range check stops it.
    if (number < 0 || number >= Scene_GameMain::kFlagCount) return nullptr;
    Scene_GameMain* game = GetMyApp().GetGameState();
    if (!game) return nullptr;
    return &game->Flag[number];
}

}  // namespace

bool ParseGameFlagName(const char* name, int length, int& number) {
    if (!name || length != 4 || name[0] != 'F') return false;
    int n = 0;
    for (int i = 1; i < 4; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        n = n * 10 + (name[i] - '0');
    }
    // Written only on success; a failed parse leaves number alone.
    number = n;
    return true;
}

int ReadGameFlag(int number) {
    const Scene_GameMain::int32* flag = FlagOf(number);
    return flag ? *flag : 0;
}

void WriteGameFlag(int number, int value) {
    if (Scene_GameMain::int32* flag = FlagOf(number)) *flag = value;
}
