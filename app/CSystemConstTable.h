// The system constants: at most 512 named texts read from NAME = VALUE
// lines, asked for as text, for existence or as one number literal. The
// application keeps one for Orv.cfg; the playing scene keeps its own for
// its start and assignment files.
#pragma once

#include "engine/SvStringTable.h"

class CSystemConstTable {
public:
    CSystemConstTable();
    virtual ~CSystemConstTable();
    CSystemConstTable(const CSystemConstTable&) = delete;
    CSystemConstTable& operator=(const CSystemConstTable&) = delete;

    // Empties every entry for new use.
    virtual void Clear();
    // Releases every name and value; the count becomes 0.
    virtual void Free();

    // Appends the constants of the file (a full path) or of its area:
    // 0 success, 3 no file name, 4 the file cannot be read, 5 no such area,
    // 6 a line without "=", 7 nothing behind the "=", -2 the table is full.
    // Loading stops at the first error; the entries before it stay.
    int Load(const char* path, const char* area);

    // The value whose name equals the text exactly, or null.
    const char* FindExact(const char* name) const;
    // Null for a missing or empty name, else FindExact.
    const char* Find(const char* name) const;
    // The value, or "" when missing.
    const char* GetString(const char* name) const;
    bool Exists(const char* name) const;
    // The value read as one literal (sign, decimal or 0x hexadecimal; a value
    // that does not begin with a number gives 0); def when missing.
    int GetInt(const char* name, int def) const;

    int GetCount() const { return m_table.GetCount(); }

    // Lines, names and values hold at most this many bytes.
    static constexpr int kLineLimit = 511;

private:
    SvStringTable m_table;
};
