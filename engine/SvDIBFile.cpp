// SvDIB's file operations: loading through the image loader and saving as
// BMP through the file writer.
#include <cstring>
#include <string>

#include "SvDIB.h"
#include "SvFileWriter.h"
#include "SvImageLoader.h"

namespace {

void Put16(BYTE* p, unsigned v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
void Put32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

HBITMAP SvDIB::Load(const char* name) {
    Release(false);  // a memory DC survives the change of section
    m_alpha = false;
    SvImageLoader loader;
    SvImageLoader::InfoBlock info;
    void* bits = nullptr;
    DWORD key = 0xFFFFFFFF;
    HBITMAP loaded = loader.Load(name, info, bits, key);
    if (!loaded) return nullptr;
    if (m_sharedFrom) {
        // The picture shown until now belongs to another; this one is ours.
        m_sharedFrom = nullptr;
        m_bitmap = nullptr;
        m_bits = nullptr;
    }
    if (key != 0xFFFFFFFF) {
        m_colorKey = key;
        m_keyEnabled = TRUE;
    }
    if (info) {
        std::memcpy(&m_info, info.get(), sizeof m_info);
        m_bitmap = loaded;
        m_bits = bits;
        if (GetBitCount() == 32) m_alpha = true;
    } else {
        // From the system's reader: copied into a section of our own.
        BITMAP object{};
        GetObject(loaded, sizeof object, &object);
        SetHeader(object.bmWidth, object.bmHeight, object.bmBitsPixel);
        if (CreateSection(nullptr)) {
            // DCs compatible with the screen, which the main window's is.
            HDC src = CreateCompatibleDC(::GetDC(nullptr));
            HDC dst = CreateCompatibleDC(::GetDC(nullptr));
            SelectObject(src, loaded);
            SelectObject(dst, m_bitmap);
            BitBlt(dst, 0, 0, object.bmWidth, object.bmHeight, src, 0, 0, SRCCOPY);
            DeleteDC(src);
            DeleteDC(dst);
        }
        DeleteObject(loaded);
        if (!m_bitmap) return nullptr;
    }
    if (GetBitCount() < 8) ConvertDepth(8);
    else if (GetBitCount() == 16) ConvertDepth(24);
    if (m_dc) SelectObject(m_dc, m_bitmap);
    return m_bitmap;
}

void SvDIB::SaveBMP(const char* fileName, bool with32) {
    if (!fileName || !m_bits) return;
    const int bitCount = GetBitCount();
    if (bitCount == 8 || bitCount == 24) {
        WriteBMP(fileName);
        return;
    }
    // Other depths are saved as a 24-bit copy drawn with this picture's
    // key, opacity and alpha.
    SvDIB copy;
    copy.Create(GetWidth(), GetHeight(), 24);
    DrawTo(&copy, 0, 0, 0, 0, GetWidth(), GetHeight());
    copy.WriteBMP(fileName);
    if (bitCount == 32 && with32) WriteBMP((std::string(fileName) + "32").c_str());
}

void SvDIB::WriteBMP(const char* fileName) {
    SvFileWriter writer;
    writer.Create(fileName);  // when it fails, the writes do nothing
    const int bitCount = GetBitCount();
    BYTE header[14 + 40] = {};
    header[0] = 'B';
    header[1] = 'M';
    // File size 0 and the two reserved words 0.
    Put32(header + 10, 54 + (bitCount == 8 ? 1024 : 0));
    BYTE* info = header + 14;
    Put32(info, 40);
    Put32(info + 4, static_cast<DWORD>(GetWidth()));
    Put32(info + 8, static_cast<DWORD>(GetHeight()));
    Put16(info + 12, 1);
    Put16(info + 14, static_cast<unsigned>(bitCount));
    // Compression, image size, resolutions and colour counts stay 0.
    writer.Write(header, sizeof header);
    if (bitCount == 8) {
        BYTE table[1024];
        std::memcpy(table, m_info.bmiColors, sizeof table);
        writer.Write(table, sizeof table);
    }
    const long long bytes = static_cast<long long>(GetStride()) * GetHeight();
    if (m_bits && bytes > 0) writer.Write(m_bits, static_cast<DWORD>(bytes));
    writer.Close();
}
