/*
 * Holds at most one open file: Create takes it, writes and seeks move its position, and Close or
 * destruction cuts it there, so the last write or seek decides the final length.
 */
#include "SvFileWriter.h"

SvFileWriter::SvFileWriter() = default;

SvFileWriter::~SvFileWriter() { Close(); }

bool SvFileWriter::Create(const char* fileName) {
    // A file still open from before is finished first rather than dropped.
    Close();
    if (!fileName) return true;
    m_file = platform::Files().Open(fileName, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    return m_file == nullptr;
}

DWORD SvFileWriter::Write(const void* buffer, DWORD count) {
    if (!m_file) return 1;
    if (count == 0) return 0;
    std::int64_t n = m_file->Write(buffer, count);
    return n < 0 ? 0 : static_cast<DWORD>(n);
}

DWORD SvFileWriter::WriteNewLine() { return Write("\r\n", 2); }

bool SvFileWriter::SeekEnd() { return !m_file || !m_file->SeekEnd(); }

bool SvFileWriter::SeekTo(std::uint64_t position) { return !m_file || !m_file->SeekTo(position); }

bool SvFileWriter::GetSize(std::uint64_t& size) { return m_file && m_file->GetSize(size); }

void SvFileWriter::Close() {
    if (!m_file) return;
    // Has to come before the reset, which gives the file up: 10 bytes written from the start of a
    // 50-byte file leave 10.
    m_file->TruncateAtPosition();
    m_file.reset();
}

void SvFileWriter::CloseUncut() { m_file.reset(); }
