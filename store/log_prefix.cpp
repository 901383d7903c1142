/*
 * Fingerprints the start of a log by passing the pieces from the line reader through one running
 * hash, counting them on the way. The result is marked as read only when exactly the requested
 * number of bytes went through.
 */
#include "store/log_prefix.h"

#include <algorithm>

#include "store/mfile.h"

namespace miruka {

namespace {

// FNV-1a over the bytes, in the pieces the line reader hands out.
constexpr uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

uint64_t Mix(uint64_t h, const char* p, int n)
{
    for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kFnvPrime;
    return h;
}

}  // namespace

LogPrefix ReadLogPrefix(const std::string& path, int64_t bytes)
{
    LogPrefix prefix;
    if (bytes <= 0 || bytes > kMaxLogBytes) return prefix;
    MFile file(path, 0, bytes - 1);
    if (!file.IsValid()) return prefix;
    uint64_t h = kFnvOffset;
    int64_t seen = 0;
    char last = '\0';
    const char* line = nullptr;
    for (int n; seen < bytes && (n = file.NextLine(line)) > 0;) {
        const int taken = static_cast<int>(std::min<int64_t>(n, bytes - seen));
        h = Mix(h, line, taken);
        seen += taken;
        last = line[taken - 1];
        ++prefix.lines;
    }
    if (seen != bytes) return prefix;
    prefix.read = true;
    prefix.endsWithLine = last == '\n';
    // Zero is what an unread prefix holds, so a hash that comes out as 0 is stored as 1.
    prefix.fingerprint = h == 0 ? 1 : h;
    return prefix;
}

}  // namespace miruka
