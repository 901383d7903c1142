#include "store/mfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "store/regular_file.h"
#include "store/store_messages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace miruka {

const char kLogTooLargeMessage[] = "ﾌｧｲﾙｻｲｽﾞが上限(2GB)を越えました!";

namespace {

// The buffers of a window that is read ahead: one whose lines are used, the others
// being read meanwhile.
constexpr int kReadAheadBuffers = ReadAhead::kMaxBuffers;

}  // namespace

MFile::MFile(const std::string& fileName, int64_t start, int64_t length, LineUse use)
    : fileName_(fileName), position_(start)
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

    fd_ = opened.Release();
    if (lseek(fd_, static_cast<off_t>(start), SEEK_SET) < 0) {
        ShowStoreMessage("ﾌｧｲﾙが読めません。", fileName);
        return;
    }
    pieces_.emplace(ByteSource{fd_, nullptr}, want, ReadPieceBytes(), kReadAheadBuffers, use);
    if (!pieces_->IsAllocated()) {
        ShowStoreMessage("ﾌｧｲﾙが読めません。", fileName);
        return;
    }
    valid_ = true;
    TakePiece();
}

MFile::MFile(WholeText whole)
{
    const std::string& text = whole.text;
    pieces_.emplace(ByteSource{-1, text.data()}, static_cast<int64_t>(text.size()), text.size(), 1, LineUse{});
    if (!pieces_->IsAllocated()) return;
    valid_ = true;
    TakePiece();
}

MFile::~MFile()
{
    pieces_.reset();   // the thread that reads ahead ends before the file is closed
    if (fd_ >= 0) close(fd_);
}

bool MFile::TakePiece()
{
    if (!pieces_) return false;
    while (const LinePiece* piece = pieces_->Next()) {
        if (piece->nulSeen) nulSeen_ = true;
        if (piece->readFailed) {
            // The lines read so far stay; the caller learns of the failure from IsValid.
            ShowStoreMessage("ﾌｧｲﾙが読めません。", fileName_);
            valid_ = false;
        }
        cursor_ = piece->text;
        lengths_ = piece->lengths;
        lineIndex_ = 0;
        lineCount_ = piece->lineCount;
        if (lineCount_ > 0) return true;
    }
    return false;
}

int MFile::GetLine(char* buffer)
{
    const char* line = nullptr;
    const int n = NextLine(line);
    if (n > 0) std::memcpy(buffer, line, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

int MFile::PassLinesTestPassed()
{
    const size_t from = lineIndex_;
    size_t bytes = 0;
#if defined(__SSE2__)
    // Sixteen lines at a time while all of them passed: the answers are the high bits of
    // their length bytes, and the lengths add up in one step.
    const __m128i lengthBits = _mm_set1_epi8(static_cast<char>(~kLineTestPassed));
    while (lineCount_ - lineIndex_ >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths_ + lineIndex_));
        if (_mm_movemask_epi8(block) != 0xffff) break;
        const __m128i sums = _mm_sad_epu8(_mm_and_si128(block, lengthBits), _mm_setzero_si128());
        bytes += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
        lineIndex_ += 16;
    }
#endif
    for (; lineIndex_ < lineCount_ && (lengths_[lineIndex_] & kLineTestPassed) != 0; ++lineIndex_)
        bytes += lengths_[lineIndex_] & ~kLineTestPassed;
    const size_t passed = lineIndex_ - from;
    cursor_ += bytes + passed;   // and a NUL after each
    position_ += static_cast<int64_t>(bytes);
    return static_cast<int>(passed);
}

}  // namespace miruka
