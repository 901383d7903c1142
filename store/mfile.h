#pragma once
// The line reader: a window of a log file read piece by piece, ahead of its reader when
// it is larger than a piece, handed out as lines of at most 82 bytes with their CR LF.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "store/read_ahead.h"

namespace miruka {

// The largest log that is read: article offsets and lengths are 32-bit, and every
// position, the two bytes of a completed last line end included, must fit in them.
constexpr int64_t kMaxLogBytes = 0x7fffffff - 2;
// Shown (caption: the file name) for a window of a file reaching beyond kMaxLogBytes.
extern const char kLogTooLargeMessage[];

class MFile {
public:
    // The window of `length` + 1 bytes at `start` (the rest of the file when `length`
    // is 0). Its first piece is read here; the others ahead of the lines, which are
    // taken as `use` says (see NextWritableLine and LineTestPassed).
    MFile(const std::string& fileName, int64_t start, int64_t length, LineUse use = {});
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
    // The next line without copying: `line` points into the reader's buffer, with a NUL
    // after it, and stays valid until the next call. Returns its length (at most 82), 0
    // at the end.
    int NextLine(const char*& line)
    {
        char* text = nullptr;
        const int n = NextWritableLine(text);
        if (n > 0) line = text;
        return n;
    }
    // The same line, which its user may change in place up to its NUL.
    int NextWritableLine(char*& line)
    {
        if (lineIndex_ == lineCount_ && !TakePiece()) return 0;
        const uint8_t length = lengths_[lineIndex_++];
        const int n = length & ~kLineTestPassed;
        testPassed_ = (length & kLineTestPassed) != 0;
        line = cursor_;
        cursor_ += n + 1;
        position_ += n;
        return n;
    }
    // The answer of the line test for the last line returned, as the reader found the
    // line (false without a test).
    bool LineTestPassed() const { return testPassed_; }
    // Passes by the lines ahead in the piece in hand whose line test passed, as if each
    // had been taken, up to the first that failed it or the piece's end. Returns how
    // many were passed.
    int PassLinesTestPassed();
    // Absolute file offset just after the last line returned.
    int64_t Position() const { return position_; }
    // False when the file could not be opened or a read of it failed; a read that
    // fails after the first piece shows its message and ends the lines.
    bool IsValid() const { return valid_; }
    // Whether a NUL byte (binary data) lay in the bytes read so far; a line handed out
    // before the first one was read holds none.
    bool NulSeen() const { return nulSeen_; }
    // Whether the pieces after the first are read on a thread of their own (a window
    // larger than a piece).
    bool ReadsAhead() const { return pieces_ && pieces_->ReadsAhead(); }

private:
    // Takes the next piece with lines; false at the end of the lines.
    bool TakePiece();

    int fd_ = -1;
    std::string fileName_;
    std::optional<ReadAhead> pieces_;
    char* cursor_ = nullptr;
    const uint8_t* lengths_ = nullptr;
    size_t lineIndex_ = 0;
    size_t lineCount_ = 0;
    bool testPassed_ = false;
    bool nulSeen_ = false;
    int64_t position_ = 0;
    bool valid_ = false;
};

}  // namespace miruka
