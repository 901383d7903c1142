// miruka-cli ish [--force] FILE DIR: restores every ISH file found in FILE into DIR.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "store/ish_restore.h"
#include "store/regular_file.h"

namespace miruka::cli {

namespace {

// One line per file: NAME, the bytes the header announces, and how it came out. A file
// that exists already is kept; without --force the new one gets the next free NAME.N.
int RunIsh(const std::vector<std::string>& args, const CliOptions& options)
{
    bool force = false;
    std::vector<std::string> paths;
    for (const std::string& a : args) {
        if (a == "--force") force = true;
        else paths.push_back(a);
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: miruka-cli ish [--force] FILE DIR\n");
        return 2;
    }
    // A FIFO would block the read, a device never end it: only an ordinary file is read.
    std::string contents;
    if (!ReadRegularFile(paths[0], contents)) {
        PrintError("miruka-cli: cannot read " + paths[0] + "\n", options);
        return 2;
    }

    const IshExisting existing = force ? IshExisting::kReplace : IshExisting::kNewName;
    const std::vector<IshRestored> files =
        RestoreIshFiles(contents, paths[1], [existing](const std::string&) { return existing; });
    if (files.empty()) {
        PrintError("miruka-cli: no ISH file in " + paths[0] + "\n", options);
        return 1;
    }
    bool allWhole = true;
    for (const IshRestored& f : files) {
        if (!f.warning.empty()) PrintError("miruka-cli: " + f.name + ": " + f.warning + "\n", options);
        allWhole = allWhole && f.written;
        Print(IshRestoredLine(f) + "\n", options);
    }
    return allWhole ? 0 : 1;
}

static const CliCommand kIsh{"ish",
                             "ish [--force] FILE DIR   restores the ISH files of a log or extract into DIR "
                             "(an existing NAME is kept and the new file becomes NAME.1 unless --force)",
                             RunIsh};

}  // namespace

}  // namespace miruka::cli
