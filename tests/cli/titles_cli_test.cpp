// miruka-cli titles on the orders_thread fixture, compared with the expected title
// lines kept beside it (trailing blanks left out there), and its argument errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

// Runs the CLI through the shell and returns its stdout; `status` gets the exit code.
std::string Titles(const std::string& args, int& status)
{
    const std::string command = std::string(MIRUKA_CLI) + " titles " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Every line without its trailing blanks.
std::string WithoutTrailingBlanks(const std::string& text)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::string Expected(const std::string& name)
{
    std::ifstream in(FixtureLogDir() + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TitlesCase {
    const char* name;
    const char* args;
    const char* expected;
};

const TitlesCase kCases[] = {
    {"comment tree with forum and ID columns", "--order 6 --mode 3", "orders_thread.tree_titles"},
    {"reverse order of one ID, dates shown", "--hide-notices --select-id hab00001 --mode 2 --order 1",
     "orders_thread.id_titles"},
};

TEST(TitlesCli, PrintsTheTitleListInListOrder)
{
    const std::string log = FixtureLogPath("orders_thread");
    ASSERT_FALSE(log.empty());
    for (const TitlesCase& c : kCases) {
        int status = -1;
        const std::string out = Titles(std::string(c.args) + " " + log, status);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(WithoutTrailingBlanks(out), Expected(c.expected)) << c.name;
        // The lines as cp932 bytes stay within the 144 of a title line.
        std::istringstream lines(Titles(std::string("--sjis ") + c.args + " " + log, status));
        std::string line;
        while (std::getline(lines, line)) EXPECT_LE(line.size(), 144u) << c.name;
    }
}

TEST(TitlesCli, RefusesBadArguments)
{
    const std::string log = FixtureLogPath("orders_thread");
    int status = -1;
    for (const char* args : {"--order 7", "--mode -1", "--order", "--sort 1", ""}) {
        Titles(std::string(args) + (args[0] == '\0' ? "" : " " + log), status);
        EXPECT_EQ(status, 2) << args;
    }
}

}  // namespace
}  // namespace miruka::testing
