// miruka-cli quote on the mixed fixture: rows quoted and printed, rows appended to a
// file (compared with the expected file kept beside the fixture), and its errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

// Runs the quote command on the mixed fixture and judges it by exit status, stdout, the written
// file and stderr. One test reads marked rows from stdout, one lets two runs build up a single
// file, and one walks a table of refused calls. Status 2 goes with arguments that make no sense,
// status 1 with a well-formed call that cannot be carried out.
TEST(QuoteCli, QuotesRowsOfOneArticle)
{
    const std::string log = FixtureLogPath("mixed");
    ASSERT_FALSE(log.empty());
    // Rows count from 0: this article has four, so 2-3 are its last two, and the mark goes in
    // front of both.
    const CliResult r = RunMirukaCli({"quote", "--serial", "2", "--rows", "2-3", "--mark", u8"＞ ", log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, u8"＞ (03)   97/05/05 23:59  00120への返事\r\n＞ NIFTY の本文\r\n");
}

TEST(QuoteCli, AppendsToAFileAsTheArticleWindowDoes)
{
    const std::string log = FixtureLogPath("mixed");
    const std::string out = WriteTempFile("quote-out.txt", "");
    // Only the path is wanted: with the file gone, the first run has to create it and the second
    // has to add to it.
    unlink(out.c_str());
    EXPECT_EQ(RunMirukaCli({"quote", "--serial", "1", "--rows", "3-5", "--append", out, log}).status, 0);
    // The range may run past the end: 3-9 starts at this article's last row and still succeeds.
    EXPECT_EQ(RunMirukaCli({"quote", "--serial", "2", "--rows", "3-9", "--plain", "--append", out, log}).status, 0);
    std::string written, expected;
    ASSERT_TRUE(ReadWholeFile(out, written));
    ASSERT_TRUE(ReadWholeFile(FixtureLogDir() + "/mixed_quote.expected", expected));
    EXPECT_EQ(written, expected);
}

TEST(QuoteCli, RefusesBadArgumentsMissingArticlesAndUnwritableFiles)
{
    const std::string log = FixtureLogPath("mixed");
    // The log's own directory serves as an output path that exists but cannot be opened for
    // appending.
    const std::string dir = log.substr(0, log.rfind('/') + 1);
    const struct { std::vector<std::string> args; int status; const char* says; } cases[] = {
        {{"quote", log}, 2, "--serial is needed"},
        {{"quote", "--serial", "1"}, 2, "no log file"},
        {{"quote", "--serial", "1", "--rows", "5-2", log}, 2, "a range"},
        {{"quote", "--serial", "x", log}, 2, "not a serial number"},
        {{"quote", "--serial", "1", "--colour", "1", log}, 2, "unknown option"},
        {{"quote", "--serial", "99", log}, 1, "no article has serial 99"},
        {{"quote", "--serial", "1", "--append", dir, log}, 1, "Could not append open"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunMirukaCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace miruka::testing
