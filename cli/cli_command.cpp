/*
 * Keeps the list of commands, which grows as CliCommand objects are constructed, and writes cp932
 * text to stdout or stderr.
 */
#include "cli/cli_command.h"

#include <cstdio>

#include "store/cp932_text.h"

namespace miruka::cli {

namespace {

std::vector<const CliCommand*>& Registry()
{
    // Made on first use, so a command constructed in any source file finds it ready, whatever the
    // order of static initialisation.
    static std::vector<const CliCommand*> commands;
    return commands;
}

}  // namespace

CliCommand::CliCommand(const char* n, const char* u, CommandFn r) : name(n), usage(u), run(r)
{
    Registry().push_back(this);
}

const std::vector<const CliCommand*>& Commands() { return Registry(); }

void Print(const std::string& cp932, const CliOptions& options)
{
    const std::string out = options.sjis ? cp932 : ShownUtf8(cp932);
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void PrintError(const std::string& cp932, const CliOptions& options)
{
    const std::string out = options.sjis ? cp932 : ShownUtf8(cp932);
    std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace miruka::cli
