/*
 * Keeps named texts in a string table: Load appends entries parsed by constfile::Read, and the
 * getters all look them up through Find. Loading does not clear the table first, so several files
 * can add to it.
 */
#include "CSystemConstTable.h"

#include "ConstantFile.h"
#include "engine/SvCalc.h"

// The qualified call states that a derived override does not run here; the destructor does the
// same.
CSystemConstTable::CSystemConstTable() { CSystemConstTable::Clear(); }

CSystemConstTable::~CSystemConstTable() { CSystemConstTable::Free(); }

void CSystemConstTable::Clear() { m_table.Clear(); }

void CSystemConstTable::Free() { m_table.Free(); }

int CSystemConstTable::Load(const char* path, const char* area) {
    return constfile::Read(path, area, kLineLimit, [this](const std::string& name, const std::string& value) {
        // A nonzero result from Add ends the reading at that line.
        return m_table.Add(name.c_str(), value.c_str()) == 0 ? constfile::kOk : constfile::kTableFull;
    });
}

const char* CSystemConstTable::FindExact(const char* name) const {
    return m_table.GetValue(m_table.Find(name, true));
}

const char* CSystemConstTable::Find(const char* name) const {
    if (!name || !*name) return nullptr;
    return FindExact(name);
}

const char* CSystemConstTable::GetString(const char* name) const {
    const char* value = Find(name);
    return value ? value : "";
}

bool CSystemConstTable::Exists(const char* name) const { return Find(name) != nullptr; }

int CSystemConstTable::GetInt(const char* name, int def) const {
    const char* value = Find(name);
    // Only a missing name gives def; a value present without a number gives 0.
    if (!value) return def;
    SvCalc calc;
    return calc.Evaluate(value);
}
