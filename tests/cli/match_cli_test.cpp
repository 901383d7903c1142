/*
 * Checks what match prints for a pattern and a text: two start positions, then the length in bytes
 * and the length in characters. A match gives status 0. No match gives 1 and is said on standard
 * output, while wrong arguments give 2 with a message on standard error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using miruka::testing::CliRun;
using miruka::testing::RunCli;

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* out;
};

TEST(MatchCli, PrintsTheFirstMatchInBytesAndCharacters)
{
    // In "xあいy" one byte comes before the match, whose two double-byte characters make 4 bytes,
    // hence "1 1 4 2". The empty alternative of "a|" matches at the start of "b" with length 0,
    // which counts as found and not as "no match".
    const CliCase cases[] = {
        {"double-byte characters count once", {"match", u8"あい", u8"xあいy"}, 0, "1 1 4 2\n"},
        {"star", {"match", "ab*c", "xxabbbcyy"}, 0, "2 2 5 5\n"},
        {"dot takes a double-byte character", {"match", "a.c", u8"aあc"}, 0, "0 0 4 3\n"},
        {"negated class", {"match", "[^abc]", "abcd"}, 0, "3 3 1 1\n"},
        {"Shift-JIS escape", {"match", "\\J82A0", u8"aあ"}, 0, "1 1 2 1\n"},
        {"empty match", {"match", "a|", "b"}, 0, "0 0 0 0\n"},
        {"not found", {"match", "ab?c", "xxabbcyy"}, 1, "no match\n"},
        {"anchored", {"match", "^ab", "xab"}, 1, "no match\n"},
        {"raw cp932 arguments", {"--sjis", "match", "ｶ", "ｱｶ"}, 0, "1 1 1 1\n"},
        {"an input method's wave dash is the cp932 one", {"match", u8"\u301C", u8"a\uFF5Eb"}, 0, "1 1 2 1\n"},
    };
    for (const CliCase& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
    }
}

TEST(MatchCli, WrongArgumentCountIsAUsageError)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"match", "a"}, std::vector<std::string>{"match", "a", "b", "c"}}) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
    }
}

TEST(MatchCli, ACharacterWithoutAShiftJisFormIsRefused)
{
    // The text is matched as Shift-JIS, which has no code for this emoji. Status 2 keeps the
    // refusal apart from a search that found nothing.
    const CliRun run = RunCli({"match", u8"\U0001F600", "x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no Shift-JIS form"), std::string::npos) << run.err;
}

}  // namespace
