// miruka-cli match PATTERN TEXT: where the pattern first occurs in the text.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "store/pattern_matcher.h"

namespace miruka::cli {

namespace {

// The exit status tells the outcome to scripts: 0 for a match, 1 for none, 2 for a wrong number of
// arguments.
int RunMatch(const std::vector<std::string>& args, const CliOptions& options)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: miruka-cli match PATTERN TEXT\n");
        return 2;
    }
    MatchResult r;
    // The command line gives the pattern first, but MatchPattern takes the text first. r is read
    // only after a match.
    if (MatchPattern(args[1].c_str(), args[0].c_str(), &r) == 0) {
        Print("no match\n", options);
        return 1;
    }
    // Four 32-bit numbers of at most 11 characters, three blanks, the line end and the terminator
    // need 49 bytes, so 64 are enough.
    char line[64];
    std::snprintf(line, sizeof line, "%d %d %d %d\n", r.byteColumn, r.charColumn, r.byteLength, r.charLength);
    Print(line, options);
    return 0;
}

static const CliCommand kMatch{"match",
                               "match PATTERN TEXT   byte column, character column, byte length and "
                               "character length of the first match (cp932 bytes)",
                               RunMatch};

}  // namespace

}  // namespace miruka::cli
