// BMPCopy: the engine's one blitter. Every sprite, tile, layer and text
// buffer of every frame passes through here, so each pair of depths and
// each mode is its own loop over raw rows: row pointers computed once, no
// per-pixel calls, no allocation.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SvDIB.h"
#include "platform/window/Dialog.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool g_notice16Armed = true;  // "BMPCopy 16->n", once per run
bool g_noticeArmed = true;    // "BMPCopy %d->%d", once per run

// One copy job: `w` x `h` pixels; row steps are negative because the rows
// are stored bottom-up and the job runs from the top row down.
struct Job {
    const BYTE* src;
    std::ptrdiff_t srcStep;
    BYTE* dst;
    std::ptrdiff_t dstStep;
    int w;
    int h;
    const RGBQUAD* pal;
    unsigned keyIndex;  // 8-bit sources
    DWORD keyBGR;       // deeper sources: blue | green << 8 | red << 16
    unsigned op;        // clamped opacity 0-128
};

inline DWORD PalBGR(const RGBQUAD* pal, unsigned i) {
    const RGBQUAD& q = pal[i];
    return q.rgbBlue | (static_cast<DWORD>(q.rgbGreen) << 8) | (static_cast<DWORD>(q.rgbRed) << 16);
}

inline WORD PalTo555(const RGBQUAD* pal, unsigned i) {
    const RGBQUAD& q = pal[i];
    return static_cast<WORD>(((q.rgbGreen & 0xF8) << 2) | ((q.rgbRed & 0xF8) << 7) | (q.rgbBlue >> 3));
}

inline BYTE Mix(unsigned d, unsigned s, unsigned op) { return static_cast<BYTE>((d * (128 - op) + s * op) >> 7); }
inline BYTE MixA(unsigned d, unsigned s, unsigned a) { return static_cast<BYTE>((d * (256 - a) + s * a) >> 8); }

inline DWORD Load32(const BYTE* p) {
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(BYTE* p, DWORD v) { std::memcpy(p, &v, 4); }
inline DWORD Load24(const BYTE* p) { return p[0] | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16); }

void CopyRows(const Job& j, int bytesPerPixel) {
    const size_t n = static_cast<size_t>(j.w) * bytesPerPixel;
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) std::memcpy(d, s, n);
}

// --- 8-bit sources -----------------------------------------------------

void Copy8to8Key(const Job& j) {
    const BYTE key = static_cast<BYTE>(j.keyIndex);
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x)
            if (s[x] != key) d[x] = s[x];
}

void Copy8to16(const Job& j) {
    WORD table[256];
    for (unsigned i = 0; i < 256; ++i) table[i] = PalTo555(j.pal, i);
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) std::memcpy(d + 2 * x, &table[s[x]], 2);
}

// Four palette colours (B, G, R, unused as in the colour table) packed into
// the 12 bytes of four 24-bit pixels: three 4-byte stores in place of
// twelve byte stores, none past the fourth pixel.
inline void Store4x24(BYTE* o, DWORD c0, DWORD c1, DWORD c2, DWORD c3) {
    Store32(o, (c0 & 0xFFFFFF) | (c1 << 24));
    Store32(o + 4, ((c1 >> 8) & 0xFFFF) | (c2 << 16));
    Store32(o + 8, ((c2 >> 16) & 0xFF) | (c3 << 8));
}

inline void Store24(BYTE* o, DWORD c) {
    o[0] = static_cast<BYTE>(c);
    o[1] = static_cast<BYTE>(c >> 8);
    o[2] = static_cast<BYTE>(c >> 16);
}

// The map's chips and the fade's tiles take these two paths on a 24-bit
// back surface, hundreds of 32-pixel-wide copies a frame.
void Copy8to24(const Job& j) {
    const BYTE* pal = reinterpret_cast<const BYTE*>(j.pal);
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        BYTE* o = d;
        int x = 0;
        for (; x + 4 <= j.w; x += 4, o += 12)
            Store4x24(o, Load32(pal + 4 * s[x]), Load32(pal + 4 * s[x + 1]), Load32(pal + 4 * s[x + 2]),
                      Load32(pal + 4 * s[x + 3]));
        for (; x < j.w; ++x, o += 3) Store24(o, Load32(pal + 4 * s[x]));
    }
}

