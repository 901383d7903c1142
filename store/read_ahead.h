#pragma once
// Reading a window of a file ahead of its reader: the window is read in pieces into a
// small ring of buffers and each piece is cut into lines of at most 82 bytes with their
// line ends, on a thread of its own while the lines of the pieces before are used. The
// part of a line left at the end of a piece is carried to the head of the next, so that
// every line lies whole in one piece. The lines of a piece are copied out with a NUL
// after each, where its user may read and change them in place, by the thread that
// tests them (the reading thread when they are not tested). A window of one piece is
// read and cut where it is opened, without a thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace miruka {

constexpr int kMaxLineBytes = 82;

// A question about a line (`length` bytes, NUL-terminated) answered for every line on
// the thread that reads ahead: a plain function of the line's bytes.
using LineTest = bool (*)(const char* text, int length);
// What is asked of every line ahead: `test` (null: nothing); where `alsoTest` is given,
// a line passes only when both answer true.
struct LineUse {
    LineTest test = nullptr;
    LineTest alsoTest = nullptr;
};

// A line's length and, in its high bit, the answer of the line test.
constexpr uint8_t kLineTestPassed = 0x80;
static_assert(kMaxLineBytes < kLineTestPassed, "a line's length leaves the high bit free");

// The whole lines cut from one read.
struct LinePiece {
    char* text = nullptr;      // the lines, one after the other, a NUL after each
    const uint8_t* lengths = nullptr;   // the byte length of each line, with
                                        // kLineTestPassed
    size_t lineCount = 0;
    bool nulSeen = false;      // a NUL byte lies among the lines
    bool readFailed = false;   // the read that followed these lines failed
    bool last = false;         // no line follows these
};

// Where the bytes of a window come from: a file descriptor at the window's start, or a
// text already in memory.
struct ByteSource {
    int fd = -1;
    const char* text = nullptr;
};

class ReadAhead {
public:
    // `bytes` of `source` in pieces of at most `pieceBytes`, through `buffers` buffers
    // (at least 2 for reading ahead, kMaxBuffers at most), for lines taken as `use`
    // says. The first piece is read here.
    ReadAhead(ByteSource source, int64_t bytes, size_t pieceBytes, int buffers, LineUse use);

    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // False when the buffers could not be had.
    bool IsAllocated() const { return allocated_; }
    // The first piece, then each next one in the order of the window; the piece handed
    // out before is given back. Null after the last piece.
    const LinePiece* Next();
    // Whether a thread reads the pieces after the first.
    bool ReadsAhead() const { return thread_.joinable(); }

    // The most buffers a window is read through.
    static constexpr int kMaxBuffers = 8;

private:
    struct Buffer {
        char* bytes = nullptr;     // as read, the part of a line carried at their head
        char* text = nullptr;      // the lines cut from them, a NUL after each
        uint8_t* lengths = nullptr;
        LinePiece piece;
        std::atomic<uint64_t> tested{0};   // 1 + the number of the piece held whose lines
                                           // were tested
    };

    void Fill(Buffer& buffer);
    void PrepareLines(Buffer& buffer) const;
    void TestLines(const char* text, uint8_t* lengths, size_t count) const;
    bool ReadSource(char* dest, size_t want, size_t& got);
    void WaitForRoom(uint64_t k);
    void ReadPieces();
    void TestPieces(uint64_t first, uint64_t stride);
    bool StartTesters(int count);
    void StopReading();
    template <class Ready, class Busy>
    void WaitUntil(std::condition_variable& woken, Ready ready, std::chrono::microseconds awake, Busy busy);

    ByteSource source_;
    LineTest test_;
    LineTest alsoTest_;
    int64_t unread_;            // bytes of the window not read yet
    size_t pieceBytes_;
    bool allocated_ = false;
    bool ended_ = false;        // the piece holding the window's last line was filled
    // The part of a line left after the lines of the piece filled last.
    char carry_[kMaxLineBytes] = {};
    size_t carried_ = 0;

    std::unique_ptr<char[]> memory_;   // the buffers' bytes, lines and lengths
    Buffer buffers_[kMaxBuffers];
    int bufferCount_;
    uint64_t taken_ = 0;        // pieces handed out; the one taken last is held

    // The pieces after the first are read and cut on one thread and their lines copied
    // out and tested on others, when there is a test, each taking every testerCount_-th
    // piece: filled, tested, used and given back in turn. The counts change under mutex_ and are read
    // without it by a thread that waits.
    static constexpr int kMaxTesters = 2;
    std::thread thread_;
    std::thread testers_[kMaxTesters];
    int testerCount_ = 0;       // threads that test the pieces the reading thread filled
    std::chrono::microseconds awake_{0};   // how long a waiting thread keeps the processor
    std::mutex mutex_;
    std::condition_variable filled_;
    std::condition_variable tested_;
    std::condition_variable freed_;
    std::atomic<uint64_t> filledCount_{0};  // pieces filled
    std::atomic<uint64_t> lastPiece_{UINT64_MAX};   // the number of the window's last
                                                    // piece, once it was filled
    std::atomic<uint64_t> freedCount_{0};   // pieces given back
    uint64_t roomAt_ = 0;       // the count of pieces given back that the reading thread
                                // waits for
    std::atomic<bool> stop_{false};
    // Whether the reading thread fills a piece and how many testers test one, rather than
    // waiting: a thread that waits for them keeps the processor only while they work.
    std::atomic<bool> filling_{false};
    std::atomic<int> testing_{0};
};

// For tests: the pieces of windows opened after this call (0: the usual size), and a
// read of a piece that fails (the n-th read counted from this call, 0: none) with the
// error `error`.
void SetReadPieceBytes(size_t bytes);
size_t ReadPieceBytes();
void SetReadFault(int failNth, int error);

}  // namespace miruka
