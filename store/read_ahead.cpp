#include "store/read_ahead.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace miruka {

namespace {

// Read at a time: small enough to stay in the processors' caches between the thread
// that reads a piece and the one that uses its lines, large enough that the reads
// themselves cost nothing.
constexpr size_t kPieceBytes = 128 * 1024;

// How long a thread waiting for a piece keeps the processor before it sleeps, while the
// thread it waits for works on that piece: the piece is then usually a fraction of a
// millisecond away, and waking a thread from sleep can take as long (on a virtual
// machine much longer), once for every piece. A thread whose piece waits for room in
// the ring sleeps at once, as does the reading thread, which waits only for room: the
// ring ahead of it is full, and the processor kept would be taken from the thread that
// makes room. So does every thread of a process that has fewer processors than reading
// threads, where a thread that keeps one only stands in the way of the one it waits for.
constexpr std::chrono::microseconds kWaitAwake{1000};

// The buffers free in a full ring that wake the reading thread.
constexpr uint64_t kRoomToWake = 2;

// A tester keeps the processor while it waits for a piece only when the parser is at
// most this many pieces before it: further ahead, the parser has work enough for the
// tester to wake, and a tester kept awake while the parser is slow (a search) takes
// the processor from it.
constexpr uint64_t kPiecesWantedSoon = 4;

// The line-end scan reads whole chunks of 64 bytes past the last byte read, and the
// copy of a line whole blocks of 16 past its end, up to 96 bytes from its start.
constexpr size_t kLineCopyBytes = 96;
constexpr size_t kReadSlack = 128;
static_assert(kLineCopyBytes >= kMaxLineBytes + 1 && kReadSlack >= kLineCopyBytes && kReadSlack >= 64,
              "whole blocks cover a line and stay within the slack");

std::atomic<size_t> gPieceBytes{0};
std::atomic<int> gFailNth{0};
std::atomic<int> gFailError{0};
std::atomic<int> gReadCount{0};

// Reads up to n bytes at the current offset; false on a read error.
bool ReadFully(int fd, char* dest, size_t n, size_t& got)
{
    got = 0;
    const int failNth = gFailNth.load();
    if (failNth > 0 && gReadCount.fetch_add(1) + 1 == failNth) {
        errno = gFailError.load();
        return false;
    }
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

// The last line always ends in CR LF; `text` has room for two more bytes.
void CompleteLastLine(char* text, size_t& size)
{
    if (size == 0) return;
    char& last = text[size - 1];
    if (last == '\x1a') {
        last = '\r';
        text[size++] = '\n';
    } else if (last == '\r') {
        text[size++] = '\n';
    } else if (last != '\n') {
        text[size++] = '\r';
        text[size++] = '\n';
    }
}

// Where the lines cut from a read end: the bytes after `cut` start a line that the read
// does not finish.
struct CutLinesResult {
    size_t count = 0;        // lines cut
    size_t cut = 0;
    bool nulSeen = false;    // a NUL lies among the bytes
};

// Writes the lengths of the lines that `n` bytes of text without a line end before
// their last byte become: pieces of 82 bytes, then the rest. Returns the new count of
// lines.
size_t CutLongLine(size_t n, uint8_t* lengths, size_t count)
{
    for (; n > static_cast<size_t>(kMaxLineBytes); n -= kMaxLineBytes) lengths[count++] = kMaxLineBytes;
    if (n > 0) lengths[count++] = static_cast<uint8_t>(n);
    return count;
}

// The lines that end at the line ends `ends` (ascending offsets in the text), the line
// before the first starting at `from`; moves `from` past the last.
size_t CutAtEnds(const uint32_t* ends, size_t endCount, size_t& from, uint8_t* lengths, size_t count)
{
    for (size_t i = 0; i < endCount; ++i) {
        const size_t n = ends[i] + 1 - from;
        if (n <= static_cast<size_t>(kMaxLineBytes))
            lengths[count++] = static_cast<uint8_t>(n);
        else
            count = CutLongLine(n, lengths, count);
        from = ends[i] + 1;
    }
    return count;
}

#if defined(__SSE2__)
// The set bits of a mask.
unsigned BitCount(uint64_t m)
{
    m = m - ((m >> 1) & 0x5555555555555555ull);
    m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
    m = (m + (m >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<unsigned>((m * 0x0101010101010101ull) >> 56);
}

// The bytes of the 64 from `p` that are `like`, one bit for each.
uint64_t BytesLike(const char* p, char like)
{
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        bits |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(like))))) << (16 * i);
    }
    return bits;
}

