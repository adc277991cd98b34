/*
 * Finds a picture's bytes by name and picks a decoder from their first bytes. Load tries the
 * resource table and then the file, both through DecodeMemory. For a file, null from there means
 * the system reader gets its turn, while Refused ends the attempt. Info and bits are cleared up
 * front, so a failure hands back nothing of an earlier picture.
 */
#include "SvImageLoader.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/files/FileSystem.h"
#include "platform/graphics/PngReader.h"
#include "platform/graphics/SystemPicture.h"

namespace {

// The program's picture resources: none so far.
std::span<const SvBmxResource> g_resources;

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    // Equal only when both names end together: "pic" against "pic2" stops with a zero byte against
    // "2".
    return *a == *b;
}

}  // namespace

SvImageLoader::~SvImageLoader() = default;

// Differs from null so that Load can tell a refused picture from an unrecognised one; it must not
// be used as a handle.
HBITMAP SvImageLoader::Refused() { return reinterpret_cast<HBITMAP>(~std::uintptr_t{0}); }

std::span<const SvBmxResource> SvImageLoader::Resources() { return g_resources; }
// The span does not own the table, which must outlive its use here and the pointers FindResource
// returns.
void SvImageLoader::SetResources(std::span<const SvBmxResource> table) { g_resources = table; }

const SvBmxResource* SvImageLoader::FindResource(const char* name) {
    if (!name) return nullptr;
    for (const SvBmxResource& r : g_resources)
        if (r.name && SameNameIgnoringCase(r.name, name)) return &r;
    return nullptr;
}

HBITMAP SvImageLoader::Load(const char* name, InfoBlock& info, void*& bits, DWORD& key) {
    info.reset();
    bits = nullptr;
    if (!name) return nullptr;
    try {
        if (const SvBmxResource* resource = FindResource(name)) {
            // A resource is never looked for as a file, nor given to the
            // system's reader.
            HBITMAP b = DecodeMemory(resource->bytes, resource->size, info, bits, key);
            return b == Refused() ? nullptr : b;
        }
        std::vector<BYTE> file;
        if (ReadWholeFile(name, file)) {
            HBITMAP b = DecodeMemory(file.data(), file.size(), info, bits, key);
            // Stops here, or the system reader would be tried on the refused file.
            if (b == Refused()) return nullptr;
            if (b) return b;
        }
        return LoadOlePicture(name);
    } catch (...) {
        info.reset();
        bits = nullptr;
        return nullptr;
    }
}

HBITMAP SvImageLoader::DecodeMemory(const BYTE* bytes, std::size_t size, InfoBlock& info, void*& bits, DWORD& key) {
    info.reset();
    bits = nullptr;
    if (!bytes) return nullptr;
    try {
        if (size >= 3 && std::memcmp(bytes, "GIF", 3) == 0) return Refused();
        if (size >= 2 && (std::memcmp(bytes, "BM", 2) == 0 || std::memcmp(bytes, "BX", 2) == 0))
            return DecodeBMP(bytes, size, info, bits);
        if (size >= 8 && std::memcmp(bytes, "MAKI02  ", 8) == 0) return DecodeMAG(bytes, size, info, bits);
        if (platform::IsPngSignature(bytes, size)) return DecodePNG(bytes, size, info, bits, key);
    } catch (const std::bad_alloc&) {
        // Running out of memory counts as not decoded, so for a file Load still goes on to the
        // system reader.
        info.reset();
        bits = nullptr;
    }
    return nullptr;
}

bool SvImageLoader::ReadWholeFile(const char* name, std::vector<BYTE>& bytes) {
    bytes.clear();
    if (!name || !*name) return false;
    std::unique_ptr<platform::IFile> file = platform::Files().Open(name, GENERIC_READ, OPEN_EXISTING);
    std::uint64_t size = 0;
    if (!file || !file->GetSize(size) || size > 0x7FFFFFFF) return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // One read may deliver less than asked: 100 bytes arriving as 60 and 40 take two turns. Zero
    // or a negative count ends the loop.
    while (got < bytes.size()) {
        std::int64_t n = file->Read(bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < bytes.size()) {
        bytes.clear();
        return false;
    }
    // An empty file succeeds too, with no bytes.
    return true;
}

HBITMAP SvImageLoader::LoadOlePicture(const char* name) {
    std::vector<BYTE> file;
    if (!ReadWholeFile(name, file)) return nullptr;
    return platform::LoadSystemPicture(file.data(), file.size());
}
