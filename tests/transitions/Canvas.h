// A picture over a target for the transition effects: a picture of unique
// pixels (or an 8-bit keyed one), a target filled with a sentinel that no
// picture pixel has, and reads of what a drawing left there.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/SvDIB.h"
#include "scenes/TransitionEffect.h"

namespace transitions_test {

// Every byte of the target is 0xFF before a drawing: white at 24 and 32
// bits, index 255 at 8 bits.
constexpr DWORD kSentinel = 0xFFFFFFFF;

// The unique pixel of the 24- and 32-bit pictures: 1 + its index, row by
// row (alpha 0).
inline DWORD Unique(int w, int i, int j) { return static_cast<DWORD>(j * w + i + 1); }

// The 8-bit picture: indices 0 to 254 in a pattern (255 is the sentinel);
// with the key on, index 0 is the key.
inline BYTE Index8(int i, int j) { return static_cast<BYTE>((i * 7 + j * 3) % 255); }

struct Canvas {
    SvDIB picture, target;
    int w, h;  // the picture's size
    int x, y;  // where it goes
    int pictureBits;

    // A picture w x h of `pictureBits` at (x, y) on a target tw x th.
    Canvas(int w_, int h_, int tw, int th, int x_, int y_, int pictureBits_ = 32, int targetBits = 32)
        : w(w_), h(h_), x(x_), y(y_), pictureBits(pictureBits_) {
        picture.Create(w, h, pictureBits);
        target.Create(tw, th, targetBits);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                if (pictureBits == 8) picture.SetPixel(i, j, Index8(i, j));
                else picture.SetPixel(i, j, Unique(w, i, j));
            }
        Clear();
    }
    // The picture exactly covering the target.
    Canvas(int w_, int h_) : Canvas(w_, h_, w_, h_, 0, 0) {}

    void Clear() {
        std::memset(target.GetBits(), 0xFF, static_cast<size_t>(target.GetStride()) * target.GetHeight());
    }
    int Draw(TransitionEffect effect, int level) {
        Clear();
        return effect(&target, &picture, x, y, level);
    }
    int Draw(int entry, int level) { return Draw(TransitionEffectTable[entry], level); }

    std::string Bytes() const {
        return std::string(static_cast<const char*>(target.GetBits()),
                           static_cast<size_t>(target.GetStride()) * target.GetHeight());
    }
    bool Untouched() const { return Bytes() == std::string(Bytes().size(), '\xFF'); }

    int TargetWidth() const { return target.GetWidth(); }
    int TargetHeight() const { return target.GetHeight(); }
    DWORD At(int tx, int ty) const { return target.GetPixel(tx, ty); }
    bool IsSentinel(int tx, int ty) const {
        return target.GetBitCount() == 8 ? (target.GetPixel(tx, ty) == target.GetPaletteColor(255))
                                         : (target.GetPixel(tx, ty) & 0xFFFFFF) == 0xFFFFFF;
    }
    bool OnTarget(int tx, int ty) const { return tx >= 0 && ty >= 0 && tx < TargetWidth() && ty < TargetHeight(); }

    // Whether the target shows picture pixel (i, j) at its own place
    // (32-bit pictures onto 32-bit targets).
    bool Shows(int i, int j) const { return OnTarget(x + i, y + j) && At(x + i, y + j) == Unique(w, i, j); }
    // Whether it shows picture pixel (i, j) at picture place (pi, pj).
    bool ShowsAt(int i, int j, int pi, int pj) const {
        return OnTarget(x + pi, y + pj) && At(x + pi, y + pj) == Unique(w, i, j);
    }

    // The picture pixels shown in place, row by row.
    std::vector<bool> Coverage() const {
        std::vector<bool> c(static_cast<size_t>(w) * h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) c[static_cast<size_t>(j) * w + i] = Shows(i, j);
        return c;
    }
    int Count() const {
        int n = 0;
        for (bool b : Coverage()) n += b;
        return n;
    }
    bool Full() const { return Count() == w * h; }

    // Target pixels that were drawn but do not show their own picture pixel
    // in place (a moved copy, or a pixel outside the picture's place).
    int Strays() const {
        int n = 0;
        for (int ty = 0; ty < TargetHeight(); ++ty)
            for (int tx = 0; tx < TargetWidth(); ++tx) {
                if (IsSentinel(tx, ty)) continue;
                const int i = tx - x, j = ty - y;
                if (i < 0 || j < 0 || i >= w || j >= h || At(tx, ty) != Unique(w, i, j)) ++n;
            }
        return n;
    }

    // The coverage as text, a row a line ('#' shown, '.' not), for messages.
    std::string Picture() const {
        std::string s;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) s += Shows(i, j) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

}  // namespace transitions_test