// The line ends among the 64 bytes from `p`, one bit for each byte; where a byte is NUL,
// a byte of `nuls` gets its high bit.
uint64_t LineEndsOfChunk(const char* p, __m128i& nuls)
{
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
    const __m128i least = _mm_min_epu8(_mm_min_epu8(b0, b1), _mm_min_epu8(b2, b3));
    nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(least, zero));
    auto bits = [&](__m128i block) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))));
    };
    return bits(b0) | bits(b1) << 16 | bits(b2) << 32 | bits(b3) << 48;
}

// Writes the offsets of the set bits of `bits` (bit i: offset `at` + i) to `out`, which
// has room for 64 of them; returns how many. The first four are written whatever the
// count, so that the usual chunk of text, which holds one or two line ends, is done
// without a branch that depends on it.
size_t OffsetsOf(uint64_t bits, uint32_t at, uint32_t* out)
{
    const size_t count = BitCount(bits);
    const uint64_t top = uint64_t{1} << 63;   // keeps the scan of a spent mask defined
    out[0] = at + static_cast<uint32_t>(__builtin_ctzll(bits | top));
    bits &= bits - 1;
    out[1] = at + static_cast<uint32_t>(__builtin_ctzll(bits | top));
    bits &= bits - 1;
    out[2] = at + static_cast<uint32_t>(__builtin_ctzll(bits | top));
    bits &= bits - 1;
    out[3] = at + static_cast<uint32_t>(__builtin_ctzll(bits | top));
    bits &= bits - 1;
    for (out += 4; bits != 0; bits &= bits - 1) *out++ = at + static_cast<uint32_t>(__builtin_ctzll(bits));
    return count;
}
#endif

// Cuts text into lines: each ends with its LF, or is the 82 bytes from its start when
// no LF comes within them. Writes the lengths of the lines. The text is followed by
// kReadSlack readable bytes.
CutLinesResult CutLines(const char* text, size_t size, uint8_t* lengths)
{
    size_t count = 0;
    size_t from = 0;
    bool nulSeen = false;
#if defined(__SSE2__)
    // The line ends of a batch of chunks are found first, then the lines cut at them.
    constexpr size_t kBatchBytes = 4096;
    uint32_t ends[kBatchBytes + 4];
    __m128i nuls = _mm_setzero_si128();
    for (size_t batch = 0; batch < size; batch += kBatchBytes) {
        const size_t batchEnd = std::min(size, batch + kBatchBytes);
        size_t found = 0;
        for (size_t at = batch; at < batchEnd; at += 64) {
            uint64_t lineEnds = 0;
            if (size - at >= 64) {
                lineEnds = LineEndsOfChunk(text + at, nuls);
            } else {
                // The last chunk reaches past the end of the text, where the bytes are NUL.
                const uint64_t inside = (uint64_t{1} << (size - at)) - 1;
                lineEnds = BytesLike(text + at, '\n') & inside;
                if ((BytesLike(text + at, '\0') & inside) != 0) nuls = _mm_set1_epi8(-1);
            }
            found += OffsetsOf(lineEnds, static_cast<uint32_t>(at), ends + found);
        }
        count = CutAtEnds(ends, found, from, lengths, count);
    }
    nulSeen = _mm_movemask_epi8(nuls) != 0;
#else
    nulSeen = std::memchr(text, '\0', size) != nullptr;
    for (const char* p = text; p < text + size;) {
        const void* found = std::memchr(p, '\n', static_cast<size_t>(text + size - p));
        if (found == nullptr) break;
        const uint32_t end = static_cast<uint32_t>(static_cast<const char*>(found) - text);
        count = CutAtEnds(&end, 1, from, lengths, count);
        p = static_cast<const char*>(found) + 1;
    }
#endif
    // A longer line without its end yet comes out in pieces of 82 bytes all the same.
    const size_t whole = (size - from) / kMaxLineBytes * kMaxLineBytes;
    count = CutLongLine(whole, lengths, count);
    return CutLinesResult{count, from + whole, nulSeen};
}

