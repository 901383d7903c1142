/*
 * Checks the line reader used for logs and for texts already in memory. It hands out lines in
 * pieces of at most 82 bytes, completes a missing line end only at the end of the input, and
 * returns 0 when nothing is left. GetLine copies into the caller's buffer while NextLine points at
 * the bytes, and Position advances by the bytes handed out. A file that cannot be read reports
 * through the message sink and leaves the reader invalid.
 */
#include "store/mfile.h"
#include "store/regular_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store_messages.h"
#include "tests/store/fixture_log.h"

namespace miruka {
namespace {

using miruka::testing::WriteTempFile;

// The string is built from the returned byte count, so a NUL inside a line does not shorten it.
std::vector<std::string> AllLines(MFile& f)
{
    std::vector<std::string> lines;
    char buf[kMaxLineBytes + 1];
    while (int n = f.GetLine(buf)) lines.emplace_back(buf, n);
    return lines;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> want;
};

TEST(MFile, LinesAndTheCompletedLastLineEnd)
{
    const std::string long200 = std::string(198, 'a') + "\r\n";
    // Pieces are cut by byte count alone: the 200-byte line gives 82 + 82 + 36. At 83 bytes the
    // cut falls between CR and LF; the CR is not completed there, because the LF still follows as
    // a piece of its own.
    const ReaderCase cases[] = {
        {"ctrl_z_becomes_cr_lf", "one\r\ntwo\x1a", {"one\r\n", "two\r\n"}},
        {"bare_cr_gets_lf", "one\r\ntwo\r", {"one\r\n", "two\r\n"}},
        {"no_line_end_gets_cr_lf", "one\r\ntwo", {"one\r\n", "two\r\n"}},
        {"final_lf_stays", "one\r\ntwo\n", {"one\r\n", "two\n"}},
        {"lone_ctrl_z", "\x1a", {"\r\n"}},
        {"empty_file_has_no_lines", "", {}},
        {"200_bytes_in_pieces", long200, {long200.substr(0, 82), long200.substr(82, 82), long200.substr(164)}},
        {"82_bytes_with_lf_is_one_line", std::string(80, 'b') + "\r\n", {std::string(80, 'b') + "\r\n"}},
        {"83_bytes_leave_the_lf_alone", std::string(81, 'c') + "\r\n", {std::string(81, 'c') + "\r", "\n"}},
        {"piece_may_cut_a_double_byte_character", std::string(81, 'd') + "あ\r\n",
         {std::string(81, 'd') + "\x82", "\xa0\r\n"}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        MFile f(WriteTempFile(std::string(c.name) + ".log", c.bytes), 0, 0);
        ASSERT_TRUE(f.IsValid());
        EXPECT_EQ(AllLines(f), c.want);
        // A text read whole (a macro file) gives the same lines.
        MFile whole(MFile::WholeText{c.bytes});
        ASSERT_TRUE(whole.IsValid());
        EXPECT_EQ(AllLines(whole), c.want);
    }
}

TEST(MFile, PositionFollowsTheLinesFromTheWindowStart)
{
    const std::string path = WriteTempFile("window.log", "aaa\r\nbbbb\r\ncc\r\n");
    MFile whole(path, 0, 0);
    char buf[kMaxLineBytes + 1];
    EXPECT_EQ(whole.Position(), 0);
    EXPECT_EQ(whole.GetLine(buf), 5);
    EXPECT_EQ(whole.Position(), 5);
    EXPECT_EQ(whole.GetLine(buf), 6);
    EXPECT_EQ(whole.Position(), 11);

    // An article's window: `length` is its size minus one.
    MFile window(path, 5, 5);
    // The lines take 5, 6 and 4 bytes, so the second one starts at offset 5 and its window length
    // is 6 - 1 = 5. Position counts from the start of the file, not of the window, and ends at 5 +
    // 6 = 11.
    EXPECT_EQ(window.Position(), 5);
    EXPECT_EQ(AllLines(window), std::vector<std::string>{"bbbb\r\n"});
    EXPECT_EQ(window.Position(), 11);

    // A window that reaches beyond the end of the file ends where the file ends.
    MFile tail(path, 11, 1000);
    EXPECT_EQ(AllLines(tail), std::vector<std::string>{"cc\r\n"});
    MFile beyond(path, 100, 0);
    EXPECT_TRUE(beyond.IsValid());
    EXPECT_TRUE(AllLines(beyond).empty());
}

TEST(MFile, NextLineHandsOutTheSameBytesWithoutCopying)
{
    const std::string path = WriteTempFile("nextline.log", std::string(100, 'x') + "\r\nend");
    MFile f(path, 0, 0);
    const char* line = nullptr;
    std::vector<int> lengths;
    while (int n = f.NextLine(line)) lengths.push_back(n);
    EXPECT_EQ(lengths, (std::vector<int>{82, 20, 5}));
    // The loop ended with a call that returned 0; the pointer must still show the last line then,
    // including the CR LF that the file does not contain.
    EXPECT_EQ(std::string(line, 5), "end\r\n");
}

// A log larger than the reader's buffer is read piece by piece: lines that cross from
// one piece into the next come out whole, 82-byte pieces of long lines as well, and
// a NUL is seen before the first line that holds it is handed out.
TEST(MFile, LinesAcrossThePiecesOfALargeLog)
{
    std::vector<std::string> lines;
    size_t total = 0;
    for (int i = 0; total < 700 * 1024; ++i) {
        // Text lengths run through 0 to 189 bytes, so lines need one, two or three pieces and meet
        // the buffer's edge at varying places.
        lines.push_back(std::string(static_cast<size_t>(i * 7 % 190), static_cast<char>('a' + i % 26)) + "\r\n");
        total += lines.back().size();
    }
    // The line needs at least four bytes here. With these sizes the loop makes 7433 lines, and the
    // chosen one, index 7413, has 7413 * 7 % 190 = 21 bytes of text.
    lines[lines.size() - 20][3] = '\0';
    std::string bytes;
    std::vector<std::string> want;
    size_t nulAt = 0;
    for (const std::string& line : lines) {
        if (line.find('\0') != std::string::npos) nulAt = bytes.size() + 3;
        bytes += line;
        for (size_t at = 0; at < line.size(); at += kMaxLineBytes) want.push_back(line.substr(at, kMaxLineBytes));
    }
    bytes += "last";
    want.push_back("last\r\n");

    MFile f(WriteTempFile("pieces.log", bytes), 0, 0);
    ASSERT_TRUE(f.IsValid());
    const char* line = nullptr;
    size_t i = 0;
    int64_t position = 0;
    bool nulLineSeen = false;
    while (int n = f.NextLine(line)) {
        ASSERT_LT(i, want.size());
        ASSERT_EQ(std::string(line, static_cast<size_t>(n)), want[i]) << "line " << i;
        const bool holdsNul = static_cast<size_t>(position) <= nulAt && nulAt < static_cast<size_t>(position + n);
        if (holdsNul) {
            EXPECT_TRUE(f.NulSeen());
            nulLineSeen = true;
        }
        // The reader may notice the NUL early, since it looks through a whole piece at once, but
        // not more than 200 KiB ahead of the line being handed out.
        if (!nulLineSeen && static_cast<size_t>(position) + 200 * 1024 < nulAt) EXPECT_FALSE(f.NulSeen());
        position += n;
        // For the closing "last" this counts the added CR LF too, so the final position is two
        // bytes beyond the size of the file.
        EXPECT_EQ(f.Position(), position);
        ++i;
    }
    EXPECT_EQ(i, want.size());
    EXPECT_TRUE(nulLineSeen);
}

TEST(MFile, UnreadableFileShowsItsMessageAndIsInvalid)
{
    std::vector<std::pair<std::string, std::string>> seen;
    SetMessageSink([&seen](const std::string& text, const std::string& caption) { seen.emplace_back(text, caption); });
    const std::string missing = "/nonexistent/dir/missing.log";
    MFile f(missing, 0, 0);
    EXPECT_FALSE(f.IsValid());
    char buf[kMaxLineBytes + 1];
    EXPECT_EQ(f.GetLine(buf), 0);

    MFile dir("/", 0, 0);   // opens, but is not an ordinary file
    EXPECT_FALSE(dir.IsValid());
    // The sink holds a reference to the local `seen`, so it has to be taken out before the test
    // returns.
    SetMessageSink(nullptr);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "ﾌｧｲﾙが読めません");
    EXPECT_EQ(seen[0].second, missing);
    EXPECT_EQ(seen[1].first, kNotRegularFileMessage);
    EXPECT_EQ(seen[1].second, "/");
}

}  // namespace
}  // namespace miruka
