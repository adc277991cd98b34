/*
 * Builds the quoted program path from the program folder, with "./" when the folder cannot be
 * converted.
 */
#include "platform/system/CommandLine.h"

#include <string>

#include "platform/files/Encoding.h"
#include "platform/files/ProgramFolder.h"

const char* GetCommandLineA() {
    // Static so that the returned pointer outlives the call; the next call rewrites it.
    static std::string line;
    std::string folder;
    if (!platform::Utf8ToCp932(platform::ProgramFolderUtf8(), folder)) folder = "./";
    for (auto& c : folder)
        if (c == '/') c = '\\';
    line = "\"" + folder + "game.exe\"";
    return line.c_str();
}
