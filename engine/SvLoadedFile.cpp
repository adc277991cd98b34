/*
 * Joins the program folder and a name into a stored path, opens it read-only, and loads the
 * contents from the constructor.
 */
#include "SvLoadedFile.h"

SvLoadedFile::SvLoadedFile(const char* fileName) {
    if (fileName && Open(fileName, OPEN_EXISTING)) {
        // Replaces the full path that Open stored.
        m_path = fileName;
        ReadAll();
    }
}

SvLoadedFile::~SvLoadedFile() = default;

bool SvLoadedFile::Open(const char* fileName, DWORD disposition) {
    Close();
    MakePath(fileName);
    m_file = platform::Files().Open(m_path, GENERIC_READ, disposition);
    return IsOpen();
}

const char* SvLoadedFile::MakePath(const char* fileName) {
    m_path = m_programFolder + (fileName ? fileName : "");
    return m_path.c_str();
}