// Copies each of `count` lines of `bytes` (lengths in `lengths`) to `to`, a NUL after
// each. The bytes are followed by kReadSlack readable bytes, and `to` has room for
// kLineCopyBytes past the last NUL.
void CopyLines(const char* bytes, const uint8_t* lengths, size_t count, char* to)
{
    for (size_t i = 0; i < count; ++i) {
        const size_t n = lengths[i];
#if defined(__SSE2__)
        // Whole blocks past the line's end, which the next line's copy overwrites.
        for (size_t at = 0; at < kLineCopyBytes; at += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
#else
        std::memcpy(to, bytes, n);
#endif
        to[n] = '\0';
        to += n + 1;
        bytes += n;
    }
}

// The processors this process may run on.
int ProcessorsAtHand()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

// The second test of a line where none is given.
bool AnyLine(const char*, int) { return true; }

// Starts `run` on `thread`; false when no thread could be had.
template <class Run>
bool StartThread(std::thread& thread, Run run)
{
    try {
        thread = std::thread(run);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

void ReadAhead::PrepareLines(Buffer& buffer) const
{
    CopyLines(buffer.bytes, buffer.lengths, buffer.piece.lineCount, buffer.text);
    if (test_ != nullptr) TestLines(buffer.text, buffer.lengths, buffer.piece.lineCount);
}

void ReadAhead::TestLines(const char* text, uint8_t* lengths, size_t count) const
{
    for (size_t i = 0; i < count; ++i) {
        const int n = lengths[i];
        const bool passed = test_(text, n) && alsoTest_(text, n);
        lengths[i] = static_cast<uint8_t>(n | (passed ? kLineTestPassed : 0));
        text += n + 1;
    }
}

void SetReadPieceBytes(size_t bytes) { gPieceBytes.store(bytes); }

size_t ReadPieceBytes()
{
    const size_t bytes = gPieceBytes.load();
    return bytes != 0 ? bytes : kPieceBytes;
}

void SetReadFault(int failNth, int error)
{
    gReadCount.store(0);
    gFailError.store(error);
    gFailNth.store(failNth);
}

ReadAhead::ReadAhead(ByteSource source, int64_t bytes, size_t pieceBytes, int buffers, LineUse use)
    : source_(source), test_(use.test), alsoTest_(use.alsoTest != nullptr ? use.alsoTest : AnyLine),
      unread_(bytes > 0 ? bytes : 0)
{
    pieceBytes_ = static_cast<size_t>(std::min<int64_t>(unread_, static_cast<int64_t>(std::max<size_t>(pieceBytes, 1))));
    // A window of one piece needs one buffer and no thread.
    bufferCount_ = unread_ > static_cast<int64_t>(pieceBytes_) ? std::min(std::max(buffers, 1), kMaxBuffers) : 1;
    // Room for the part of a line carried from the piece before, the piece and the two
    // bytes of a completed line end, then for what the scan and the copy read past them;
    // as many lines at most, since a line has a byte at least, and a NUL after each.
    const size_t readBytes = kMaxLineBytes + pieceBytes_ + 2;
    const size_t bytesBytes = readBytes + kReadSlack;
    const size_t textBytes = 2 * readBytes + kLineCopyBytes;
    const size_t bufferBytes = bytesBytes + textBytes + readBytes;
    memory_.reset(new (std::nothrow) char[static_cast<size_t>(bufferCount_) * bufferBytes]);
    if (!memory_) return;
    char* at = memory_.get();
    for (int i = 0; i < bufferCount_; ++i, at += bufferBytes) {
        Buffer& b = buffers_[i];
        b.bytes = at;
        b.text = at + bytesBytes;
        b.lengths = reinterpret_cast<uint8_t*>(at + bytesBytes + textBytes);
        b.piece.text = b.text;
        b.piece.lengths = b.lengths;
    }
    allocated_ = true;
    Fill(buffers_[0]);
    filledCount_ = 1;
    buffers_[0].tested = 1;
    if (ended_ || bufferCount_ < 2) return;
    const int processors = ProcessorsAtHand();
    // A second tester pays where it does not take a processor from the other threads,
    // and a waiting thread keeps a processor only where every thread has one of its own.
    const int testers = test_ == nullptr ? 0 : processors >= 4 ? kMaxTesters : 1;
    if (processors >= testers + 2) awake_ = kWaitAwake;
    // The testers wait for pieces that only the reading thread fills: they are started
    // first, so that the reading thread leaves the tests to them from the first piece on.
    filling_ = true;
    if (testers > 0 && !StartTesters(testers)) StartTesters(1);
    if (!StartThread(thread_, [this] { ReadPieces(); })) {
        // Without a thread the pieces are read and tested as their lines are reached.
        StopReading();
        testerCount_ = 0;
    }
}

// Starts `count` testers; when one of them cannot be had, none.
bool ReadAhead::StartTesters(int count)
{
    for (int i = 0; i < count; ++i) {
        const uint64_t first = static_cast<uint64_t>(i) + 1;
        if (!StartThread(testers_[i], [this, first, count] { TestPieces(first, static_cast<uint64_t>(count)); })) {
            StopReading();
            stop_ = false;
            return false;
        }
    }
    testerCount_ = count;
    return true;
}

ReadAhead::~ReadAhead() { StopReading(); }

void ReadAhead::StopReading()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    freed_.notify_all();
    filled_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (std::thread& tester : testers_)
        if (tester.joinable()) tester.join();
}

// Waits until `ready()` holds: awake for `awake` while `busy()` says that the thread
// waited for is at work on it, giving the processor to any thread that wants it, and
// asleep otherwise until `woken` is notified, which it also is when that thread starts
// to work again.
template <class Ready, class Busy>
void ReadAhead::WaitUntil(std::condition_variable& woken, Ready ready, std::chrono::microseconds awake, Busy busy)
{
    auto sleepAt = std::chrono::steady_clock::now() + awake;
    while (!ready()) {
        const bool longEnough = std::chrono::steady_clock::now() >= sleepAt;
        if (longEnough || !busy()) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!ready() && (longEnough || !busy())) woken.wait(lock);
            sleepAt = std::chrono::steady_clock::now() + awake;
            continue;
        }
        std::this_thread::yield();
    }
}

