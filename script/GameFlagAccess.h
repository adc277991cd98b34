// Game flags by their script names, for the script scenes (the scene
// scripts and the custom title menu): "F" followed by exactly three digits.
// The flags are those of the running game (CMyApp::GetGameState); only
// F000 to F900 exist, and only while a game runs. The other numbers, and
// every flag while no game runs, read 0 and ignore writes, so that a script
// run from outside a game cannot reach memory that is not there.
#pragma once

// True when the bytes are "F" and three digits; number receives the digits'
// value (0 to 999).
bool ParseGameFlagName(const char* name, int length, int& number);
// The flag's value, or 0 when there is no such flag now.
int ReadGameFlag(int number);
// Sets the flag; nothing when there is no such flag now.
void WriteGameFlag(int number, int value);
