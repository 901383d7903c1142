// miruka-cli on input a hostile user gives it: a FIFO or a device for a log or a resume
// file, more logs than a load takes, a log that cannot be read while a resume file is
// saved.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

// A run that still blocks ends the test program instead of the whole test run.
class Watchdog {
public:
    // When the 60 seconds run out, SIGALRM takes its default action and kills the process, so a
    // CLI that hangs cannot hold the test for longer.
    Watchdog() { alarm(60); }
    // Cancels the pending alarm; left running, it would kill whichever later test was executing
    // when it fired.
    ~Watchdog() { alarm(0); }
};

// Builds a one-article log. The number is padded to seven digits, so i = 1 gives "#M0000001" and
// each i below ten million gives its own article number.
std::string Mail(int i)
{
    char start[64];
    std::snprintf(start, sizeof start, "#M%07d         97/05/03    12:34\r\n", i);
    return std::string(start) + "発信者：ABC12345  Taro\r\n受信者：XYZ98765\r\n文書名：subject\r\nbody\r\n";
}

std::string Slurp(const std::string& path)
{
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

std::string Fifo(const std::string& name)
{
    // WriteTempFile serves to get a path. Its file has to go before mkfifo, which fails on a name
    // that exists.
    const std::string path = WriteTempFile(name, "");
    ::unlink(path.c_str());
    // An empty string means the FIFO could not be made; callers must check it before they use the
    // path.
    return ::mkfifo(path.c_str(), 0600) == 0 ? path : "";
}

TEST(BadInputCli, SpecialFilesAreRefusedWithoutWaiting)
{
    Watchdog watchdog;
    const std::string fifo = Fifo("capture.fifo");
    ASSERT_FALSE(fifo.empty());
    // Nothing opens the FIFO for writing, so a plain open for reading would block, and /dev/zero
    // never reaches an end. stat reports a /proc file as a regular one of size 0, so a check of
    // the file type alone would let it through.
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/proc/self/status")}) {
        const CliRun dump = RunCli({"--sjis", "dump", path});
        EXPECT_EQ(dump.status, 1) << path;
        EXPECT_NE(dump.err.find(path), std::string::npos) << path << ": the message names the file";
        EXPECT_NE(dump.err.find("通常のﾌｧｲﾙではありません"), std::string::npos) << path;

        const CliRun resume = RunCli({"--sjis", "resume", "dump", path});
        EXPECT_EQ(resume.status, 1) << path;
        EXPECT_NE(resume.err.find("通常のﾌｧｲﾙではありません"), std::string::npos) << path;
    }
}

TEST(BadInputCli, AnIshSourceIsReadOnlyFromAnOrdinaryFile)
{
    Watchdog watchdog;
    const std::string fifo = Fifo("ish.fifo");
    ASSERT_FALSE(fifo.empty());
    const std::string dir = WriteTempFile("ish-out", "");
    ::unlink(dir.c_str());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const CliRun run = RunCli({"ish", path, dir});
        // An unreadable source gives status 2 here, where dump and resume above give 1.
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_NE(run.err.find("cannot read " + path), std::string::npos) << path << ": " << run.err;
    }
    ::rmdir(dir.c_str());
}

TEST(BadInputCli, AResumeFileOfMoreLogsThanALoadTakesReadsBackWhole)
{
    std::vector<std::string> args = {"--sjis", "resume", "save", WriteTempFile("many.mkw", "")};
    for (int i = 0; i < 600; ++i) args.push_back(WriteTempFile("many" + std::to_string(i) + ".log", Mail(i)));
    const CliRun save = RunCli(args);
    EXPECT_EQ(save.status, 1) << "not every log was read";
    EXPECT_NE(save.err.find("ﾌｧｲﾙ数が上限を越えましたので\r\n残りのﾌｧｲﾙは読み込みません!"), std::string::npos) << save.err;

    // args[3] is the resume file. Each log holds one article, so 500 articles mean that 500 of the
    // 600 logs were loaded and the other 100 left out, yet what was loaded is still saved.
    const CliRun back = RunCli({"resume", "dump", args[3]});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("result\tloaded\n"), std::string::npos);
    EXPECT_NE(back.out.find("articles\t500\n"), std::string::npos);
}

TEST(BadInputCli, ASaveWhoseLogCannotBeReadKeepsTheOldResumeFile)
{
    const std::string log = WriteTempFile("one.log", Mail(1));
    const std::string file = WriteTempFile("kept.mkw", "");
    ASSERT_EQ(RunCli({"resume", "save", file, log}).status, 0);
    const std::string before = Slurp(file);
    // Without this check the comparison below could pass with two empty strings.
    ASSERT_FALSE(before.empty());

    // One log is readable and one is not: the save must fail as a whole instead of replacing the
    // file with the half that loaded.
    const CliRun failed = RunCli({"resume", "save", file, log, "/no/such/dir/two.log"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(Slurp(file), before);

    // WriteTempFile creates the file, so it is removed first; otherwise the stat below would find
    // it whatever the CLI did.
    const std::string fresh = WriteTempFile("fresh.mkw", "");
    ::unlink(fresh.c_str());
    EXPECT_EQ(RunCli({"resume", "save", fresh, "/no/such/dir/two.log"}).status, 1);
    struct stat st;
    EXPECT_NE(::stat(fresh.c_str(), &st), 0) << "no resume file of a load that failed";
}

}  // namespace
}  // namespace miruka::testing
