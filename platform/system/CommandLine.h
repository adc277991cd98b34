// The program's command line in the Windows form the engine parses: the
// program path in double quotes, CP932, with backslashes, e.g.
// "\home\me\game\game.exe". Built from the program folder.
#pragma once

const char* GetCommandLineA();
