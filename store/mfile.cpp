#include "store/mfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/regular_file.h"
#include "store/store_messages.h"

namespace miruka {

const char kLogTooLargeMessage[] = "ﾌｧｲﾙｻｲｽﾞが上限(2GB)を越えました!";

namespace {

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

// The buffer reaches this far beyond its last valid byte, so that a line's end is looked
// for in whole blocks of 16 bytes.
constexpr size_t kScanSlack = 96;

// The offset of the first LF among the first `look` bytes at `from`, or `look`; the
// bytes up to `from` + 96 may be read.
size_t LineFeedWithin(const char* from, size_t look)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (size_t at = 0; at < look; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        if (mask != 0) return std::min(look, at + static_cast<size_t>(__builtin_ctz(mask)));
    }
    return look;
#else
    const void* lf = std::memchr(from, '\n', look);
    return lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - from) : look;
#endif
}

}  // namespace

// Read at a time: small enough to stay in the processor's cache while its lines are
// parsed, large enough that the reads themselves cost nothing.
constexpr size_t kPieceBytes = 128 * 1024;

MFile::MFile(const std::string& fileName, int64_t start, int64_t length) : fileName_(fileName), position_(start)
{
    RegularFile opened(fileName);
    if (!opened.IsOpen()) {
        ShowStoreMessage(opened.Refusal() == FileRefusal::kNotRegular ? kNotRegularFileMessage : "ﾌｧｲﾙが読めません",
                         fileName);
        return;
    }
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
    int64_t want = length + 1;
    // Nothing lies beyond the end of the file; a window reaching past it is cut there,
    // so that a damaged length never asks for more memory than the file holds.
    const int64_t rest = static_cast<int64_t>(st.st_size) - start;
    if (want > rest) want = rest > 0 ? rest : 0;

    // Room for a piece, the part of a line left over from the piece before, the two
    // bytes of a completed line end and the slack of the line-end scan.
    pieceBytes_ = static_cast<size_t>(std::min<int64_t>(want, static_cast<int64_t>(kPieceBytes)));
    data_.reset(new (std::nothrow) char[pieceBytes_ + kMaxLineBytes + 2 + kScanSlack]());
    fd_ = opened.Release();
    if (!data_ || lseek(fd_, static_cast<off_t>(start), SEEK_SET) < 0) {
        ShowStoreMessage("ﾌｧｲﾙが読めません。", fileName);
        return;
    }
    unread_ = want;
    atEnd_ = false;
    valid_ = true;
    ReadPiece();
}

MFile::MFile(WholeText whole)
{
    const std::string& text = whole.text;
    // Room for a completed line end and the slack of the line-end scan.
    data_.reset(new (std::nothrow) char[text.size() + 2 + kScanSlack]());
    if (!data_) return;
    std::memcpy(data_.get(), text.data(), text.size());
    size_ = text.size();
    nulSeen_ = std::memchr(data_.get(), '\0', size_) != nullptr;
    CompleteLastLine();
    valid_ = true;
}

MFile::~MFile()
{
    if (fd_ >= 0) close(fd_);
}

void MFile::ReadPiece()
{
    const size_t kept = size_ - readPos_;
    std::memmove(data_.get(), data_.get() + readPos_, kept);
    readPos_ = 0;
    size_ = kept;
    const size_t want = static_cast<size_t>(std::min<int64_t>(unread_, static_cast<int64_t>(pieceBytes_)));
    size_t got = 0;
    if (!ReadFully(fd_, data_.get() + size_, want, got)) {
        // The lines read so far stay; the caller learns of the failure from IsValid.
        ShowStoreMessage("ﾌｧｲﾙが読めません。", fileName_);
        valid_ = false;
        atEnd_ = true;
        size_ = 0;
        return;
    }
    if (!nulSeen_ && got > 0 && std::memchr(data_.get() + size_, '\0', got) != nullptr) nulSeen_ = true;
    size_ += got;
    unread_ -= static_cast<int64_t>(got);
    // A file that shrank since it was opened ends where its bytes end.
    if (unread_ == 0 || got < want) {
        atEnd_ = true;
        CompleteLastLine();
    }
}

// The last line always ends in CR LF.
void MFile::CompleteLastLine()
{
    if (size_ == 0) return;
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

int MFile::NextLine(const char*& line)
{
    if (!atEnd_ && size_ - readPos_ < static_cast<size_t>(kMaxLineBytes)) ReadPiece();
    if (readPos_ >= size_) return 0;
    const char* from = data_.get() + readPos_;
    const size_t left = size_ - readPos_;
    const size_t look = left < static_cast<size_t>(kMaxLineBytes) ? left : kMaxLineBytes;
    const size_t lf = LineFeedWithin(from, look);
    size_t n;
    if (lf < look) {
        n = lf + 1;
    } else if (look == static_cast<size_t>(kMaxLineBytes)) {
        n = kMaxLineBytes;   // a longer line comes out in pieces of 82 bytes
    } else {
        return 0;            // the valid bytes end before a line end
    }
    line = from;
    readPos_ += n;
    position_ += static_cast<int64_t>(n);
    return static_cast<int>(n);
}

int MFile::GetLine(char* buffer)
{
    const char* line = nullptr;
    const int n = NextLine(line);
    if (n > 0) std::memcpy(buffer, line, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

}  // namespace miruka
