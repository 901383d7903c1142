#pragma once
// Runs the miruka-cli binary (MIRUKA_CLI) with arguments and collects what it prints.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace miruka::testing {

struct CliRun {
    int status = -1;   // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Quotes one word for /bin/sh.
inline std::string ShellWord(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

inline CliRun RunCli(const std::vector<std::string>& args)
{
    char errPath[] = "/tmp/miruka_cli_err_XXXXXX";
    const int fd = mkstemp(errPath);
    CliRun run;
    if (fd < 0) return run;
    close(fd);
    std::string command = ShellWord(MIRUKA_CLI);
    for (const std::string& a : args) command += " " + ShellWord(a);
    command += " 2>" + ShellWord(errPath);
    if (FILE* pipe = popen(command.c_str(), "r")) {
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

}  // namespace miruka::testing
