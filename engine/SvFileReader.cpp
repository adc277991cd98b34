#include "SvFileReader.h"

#include <cstdint>
#include <new>

#include "GetProgramDirectory.h"

SvFileReader::SvFileReader() : m_programFolder(GetProgramDirectory()) {}

SvFileReader::~SvFileReader() {
    Close();
    Unlock();
}

bool SvFileReader::Open(const char* fileName, DWORD disposition) {
    Close();
    if (!fileName) return false;
    // Read access only: nothing writes through a reader, and data files the
    // player may not change (an installed game, files without the write
    // bit) must still load.
    m_file = platform::Files().Open(fileName, GENERIC_READ, disposition);
    return IsOpen();
}

void SvFileReader::Close() {
    m_file.reset();
    m_size = 0;
}

int SvFileReader::ReadAll() {
    if (!IsOpen()) return 1;
    Unlock();
    m_memory.reset();
    // A failed load leaves nothing loaded, not the size of the block before.
    m_size = 0;

    // The whole file, wherever an earlier load left the position.
    if (!m_file->SeekTo(0)) return 1;
    std::uint64_t size = 0;
    if (!m_file->GetSize(size)) return 1;
    // The block's size must fit its 32-bit size type with the guard bytes.
    if (size > static_cast<std::uint64_t>(UINT32_MAX - kGuardBytes)) return 1;
    const DWORD fileSize = static_cast<DWORD>(size);
    std::unique_ptr<char[]> block(new (std::nothrow) char[fileSize + kGuardBytes]());
    if (!block) return 1;

    // Every byte must arrive: a short read is a failure, not a block that
    // ends in zeros.
    DWORD done = 0;
    while (done < fileSize) {
        std::int64_t n = m_file->Read(block.get() + done, fileSize - done);
        if (n <= 0) return 1;
        done += static_cast<DWORD>(n);
    }
    unsigned char* guard = reinterpret_cast<unsigned char*>(block.get()) + fileSize + 1;
    guard[0] = 0xFE;
    guard[1] = 0xFE;
    guard[2] = 0xFE;
    guard[3] = 0xEA;
    m_memory = std::move(block);
    m_size = fileSize;
    return 0;
}

char* SvFileReader::Lock() {
    if (!m_memory) return nullptr;
    if (!m_start) {
        m_start = m_memory.get();
        m_end = m_start + m_size;
    }
    return m_start;
}

int SvFileReader::Unlock() {
    if (!m_start) return 1;
    m_start = nullptr;
    m_end = nullptr;
    return 0;
}