// Four pixels of a keyed copy onto 24 bits.
inline void Key4to24(const BYTE* s, BYTE* o, const BYTE* pal, unsigned key) {
    const std::uint32_t keyFour = key * 0x01010101u;
    std::uint32_t four;
    std::memcpy(&four, s, 4);
    if (four == keyFour) return;  // inside a transparent run
    // No key byte among the four (the usual test for a zero byte).
    const std::uint32_t diff = four ^ keyFour;
    if (((diff - 0x01010101u) & ~diff & 0x80808080u) == 0) {
        Store4x24(o, Load32(pal + 4 * s[0]), Load32(pal + 4 * s[1]), Load32(pal + 4 * s[2]), Load32(pal + 4 * s[3]));
        return;
    }
    for (int k = 0; k < 4; ++k)
        if (s[k] != key) Store24(o + 3 * k, Load32(pal + 4 * s[k]));
}

void Copy8to24Key(const Job& j) {
    const unsigned key = j.keyIndex & 0xFF;
    const BYTE* pal = reinterpret_cast<const BYTE*>(j.pal);
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        int x = 0;
#if defined(__SSE2__)
        // Sixteen key pixels are skipped, sixteen of one other colour (a
        // solid run, the fade's full cover) written without look-ups.
        const __m128i keyBytes = _mm_set1_epi8(static_cast<char>(key));
        for (; x + 16 <= j.w; x += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, keyBytes)) == 0xFFFF) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(static_cast<char>(s[x])))) == 0xFFFF) {
                const DWORD c = Load32(pal + 4 * s[x]);
                BYTE* o = d + 3 * x;
                for (int k = 0; k < 4; ++k, o += 12) Store4x24(o, c, c, c, c);
                continue;
            }
            for (int k = x; k < x + 16; k += 4) Key4to24(s + k, d + 3 * k, pal, key);
        }
#endif
        for (; x + 4 <= j.w; x += 4) Key4to24(s + x, d + 3 * x, pal, key);
        for (; x < j.w; ++x)
            if (s[x] != key) Store24(d + 3 * x, Load32(pal + 4 * s[x]));
    }
}

void Blend8to24(const Job& j, bool key) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            if (key && s[x] == j.keyIndex) continue;
            const RGBQUAD& q = j.pal[s[x]];
            BYTE* o = d + 3 * x;
            o[0] = Mix(o[0], q.rgbBlue, j.op);
            o[1] = Mix(o[1], q.rgbGreen, j.op);
            o[2] = Mix(o[2], q.rgbRed, j.op);
        }
}

void Copy8to32(const Job& j) {
    // Palette colour with alpha 0: a colour table entry is blue, green, red
    // and an unused byte, so one 4-byte load and a mask give the pixel.
    const BYTE* pal = reinterpret_cast<const BYTE*>(j.pal);
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        BYTE* o = d;
        int x = 0;
        for (; x + 4 <= j.w; x += 4, o += 16) {
            Store32(o, Load32(pal + 4 * s[x]) & 0xFFFFFF);
            Store32(o + 4, Load32(pal + 4 * s[x + 1]) & 0xFFFFFF);
            Store32(o + 8, Load32(pal + 4 * s[x + 2]) & 0xFFFFFF);
            Store32(o + 12, Load32(pal + 4 * s[x + 3]) & 0xFFFFFF);
        }
        for (; x < j.w; ++x, o += 4) Store32(o, Load32(pal + 4 * s[x]) & 0xFFFFFF);
    }
}

// Palette colour except key pixels; the destination's alpha stays. Without
// branches, since key pixels come in any pattern: a mask that is all ones
// for drawn pixels selects the new colour.
#if defined(__SSE2__)
// Four pixels of a keyed copy onto 32 bits.
inline void Key4to32(const BYTE* s, BYTE* o, const BYTE* pal, unsigned key) {
    std::uint32_t four;
    std::memcpy(&four, s, 4);
    if (four == key * 0x01010101u) return;  // four key pixels (inside a transparent run)
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i colour = _mm_and_si128(_mm_set_epi32(static_cast<int>(Load32(pal + 4 * (four >> 24))),
                                                       static_cast<int>(Load32(pal + 4 * ((four >> 16) & 0xFF))),
                                                       static_cast<int>(Load32(pal + 4 * ((four >> 8) & 0xFF))),
                                                       static_cast<int>(Load32(pal + 4 * (four & 0xFF)))),
                                         rgbMask);
    const __m128i zero = _mm_setzero_si128();
    const __m128i index = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero);
    const __m128i isKey = _mm_cmpeq_epi32(index, _mm_set1_epi32(static_cast<int>(key)));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o));
    // Key pixels keep everything, drawn ones keep their alpha.
    const __m128i keep = _mm_or_si128(isKey, _mm_andnot_si128(rgbMask, _mm_set1_epi32(-1)));
    const __m128i out = _mm_or_si128(_mm_and_si128(old, keep), _mm_andnot_si128(isKey, colour));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), out);
}
#endif

