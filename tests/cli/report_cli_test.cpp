// miruka-cli report: the title list and the RAM ranking appended to a file, compared
// byte for byte with the expected reports kept beside the fixture (UTF-8 with LF there,
// "@LOG@" standing for the log's path).
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

std::string ExpectedReport(const std::string& name, const std::string& log)
{
    std::string utf8, cp932;
    EXPECT_TRUE(ReadWholeFile(FixtureLogDir() + "/" + name, utf8)) << name;
    for (size_t at; (at = utf8.find("@LOG@")) != std::string::npos;) utf8.replace(at, 5, log);
    EXPECT_TRUE(Utf8LogToCp932(utf8, cp932)) << name;
    return cp932;
}

std::string Written(const std::string& path)
{
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

TEST(ReportCli, TwoTitleListRunsAppendTwoLists)
{
    const std::string log = FixtureLogPath("report_sig");
    ASSERT_FALSE(log.empty());
    const std::string out = WriteTempFile("titles-twice.txt", "");
    ::unlink(out.c_str());   // the first run creates the file, the second appends
    CliResult r = RunMirukaCli({"--sjis", "report", "titles", "--mode", "1", out, log});
    EXPECT_EQ(r.status, 0) << r.err;
    r = RunMirukaCli({"--sjis", "report", "titles", "--order", "1", out, log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Written(out), ExpectedReport("report_sig.title_report", log));
}

TEST(ReportCli, TheRankingCountsPostsButNoNotices)
{
    const std::string log = FixtureLogPath("report_sig");
    ASSERT_FALSE(log.empty());
    const std::string out = WriteTempFile("ranking.txt", "");
    const CliResult r = RunMirukaCli({"--sjis", "report", "ranking", out, log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Written(out), ExpectedReport("report_sig.ranking_report", log));
}

TEST(ReportCli, SeveralLogsMakeAMultiFileHeading)
{
    const std::string sig = FixtureLogPath("report_sig");
    const std::string notices = FixtureLogPath("pcvan_notices");
    const std::string out = WriteTempFile("titles-multi.txt", "");
    const CliResult r = RunMirukaCli({"report", "titles", "--today", "1999-12-31", out, sig, notices});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Written(out).rfind("【 ﾏﾙﾁﾌｧｲﾙ タイトルリスト 】　- 99/12/31 -\r\n", 0), 0u);
}

TEST(ReportCli, RefusesAnOutputItCannotOrMustNotWrite)
{
    const std::string log = FixtureLogPath("report_sig");
    std::string before = Written(log);
    // The output is one of the logs: the log stays as it was.
    CliResult r = RunMirukaCli({"report", "ranking", log, log});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is one of the logs"), std::string::npos) << r.err;
    EXPECT_EQ(Written(log), before);
    // A directory cannot be appended to.
    const std::string dir = log.substr(0, log.rfind('/'));
    r = RunMirukaCli({"report", "titles", dir, log});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Could not append open"), std::string::npos) << r.err;
    // Usage errors.
    EXPECT_EQ(RunMirukaCli({"report", "list", dir, log}).status, 2);
    EXPECT_EQ(RunMirukaCli({"report", "ranking", "--mode", "1", dir, log}).status, 2);
    EXPECT_EQ(RunMirukaCli({"report", "titles", "--today", "97-5-3", dir, log}).status, 2);
    EXPECT_EQ(RunMirukaCli({"report", "titles", dir}).status, 2);
}

}  // namespace
}  // namespace miruka::testing
