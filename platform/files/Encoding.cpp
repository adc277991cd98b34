/*
 * Converts text between CP932 and UTF-8 with iconv. Both strict directions share one routine, and
 * the lossy one falls back to single characters only when the whole text fails.
 */
#include "platform/files/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform {
namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result;
    // Only a first guess; the E2BIG branch doubles it when it is too small.
    result.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = result.data();
    size_t dstLeft = result.size();
    bool ok = true;
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                // Resizing can move the buffer, so dst is rebuilt from its offset. iconv has
                // already advanced src past what it converted, and the loop resumes there.
                size_t used = static_cast<size_t>(dst - result.data());
                result.resize(result.size() * 2);
                dst = result.data() + used;
                dstLeft = result.size() - used;
                continue;
            }
            ok = false;
            break;
        }
    }
    if (ok) {
        // Flush any shift state.
        if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) ok = false;
    }
    iconv_close(cd);
    if (!ok) return false;
    result.resize(static_cast<size_t>(dst - result.data()));
    out = std::move(result);
    return true;
}

}  // namespace

bool Cp932ToUtf8(std::string_view in, std::string& out) { return Convert("UTF-8", "CP932", in, out); }

bool Utf8ToCp932(std::string_view in, std::string& out) { return Convert("CP932", "UTF-8", in, out); }

std::string Cp932ToUtf8Lossy(std::string_view in) {
    std::string out;
    if (Cp932ToUtf8(in, out)) return out;
    // Convert character by character, replacing what does not convert.
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        // A lead byte at the very end has no partner and is tried alone. A pair that fails gives
        // one '?' for both bytes.
        size_t n = (IsLeadByte(c) && i + 1 < in.size()) ? 2 : 1;
        std::string piece;
        if (Cp932ToUtf8(in.substr(i, n), piece))
            out += piece;
        else
            out += '?';
        i += n;
    }
    return out;
}

}  // namespace platform
