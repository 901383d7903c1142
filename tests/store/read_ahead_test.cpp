// The line reader over windows larger than one piece: the pieces are read ahead on a
// thread of their own while the lines of the pieces before are used. Small pieces make
// every line end, every long line and every carried part of a line meet a boundary.
#include "store/read_ahead.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <future>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "store/article_base.h"
#include "store/log_loader.h"
#include "store/parser_context.h"
#include "store/mfile.h"
#include "store/store_messages.h"
#include "tests/store/fixture_log.h"

namespace miruka {
namespace {

using miruka::testing::WriteTempFile;

// The lines of a window by the reader's rule, one line after the other: a line ends
// with its LF, or is the 82 bytes from its start when no LF comes within them; the last
// line gets its CR LF (a last Ctrl-Z becomes CR).
std::vector<std::string> LinesByTheRule(std::string bytes)
{
    if (!bytes.empty()) {
        if (bytes.back() == '\x1a') bytes.back() = '\r';
        if (bytes.back() == '\r') bytes += '\n';
        else if (bytes.back() != '\n') bytes += "\r\n";
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t lf = bytes.find('\n', at);
        const size_t n = lf != std::string::npos && lf - at < static_cast<size_t>(kMaxLineBytes)
                             ? lf - at + 1
                             : static_cast<size_t>(kMaxLineBytes);
        lines.push_back(bytes.substr(at, n));
        at += n;
    }
    return lines;
}

// Lines of every length from empty to well beyond 82 bytes, ending in CR LF, in a bare
// LF or in a bare CR, with a double-byte character here and there and runs of blank
// lines; no line end at the end.
std::string AssortedLines(size_t bytes)
{
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        std::string line(static_cast<size_t>(i * 37 % 211), static_cast<char>('a' + i % 26));
        if (i % 5 == 0 && line.size() > 4) line.replace(line.size() / 2, 2, "あ");
        text += line + (i % 7 == 3 ? "\n" : i % 11 == 4 ? "\r" : "\r\n");
        if (i % 13 == 6) text += std::string(static_cast<size_t>(i % 40), '\n');
    }
    return text + "tail";
}

struct LinesRead {
    std::vector<std::string> lines;
    bool positionsFollow = true;   // Position() moved by each line's length
    bool nulAfterEach = true;      // a NUL followed each line in the reader's buffer
};

// The lines as the loader takes them: each is changed in place once it was read, which
// must leave the lines after it as they are.
LinesRead ReadAll(MFile& f)
{
    LinesRead got;
    int64_t position = f.Position();
    char* line = nullptr;
    while (int n = f.NextWritableLine(line)) {
        got.lines.emplace_back(line, static_cast<size_t>(n));
        if (line[n] != '\0') got.nulAfterEach = false;
        std::memset(line, 'Z', static_cast<size_t>(n));
        position += n;
        if (f.Position() != position) got.positionsFollow = false;
    }
    return got;
}

// The lines as a reader that only looks at them takes them.
std::vector<std::string> LinesLookedAt(MFile& f)
{
    std::vector<std::string> lines;
    const char* line = nullptr;
    while (int n = f.NextLine(line)) lines.emplace_back(line, static_cast<size_t>(n));
    return lines;
}

// Every test sets its own piece size and read fault; both are restored after it.
class ReadAheadTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetReadPieceBytes(0);
        SetReadFault(0, 0);
        SetMessageSink(nullptr);
    }
};

TEST_F(ReadAheadTest, LinesAcrossPieceBoundariesAreTheLinesOfTheWholeWindow)
{
    const std::string bytes = AssortedLines(20000);
    const std::string path = WriteTempFile("assorted.log", bytes);
    const std::vector<std::string> want = LinesByTheRule(bytes);
    for (size_t piece : {1, 2, 15, 63, 64, 65, 81, 82, 83, 100, 4095, 4096, 4097, 10000}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
        SetReadPieceBytes(piece);
        MFile f(path, 0, 0);
        ASSERT_TRUE(f.IsValid());
        EXPECT_TRUE(f.ReadsAhead());
        const LinesRead got = ReadAll(f);
        EXPECT_EQ(got.lines, want);
        EXPECT_TRUE(got.positionsFollow);
        EXPECT_TRUE(got.nulAfterEach);
        EXPECT_EQ(f.Position(), static_cast<int64_t>(bytes.size()) + 2);
        EXPECT_TRUE(f.IsValid());

        // A window inside the file, as an article window reads one: `length` + 1 bytes
        // from `start`.
        MFile window(path, 5003, 9000);
        const LinesRead inside = ReadAll(window);
        EXPECT_EQ(inside.lines, LinesByTheRule(bytes.substr(5003, 9001)));
        EXPECT_TRUE(inside.positionsFollow);
    }
}

