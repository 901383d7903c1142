// miruka-cli kana TEXT: prints the search pattern that a search text becomes.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "store/text_utils.h"

namespace miruka::cli {

namespace {

int RunKana(const std::vector<std::string>& args, const CliOptions& options)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: miruka-cli kana TEXT\n");
        return 2;
    }
    std::string pattern = args[0];
    if (KanaPattern(pattern) == 0) {
        PrintError("[ ]が閉じていません！\n", options);
        return 1;
    }
    Print(pattern + "\n", options);
    return 0;
}

static const CliCommand kKana{"kana", "kana TEXT   the search pattern built from TEXT", RunKana};

}  // namespace

}  // namespace miruka::cli
