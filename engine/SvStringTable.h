// A table of up to 512 key and value texts in the order they were added,
// searched by exact key or by key prefix: the store behind the system
// constants.
#pragma once

#include <cstdint>
#include <memory>

class SvStringTable {
public:
    static constexpr int kCapacity = 512;

    SvStringTable();
    virtual ~SvStringTable();
    SvStringTable(const SvStringTable&) = delete;
    SvStringTable& operator=(const SvStringTable&) = delete;

    virtual bool Init();
    virtual void Release();

    // Empties the table for new use.
    bool Clear();
    // Frees every key and value; the count becomes 0.
    void Free();
    // Stores copies of key and value in the next entry: 0, or -1 when all
    // 512 entries are in use (the entry is refused).
    int Add(const char* key, const char* value);
    // Index of the first entry whose key equals text (exact) or is a prefix
    // of text (not exact); -1 when none.
    int Find(const char* text, bool exact) const;
    // The value of an entry; null for an index outside the entries in use.
    const char* GetValue(int index) const;
    const char* GetKey(int index) const;
    int GetCount() const { return m_count; }

    static bool IsPrefix(const char* text, const char* key);

private:
    struct Entry {
        std::uint32_t keyLength = 0;
        std::unique_ptr<char[]> key;
        std::unique_ptr<char[]> value;
    };

    Entry m_entries[kCapacity];
    int m_count = 0;
};
