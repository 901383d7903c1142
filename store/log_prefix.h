#pragma once
// The first bytes of a log as a resume file remembers them: a fingerprint of the bytes
// and the number of lines the line reader cuts them into. A log whose first bytes still
// give the same fingerprint has only grown, and its new part can be read on its own.
#include <cstdint>
#include <string>

namespace miruka {

struct LogPrefix {
    bool read = false;          // the file held `bytes` bytes and they were read
    bool endsWithLine = false;  // the last of them is a line end
    uint64_t fingerprint = 0;   // never 0 when read
    int32_t lines = 0;          // the line reader's lines (of at most 82 bytes)
};

// The first `bytes` bytes (more than 0) of `path`.
LogPrefix ReadLogPrefix(const std::string& path, int64_t bytes);

}  // namespace miruka
