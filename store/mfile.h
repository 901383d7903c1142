#pragma once
// The line reader: a window of a log file read once into memory, handed out as lines
// of at most 82 bytes with their CR LF.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace miruka {

constexpr int kMaxLineBytes = 82;
// The largest log that is read: article offsets and lengths are 32-bit, and every
// position, the two bytes of a completed last line end included, must fit in them.
constexpr int64_t kMaxLogBytes = 0x7fffffff - 2;
// Shown (caption: the file name) for a window of a file reaching beyond kMaxLogBytes.
extern const char kLogTooLargeMessage[];

class MFile {
public:
    // Reads `length` + 1 bytes at `start` (the rest of the file when `length` is 0).
    MFile(const std::string& fileName, int64_t start, int64_t length);

    // Copies the next line (NUL-terminated, at most 82 bytes) into buffer, which must
    // hold kMaxLineBytes + 1 bytes. Returns its length, 0 at the end.
    int GetLine(char* buffer);
    // The next line without copying: `line` points into the reader's buffer and stays
    // valid while the reader lives; the bytes are not NUL-terminated. Returns its
    // length (at most 82), 0 at the end.
    int NextLine(const char*& line);
    // Absolute file offset just after the last line returned.
    int64_t Position() const { return position_; }
    bool IsValid() const { return valid_; }
    // Number of bytes held, the appended line end included.
    size_t Size() const { return size_; }
    // Whether a NUL byte (binary data) lies anywhere in the bytes held.
    bool HoldsNul() const;

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t readPos_ = 0;
    size_t lastLineStart_ = 0;
    int64_t position_ = 0;
    bool valid_ = false;
};

}  // namespace miruka
