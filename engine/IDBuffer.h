// A small fixed-capacity lookup table of keys and values, searched from the
// first entry: the game font's tables from characters to glyph cells.
#pragma once

#include <vector>

template <typename Key, typename Value>
class IDBuffer {
public:
    // New, empty arrays of `capacity` entries; capacity - 1 of them usable.
    void Init(int capacity) {
        const int n = capacity > 0 ? capacity : 0;
        m_count = 0;
        m_limit = n - 1;
        m_keys.assign(static_cast<std::size_t>(n), Key{});
        m_values.assign(static_cast<std::size_t>(n), Value{});
    }

    // Appends an entry. A full table throws the message text
    // "IDBuffer<T,T> overflow" (a character pointer). No duplicate check:
    // a key added twice keeps its first value.
    void Add(Key key, Value value) {
        if (m_count >= m_limit) throw "IDBuffer<T,T> overflow";
        m_keys[static_cast<std::size_t>(m_count)] = key;
        m_values[static_cast<std::size_t>(m_count)] = value;
        ++m_count;
    }

    // The value of the first entry with this key.
    bool Find(Key key, Value& value) const {
        for (int i = 0; i < m_count; ++i)
            if (m_keys[static_cast<std::size_t>(i)] == key) {
                value = m_values[static_cast<std::size_t>(i)];
                return true;
            }
        return false;
    }

    int GetCount() const { return m_count; }
    int GetLimit() const { return m_limit; }

private:
    int m_count = 0;
    int m_limit = -1;  // capacity - 1
    std::vector<Key> m_keys;
    std::vector<Value> m_values;
};
