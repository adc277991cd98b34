/*
 * Makes a uniquely named directory under the system's temporary folder, keeps the program-folder
 * override on it for the object's lifetime, and resolves file names against it.
 */
#include "TempProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files/ProgramFolder.h"

namespace fs = std::filesystem;

namespace testsupport {

TempProgramFolder::TempProgramFolder() {
    std::string tmpl = (fs::temp_directory_path() / "ombrel-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in tmpl, so m_path must be built after it.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl + "/";
    platform::SetProgramFolderOverride(m_path);
}

TempProgramFolder::~TempProgramFolder() {
    // The override is cleared first, so it never names a deleted folder.
    platform::SetProgramFolderOverride("");
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void TempProgramFolder::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(m_path) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempProgramFolder::Read(const std::string& relative) const {
    std::ifstream in(fs::path(m_path) / relative, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempProgramFolder::Exists(const std::string& relative) const { return fs::exists(fs::path(m_path) / relative); }

}  // namespace testsupport
