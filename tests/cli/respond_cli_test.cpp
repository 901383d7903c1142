// miruka-cli reply-title and respond: the response title rule, and a response file
// written from the sample macro file for the sample PC-VAN log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

// Covers the two steps of answering an article: working out the reply title, and writing a
// response file from a macro file and a log. The respond test copies the sample macro file to a
// temporary directory because the output lands in res/ beside the macro file. Its runs share that
// directory and depend on their order: the second run expects PCTALK2 because the first one
// produced PCTALK1.
const std::string kSamples = std::string(MIRUKA_FIXTURES) + "/../../resources/samples/";

TEST(RespondCli, ReplyTitle)
{
    // A reply count goes up by one, and a bare "Re:" counts as the first, so it becomes RE^2. The
    // part after a full-width blank is dropped by default but kept with kind 40.
    const struct { std::vector<std::string> args; const char* want; } cases[] = {
        {{"reply-title", "RE^3:Hello"}, "RE^4:Hello\n"},
        {{"reply-title", "Re:Hello"}, "RE^2:Hello\n"},
        {{"reply-title", u8"週末の予定　佐藤"}, u8"週末の予定\n"},
        {{"reply-title", "--kind", "40", u8"週末の予定　佐藤"}, u8"週末の予定　佐藤\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunMirukaCli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.want) << c.args.back();
    }
    EXPECT_EQ(RunMirukaCli({"reply-title", "--kind", "x", "t"}).status, 2);
}

TEST(RespondCli, WritesTheSampleResponseInTheMacroFilesDirectory)
{
    std::string macro;
    ASSERT_TRUE(ReadWholeFile(kSamples + "MACRO.DEF", macro));
    const std::string path = WriteTempFile("MACRO.DEF", macro);
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    // The result is not checked, so a res directory that is already there does no harm.
    mkdir((dir + "res").c_str(), 0700);
    const std::string log = kSamples + "PCVAN.LOG";

    // Date and time are pinned so that the third heading line can be compared as 97/05/10
    // 10:20:00.
    const CliResult r = RunMirukaCli({"respond", "--today", "1997-05-10", "--now", "10:20", path, "2", "3", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir + "res/PCTALK1\n");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(dir + "res/PCTALK1", text));
    std::string want;
    // The title is padded to 57 columns: one blank and eight full-width characters take 17, which
    // leaves 40 blanks to add.
    ASSERT_TRUE(Utf8LogToCp932(u8" 通信ソフトの設定" + std::string(57 - 17, ' ') + u8" 　MIRUKA\n"
                               u8"パソコン通信雑談 #22 通信ソフトの設定さん(MNQ00777)の発言へ\n"
                               u8"97/05/10 10:20:00\n",
                               want));
    EXPECT_EQ(text.substr(0, want.size()), want);
    EXPECT_NE(text.find(u8"\r\n>RE:21 "), std::string::npos) << "the quoted rows follow";

    // No date is pinned here, since only the file name is checked.
    const CliResult again = RunMirukaCli({"respond", path, "2", "3", log});
    EXPECT_EQ(again.out, dir + "res/PCTALK2\n");

    const CliResult mail = RunMirukaCli({"respond", "--own-id", "kjp55501", path, "4", "1", log});
    ASSERT_EQ(mail.status, 0) << mail.err;
    ASSERT_TRUE(ReadWholeFile(dir + "res/mail1.txt", text));
    std::string head;
    ASSERT_TRUE(Utf8LogToCp932(u8"受信者：GHX01234\n文書名：RE^2:週末の予定\n", head));
    EXPECT_EQ(text.substr(0, head.size()), head) << "the user's own ID is left out";

    // Both calls are well formed, so a macro file that does not exist and a number that is not
    // found give 1, not 2.
    EXPECT_EQ(RunMirukaCli({"respond", dir + "none.def", "2", "3", log}).status, 1);
    EXPECT_EQ(RunMirukaCli({"respond", path, "2", "99", log}).status, 1);
}

}  // namespace
}  // namespace miruka::testing