bool ReadAhead::ReadSource(char* dest, size_t want, size_t& got)
{
    if (source_.fd >= 0) return ReadFully(source_.fd, dest, want, got);
    std::memcpy(dest, source_.text, want);
    source_.text += want;
    got = want;
    return true;
}

void ReadAhead::Fill(Buffer& buffer)
{
    char* text = buffer.bytes;
    LinePiece& piece = buffer.piece;
    std::memcpy(text, carry_, carried_);
    size_t size = carried_;
    const size_t want = static_cast<size_t>(std::min<int64_t>(unread_, static_cast<int64_t>(pieceBytes_)));
    size_t got = 0;
    piece.lineCount = 0;
    piece.nulSeen = false;
    if (!ReadSource(text + size, want, got)) {
        // The lines before stay; the part of a line carried into this piece is lost
        // with the bytes that could not be read.
        piece.readFailed = true;
        piece.last = ended_ = true;
        return;
    }
    size += got;
    unread_ -= static_cast<int64_t>(got);
    // A file that shrank since it was opened ends where its bytes end.
    ended_ = unread_ == 0 || got < want;
    if (ended_) CompleteLastLine(text, size);
    std::memset(text + size, 0, kReadSlack);   // what the scan and the copy read past the end
    const CutLinesResult lines = CutLines(text, size, buffer.lengths);
    piece.lineCount = lines.count;
    piece.nulSeen = lines.nulSeen;
    if (testerCount_ == 0) PrepareLines(buffer);
    carried_ = size - lines.cut;
    std::memcpy(carry_, text + lines.cut, carried_);
    piece.last = ended_;
}

