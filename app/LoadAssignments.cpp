/*
 * Passes constfile::Read a callback that stores each pair by name and answers kOk.
 */
#include "LoadAssignments.h"

#include "ConstantFile.h"

int LoadAssignments(AssignmentTable& table, const char* path, const char* area) {
    return constfile::Read(path, area, kAssignmentLineLimit, [&table](const std::string& name, const std::string& value) {
        table[name] = value;
        return constfile::kOk;
    });
}
