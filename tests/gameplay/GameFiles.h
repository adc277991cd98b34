// Files of a game folder made by the gameplay tests: small 8-bit BMP
// pictures with a palette of their own, every fixed picture the playing
// scene loads, and the start files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/SvDIB.h"
#include "platform/Win32.h"
#include "support/TempProgramFolder.h"

namespace gametest {

struct Rgb {
    std::uint8_t r, g, b;
};

inline void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Palette entry i of the pictures: no colour twice, none of them
// (41, 140, 90).
inline Rgb DistinctColour(int i) {
    return Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(200 - (i % 200)), static_cast<std::uint8_t>(7)};
}

// An 8-bit bottom-up BMP with a 256-entry palette; pixel(x, y) gives the
// index.
inline std::string MakeBmp8(int width, int height, const std::vector<Rgb>& palette,
                            const std::function<int(int x, int y)>& pixel) {
    const int stride = (width + 3) & ~3;
    std::string pixels;
    for (int y = height - 1; y >= 0; --y) {
        std::string row(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<char>(pixel(x, y));
        pixels += row;
    }
    std::string info;
    Put32(info, 40);
    Put32(info, static_cast<std::uint32_t>(width));
    Put32(info, static_cast<std::uint32_t>(height));
    Put16(info, 1);
    Put16(info, 8);
    Put32(info, 0);  // BI_RGB
    Put32(info, static_cast<std::uint32_t>(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, 256);
    Put32(info, 0);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : DistinctColour(i);
        info += static_cast<char>(c.b);
        info += static_cast<char>(c.g);
        info += static_cast<char>(c.r);
        info += '\0';
    }
    std::string file = "BM";
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + pixels;
}

inline std::vector<Rgb> DistinctPalette() {
    std::vector<Rgb> p;
    for (int i = 0; i < 256; ++i) p.push_back(DistinctColour(i));
    return p;
}

// A 4x4 picture: the top-left 2x2 uses index 3, the rest index 4 + x.
inline std::string CornerPicture(const std::vector<Rgb>& palette = DistinctPalette()) {
    return MakeBmp8(4, 4, palette, [](int x, int y) { return x < 2 && y < 2 ? 3 : 4 + x; });
}

// Every fixed picture of the playing scene.
inline std::vector<std::string> FixedPictureNames() {
    std::vector<std::string> names;
    for (int pose = 0; pose < 9; ++pose)
        for (int frame = 1; frame <= 3; ++frame)
            names.push_back("PLT" + std::to_string(pose) + "00" + std::to_string(frame) + ".bmp");
    names.push_back("heart001.bmp");
    names.push_back("heart002.bmp");
    for (int i = 1; i <= 4; ++i) names.push_back("CRY00" + std::to_string(i) + ".bmp");
    for (const char* enemy : {"slime", "kumo", "sk-t", "sk-h", "mok", "bub", "SHA", "fire", "mud"})
        for (int frame = 1; frame <= 2; ++frame) names.push_back(std::string(enemy) + "00" + std::to_string(frame) + ".bmp");
    return names;
}

// Writes them into the material folder "material/DEF/".
inline void WriteFixedPictures(const testsupport::TempProgramFolder& folder) {
    const std::string picture = CornerPicture();
    for (const std::string& name : FixedPictureNames()) folder.Write("material/DEF/" + name, picture);
}

// A chip map with one chip number in the first cell, so that LoadRealm
// finds the realm.
inline void WriteRealm(const testsupport::TempProgramFolder& folder, int realm, int firstChip = 1) {
    folder.Write("material/DEF/m-map" + std::to_string(realm) + ".dat", std::to_string(firstChip) + "\r\n");
}

// The colour a pixel of the picture shows when drawn over a 32-bit target
// filled with the marker colour: the marker where the key hides it.
constexpr COLORREF kMarker = 0x123456;
inline COLORREF DrawnPixel(SvDIB& picture, int x, int y) {
    SvDIB target;
    target.Create(picture.GetWidth(), picture.GetHeight(), 32);
    target.FillRect(kMarker, 0, 0, picture.GetWidth(), picture.GetHeight());
    picture.DrawTo(&target, 0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    return target.GetPixel(x, y) & 0xFFFFFF;
}

inline COLORREF ToColorref(Rgb c) { return RGB(c.r, c.g, c.b); }

}  // namespace gametest
