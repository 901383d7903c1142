#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Quotes one word for /bin/sh.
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
    char errPath[] = "/tmp/miruka_kana_cli_XXXXXX";
    const int fd = mkstemp(errPath);
    CliRun run;
    if (fd < 0) return run;
    close(fd);
    std::string command = ShellWord(MIRUKA_CLI);
    for (const std::string& a : args) command += " " + ShellWord(a);
    command += " 2>" + ShellWord(errPath);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe != nullptr) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream errFile(errPath, std::ios::binary);
    std::stringstream err;
    err << errFile.rdbuf();
    run.err = err.str();
    unlink(errPath);
    return run;
}

TEST(KanaCli, PrintsThePatternInUtf8)
{
    const CliRun run = RunCli({"kana", u8"ab-1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, u8"[aAＡａ][bBＢｂ][-ｰ－ー][1１]\n");
    EXPECT_EQ(run.err, "");
}

TEST(KanaCli, KanaArgumentsArriveAsCp932)
{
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