TEST_F(ReadAheadTest, AWindowOfOnePieceIsReadWithoutAThread)
{
    const std::string bytes = AssortedLines(300);
    const std::string path = WriteTempFile("one-piece.log", bytes);
    SetReadPieceBytes(200);
    const struct {
        const char* name;
        int64_t start, length;   // the window holds length + 1 bytes
        bool readsAhead;
    } cases[] = {
        {"one byte short of a piece", 10, 198, false},
        {"exactly a piece", 10, 199, false},
        {"one byte more than a piece", 10, 200, true},
        {"the whole file", 0, 0, true},
        {"a window cut by the end of the file to one piece", static_cast<int64_t>(bytes.size()) - 200, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t n = c.length == 0 ? std::string::npos : static_cast<size_t>(c.length + 1);
        const std::vector<std::string> want = LinesByTheRule(bytes.substr(static_cast<size_t>(c.start), n));
        MFile f(path, c.start, c.length);
        ASSERT_TRUE(f.IsValid());
        EXPECT_EQ(f.ReadsAhead(), c.readsAhead);
        const LinesRead got = ReadAll(f);
        EXPECT_EQ(got.lines, want);
        EXPECT_TRUE(got.nulAfterEach);
        // A reader that only looks at the lines takes them where they were read.
        MFile looking(path, c.start, c.length);
        EXPECT_EQ(looking.ReadsAhead(), c.readsAhead);
        EXPECT_EQ(LinesLookedAt(looking), want);
    }

    // With the usual pieces an article's window is read where it is opened.
    SetReadPieceBytes(0);
    MFile article(path, 20, 100);
    EXPECT_FALSE(article.ReadsAhead());
    EXPECT_EQ(LinesLookedAt(article), LinesByTheRule(bytes.substr(20, 101)));
}

// A NUL is seen once the piece that holds it is reached: not long before the line that
// holds it, and at the latest with that line.
TEST_F(ReadAheadTest, ANulIsSeenWithThePieceThatHoldsIt)
{
    SetReadPieceBytes(256);
    // Every place in a chunk of the line-end scan, the last chunk of a piece, which
    // reaches past its end, among them.
    for (size_t nulAt = 4300; nulAt < 4300 + 64; ++nulAt) {
        SCOPED_TRACE("a NUL at " + std::to_string(nulAt));
        std::string bytes = AssortedLines(6000);
        bytes[nulAt] = '\0';
        MFile f(WriteTempFile("nul.log", bytes), 0, 0);
        const char* line = nullptr;
        size_t position = 0;
        bool nulLineSeen = false;
        while (int n = f.NextLine(line)) {
            const size_t end = position + static_cast<size_t>(n);
            if (end + 256 + kMaxLineBytes < nulAt) {
                ASSERT_FALSE(f.NulSeen()) << "line ending at " << end;
            }
            if (position <= nulAt && nulAt < end) {
                EXPECT_TRUE(f.NulSeen());
                nulLineSeen = true;
            }
            position = end;
        }
        EXPECT_TRUE(nulLineSeen);
    }
}

// The lines whole within the first `bytes` bytes: the part of a line after the last
// complete one is lost with the read that failed.
std::vector<std::string> LinesBeforeAFailure(const std::string& bytes, size_t readBytes)
{
    std::vector<std::string> lines = LinesByTheRule(bytes.substr(0, readBytes));
    size_t total = 0;
    for (const std::string& l : lines) total += l.size();
    if (total > readBytes) lines.pop_back();   // the completed line end is not in the file
    return lines;
}

TEST_F(ReadAheadTest, AReadThatFailsPartWayEndsTheLinesAfterThoseReadBeforeIt)
{
    const std::string bytes = AssortedLines(5000);
    const std::string path = WriteTempFile("failing.log", bytes);
    std::vector<std::pair<std::string, std::string>> seen;
    SetMessageSink([&seen](const std::string& text, const std::string& caption) { seen.emplace_back(text, caption); });
    SetReadPieceBytes(300);

    SetReadFault(4, EIO);   // the first three pieces are read
    MFile f(path, 0, 0);
    ASSERT_TRUE(f.IsValid());
    const LinesRead got = ReadAll(f);
    EXPECT_EQ(got.lines, LinesBeforeAFailure(bytes, 900));
    EXPECT_FALSE(f.IsValid());
    const char* line = nullptr;
    EXPECT_EQ(f.NextLine(line), 0) << "the lines stay ended";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "ﾌｧｲﾙが読めません。");
    EXPECT_EQ(seen[0].second, path);

    // A failure of the first read is seen as the reader is opened.
    seen.clear();
    SetReadFault(1, EIO);
    MFile first(path, 0, 0);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.NextLine(line), 0);
    EXPECT_EQ(seen.size(), 1u);
}

