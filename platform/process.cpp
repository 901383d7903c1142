/*
 * Starts programs with posix_spawnp, without a shell, and follows them by process id. Both other
 * start functions end in StartArguments. A started child has to be reaped by WaitProgram or
 * ProgramRunning, or it stays a zombie after its end.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace miruka::platform {

pid_t StartProgram(const std::string& programSetting, const std::vector<std::string>& args)
{
    std::vector<std::string> words = CommandWords(programSetting);
    if (words.empty())
        return -1;
    words.insert(words.end(), args.begin(), args.end());
    return StartArguments(std::move(words));
}

pid_t StartArguments(std::vector<std::string> words)
{
    if (words.empty() || words.front().empty())
        return -1;
    // argv points into the strings of words, so words must not change before the spawn.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // A program that cannot be executed must fail here, not in the child: check first.
    const std::string& prog = words.front();
    // A name without a slash is left to posix_spawnp, which searches PATH for it.
    if (prog.find('/') != std::string::npos && ::access(prog.c_str(), X_OK) != 0)
        return -1;
    pid_t pid = -1;
    if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

bool StartDetachedArguments(std::vector<std::string> arguments)
{
    const pid_t pid = StartArguments(std::move(arguments));
    if (pid < 0)
        return false;
    std::thread([pid] { WaitProgram(pid); }).detach();
    return true;
}

int WaitProgram(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ProgramRunning(pid_t pid)
{
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // 0 means still running. An ended child is reaped here, so its exit status is gone for a later
    // WaitProgram.
    return r == 0;
}

void CloseProgram(pid_t pid)
{
    if (pid > 0)
        ::kill(pid, SIGTERM);
}

}  // namespace miruka::platform