__attribute__((optimize("no-tree-vectorize"))) void Copy8to32Key(const Job& j) {
    const unsigned key = j.keyIndex & 0xFF;
    const BYTE* pal = reinterpret_cast<const BYTE*>(j.pal);
    const int w = j.w, h = j.h;
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < h; ++y, s += j.srcStep, d += j.dstStep) {
        int x = 0;
#if defined(__SSE2__)
        // Sixteen key pixels are skipped, sixteen of one other colour (a
        // solid run, the fade's full cover) written without look-ups.
        const __m128i keyBytes = _mm_set1_epi8(static_cast<char>(key));
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 16 <= w; x += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, keyBytes)) == 0xFFFF) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(static_cast<char>(s[x])))) == 0xFFFF) {
                const __m128i colour = _mm_set1_epi32(static_cast<int>(Load32(pal + 4 * s[x]) & 0xFFFFFF));
                for (int k = 0; k < 4; ++k) {
                    __m128i* o = reinterpret_cast<__m128i*>(d + 4 * (x + 4 * k));
                    _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(o), alpha), colour));
                }
                continue;
            }
            for (int k = x; k < x + 16; k += 4) Key4to32(s + k, d + 4 * k, pal, key);
        }
        for (; x + 4 <= w; x += 4) Key4to32(s + x, d + 4 * x, pal, key);
#endif
        DWORD* o = reinterpret_cast<DWORD*>(d);
        for (; x < w; ++x) {
            const unsigned i = s[x];
            const DWORD drawn = 0u - static_cast<DWORD>(i != key);
            const DWORD colour = Load32(pal + 4 * i) & 0xFFFFFF;
            o[x] = (o[x] & (0xFF000000 | ~drawn)) | (colour & drawn);
        }
    }
}

void Blend8to32(const Job& j, bool key) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            if (key && s[x] == j.keyIndex) continue;
            const RGBQUAD& q = j.pal[s[x]];
            BYTE* o = d + 4 * x;
            o[0] = Mix(o[0], q.rgbBlue, j.op);
            o[1] = Mix(o[1], q.rgbGreen, j.op);
            o[2] = Mix(o[2], q.rgbRed, j.op);
        }
}

// --- 16-bit sources ----------------------------------------------------

void Copy16to24(const Job& j) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            const unsigned p = s[2 * x] | (s[2 * x + 1] << 8);
            d[3 * x] = static_cast<BYTE>((p & 31) << 3);
            d[3 * x + 1] = static_cast<BYTE>(((p >> 5) & 31) << 3);
            d[3 * x + 2] = static_cast<BYTE>(((p >> 10) & 31) << 3);
        }
}

// --- 24-bit sources ----------------------------------------------------

void Copy24to16(const Job& j) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            const BYTE* p = s + 3 * x;
            const WORD v = static_cast<WORD>((p[0] >> 3) | ((p[1] >> 3) << 5) | ((p[2] >> 3) << 10));
            std::memcpy(d + 2 * x, &v, 2);
        }
}

void Blend24to24(const Job& j, bool key) {
    // Also the keyed opaque path: opacity 128 makes it an exact copy.
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            const BYTE* p = s + 3 * x;
            if (key && Load24(p) == j.keyBGR) continue;
            BYTE* o = d + 3 * x;
            o[0] = Mix(o[0], p[0], j.op);
            o[1] = Mix(o[1], p[1], j.op);
            o[2] = Mix(o[2], p[2], j.op);
        }
}

void Copy24to32(const Job& j) {
    // Blue, green, red; the destination's alpha stays.
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        DWORD* o = reinterpret_cast<DWORD*>(d);
        const BYTE* p = s;
        int x = 0;
        for (; x + 4 <= j.w; x += 4, p += 12) {
            // Three little-endian words hold four pixels.
            const DWORD a = Load32(p), b = Load32(p + 4), c = Load32(p + 8);
            o[x] = (o[x] & 0xFF000000) | (a & 0xFFFFFF);
            o[x + 1] = (o[x + 1] & 0xFF000000) | (a >> 24) | ((b & 0xFFFF) << 8);
            o[x + 2] = (o[x + 2] & 0xFF000000) | (b >> 16) | ((c & 0xFF) << 16);
            o[x + 3] = (o[x + 3] & 0xFF000000) | (c >> 8);
        }
        for (; x < j.w; ++x, p += 3) o[x] = (o[x] & 0xFF000000) | Load24(p);
    }
}

