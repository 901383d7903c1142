// miruka-cli logcut on a small forum log: the group files compared byte for byte with
// the expected files in tests/fixtures/logcut (UTF-8 with LF there, "@DIR@" standing
// for the output directory), the untouched log, the deletion with its rewrite, and bad
// definitions and outputs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

// The result of the read is not checked, so tests that need a file to be absent ask access()
// instead of comparing bytes.
std::string Bytes(const std::string& path)
{
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// Fills in the output directory and converts to the log encoding. Each search starts again from
// the front, so dir must not contain "@DIR@" itself or the loop would never end.
std::string Cp932(std::string utf8, const std::string& dir)
{
    for (size_t at; (at = utf8.find("@DIR@")) != std::string::npos;) utf8.replace(at, 5, dir);
    std::string cp932;
    EXPECT_TRUE(Utf8LogToCp932(utf8, cp932));
    return cp932;
}

// Gives each test its own directory with a cp932 copy of the forum log and an empty settings home.
// Tests compare the log with logBytes, its contents before any run, to tell whether the command
// changed it.
class LogCutCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The probe file serves to find out where temporary files go; the test directory is made
        // beside it.
        const std::string probe = WriteTempFile("logcut-probe", "");
        // A short directory: OUT may have at most 81 bytes.
        static int run = 0;
        // The counter is static, so each test of the process gets another name: c1, c2 and so on.
        dir = probe.substr(0, probe.rfind('/')) + "/c" + std::to_string(++run);
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        home = dir + "/home";
        ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
        ::setenv("MIRUKA_HOME", home.c_str(), 1);   // no user's settings: MakeBAKFile is 1
        std::string text;
        ASSERT_TRUE(ReadWholeFile(FixtureLogDir() + "/logcut_forum.txt", text));
        log = dir + "/FORUM.LOG";
        ASSERT_TRUE(WriteFile(log, Cp932(text, dir)));
        // Read back from the disk, so later comparisons are with what the command really found
        // there.
        logBytes = Bytes(log);
    }
    bool WriteFile(const std::string& path, const std::string& bytes)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // fclose runs even after a short write, so the handle is not leaked. Its result counts as
        // well, because buffered bytes may fail to reach the disk only at that point.
        return std::fclose(f) == 0 && ok;
    }
    // Every definition goes to the same cut.def, so a second call in one test replaces the first.
    std::string Definition(const std::string& utf8)
    {
        const std::string path = dir + "/cut.def";
        EXPECT_TRUE(WriteFile(path, Cp932(utf8, dir)));
        return path;
    }
    std::string Expected(const std::string& name)
    {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(std::string(MIRUKA_FIXTURES) + "/logcut/" + name, text)) << name;
        return Cp932(text, dir);
    }
    std::string dir, home, log, logBytes;
};

TEST_F(LogCutCli, WritesEveryGroupAndLeavesTheLogAlone)
{
    // The definition is stored as UTF-8 with @DIR@ in it, and Definition turns it into cp932 with
    // the real directory.
    const std::string def = Definition(Bytes(std::string(MIRUKA_FIXTURES) + "/logcut/forum.def"));
    const CliResult r = RunMirukaCli({"logcut", def, log});
    EXPECT_EQ(r.status, 0) << r.err;
    // One line for each file written: its path, a tab and the number of articles.
    EXPECT_EQ(r.out, dir + "/F701.LOG\t2\n" + dir + "/F702.LOG\t1\n" + dir + "/ALL12.LOG\t1\n");
    EXPECT_EQ(Bytes(dir + "/F701.LOG"), Expected("F701.expected"));
    EXPECT_EQ(Bytes(dir + "/F702.LOG"), Expected("F702.expected"));
    EXPECT_EQ(Bytes(dir + "/ALL12.LOG"), Expected("ALL12.expected"));
    // access gives -1 for a file that does not exist: no file may appear under this unexpanded
    // name.
    EXPECT_EQ(::access((dir + "/X$AB$.LOG").c_str(), F_OK), -1);
    EXPECT_EQ(Bytes(log), logBytes);
    // Without --delete the log is not rewritten, so no backup is made either.
    EXPECT_EQ(::access((dir + "/FORUM.BAK").c_str(), F_OK), -1);
}

TEST_F(LogCutCli, DeleteTakesTheWrittenArticlesOutOfTheLogWithABackup)
{
    // $YM$ is filled in from the articles, so this single line can write several files, here
    // F701.LOG and F702.LOG.
    const std::string def = Definition("$FORUM1=@DIR@/F$YM$.LOG\n");
    const CliResult r = RunMirukaCli({"logcut", "--delete", def, log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Bytes(dir + "/F701.LOG"), Expected("F701.expected"));
    // The backup holds the whole log from before the deletion, not just the articles taken out.
    EXPECT_EQ(Bytes(dir + "/FORUM.BAK"), logBytes);
    // What stays is the other conference, loadable as before.
    const CliResult dump = RunMirukaCli({"dump", log});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out.find("AAA00001"), std::string::npos);
    EXPECT_EQ(dump.out.find("BBB00002"), std::string::npos);
    EXPECT_NE(dump.out.find("DDD00004"), std::string::npos);
}

