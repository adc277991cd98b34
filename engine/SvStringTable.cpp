#include "SvStringTable.h"

#include <cstring>

namespace {
// Each copy keeps 49 bytes to spare after its terminator, as the stored
// texts always have.
constexpr std::size_t kSpare = 49;

std::unique_ptr<char[]> Copy(const char* text, std::size_t length) {
    auto copy = std::make_unique<char[]>(length + 1 + kSpare);  // zero-filled
    std::memcpy(copy.get(), text, length);
    return copy;
}
}  // namespace

SvStringTable::SvStringTable() { Clear(); }

SvStringTable::~SvStringTable() { Free(); }

bool SvStringTable::Init() { return Clear(); }

void SvStringTable::Release() { Free(); }

bool SvStringTable::Clear() {
    // The entries own their texts, so emptying them also releases them:
    // clearing a used table loses nothing and leaks nothing.
    for (Entry& e : m_entries) e = Entry{};
    m_count = 0;
    return true;
}

void SvStringTable::Free() {
    for (int i = 0; i < m_count; ++i) m_entries[i] = Entry{};
    m_count = 0;
}

int SvStringTable::Add(const char* key, const char* value) {
    if (m_count >= kCapacity) return -1;
    if (!key) key = "";
    if (!value) value = "";
    Entry& e = m_entries[m_count];
    std::size_t keyLength = std::strlen(key);
    e.keyLength = static_cast<std::uint32_t>(keyLength);
    e.key = Copy(key, keyLength);
    e.value = Copy(value, std::strlen(value));
    ++m_count;
    return 0;
}

int SvStringTable::Find(const char* text, bool exact) const {
    if (!text) return -1;
    for (int i = 0; i < m_count; ++i) {
        const char* key = m_entries[i].key.get();
        bool match = exact ? std::strcmp(key, text) == 0 : IsPrefix(text, key);
        if (match) return i;
    }
    return -1;
}

const char* SvStringTable::GetValue(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    return m_entries[index].value.get();
}

const char* SvStringTable::GetKey(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    return m_entries[index].key.get();
}

bool SvStringTable::IsPrefix(const char* text, const char* key) {
    if (!key) return true;
    if (!text) return *key == '\0';
    // strncmp stops at the end of a shorter text, which then mismatches.
    return std::strncmp(text, key, std::strlen(key)) == 0;
}
