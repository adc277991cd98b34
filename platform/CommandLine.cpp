/*
 * Returns the program folder plus game.exe as a quoted CP932 path; the static string keeps the
 * returned pointer valid.
 */
#include "CommandLine.h"

#include <string>

#include "Encoding.h"
#include "ProgramFolder.h"

const char* GetCommandLineA() {
    static std::string line;
    std::string folder;
    if (!platform::Utf8ToCp932(platform::ProgramFolderUtf8(), folder)) folder = "./";
    for (auto& c : folder)
        if (c == '/') c = '\\';
    line = "\"" + folder + "game.exe\"";
    return line.c_str();
}