// PC-VAN mails of about 100 bytes each.
std::string PcvanMails(int count)
{
    std::string log;
    char start[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(start, sizeof start, "#M%07d         97/05/03    12:34\r\n", i);
        log += start;
        log += "発信者：ABC12345  Taro\r\n受信者：XYZ98765\r\n文書名：subject\r\nbody\r\n";
    }
    return log;
}

TEST_F(ReadAheadTest, ALoadWhoseReadFailsKeepsTheArticlesOfTheLinesBeforeIt)
{
    const std::string log = PcvanMails(300);
    const std::string path = WriteTempFile("failing-mails.log", log);
    SetMessageSink([](const std::string&, const std::string&) {});
    SetReadPieceBytes(1000);
    SetReadFault(8, EIO);
    ArticleBase failed;
    EXPECT_EQ(failed.LoadLog(path, 0, 0, ""), 0);
    SetReadFault(0, 0);

    // The same articles as from a log that ends where the lines read before the
    // failure end.
    size_t whole = 0;
    for (const std::string& l : LinesBeforeAFailure(log, 7000)) whole += l.size();
    ArticleBase prefix;
    ASSERT_EQ(prefix.LoadLog(WriteTempFile("prefix-mails.log", log.substr(0, whole)), 0, 0, ""), 1);
    ASSERT_GT(prefix.Count(), 50);
    ASSERT_EQ(failed.Count(), prefix.Count());
    for (int i = 0; i < prefix.Count(); ++i)
        EXPECT_EQ(std::memcmp(failed.At(i), prefix.At(i), sizeof(Article)), 0) << "article " << i;
}

// The loader stops at the article limit while most of the file is still to be read:
// the thread that reads ahead is waiting for a buffer, and ends with the reader.
TEST_F(ReadAheadTest, ALoadStoppingAtTheArticleLimitEndsTheReadingAhead)
{
    std::string log = PcvanMails(kMaxArticles + 2);   // the start of the last closes the one before
    const std::string tail(70, 'x');
    while (log.size() < (6u << 20)) log += tail + "\r\n";
    const std::string path = WriteTempFile("limit-then-text.log", log);
    SetReadPieceBytes(4096);
    ArticleBase base;
    ASSERT_EQ(base.LoadLog(path, 0, 0, ""), 1);
    EXPECT_EQ(base.Count(), kMaxArticles);
    EXPECT_TRUE(base.Overflow());
    EXPECT_STREQ(base.At(kMaxArticles - 1)->number, " M0019999");

    // A reader closed after its first line.
    MFile f(path, 0, 0);
    const char* line = nullptr;
    EXPECT_GT(f.NextLine(line), 0);
    EXPECT_TRUE(f.ReadsAhead());
}

// A file that shrinks while it is read ends where its bytes end, whenever the reading
// ahead meets the shorter file: the lines are those of a first part of it.
TEST_F(ReadAheadTest, AFileThatShrinksWhileReadJustEnds)
{
    const std::string bytes = AssortedLines(4000);
    const std::string path = WriteTempFile("shrinking.log", bytes);
    SetReadPieceBytes(64);
    MFile f(path, 0, 0);
    ASSERT_EQ(truncate(path.c_str(), 1000), 0);
    const LinesRead got = ReadAll(f);
    EXPECT_TRUE(f.IsValid());
    bool aFirstPart = false;
    for (size_t k = 64; k <= bytes.size() && !aFirstPart; ++k) aFirstPart = got.lines == LinesByTheRule(bytes.substr(0, k));
    EXPECT_TRUE(aFirstPart);
}

