#pragma once
// The line reader: a window of a log file read piece by piece through a buffer of its
// own, handed out as lines of at most 82 bytes with their CR LF.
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
    // The window of `length` + 1 bytes at `start` (the rest of the file when `length`
    // is 0). Its first piece is read here; the others as the lines reach them.
    MFile(const std::string& fileName, int64_t start, int64_t length);
    // The lines of a text already read whole (a macro file), handed out the same way.
    struct WholeText {
        const std::string& text;
    };
    explicit MFile(WholeText whole);
    ~MFile();
    MFile(const MFile&) = delete;
    MFile& operator=(const MFile&) = delete;

    // Copies the next line (NUL-terminated, at most 82 bytes) into buffer, which must
    // hold kMaxLineBytes + 1 bytes. Returns its length, 0 at the end.
    int GetLine(char* buffer);
    // The next line without copying: `line` points into the reader's buffer and stays
    // valid until the next call; the bytes are not NUL-terminated. Returns its length
    // (at most 82), 0 at the end.
    int NextLine(const char*& line);
    // Absolute file offset just after the last line returned.
    int64_t Position() const { return position_; }
    // False when the file could not be opened or a read of it failed; a read that
    // fails after the first piece shows its message and ends the lines.
    bool IsValid() const { return valid_; }
    // Whether a NUL byte (binary data) lay in the bytes read so far; a line handed out
    // before the first one was read holds none.
    bool NulSeen() const { return nulSeen_; }

private:
    // Moves the bytes not yet handed out to the front of the buffer and reads the next
    // piece after them; at the window's end the last line gets its line end.
    void ReadPiece();
    void CompleteLastLine();

    int fd_ = -1;
    std::string fileName_;
    std::unique_ptr<char[]> data_;
    size_t pieceBytes_ = 0;   // read at a time; the buffer holds a line more and a line end
    size_t size_ = 0;         // bytes in the buffer
    size_t readPos_ = 0;
    int64_t unread_ = 0;      // bytes of the window not read from the file yet
    bool atEnd_ = true;       // the window is read to its end
    bool nulSeen_ = false;
    int64_t position_ = 0;
    bool valid_ = false;
};

}  // namespace miruka
