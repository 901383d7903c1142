#pragma once
// Starting outside programs without a shell. The program setting (the user's own
// text) is split into words: blanks separate, double quotes group; every further
// argument (a file name, URL or text from a log) is passed as one argument of its own.
#include <string>
#include <sys/types.h>
#include <vector>

#include "store/command_words.h"

namespace miruka::platform {

// Starts the program; returns its process id, or -1 when it could not be started
// (not found, not executable). The child is not waited for here.
pid_t StartProgram(const std::string& programSetting, const std::vector<std::string>& args);
// The same with the words already made: `arguments` is the program and its arguments.
pid_t StartArguments(std::vector<std::string> arguments);
// Starts a program that nobody waits for (the web browser): its end is collected in
// the background. False when it could not be started.
bool StartDetachedArguments(std::vector<std::string> arguments);
// Waits for a started program to end (used by the editor watcher thread); returns
// its exit status, or -1.
int WaitProgram(pid_t pid);
// True while the process is running (reaps it when it has ended).
bool ProgramRunning(pid_t pid);
// Asks the program to close (SIGTERM).
void CloseProgram(pid_t pid);

}  // namespace miruka::platform
