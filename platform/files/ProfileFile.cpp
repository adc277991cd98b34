/*
 * Looks up and changes single values in a settings text held whole in memory. Each lookup or
 * change starts with Locate, which cuts the text into lines afresh and notes byte offsets, so that
 * Set can splice in one entry and leave the other lines as they are. The file functions read the
 * entire file and work on a ProfileText; a write then hands the new text to ReplaceFile, which
 * fills a temporary file before renaming it over the old one.
 */
#include "platform/files/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

struct Line {
    size_t begin;  // offset of the first byte
    size_t end;    // offset of the line end (CR, LF or the end of the text)
    size_t next;   // offset of the next line
};

// CR LF, a lone CR and a lone LF each end a line. "a=1\r\nb" gives {0, 3, 5} and {5, 6, 6}: a last
// line without a line end has next equal to end. An empty text gives no lines.
std::vector<Line> SplitLines(const std::string& t) {
    std::vector<Line> lines;
    size_t i = 0;
    while (i < t.size()) {
        size_t e = i;
        while (e < t.size() && t[e] != '\r' && t[e] != '\n') ++e;
        size_t n = e;
        if (n < t.size() && t[n] == '\r') ++n;
        if (n < t.size() && t[n] == '\n') ++n;
        lines.push_back(Line{i, e, n});
        i = n;
    }
    return lines;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// A section header's name, or false when the line is not a header.
bool HeaderName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    // Text after the "]" is ignored, so "[ A ] x" names "A". The line starts with "[", so close is
    // at least 1 and close - 1 cannot wrap.
    name = Trim(line.substr(1, close - 1));
    return true;
}

// A key line's key and value, or false for comments and other lines.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return false;
    // The first "=" splits the line: "a=b=c" has the key "a" and the value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

struct Found {
    bool section = false;
    size_t sectionEnd = 0;  // where a new key of the section goes
    bool key = false;
    Line keyLine{};
    // Points into the text given to Locate, so it must be copied before that text changes, as Get
    // does.
    std::string_view value;
};

Found Locate(const std::string& t, std::string_view section, std::string_view key) {
    Found f;
    bool in = false;
    for (const Line& l : SplitLines(t)) {
        std::string_view line(t.data() + l.begin, l.end - l.begin);
        std::string_view name;
        if (HeaderName(line, name)) {
            if (in) return f;  // only the first section of that name counts
            in = SameName(name, section);
            if (in) {
                f.section = true;
                f.sectionEnd = l.next;
            }
            continue;
        }
        if (!in) continue;
        std::string_view k, v;
        // Skipping blank lines here keeps the gap between sections behind a new key. In
        // "[A]\r\nx=1\r\n\r\n[B]" a key added to A goes in at offset 10, before the blank line.
        if (!Trim(line).empty()) f.sectionEnd = l.next;
        if (KeyLine(line, k, v) && SameName(k, key)) {
            f.key = true;
            f.keyLine = l;
            f.value = v;
            return f;
        }
    }
    return f;
}

}  // namespace

bool ProfileText::Get(std::string_view section, std::string_view key, std::string& value) const {
    Found f = Locate(m_text, section, key);
    if (!f.key) return false;
    value.assign(f.value);
    return true;
}

int ProfileText::GetInt(std::string_view section, std::string_view key, int def) const {
    std::string v;
    if (!Get(section, key, v)) return def;
    size_t i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
    std::uint32_t n = 0;  // wraps as a 32-bit integer would
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') n = n * 10u + static_cast<std::uint32_t>(v[i++] - '0');
    // Negated while unsigned, so that "-2147483648" gives the lowest int without signed overflow.
    if (neg) n = 0u - n;
    return static_cast<int>(n);
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string entry = std::string(key) + "=" + std::string(value) + "\r\n";
    Found f = Locate(m_text, section, key);
    if (f.key) {
        // The old line goes with its line end, so its indentation and spelling of the key give way
        // to the caller's, and a last line without a line end gains one.
        m_text.replace(f.keyLine.begin, f.keyLine.next - f.keyLine.begin, entry);
        return;
    }
    if (f.section) {
        // A section that ends the file without a line end gets one first.
        size_t at = f.sectionEnd;
        if (at == m_text.size() && !m_text.empty() && m_text.back() != '\n') {
            m_text += "\r\n";
            at = m_text.size();
        }
        m_text.insert(at, entry);
        return;
    }
    if (!m_text.empty() && m_text.back() != '\n') m_text += "\r\n";
    m_text += "[" + std::string(section) + "]\r\n" + entry;
}

// Old contents of bytes are dropped; after a read error part way they hold what was read so far.
// When open fails, its errno is left in place for WriteProfileString to test.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    // A file without the owner's write bit (Windows' read-only attribute)
    // is not replaced, whoever runs the program; one that is replaced keeps
    // its permissions.
    mode_t mode = 0644;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if ((st.st_mode & S_IWUSR) == 0) return false;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }
    // In the same folder as the target, because rename cannot move a file to another file system.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The umask cuts the mode given to open, and a leftover temporary file keeps its old one, so
    // the permissions are set explicitly.
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write may take fewer bytes than asked; the next round goes on after them.
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so that the name does not come to stand for data that has not
    // reached the disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

int GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int def) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return def;
    return ProfileText(std::move(bytes)).GetInt(section, key, def);
}

bool GetProfileString(const std::string& path, std::string_view section, std::string_view key, std::string& value) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    return ProfileText(std::move(bytes)).Get(section, key, value);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::string bytes;
    // A missing file counts as an empty text. After another read error the old contents are
    // unknown, and going on would replace the file with little more than this one key.
    if (!ReadWholeFile(path, bytes) && errno != ENOENT) return false;
    ProfileText text(std::move(bytes));
    text.Set(section, key, value);
    return ReplaceFile(path, text.Text());
}

}  // namespace platform
