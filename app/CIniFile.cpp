/*
 * Reads and writes the values of one settings file, using the path and section stored in the
 * object, so both are set before the first access. No value is kept in the object: each read looks
 * the file up again. Integer and text writes share one route, whose failures end in a single
 * report per object.
 */
#include "CIniFile.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/files/Encoding.h"
#include "platform/files/Paths.h"
#include "platform/files/ProfileFile.h"
#include "platform/window/Dialog.h"

namespace {

// Copies up to size - 1 bytes without splitting a two-byte character.
void CopyCut(char* out, int size, const char* in) {
    int n = 0;
    if (in) {
        while (in[n] && n < size - 1) {
            if (platform::IsLeadByte(static_cast<unsigned char>(in[n]))) {
                // With size 256, a lead byte at n = 254 needs bytes 254 and 255, but 255 is kept
                // for the terminator, so the text ends at 254. A lead byte without a second byte
                // is dropped too.
                if (n + 2 > size - 1 || !in[n + 1]) break;
                out[n] = in[n];
                ++n;
            }
            out[n] = in[n];
            ++n;
        }
    }
    out[n] = '\0';
}

}  // namespace

CIniFile::CIniFile() { m_section[0] = '\0'; }

void CIniFile::SetPath(const char* path) { m_path = path ? path : ""; }

void CIniFile::SetSection(const char* section) { CopyCut(m_section, kSectionSize, section); }

int CIniFile::GetInt(const char* key, int def) const {
    std::optional<std::string> path = platform::FindExisting(m_path);
    if (!path || !key) return def;
    return platform::GetProfileInt(*path, m_section, key, def);
}

bool CIniFile::WriteInt(const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteString(key, text);
}

bool CIniFile::WriteString(const char* key, const char* text) {
    // A missing key or section fails quietly; the box is kept for files that cannot be written.
    if (!key || !*key || !m_section[0]) return false;
    std::optional<std::string> path = platform::PathForCreate(m_path);
    if (!path || !platform::WriteProfileString(*path, m_section, key, text ? text : "")) {
        ReportWriteFailure();
        return false;
    }
    return true;
}

void CIniFile::ReportWriteFailure() {
    // Once a run: every later change would fail the same way.
    if (m_failureShown) return;
    // Set before the box opens, so a write that fails while it is up opens no second one.
    m_failureShown = true;
    const std::string text = "設定ファイルに書き込めません。変更した設定は保存されません。\n\n\"" + m_path + "\"";
    if (m_report) m_report(text.c_str());
    else MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}