// ---------------------------------------------------------------------------
// The answer of the start detectors' first test, asked by the reader ahead of the
// loop: the loop takes it only for a line as the reader found it.

// Kind 1 opens its body at once; a start line with "HOLD" puts the parser in a state
// where the reader's answer does not hold.
void VerdictStart(ParseLine& p) { p.ctx.niftyStep = std::strstr(p.text, "HOLD") != nullptr ? 7 : 0; }
int VerdictBody(ParseLine&) { return kBody; }
const KindRules kVerdictKind{1, VerdictStart, VerdictBody, nullptr, nullptr, nullptr, nullptr, nullptr};
const KindRules* VerdictRules(int32_t kind) { return kind == 1 ? &kVerdictKind : nullptr; }

// Starts: "START", and lines that only the loop's changes or the parser's state make
// starts; a "Q" line would start one too, but the reader's answer for it is "nothing".
int VerdictDetect(ParseLine& p)
{
    const char* s = p.text;
    const int n = TextLength(p);
    const bool start = std::strncmp(s, "START", 5) == 0 ||
                       (s[0] == ' ' && s[1] == '\r') ||                          // a lone byte read as a blank
                       (std::strncmp(s, "=== ", 4) == 0 && n > kMaxLineBytes) ||  // a joined line
                       (s[0] == 'T' && n <= 5) ||                                // a line cut by its NUL
                       (s[0] == 'Z' && p.ctx.niftyStep == 7) || s[0] == 'Q';
    return start ? 1 : 0;
}
bool VerdictStartsNothing(const char* text, int) { return std::strncmp(text, "START", 5) != 0; }
bool VerdictHolds(const ParserContext& ctx) { return ctx.niftyStep != 7; }

TEST_F(ReadAheadTest, TheReadersAnswerCountsOnlyForALineAsItWasRead)
{
    // The line after each start is its header line.
    const std::string log = std::string("START 1\r\nbody\r\n") +                  // line 1
                            "\x85\r\nbody\r\n" +                                 // 3
                            "=== " + std::string(90, 'x') + "\r\nbody\r\n" +     // 5 and 6
                            std::string("T\0abcdefgh\r\nbody\r\n", 18) +         // 8
                            "START HOLD\r\nbody\r\n" +                            // 10
                            "Zed\r\nbody\r\n" +                                  // 12, which ends the hold
                            "Zed\r\nQ line\r\nbody\r\n";
    const std::string path = WriteTempFile("verdicts.log", log);
    SetReadPieceBytes(16);   // the lines lie in pieces that are read ahead

    const ParserRules trusting{VerdictDetect, VerdictRules, VerdictStartsNothing, VerdictHolds};
    ArticleBase base;
    ASSERT_EQ(LoadLogWithRules(base, path, 0, 0, "", trusting), 1);
    std::vector<int> firstLines;
    for (int i = 0; i < base.Count(); ++i) firstLines.push_back(base.At(i)->firstLine);
    EXPECT_EQ(firstLines, (std::vector<int>{1, 3, 5, 8, 10, 12}));

    // Asked of every line, the detectors take the "Q" line as well.
    const ParserRules asking{VerdictDetect, VerdictRules};
    ArticleBase all;
    ASSERT_EQ(LoadLogWithRules(all, path, 0, 0, "", asking), 1);
    EXPECT_EQ(all.Count(), 7);
}

// Runs of lines that the reader answered for are passed by at once while the body of an
// article is read; a line that the loop reads otherwise than it lies is not among them.
TEST_F(ReadAheadTest, TheLoopPassesByOnlyTheLinesItReadsAsTheyLie)
{
    const std::string log = std::string("START 1\r\nbody\r\nbody\r\n") +       // line 1
                            "\x85\r\nbody\r\nbody\r\n" +                       // 4
                            "=== " + std::string(90, 'x') + "\r\nbody\r\n" +     // 7 and 8
                            "Q line\r\nbody\r\n";
    const std::string path = WriteTempFile("passed-by.log", log);
    for (size_t piece : {16, 4096}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
        SetReadPieceBytes(piece);
        const ParserRules trusting{VerdictDetect, VerdictRules, VerdictStartsNothing, VerdictHolds};
        ArticleBase base;
        ASSERT_EQ(LoadLogWithRules(base, path, 0, 0, "", trusting), 1);
        std::vector<int> firstLines;
        for (int i = 0; i < base.Count(); ++i) firstLines.push_back(base.At(i)->firstLine);
        EXPECT_EQ(firstLines, (std::vector<int>{1, 4, 7}));
        ASSERT_EQ(base.Count(), 3);
        EXPECT_EQ(base.At(2)->length + 1, static_cast<int32_t>(log.size() - base.At(2)->offset));
    }
}

