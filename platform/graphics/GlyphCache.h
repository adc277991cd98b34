// Bounded least-recently-used caches of the text service: rendered glyph
// coverage and glyph advances. The typewriter redraws its whole text every
// frame and the staff roll changes size and angle every frame, so glyphs are
// rendered once and reused, and the oldest uses are dropped past the limit.
// Used only under TextLock().
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace platform {

// What identifies a rendered glyph: the face, its pixel sizes, the angle,
// the rendering flags and the glyph index.
struct GlyphKey {
    std::uint32_t glyph = 0;
    std::uint16_t xppem = 0;
    std::uint16_t yppem = 0;
    std::uint16_t angle = 0;  // tenths of a degree, 0-3599
    std::uint8_t face = 0;
    std::uint8_t flags = 0;   // kGlyph* bits

    bool operator==(const GlyphKey&) const = default;
};
constexpr std::uint8_t kGlyphMono = 1;
constexpr std::uint8_t kGlyphBold = 2;
constexpr std::uint8_t kGlyphItalic = 4;

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        std::uint64_t a = (static_cast<std::uint64_t>(k.glyph) << 32) | (static_cast<std::uint64_t>(k.xppem) << 16) | k.yppem;
        std::uint64_t b = (static_cast<std::uint64_t>(k.angle) << 16) | (static_cast<std::uint64_t>(k.face) << 8) | k.flags;
        std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A rendered glyph: 8-bit coverage rows (0 none, 255 full), placed relative
// to the pen position on the baseline, y growing downwards.
struct GlyphBitmap {
    int left = 0;    // column of the first coverage column, from the pen
    int top = 0;     // row of the first coverage row, from the baseline (negative: above)
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height
};

template <typename Value>
class LruCache {
public:
    explicit LruCache(std::size_t limit) : m_limit(limit) {}

    // The cached value, made the most recent use; null when missing.
    Value* Find(const GlyphKey& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return &it->second->value;
    }

    // Adds a value (the key must be missing) and drops the oldest past the
    // limit. Returns the stored value.
    Value& Add(const GlyphKey& key, Value value, std::size_t bytes) {
        ++m_misses;
        m_order.push_front(Entry{key, std::move(value), bytes});
        m_index.emplace(key, m_order.begin());
        m_bytes += bytes;
        Trim();
        return m_order.front().value;
    }

    void SetLimit(std::size_t limit, std::size_t byteLimit) {
        m_limit = limit;
        m_byteLimit = byteLimit;
        Trim();
    }
    void Clear() {
        m_order.clear();
        m_index.clear();
        m_bytes = 0;
    }
    std::size_t Size() const { return m_index.size(); }
    std::size_t Misses() const { return m_misses; }

private:
    void Trim() {
        // The newest entry always stays, even when it alone is over the limits.
        while (m_order.size() > 1 && (m_order.size() > m_limit || m_bytes > m_byteLimit)) {
            m_bytes -= m_order.back().bytes;
            m_index.erase(m_order.back().key);
            m_order.pop_back();
        }
    }

    struct Entry {
        GlyphKey key;
        Value value;
        std::size_t bytes;
    };
    std::size_t m_limit;
    std::size_t m_byteLimit = 32u << 20;
    std::size_t m_bytes = 0;
    std::size_t m_misses = 0;
    std::list<Entry> m_order;  // most recent first
    std::unordered_map<GlyphKey, typename std::list<Entry>::iterator, GlyphKeyHash> m_index;
};

}  // namespace platform