TEST_F(LogCutCli, DeleteMovesEveryByteOfANewsArticleWithAPathLine)
{
    std::string text;
    ASSERT_TRUE(ReadWholeFile(FixtureLogDir() + "/news.txt", text));
    const std::string news = dir + "/NEWS.LOG";
    ASSERT_TRUE(WriteFile(news, Cp932(text, dir)));
    // Taken before the run, since the command removes the article from this file.
    const std::string before = Bytes(news);
    // The third article: from its "Article" line to the end of the log.
    const std::string article = before.substr(before.find("Article 1300"));
    // Makes sure the fixture still has the Path line this test is about; without it the comparison
    // below would prove less.
    ASSERT_NE(article.find("Path: "), std::string::npos);

    const CliResult r = RunMirukaCli({"logcut", "--delete", Definition("$fj.test=@DIR@/TEST.LOG\n"), news});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir + "/TEST.LOG\t1\n");
    // A new group file starts with an empty line, the forum heading and another empty line. After
    // that the article must follow unchanged, byte for byte.
    EXPECT_EQ(Bytes(dir + "/TEST.LOG"), Cp932(u8"\nインターネットニュース\n\n", dir) + article);
    const std::string left = Bytes(news);
    // The log has to lose the moved article's text and keep the article by Hanako.
    EXPECT_EQ(left.find("Jiro"), std::string::npos);
    EXPECT_EQ(left.find(Cp932(u8"テストです。", dir)), std::string::npos);
    EXPECT_NE(left.find("Hanako"), std::string::npos);
}

TEST_F(LogCutCli, NoIshLeavesTheEncodedLinesOut)
{
    std::string text;
    ASSERT_TRUE(ReadWholeFile(FixtureLogDir() + "/extract_mail.txt", text));
    const std::string mail = dir + "/MAIL.TXT";
    ASSERT_TRUE(WriteFile(mail, Cp932(text, dir)));
    const CliResult r = RunMirukaCli({"logcut", "--no-ish", Definition(u8"$メール=@DIR@/MAIL.LOG\n"), mail});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    // The expected file is the one extract is tested with: for this mail, both commands must write
    // the same bytes with --no-ish.
    ASSERT_TRUE(ReadWholeFile(std::string(MIRUKA_FIXTURES) + "/extract/extract_mail_no_ish.expected", expected));
    EXPECT_EQ(Bytes(dir + "/MAIL.LOG"), Cp932(expected, dir));
}

TEST_F(LogCutCli, TheBackupFollowsTheSetting)
{
    // The settings are read from MIRUKA_HOME, which SetUp points at this directory. A value of 0
    // turns the backup off.
    ASSERT_TRUE(WriteFile(home + "/registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                                                  "[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\r\n"
                                                  "\"MakeBAKfile\"=dword:00000000\r\n"));
    const CliResult r = RunMirukaCli({"logcut", "--delete", Definition("FORUM12=@DIR@/ALL12.LOG\n"), log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Bytes(dir + "/ALL12.LOG"), Expected("ALL12.expected"));
    EXPECT_EQ(::access((dir + "/FORUM.BAK").c_str(), F_OK), -1);
    // The log did change, so the missing backup comes from the setting and not from a deletion
    // that never happened.
    EXPECT_NE(Bytes(log), logBytes);
}

TEST_F(LogCutCli, BadLinesAndOutputsAreReportedAndTheOthersGoOn)
{
    ASSERT_EQ(::mkdir((dir + "/adir").c_str(), 0700), 0);
    // Three lines that must fail come before a good one, so the test shows that the command goes
    // on after each. The first names the log being cut as its own output, and the third is over
    // 300 bytes long.
    const std::string def = Definition("FORUM12=@DIR@/FORUM.LOG\n"                     // the loaded log
                                       "FORUM12=@DIR@/adir\n"                          // a directory
                                       "FORUM12=" + std::string(300, 'x') + "=/tmp/y\n"  // too long
                                       "$FORUM1=@DIR@/F$YM$.LOG\n");
    const CliResult r = RunMirukaCli({"--sjis", "logcut", "--delete", def, log});
    // One failed line is enough for status 1, although the last definition is carried out in full.
    EXPECT_EQ(r.status, 1);
    // The message gives the line number in the definition file, counted from 1: the overlong line
    // is the third.
    EXPECT_NE(r.err.find("3行目"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("は読み込み中のﾛｸﾞですので"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Could not append open"), std::string::npos) << r.err;
    // Groups that failed get no line here, so the output lists just the files that were written.
    EXPECT_EQ(r.out, dir + "/F701.LOG\t2\n" + dir + "/F702.LOG\t1\n");
    EXPECT_EQ(Bytes(dir + "/F701.LOG"), Expected("F701.expected"));
    // The failed groups stay in the log: only FORUM1's articles were deleted.
    const CliResult dump = RunMirukaCli({"dump", log});
    // DDD00004 belongs to FORUM12, whose outputs both failed. Deleting it would lose the article,
    // as no group file holds it.
    EXPECT_NE(dump.out.find("DDD00004"), std::string::npos);
    EXPECT_EQ(dump.out.find("AAA00001"), std::string::npos);
}

TEST_F(LogCutCli, NothingMatchingAndNoDefinitionAreSaid)
{
    CliResult r = RunMirukaCli({"--sjis", "logcut", Definition("NOSUCH=@DIR@/N.LOG\n"), log});
    // A definition that matches nothing gives a message but status 0, while a missing definition
    // file below gives 1.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("ﾛｸﾞｶｯﾄ定義に合致する\nｱｰﾃｨｸﾙがありませんでした"), std::string::npos) << r.err;
    r = RunMirukaCli({"--sjis", "logcut", dir + "/none.def", log});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ﾛｸﾞｶｯﾄ定義ﾌｧｲﾙがありません"), std::string::npos) << r.err;
    // none.def does not exist, which alone would give status 1; the 2 shows that the options are
    // checked before the file is opened. The next call leaves out the log.
    EXPECT_EQ(RunMirukaCli({"logcut", "--bogus", dir + "/none.def", log}).status, 2);
    EXPECT_EQ(RunMirukaCli({"logcut", dir + "/none.def"}).status, 2);
    EXPECT_EQ(Bytes(log), logBytes);
}

}  // namespace
}  // namespace miruka::testing
