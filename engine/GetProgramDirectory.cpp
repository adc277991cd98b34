#include "GetProgramDirectory.h"

#include "platform/files/Paths.h"

// The folder of the running executable, not a folder taken from the
// command line: on this system the command line need not name the program
// file at all.
std::string GetProgramDirectory() { return platform::ProgramDirectory(); }
