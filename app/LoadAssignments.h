// Reads NAME = VALUE lines into an ordered map: the realm files. A later
// line or file sets the entry of the same name anew; the map is never
// emptied here, so the entries of earlier files stay.
#pragma once

#include <map>
#include <string>

using AssignmentTable = std::map<std::string, std::string>;

// Lines hold at most this many bytes.
constexpr int kAssignmentLineLimit = 8191;

// The result codes of CSystemConstTable::Load, without -2.
int LoadAssignments(AssignmentTable& table, const char* path, const char* area);