void ReadAhead::WaitForRoom(uint64_t k)
{
    const uint64_t ring = static_cast<uint64_t>(bufferCount_);
    if (stop_ || k < freedCount_ + ring) return;
    // The ring is full: the thread sleeps until two buffers are free and fills both for
    // one wake, while the rest of the ring keeps the user of the pieces at work for longer
    // than the thread takes to wake. The user has given back all but the piece it holds
    // whenever it waits for one, so this room is always made.
    {
        std::unique_lock<std::mutex> lock(mutex_);
        filling_ = false;
        roomAt_ = k + std::min<uint64_t>(kRoomToWake, ring) - ring;
        freed_.wait(lock, [&] { return stop_ || freedCount_ >= roomAt_; });
        filling_ = true;
    }
}

void ReadAhead::ReadPieces()
{
    const uint64_t ring = static_cast<uint64_t>(bufferCount_);
    for (uint64_t k = 1;; ++k) {
        WaitForRoom(k);
        if (stop_) break;
        Fill(buffers_[k % ring]);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            filledCount_ = k + 1;
            if (ended_) lastPiece_ = k;
        }
        filled_.notify_all();
        if (ended_) break;
    }
    filling_ = false;
}

void ReadAhead::TestPieces(uint64_t first, uint64_t stride)
{
    const uint64_t ring = static_cast<uint64_t>(bufferCount_);
    for (uint64_t k = first;; k += stride) {
        // Awake only while the piece is being filled and the parser will soon want it.
        WaitUntil(filled_, [&] { return stop_ || filledCount_ > k || k > lastPiece_; }, awake_,
                  [&] { return filling_ && k <= freedCount_ + kPiecesWantedSoon; });
        if (stop_ || filledCount_ <= k) return;
        ++testing_;
        Buffer& buffer = buffers_[k % ring];
        PrepareLines(buffer);
        // Once the piece is handed on, its buffer may be used, given back and filled
        // with a later piece at any moment: whether it was the last is read before.
        const bool last = buffer.piece.last;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            buffer.tested = k + 1;
        }
        --testing_;
        tested_.notify_one();
        if (last) return;
    }
}

const LinePiece* ReadAhead::Next()
{
    if (!allocated_) return nullptr;
    const uint64_t ring = static_cast<uint64_t>(bufferCount_);
    if (taken_ > 0 && buffers_[(taken_ - 1) % ring].piece.last) return nullptr;
    Buffer& next = buffers_[taken_ % ring];
    if (taken_ > 0 && !thread_.joinable()) {
        Fill(next);
    } else if (taken_ > 0) {
        bool wakeReader = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            freedCount_ = taken_;
            // The room the reading thread sleeps for is made: it is at work from now on,
            // and the testers asleep wake with it rather than after its first piece.
            wakeReader = !filling_ && lastPiece_ == UINT64_MAX && freedCount_ >= roomAt_;
            if (wakeReader) filling_ = true;
        }
        if (wakeReader) {
            freed_.notify_one();
            filled_.notify_all();
        }
        if (testerCount_ > 0)
            WaitUntil(tested_, [&] { return next.tested == taken_ + 1; }, awake_, [&] { return testing_ > 0 || filling_; });
        else
            WaitUntil(filled_, [&] { return filledCount_ > taken_; }, awake_, [&] { return filling_.load(); });
    }
    ++taken_;
    return &next.piece;
}

}  // namespace miruka
