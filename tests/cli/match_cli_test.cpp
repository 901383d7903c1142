#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct CliRun {
    int status = -1;
    std::string out;
};

std::string ShellWord(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

CliRun RunCli(const std::vector<std::string>& args)
{
    std::string command = ShellWord(MIRUKA_CLI);
    for (const std::string& a : args) command += " " + ShellWord(a);
    command += " 2>/dev/null";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* out;
};

TEST(MatchCli, PrintsTheFirstMatchInBytesAndCharacters)
{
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
    };
    for (const CliCase& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

TEST(MatchCli, WrongArgumentCountIsAUsageError)
{
    EXPECT_EQ(RunCli({"match", "a"}).status, 2);
    EXPECT_EQ(RunCli({"match", "a", "b", "c"}).status, 2);
}

}  // namespace
