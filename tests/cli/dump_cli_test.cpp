// miruka-cli dump as a user runs it: several files as one load, unreadable files, a
// broken search pattern, the article limit, raw cp932 output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

std::string Mail(int i, const char* body)
{
    char start[64];
    std::snprintf(start, sizeof start, "#M%07d         97/05/03    12:34\r\n", i);
    return std::string(start) + "発信者：ABC12345  Taro\r\n受信者：XYZ98765\r\n文書名：subject\r\n" + body;
}

// Splits at newlines and drops them. Text after the last newline is not returned, so a last line
// that was cut short shows up as a missing entry.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type from = 0, nl;
    while ((nl = text.find('\n', from)) != std::string::npos) {
        lines.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    return lines;
}

// A field of a dump line.
std::string Field(const std::string& line, int column)
{
    // Columns count from 0 and the column must exist: past the last tab, find gives npos, npos + 1
    // wraps to 0, and the count starts again at the first field. For the last column the length
    // runs past the end and substr clips it.
    std::string::size_type from = 0;
    for (int i = 0; i < column; ++i) from = line.find('\t', from) + 1;
    return line.substr(from, line.find('\t', from) - from);
}

TEST(DumpCli, FilesAreOneLoadAndAnUnreadableFileKeepsItsIndex)
{
    const std::string a = WriteTempFile("dump-a.log", Mail(1, "one\r\n") + Mail(2, "two\r\n"));
    const std::string b = WriteTempFile("dump-b.log", Mail(3, "three ミルカ\r\n"));
    const CliResult r = RunMirukaCli({"dump", a, "/nonexistent/missing.log", b});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, u8"/nonexistent/missing.log: ﾌｧｲﾙが読めません\n");
    const std::vector<std::string> lines = Lines(r.out);
    // One heading line and three articles.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Field(lines[0], 0), "serial");
    EXPECT_EQ(Field(lines[0], 21), "hitLength");
    // Serials run on across the files of a load, while the file index counts the missing file too:
    // the article of the third argument has serial 2 and file index 2. The log's "#M0000001" comes
    // out as " M0000001".
    const struct {
        const char* serial;
        const char* fileIndex;
        const char* number;
    } want[] = {{"0", "0", " M0000001"}, {"1", "0", " M0000002"}, {"2", "2", " M0000003"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Field(lines[i + 1], 0), want[i].serial);
        EXPECT_EQ(Field(lines[i + 1], 8), want[i].fileIndex);
        EXPECT_EQ(Field(lines[i + 1], 12), want[i].number);
    }
}

TEST(DumpCli, SearchKeepsTheMatchingArticlesAndABrokenPatternStopsAtOnce)
{
    const std::string log = WriteTempFile("dump-search.log", Mail(1, "one\r\n") + Mail(2, "ｍｉｒｕｋａ\r\n"));
    const CliResult found = RunMirukaCli({"dump", "--search", "miruka", log});
    EXPECT_EQ(found.status, 0);
    const std::vector<std::string> lines = Lines(found.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Field(lines[1], 12), " M0000002");
    EXPECT_EQ(Field(lines[1], 19), "4") << "hitLine";
    EXPECT_EQ(Field(lines[1], 20), "0") << "hitColumn";
    EXPECT_EQ(Field(lines[1], 21), "12") << "hitLength in bytes";

    const CliResult broken = RunMirukaCli({"dump", "--search", "[ab", log});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, u8"[ ]が閉じていません！\n");
    // Not even the heading line is printed, so the pattern is refused before any output starts.
    EXPECT_EQ(broken.out, "");
}

TEST(DumpCli, TheLimitIsReportedAndRawOutputKeepsCp932)
{
    std::string many;
    // The bound is inclusive and makes 20001 articles, one more than a load takes.
    for (int i = 0; i <= 20000; ++i) many += Mail(i, "");
    const std::string log = WriteTempFile("dump-limit.log", many);
    const CliResult r = RunMirukaCli({"--sjis", "dump", log});
    // Reaching the limit is reported but is no failure, unlike an unreadable file, which gives
    // status 1.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "ｱｰﾃｨｸﾙ数が上限を越えました!\n");   // cp932 bytes with --sjis
    const std::vector<std::string> lines = Lines(r.out);
    // The heading line plus the 20000 articles that were kept.
    ASSERT_EQ(lines.size(), 20001u);
    EXPECT_EQ(Field(lines[1], 10), "メール") << "raw cp932 forum name";
}

TEST(DumpCli, UsageErrors)
{
    // Status 2 marks a wrong command line: no file, --search without its pattern, an unknown
    // option, and a date whose month is 13.
    EXPECT_EQ(RunMirukaCli({"dump"}).status, 2);
    EXPECT_EQ(RunMirukaCli({"dump", "--search"}).status, 2);
    EXPECT_EQ(RunMirukaCli({"dump", "--no-such-option", "x"}).status, 2);
    EXPECT_EQ(RunMirukaCli({"dump", "--today", "1997-13-01", "x"}).status, 2);
}

}  // namespace
}  // namespace miruka::testing
