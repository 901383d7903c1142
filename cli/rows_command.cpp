// miruka-cli rows: loads logs as the title window does and prints the display rows an
// article window shows, for one article (by serial) or for every article in load order.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "artwin/text/display_rows.h"
#include "cli/article_rows.h"
#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"
#include "store/article_base.h"
#include "store/text_utils.h"

namespace miruka::cli {

namespace {

// The two flags are separate from their values because an empty search text and serial 0 are both
// valid input.
struct RowsOptions {
    std::vector<std::string> files;
    bool search = false;
    std::string searchText;   // cp932, as typed; the pattern is built from it
    bool oneSerial = false;
    uint32_t serial = 0;
};

bool ParseRowsArgs(const std::vector<std::string>& args, RowsOptions& o, std::string& error)
{
    // WalkArguments is given just two options below, so whatever is not "--search" is "--serial"
    // here. If an option is repeated, the last value wins.
    const auto take = [&o](const std::string& a, const std::string& value, std::string& error) {
        if (a == "--search") {
            o.search = true;
            o.searchText = value;
            return true;
        }
        char* end = nullptr;
        const unsigned long v = std::strtoul(value.c_str(), &end, 10);
        // strtoul accepts a minus sign and returns the negated value, hence the test of the first
        // character. The upper bound keeps the cast to 32 bits exact: 4294967295 passes, and where
        // unsigned long is wider, 4294967296 is refused.
        if (value.empty() || *end != '\0' || value[0] == '-' || v > 0xffffffffUL) {
            error = "miruka-cli rows: --serial " + value + " is not a serial number\n";
            return false;
        }
        o.oneSerial = true;
        o.serial = static_cast<uint32_t>(v);
        return true;
    };
    if (!WalkArguments("rows", args, {{"--search", true}, {"--serial", true}}, take, o.files, error)) return false;
    if (o.files.empty()) { error = "miruka-cli rows: no log file given\n"; return false; }
    return true;
}

std::string RowsOf(const Article& a, const DisplayRows& rows)
{
    // The fixed text takes 30 characters and the four numbers at most 43, so the line fits the
    // buffer with its end mark.
    char head[128];
    std::snprintf(head, sizeof head, "=== serial %u rows %d hit1 %d hit2 %d\n", a.serial, rows.Count(), rows.hits[0].row,
                  rows.hits[1].row);
    std::string out = head;
    for (const std::string& r : rows.rows) out += r + "\n";
    return out;
}

int RunRows(const std::vector<std::string>& args, const CliOptions& cli)
{
    RowsOptions options;
    std::string error;
    if (!ParseRowsArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    std::string pattern;
    if (options.search) {
        // KanaPattern works on this copy, and searchText stays as typed. The check comes before
        // the load, so a bad pattern ends the command before any log is read. Without "--search"
        // the pattern stays empty.
        pattern = options.searchText;
        if (KanaPattern(pattern) == 0) {
            PrintError("miruka-cli rows: the search text has a \"[\" without its \"]\"\n", cli);
            return 2;
        }
    }
    auto store = std::make_unique<ArticleBase>();
    int status = 0;
    // A failed load only sets the exit status; the articles that did get into the store are still
    // printed.
    if (!LoadLogs(*store, options.files, pattern)) status = 1;

    bool found = false;
    for (int i = 0; i < store->Count(); ++i) {
        const Article& a = *store->At(i);
        // The loop does not stop at the first match, so with several logs each article that has
        // the serial is printed.
        if (options.oneSerial && a.serial != options.serial) continue;
        found = true;
        DisplayRows rows;
        // A failure here ends the command at once, but the rows of earlier articles are already
        // out, since each article is printed on its own.
        if (!ArticleRows(*store, options.files, a, rows)) {
            PrintError("ﾌｧｲﾙがopen出来ません\n", cli);
            return 1;
        }
        Print(RowsOf(a, rows), cli);
    }
    if (options.oneSerial && !found) {
        PrintError("miruka-cli rows: no article has serial " + std::to_string(options.serial) + "\n", cli);
        return 1;
    }
    return status;
}

const CliCommand kRows{"rows",
                       "rows [--search TEXT] [--serial S] FILE...   the display rows of the article windows, "
                       "per article \"=== serial S rows N hit1 R1 hit2 R2\" and its rows",
                       RunRows};

}  // namespace

}  // namespace miruka::cli
