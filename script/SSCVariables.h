// The scene-script variable table: one table of the program from a
// variable name (CP932 bytes) to a signed 32-bit value, shared by every
// scripter and every statement calculator of a run. A root scripter empties
// it when it starts; otherwise entries live for the whole run.
#pragma once

#include <map>
#include <string>

using SSCVariableTable = std::map<std::string, int>;

SSCVariableTable& GetSSCVariables();
