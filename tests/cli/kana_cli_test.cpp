/*
 * Checks the search pattern that kana prints for a text, in which a character becomes a class of
 * its half-width and full-width forms, with both cases for letters. Text goes in and out as UTF-8
 * unless --sjis passes cp932 bytes through. A bad text gives status 1 and a wrong argument count
 * 2, both with nothing on standard output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using miruka::testing::CliRun;
using miruka::testing::RunCli;

TEST(KanaCli, PrintsThePatternInUtf8)
{
    const CliRun run = RunCli({"kana", u8"ab-1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, u8"[aAＡａ][bBＢｂ][-ｰ－ー][1１]\n");
    EXPECT_EQ(run.err, "");
}

TEST(KanaCli, KanaArgumentsArriveAsCp932)
{
    // Half-width ｶﾞ is two characters, which a class cannot hold as one, so it becomes a group
    // with alternatives. The $ turns into an escaped CR LF.
    const CliRun run = RunCli({"kana", u8"ｶﾞｽ$"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, u8"(ｶﾞ|ガ)[ｽス]\\r\\n\n");
}

TEST(KanaCli, SjisPassesRawBytes)
{
    const CliRun run = RunCli({"--sjis", "kana", "ｶ1"});   // cp932 literal
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "[ｶカ][1１]\n");
}

TEST(KanaCli, AnUnclosedClassFails)
{
    const CliRun run = RunCli({"kana", "x[yz"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, u8"[ ]が閉じていません！\n");
}

TEST(KanaCli, WrongArgumentCountShowsUsage)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"kana"}, std::vector<std::string>{"kana", "a", "b"}}) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
    }
}

}  // namespace