bool StartsWithP(const char* text, int) { return text[0] == 'p'; }

// Lines whose answer passed are passed by as if each had been taken: after runs of every
// length up to beyond 32 lines, the line taken next and the position after it are those
// of a reader that takes every line.
TEST_F(ReadAheadTest, LinesPassedByAreCountedAsIfEachWereTaken)
{
    std::string log;
    std::vector<int64_t> stopEnds;   // where each "STOP" line ends
    int lines = 0;
    for (int run = 0; run <= 40; ++run) {
        for (int i = 0; i < run; ++i, ++lines) log += "p" + std::string(static_cast<size_t>(i * 7 % 80), 'a') + "\r\n";
        log += "STOP " + std::to_string(run) + "\r\n";
        ++lines;
        stopEnds.push_back(static_cast<int64_t>(log.size()));
    }
    const std::string path = WriteTempFile("runs.log", log);
    for (size_t piece : {64, 1000, 65536}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
        SetReadPieceBytes(piece);
        MFile f(path, 0, 0, LineUse{StartsWithP});
        std::vector<int64_t> ends;
        int counted = 0;
        char* line = nullptr;
        for (;;) {
            counted += f.PassLinesTestPassed();
            const int n = f.NextWritableLine(line);
            if (n == 0) break;
            ++counted;
            // A passing line is taken only where a piece began with it.
            if (line[0] != 'p') ends.push_back(f.Position());
        }
        EXPECT_EQ(ends, stopEnds);
        EXPECT_EQ(counted, lines);
        EXPECT_EQ(f.Position(), static_cast<int64_t>(log.size()));
    }
}

// Threads started while it lives inherit the first `count` processors of the process.
struct Processors {
#if defined(__linux__)
    cpu_set_t all;
#endif
    bool set = false;
    explicit Processors(int count)
    {
#if defined(__linux__)
        if (sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < count) return;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, taken = 0; taken < count; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        set = sched_setaffinity(0, sizeof some, &some) == 0;
#endif
    }
    ~Processors()
    {
#if defined(__linux__)
        if (set) sched_setaffinity(0, sizeof all, &all);
#endif
    }
};

bool EndsInA(const char* text, int length) { return length >= 2 && text[length - 2] == 'a'; }

// On one processor the threads wait for each other in every order; on four the lines are
// tested on two threads, each taking every other piece.
TEST_F(ReadAheadTest, AWindowReadOnOneProcessorOrFourIsReadToItsEndWithEveryLineTested)
{
    const std::string bytes = AssortedLines(3000);
    const std::string path = WriteTempFile("processors.log", bytes);
    const std::vector<std::string> want = LinesByTheRule(bytes);
    size_t wantPassed = 0;
    for (const std::string& line : want) wantPassed += EndsInA(line.data(), static_cast<int>(line.size())) ? 1 : 0;
    ASSERT_GT(wantPassed, 0u);
    SetReadPieceBytes(256);
    for (int count : {1, 4}) {
        SCOPED_TRACE(std::to_string(count) + " processors");
        Processors processors(count);
        if (!processors.set) continue;   // a machine with fewer
        for (int round = 0; round < 300; ++round) {
            auto done = std::make_shared<std::promise<std::pair<size_t, size_t>>>();
            std::future<std::pair<size_t, size_t>> lines = done->get_future();
            // A reader that waits for ever is left behind rather than holding up the tests.
            std::thread([path, done] {
                MFile f(path, 0, 0, LineUse{EndsInA});
                size_t n = 0, passed = 0;
                char* line = nullptr;
                while (f.NextWritableLine(line) > 0) {
                    ++n;
                    if (f.LineTestPassed()) ++passed;
                }
                done->set_value({n, passed});
            }).detach();
            ASSERT_EQ(lines.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "round " << round;
            ASSERT_EQ(lines.get(), std::make_pair(want.size(), wantPassed)) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace miruka
