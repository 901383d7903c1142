// miruka-cli resume close and open: a log closed and opened as the title window does
// it, with the window's resume directory rules.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_run.h"
#include "tests/store/log_files_fixture.h"

namespace miruka::testing {
namespace {

// Closes logs into resume files and opens them again, reading the outcome from the state line that
// open prints first: 0 for a log that was parsed, 2 for one taken from its resume file, 1 for one
// that has grown since it was closed. Touch sets the log's access and modification times to a
// fixed second, so the change between two steps does not depend on how fast the test runs.
void Touch(const std::string& path, time_t seconds)
{
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Drops the heading up to the first blank line, which the output must contain, and keeps the
// article table.
std::string ArticleLines(const std::string& out) { return out.substr(out.find("\n\n") + 2); }

TEST(ResumeOpenCli, ALogClosedAndOpenedAgainComesFromItsFileAsItsParseWouldGiveIt)
{
    LogDir dir;
    const std::string log = dir.Write("LOG.TXT", PcvanMail(1) + PcvanMail(2));
    Touch(log, 900000000);
    const CliRun parsed = RunCli({"resume", "open", dir.Path(), log});
    ASSERT_EQ(parsed.status, 0);
    // The state line is 8 bytes long: five letters, a tab, one digit and the newline.
    EXPECT_EQ(parsed.out.substr(0, 8), "state\t0\n");

    ASSERT_EQ(RunCli({"resume", "close", dir.Path(), log}).status, 0);
    EXPECT_TRUE(Exists(dir / "LOG.mkw"));
    const CliRun resumed = RunCli({"resume", "open", dir.Path(), log});
    EXPECT_EQ(resumed.out.substr(0, 8), "state\t2\n");
    // Only the articles are compared, as the headings differ in their state line.
    EXPECT_EQ(ArticleLines(resumed.out), ArticleLines(parsed.out));

    dir.Write("LOG.TXT", PcvanMail(1) + PcvanMail(2) + PcvanMail(3));
    // One minute later than the first time, so the log differs from the closed one in time as well
    // as in size.
    Touch(log, 900000060);
    // With --sjis the output is cp932, which is what a plain literal without u8 holds here.
    const CliRun merged = RunCli({"--sjis", "resume", "open", dir.Path(), log});
    EXPECT_EQ(merged.out.substr(0, 8), "state\t1\n");
    EXPECT_NE(merged.out.find("件名3"), std::string::npos);
}

TEST(ResumeOpenCli, TheResumeDirectoryRulesAreTheWindows)
{
    LogDir dir;
    const std::string log = dir.Write("LOG.TXT", PcvanMail(1));
    // This directory is refused for closing, and the listing after it proves that nothing was
    // written beside the log.
    EXPECT_EQ(RunCli({"resume", "close", "\\RESUME\\", log}).status, 1);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOG.TXT"});
    ASSERT_EQ(RunCli({"resume", "close", "$InputDir$", log}).status, 0);
    EXPECT_TRUE(Exists(dir / "LOG.mkw"));
    // "$InputDir$" stands for the directory of the log, so the file just written there is found.
    // The next call names another directory and has to parse, although that file still exists.
    EXPECT_EQ(RunCli({"resume", "open", "$InputDir$", log}).out.substr(0, 8), "state\t2\n");
    EXPECT_EQ(RunCli({"resume", "open", "\\RESUME\\", log}).out.substr(0, 8), "state\t0\n");
    const CliRun failed = RunCli({"--sjis", "resume", "close", dir / "no-such-dir/", log});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("ﾚｼﾞｭｰﾑﾌｧｲﾙ書き込みに失敗"), std::string::npos);
    EXPECT_EQ(RunCli({"resume", "open", dir.Path()}).status, 2);
}

}  // namespace
}  // namespace miruka::testing
