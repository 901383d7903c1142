// miruka-cli rows on the mixed fixture, compared with the expected rows kept beside it,
// one article by serial, and its errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

// Compares the output of the rows command with expected text, for the whole log, for a search and
// for one article, then walks a table of refused calls. Expected reads a file kept beside the
// fixture. If it cannot be read, the failure is recorded under its name and the test goes on, so
// the comparison that follows is likely to fail too.
std::string Expected(const std::string& name)
{
    std::string text;
    EXPECT_TRUE(ReadWholeFile(FixtureLogDir() + "/" + name, text)) << name;
    return text;
}

TEST(RowsCli, PrintsTheRowsOfEveryArticle)
{
    const std::string log = FixtureLogPath("mixed");
    ASSERT_FALSE(log.empty());
    // Both cases run on the same log and differ only in the search, so the second file shows what
    // a search changes in the rows.
    const struct { const char* name; std::vector<std::string> args; const char* expected; } cases[] = {
        {"every article", {"rows", log}, "mixed.rows"},
        {"a search: the hit lines stay and name their rows", {"rows", "--search", u8"ﾐﾙｶ", log}, "mixed_search.rows"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunMirukaCli(c.args);
        EXPECT_EQ(r.status, 0) << c.name << r.err;
        EXPECT_EQ(r.out, Expected(c.expected)) << c.name;
    }
}

TEST(RowsCli, OneArticleBySerial)
{
    const std::string log = FixtureLogPath("mixed");
    const CliResult r = RunMirukaCli({"rows", "--serial", "2", log});
    EXPECT_EQ(r.status, 0);
    // The heading announces 4 rows and four lines follow it. Both hit values are 0, as no search
    // was given.
    EXPECT_EQ(r.out, u8"=== serial 2 rows 4 hit1 0 hit2 0\n"
                     u8"《　会議室 3　》\n"
                     u8"00123/00124  GHB01234 ミルカ太郎       RE:テスト\n"
                     u8"(03)   97/05/05 23:59  00120への返事\n"
                     u8"NIFTY の本文\n");
    // Raw bytes with --sjis: the heading "《　" is 81 73 81 40.
    const CliResult raw = RunMirukaCli({"--sjis", "rows", "--serial", "2", log});
    // Looking for the bytes anywhere is enough: UTF-8 output would encode the same heading
    // differently.
    EXPECT_NE(raw.out.find("\x81\x73\x81\x40"), std::string::npos);
}

TEST(RowsCli, RefusesBadArgumentsAndMissingArticles)
{
    const std::string log = FixtureLogPath("mixed");
    // Options may follow the log, so a trailing --serial is read as an option that lacks its
    // value. --order belongs to other commands and is unknown here. An unclosed bracket in a
    // search counts as a bad argument and gives 2, while a missing article or an unreadable log
    // gives 1.
    const struct { std::vector<std::string> args; int status; const char* says; } cases[] = {
        {{"rows"}, 2, "no log file"},
        {{"rows", "--serial", "x", log}, 2, "not a serial number"},
        {{"rows", log, "--serial"}, 2, "needs a value"},
        {{"rows", "--order", "1", log}, 2, "unknown option"},
        {{"rows", "--search", "[ab", log}, 2, "\"[\""},
        {{"rows", "--serial", "99", log}, 1, "no article has serial 99"},
        {{"rows", "/nonexistent/miruka.log"}, 1, u8"ﾌｧｲﾙが読めません"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunMirukaCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.says;
        // Only a part of the message has to match, and the whole of stderr is printed when it does
        // not.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace miruka::testing