void Blend24to32(const Job& j, bool key) {
    // Drawn pixels become opaque (alpha 255).
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    const unsigned op = j.op, inv = 128 - op;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        const BYTE* p = s;
        BYTE* o = d;
        for (int x = 0; x < j.w; ++x, p += 3, o += 4) {
            if (key && Load24(p) == j.keyBGR) continue;
            o[0] = static_cast<BYTE>((o[0] * inv + p[0] * op) >> 7);
            o[1] = static_cast<BYTE>((o[1] * inv + p[1] * op) >> 7);
            o[2] = static_cast<BYTE>((o[2] * inv + p[2] * op) >> 7);
            o[3] = 255;
        }
    }
}

// --- 32-bit sources ----------------------------------------------------

void Copy32to24(const Job& j, bool key) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        const BYTE* p = s;
        BYTE* o = d;
        int x = 0;
        if (!key) {
            for (; x + 8 <= j.w; x += 8, p += 32, o += 24)
                for (int k = 0; k < 8; ++k) {
                    o[3 * k] = p[4 * k];
                    o[3 * k + 1] = p[4 * k + 1];
                    o[3 * k + 2] = p[4 * k + 2];
                }
        }
        for (; x < j.w; ++x, p += 4, o += 3) {
            if (key && (Load32(p) & 0xFFFFFF) == j.keyBGR) continue;
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
        }
    }
}

void Blend32to24(const Job& j, bool key) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            const BYTE* p = s + 4 * x;
            if (key && (Load32(p) & 0xFFFFFF) == j.keyBGR) continue;
            BYTE* o = d + 3 * x;
            o[0] = Mix(o[0], p[0], j.op);
            o[1] = Mix(o[1], p[1], j.op);
            o[2] = Mix(o[2], p[2], j.op);
        }
}

unsigned AlphaFactor(unsigned op) { return std::min(2 * op + 2, 256u); }

void Alpha32to24(const Job& j) {
    const unsigned factor = AlphaFactor(j.op);
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            const BYTE* p = s + 4 * x;
            const unsigned a = (p[3] * factor) >> 8;
            if (a == 0) continue;  // (d * 256) >> 8 == d
            BYTE* o = d + 3 * x;
            o[0] = MixA(o[0], p[0], a);
            o[1] = MixA(o[1], p[1], a);
            o[2] = MixA(o[2], p[2], a);
        }
}

void Copy32to32Key(const Job& j) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        const DWORD* p = reinterpret_cast<const DWORD*>(s);
        DWORD* o = reinterpret_cast<DWORD*>(d);
        for (int x = 0; x < j.w; ++x)
            if ((p[x] & 0xFFFFFF) != j.keyBGR) o[x] = p[x];
    }
}

void Blend32to32(const Job& j, bool key) {
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep)
        for (int x = 0; x < j.w; ++x) {
            const BYTE* p = s + 4 * x;
            if (key && (Load32(p) & 0xFFFFFF) == j.keyBGR) continue;
            BYTE* o = d + 4 * x;
            o[0] = Mix(o[0], p[0], j.op);
            o[1] = Mix(o[1], p[1], j.op);
            o[2] = Mix(o[2], p[2], j.op);
        }
}

