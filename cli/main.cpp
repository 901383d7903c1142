// miruka-cli: the batch front end of MIRUKA.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "store/cp932_text.h"
#include "store/store_messages.h"

using namespace miruka::cli;

namespace {

void PrintHelp()
{
    std::printf("usage: miruka-cli [--sjis] COMMAND ARGS...\n\n"
                "MIRUKA's batch front end. Arguments and output are UTF-8;\n"
                "--sjis passes raw cp932 bytes both ways.\n\ncommands:\n");
    for (const CliCommand* c : Commands()) std::printf("  %s\n", c->usage);
    std::printf("\n  --help     this text\n  --version  the version\n");
}

}  // namespace

// Splits the command line into leading options, a command name and its arguments, converts the
// arguments to cp932 and hands them to the command, whose return value becomes the exit status.
int main(int argc, char** argv)
{
    CliOptions options;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);

    size_t first = 0;
    // Only words before the command name are read here; the first one not starting with "--" ends
    // the loop and names the command.
    while (first < words.size() && words[first].rfind("--", 0) == 0) {
        if (words[first] == "--sjis") options.sjis = true;
        else if (words[first] == "--help") { PrintHelp(); return 0; }
        else if (words[first] == "--version") { std::printf("miruka-cli 2.3\n"); return 0; }
        else { std::fprintf(stderr, "miruka-cli: unknown option %s\n", words[first].c_str()); return 2; }
        ++first;
    }
    // A missing command shows the same help as --help but exits with 2 instead of 0.
    if (first >= words.size()) { PrintHelp(); return 2; }

    const std::string name = words[first];
    std::vector<std::string> args;
    // --sjis also counts after the command name and is taken out, so a command never sees that
    // word among its arguments.
    for (size_t i = first + 1; i < words.size(); ++i) {
        if (words[i] == "--sjis") { options.sjis = true; continue; }
        args.push_back(words[i]);
    }
    // Conversion waits until all words are read, because --sjis may come last: "kana TEXT --sjis"
    // must leave TEXT unconverted.
    if (!options.sjis) {
        for (std::string& a : args) {
            std::string cp932;
            if (!miruka::TypedToCp932(a, cp932)) {
                std::fprintf(stderr, "miruka-cli: the argument \"%s\" holds a character with no Shift-JIS form\n",
                             a.c_str());
                return 2;
            }
            a = cp932;
        }
    }

    // The sink keeps a reference to options, which lives until main returns. It is set before the
    // command runs so that messages raised during the run are printed with the chosen encoding.
    miruka::SetMessageSink([&options](const std::string& text, const std::string& caption) {
        PrintError(caption + ": " + text + "\n", options);
    });

    for (const CliCommand* c : Commands())
        if (name == c->name) return c->run(args, options);
    std::fprintf(stderr, "miruka-cli: unknown command %s (see --help)\n", name.c_str());
    return 2;
}
