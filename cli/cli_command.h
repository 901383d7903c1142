#pragma once
// miruka-cli commands register themselves here; main() dispatches by name.
#include <string>
#include <vector>

namespace miruka::cli {

struct CliOptions {
    bool sjis = false;   // arguments and output are raw cp932 bytes
};

// Arguments arrive already converted to cp932; a command returns its exit status.
using CommandFn = int (*)(const std::vector<std::string>& args, const CliOptions& options);

struct CliCommand {
    const char* name;
    const char* usage;   // one line for --help, UTF-8
    CommandFn run;
    CliCommand(const char* name, const char* usage, CommandFn run);
};

const std::vector<const CliCommand*>& Commands();

// cp932 text out, converted to UTF-8 unless --sjis (a byte that does not decode shows
// as U+FFFD).
void Print(const std::string& cp932, const CliOptions& options);       // stdout, no newline added
void PrintError(const std::string& cp932, const CliOptions& options);  // stderr, no newline added

}  // namespace miruka::cli
