// Turns a picture name into a DIB section for SvDIB::Load. A name is looked
// up first among the program's own "BMX" resources, then as a file. The
// bytes are recognised by content: BMP ("BM" or "BX"), MAG ("MAKI02  ")
// and PNG are decoded here; GIF is refused; anything else from a file goes
// to the system's picture reader (BMP variants our decoder does not take,
// JPEG, ICO), which delivers a 32-bit picture without colour table.
//
// What a decode hands back: the section (null on failure), the bitmap info
// (the 40-byte header and the colour table; none for a picture from the
// system reader), the section's bits, and a colour key, set only for PNG
// pictures with one fully transparent colour or palette entry and left as
// the caller had it (0xFFFFFFFF: none) otherwise. Every failure gives a
// null section; no exception leaves the loader.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/Gdi.h"

// One picture resource of the program, found by name (case-insensitive).
struct SvBmxResource {
    const char* name;
    const BYTE* bytes;
    std::size_t size;
};

class SvImageLoader {
public:
    using InfoBlock = std::unique_ptr<BITMAPINFO>;

    SvImageLoader() = default;
    virtual ~SvImageLoader();

    // `name` is CP932. A name that names a resource is never read as a file.
    HBITMAP Load(const char* name, InfoBlock& info, void*& bits, DWORD& key);
    // Null when the bytes are not recognised or not decoded; Refused() for a
    // GIF picture.
    HBITMAP DecodeMemory(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits, DWORD& key);
    HBITMAP DecodeBMP(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits);
    HBITMAP DecodeMAG(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits);
    HBITMAP DecodePNG(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits, DWORD& key);
    // The whole file (CP932 name, from the program folder unless absolute);
    // false for an empty name, a file that does not open or a short read.
    bool ReadWholeFile(const char* name, std::vector<BYTE>& bytes);
    // The system's picture reader on a file (formats we do not decode).
    HBITMAP LoadOlePicture(const char* name);

    // DecodeMemory's answer for a GIF picture (all bits set); not a bitmap.
    static HBITMAP Refused();

    // The program's "BMX" resources (empty). Tests install their own table;
    // an empty span restores the program's.
    static std::span<const SvBmxResource> Resources();
    static void SetResources(std::span<const SvBmxResource> table);
    static const SvBmxResource* FindResource(const char* name);

    // The PNG transparency notice is shown once a run; tests arm it again.
    static void ResetNotices();
};
