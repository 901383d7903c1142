#include "store/mfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "store/regular_file.h"
#include "store/store_messages.h"

namespace miruka {

const char kLogTooLargeMessage[] = "ﾌｧｲﾙｻｲｽﾞが上限(2GB)を越えました!";

namespace {

// Closes the descriptor when the constructor leaves, whatever the path.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0) close(fd);
    }
};

// Reads up to n bytes at the current offset; false on a read error.
bool ReadFully(int fd, char* dest, size_t n, size_t& got)
{
    got = 0;
    while (got < n) {
        const ssize_t r = read(fd, dest + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return true;
}

}  // namespace

MFile::MFile(const std::string& fileName, int64_t start, int64_t length) : position_(start)
{
    RegularFile opened(fileName);
    if (!opened.IsOpen()) {
        ShowStoreMessage(opened.Refusal() == FileRefusal::kNotRegular ? kNotRegularFileMessage : "ﾌｧｲﾙが読めません",
                         fileName);
        return;
    }
    FileDescriptor file{opened.Release()};
    const struct stat& st = opened.Status();
    if (start < 0) start = 0;
    if (length == 0) length = static_cast<int64_t>(st.st_size) - start;
    // Offsets and lengths of articles are 32-bit (resume files keep them): no byte of
    // the window that the file holds may lie beyond kMaxLogBytes.
    const int64_t windowEnd = std::min<int64_t>(start + length, static_cast<int64_t>(st.st_size));
    if (windowEnd > kMaxLogBytes) {
        ShowStoreMessage(kLogTooLargeMessage, fileName);
        return;
    }
    // A window that lies beyond the end of the file is empty (length -1 reads nothing).
    if (length < -1) length = -1;
    size_t want = static_cast<size_t>(length + 1);
    // Nothing lies beyond the end of the file; a window reaching past it is cut there,
    // so that a damaged length never asks for more memory than the file holds.
    const int64_t rest = static_cast<int64_t>(st.st_size) - start;
    if (S_ISREG(st.st_mode) && static_cast<int64_t>(want) > rest) want = rest > 0 ? static_cast<size_t>(rest) : 0;

    // Room for the window and the two bytes of a completed line end.
    data_.reset(new (std::nothrow) char[want + 2]);
    if (!data_ || lseek(file.fd, static_cast<off_t>(start), SEEK_SET) < 0 ||
        !ReadFully(file.fd, data_.get(), want, size_)) {
        data_.reset();
        size_ = 0;
        ShowStoreMessage("ﾌｧｲﾙが読めません。", fileName);
        return;
    }

    // The last line always ends in CR LF.
    if (size_ > 0) {
        char& last = data_[size_ - 1];
        if (last == '\x1a') {
            last = '\r';
            data_[size_++] = '\n';
        } else if (last == '\r') {
            data_[size_++] = '\n';
        } else if (last != '\n') {
            data_[size_++] = '\r';
            data_[size_++] = '\n';
        }
    }
    valid_ = true;
}

int MFile::NextLine(const char*& line)
{
    if (readPos_ >= size_) return 0;
    const char* from = data_.get() + readPos_;
    const size_t left = size_ - readPos_;
    const size_t look = left < static_cast<size_t>(kMaxLineBytes) ? left : kMaxLineBytes;
    const void* lf = std::memchr(from, '\n', look);
    size_t n;
    if (lf != nullptr) {
        n = static_cast<const char*>(lf) - from + 1;
    } else if (look == static_cast<size_t>(kMaxLineBytes)) {
        n = kMaxLineBytes;   // a longer line comes out in pieces of 82 bytes
    } else {
        return 0;            // the valid bytes end before a line end
    }
    line = from;
    lastLineStart_ = readPos_;
    readPos_ += n;
    position_ += static_cast<int64_t>(n);
    return static_cast<int>(n);
}

bool MFile::HoldsNul() const { return size_ > 0 && std::memchr(data_.get(), '\0', size_) != nullptr; }

int MFile::GetLine(char* buffer)
{
    const char* line = nullptr;
    const int n = NextLine(line);
    if (n > 0) std::memcpy(buffer, line, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

}  // namespace miruka