// Per-pixel alpha onto 32 bits: blue, green and red blended, the
// destination's alpha kept. kFullFactor: opacity 128 (the usual case), where
// the pixel's alpha is used as it is.
template <bool kFullFactor>
void Alpha32to32Rows(const Job& j) {
    const unsigned factor = AlphaFactor(j.op);
    const BYTE* s = j.src;
    BYTE* d = j.dst;
    for (int y = 0; y < j.h; ++y, s += j.srcStep, d += j.dstStep) {
        int x = 0;
#if defined(__SSE2__)
        // Two pixels a step in 16-bit lanes: every product and the sum
        // d * (256 - a) + s * a stay below 65536.
        const __m128i zero = _mm_setzero_si128();
        const __m128i v256 = _mm_set1_epi16(256);
        const __m128i keepAlpha = _mm_set_epi32(static_cast<int>(0xFF000000), static_cast<int>(0xFF000000),
                                                static_cast<int>(0xFF000000), static_cast<int>(0xFF000000));
        const __m128i factorLanes = _mm_set1_epi16(static_cast<short>(factor));
        for (; x + 4 <= j.w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
            // Skip four fully transparent pixels (the common sprite margin).
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, keepAlpha), zero)) == 0xFFFF) continue;
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
            __m128i sLo = _mm_unpacklo_epi8(sp, zero), sHi = _mm_unpackhi_epi8(sp, zero);
            __m128i dLo = _mm_unpacklo_epi8(dp, zero), dHi = _mm_unpackhi_epi8(dp, zero);
            // Alpha of each pixel into all four of its lanes.
            __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
            __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
            if (!kFullFactor) {
                aLo = _mm_srli_epi16(_mm_mullo_epi16(aLo, factorLanes), 8);
                aHi = _mm_srli_epi16(_mm_mullo_epi16(aHi, factorLanes), 8);
            }
            __m128i rLo = _mm_add_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(v256, aLo)), _mm_mullo_epi16(sLo, aLo));
            __m128i rHi = _mm_add_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(v256, aHi)), _mm_mullo_epi16(sHi, aHi));
            __m128i r = _mm_packus_epi16(_mm_srli_epi16(rLo, 8), _mm_srli_epi16(rHi, 8));
            r = _mm_or_si128(_mm_andnot_si128(keepAlpha, r), _mm_and_si128(keepAlpha, dp));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), r);
        }
#endif
        for (; x < j.w; ++x) {
            const BYTE* p = s + 4 * x;
            const unsigned a = (p[3] * factor) >> 8;
            if (a == 0) continue;
            BYTE* o = d + 4 * x;
            o[0] = MixA(o[0], p[0], a);
            o[1] = MixA(o[1], p[1], a);
            o[2] = MixA(o[2], p[2], a);
        }
    }
}

void Alpha32to32(const Job& j) {
    if (AlphaFactor(j.op) == 256) Alpha32to32Rows<true>(j);
    else Alpha32to32Rows<false>(j);
}

}  // namespace

void SvDIB::ResetCopyNotices() {
    g_notice16Armed = true;
    g_noticeArmed = true;
}

int SvDIB::BMPCopy(const BITMAPINFO* destInfo, void* destBits, int x, int y, int left, int top, int right,
                   int bottom) {
    if (!destInfo) return 1;
    // Calls wholly right of, below, left of or above the target end here
    // (what the clipping steps below decide for them too, without their
    // cost: the fade overlay makes tens of thousands of such calls a frame).
    const long long DW = destInfo->bmiHeader.biWidth, DH = destInfo->bmiHeader.biHeight;
    if (x >= DW || y >= DH) return 1;
    if ((x < 0 && static_cast<long long>(right) - left <= -static_cast<long long>(x)) ||
        (y < 0 && static_cast<long long>(bottom) - top <= -static_cast<long long>(y)))
        return 1;
    if (!m_bitmap || !m_bits || !destBits) return 1;

    // Clipping, in 64 bits so that no edge value can overflow. This part
    // runs for every call, most of them clipped away (the fade overlay), so
    // the copying lives in a function of its own.
    const long long W = m_info.bmiHeader.biWidth, H = m_info.bmiHeader.biHeight;
    long long X = x, Y = y, L = left, T = top, R = right, B = bottom;
    if (X < 0) { L -= X; X = 0; }
    if (Y < 0) { T -= Y; Y = 0; }
    if (L > W || R < 0 || R <= L) return 1;
    if (T > H || B < 0 || B <= T) return 1;
    if (L < 0) { X -= L; L = 0; }
    if (T < 0) { Y -= T; T = 0; }
    R = std::min(R, W);
    B = std::min(B, H);
    if (X + R - L > DW) R = DW - X + L;
    if (Y + B - T > DH) B = DH - Y + T;
    if (X >= DW || Y >= DH || R <= L || B <= T) return 1;
    return CopyClipped(destInfo, destBits, X, Y, L, T, R, B);
}

__attribute__((noinline)) int SvDIB::CopyClipped(const BITMAPINFO* destInfo, void* destBits, long long X,
                                                 long long Y, long long L, long long T, long long R, long long B) {
    const long long H = m_info.bmiHeader.biHeight;
    const long long DW = destInfo->bmiHeader.biWidth, DH = destInfo->bmiHeader.biHeight;
    const int srcDepth = GetBitCount(), dstDepth = destInfo->bmiHeader.biBitCount;
    const int srcStride = GetStride(), dstStride = platform::DibStride(static_cast<int>(DW), dstDepth);
    const bool translucent = m_opacity < 127;
    const bool key = m_keyEnabled != 0;
    const bool perPixel = srcDepth == 32 && m_alpha;

    auto clampOpacity = [this]() -> unsigned {
        m_opacity = std::clamp<LONG>(m_opacity, 0, 128);
        return static_cast<unsigned>(m_opacity);
    };
    auto job = [&](int srcBytes, int dstBytes) {
        Job j;
        j.src = static_cast<const BYTE*>(m_bits) + (H - 1 - T) * srcStride + L * srcBytes;
        j.srcStep = -srcStride;
        j.dst = static_cast<BYTE*>(destBits) + (DH - 1 - Y) * dstStride + X * dstBytes;
        j.dstStep = -dstStride;
        j.w = static_cast<int>(R - L);
        j.h = static_cast<int>(B - T);
        j.pal = m_info.bmiColors;
        j.keyIndex = m_colorKey & 0xFF;
        j.keyBGR = ((m_colorKey & 0xFF) << 16) | (m_colorKey & 0xFF00) | ((m_colorKey >> 16) & 0xFF);
        j.op = 128;
        return j;
    };

    switch (srcDepth * 100 + dstDepth) {
    case 808: {
        Job j = job(1, 1);
        if (key) Copy8to8Key(j);
        else CopyRows(j, 1);
        return 0;
    }
    case 816:
        // The one pair that reports a copy while drawing nothing.
        if (key || translucent) return 0;
        Copy8to16(job(1, 2));
        return 0;
    case 824: {
        Job j = job(1, 3);
        if (translucent) {
            j.op = clampOpacity();
            Blend8to24(j, key);
        } else if (key) {
            Copy8to24Key(j);
        } else {
            Copy8to24(j);
        }
        return 0;
    }
    case 832: {
        Job j = job(1, 4);
        if (translucent) {
            j.op = clampOpacity();
            Blend8to32(j, key);
        } else if (key) {
            Copy8to32Key(j);
        } else {
            Copy8to32(j);
        }
        return 0;
    }
    case 1616:
        if (key || translucent) return 1;
        CopyRows(job(2, 2), 2);
        return 0;
    case 1624:
        if (key || translucent) return 1;
        Copy16to24(job(2, 3));
        return 0;
    case 2416:
        if (key || translucent) return 1;
        Copy24to16(job(3, 2));
        return 0;
    case 2424: {
        Job j = job(3, 3);
        if (key || translucent) {
            j.op = clampOpacity();
            Blend24to24(j, key);
        } else {
            CopyRows(j, 3);
        }
        return 0;
    }
    case 2432: {
        Job j = job(3, 4);
        if (key || translucent) {
            j.op = clampOpacity();
            Blend24to32(j, key);
        } else {
            Copy24to32(j);
        }
        return 0;
    }
    case 3224: {
        Job j = job(4, 3);
        if (perPixel) {
            j.op = clampOpacity();
            Alpha32to24(j);
        } else if (translucent) {
            j.op = clampOpacity();
            Blend32to24(j, key);
        } else {
            Copy32to24(j, key);
        }
        return 0;
    }
    case 3232: {
        Job j = job(4, 4);
        if (perPixel) {
            j.op = clampOpacity();
            Alpha32to32(j);
        } else if (translucent) {
            j.op = clampOpacity();
            Blend32to32(j, key);
        } else if (key) {
            Copy32to32Key(j);
        } else {
            CopyRows(j, 4);
        }
        return 0;
    }
    default: break;
    }

    if (srcDepth == 16) {
        if (g_notice16Armed) {
            g_notice16Armed = false;
            MessageBoxA(platform::MainWindow(), "BMPCopy 16->n", "未インプリメント", MB_OK);
        }
        return 1;
    }
    char text[64];
    std::snprintf(text, sizeof text, "BMPCopy %d->%d", srcDepth, dstDepth);
    if (dstDepth >= 9 && g_noticeArmed) {
        g_noticeArmed = false;
        MessageBoxA(platform::MainWindow(), text, "Not Implimented", MB_OK | MB_ICONSTOP);
    }
    return 1;
}
