// miruka-cli quote: rows of an article's display rows as the article window's selection
// commands make them: quoted with the quote mark (optionally front-packed) or as they
// are, printed or appended to a file as "ﾌｧｲﾙへ書きこみ" does.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "artwin/text/selection_file.h"
#include "artwin/text/selection_text.h"
#include "cli/article_rows.h"
#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"

namespace miruka::cli {

namespace {

struct QuoteOptions {
    std::vector<std::string> files;
    uint32_t serial = 0;
    // Serial 0 is a valid value, so a separate flag records whether --serial was given.
    bool haveSerial = false;
    // Rows count from 0 and last is included: "--rows 2-4" selects rows 2, 3 and 4, or just 2 and
    // 3 when the article has four rows.
    int first = 0, last = kMaxSelectedRows - 1;
    std::string mark = ">";
    bool packed = false;
    bool plain = false;
    std::string append;
};

// Accepts a whole decimal number up to 0xffffffff. strtoul would take "-1" and wrap it to a huge
// value, hence the test for the sign; "12x" fails because end stops at the x. out is written even
// when the result is false.
bool Number(const std::string& text, unsigned long& out)
{
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && text[0] != '-' && *end == '\0' && out <= 0xffffffffUL;
}

bool ParseQuoteArgs(const std::vector<std::string>& args, QuoteOptions& o, std::string& error)
{
    const auto take = [&o](const std::string& a, const std::string& value, std::string& error) {
        unsigned long n = 0, m = 0;
        // The value test is part of the condition for --serial and --rows, so a bad value falls
        // through to the error branch. A range is split at its first '-': "3-7" gives n = 3 and m
        // = 7, while "5", "3-" and "7-3" are refused.
        if (a == "--packed") o.packed = true;
        else if (a == "--plain") o.plain = true;
        else if (a == "--mark") o.mark = value;
        else if (a == "--append") o.append = value;
        else if (a == "--serial" && Number(value, n)) { o.serial = static_cast<uint32_t>(n); o.haveSerial = true; }
        else if (a == "--rows" && value.find('-') != std::string::npos &&
                 Number(value.substr(0, value.find('-')), n) && Number(value.substr(value.find('-') + 1), m) && n <= m) {
            // The limit is applied while the numbers are still unsigned long, since a value such
            // as 4294967295 would not fit an int.
            o.first = static_cast<int>(std::min<unsigned long>(n, kMaxSelectedRows));
            o.last = static_cast<int>(std::min<unsigned long>(m, kMaxSelectedRows));
        } else {
            // The options without a number test are all taken above, so only --serial and --rows
            // arrive here and the message needs just two endings.
            error = "miruka-cli quote: " + a + " " + value + " is not " + (a == "--rows" ? "a range FIRST-LAST" : "a serial number") + "\n";
            return false;
        }
        return true;
    };
    const std::vector<OptionRule> rules = {{"--packed"}, {"--plain"}, {"--serial", true}, {"--rows", true},
                                           {"--mark", true}, {"--append", true}};
    // Words that are not options go straight into o.files; the two checks after the walk then
    // require a serial and at least one log.
    if (!WalkArguments("quote", args, rules, take, o.files, error)) return false;
    if (!o.haveSerial) { error = "miruka-cli quote: --serial is needed\n"; return false; }
    if (o.files.empty()) { error = "miruka-cli quote: no log file given\n"; return false; }
    return true;
}

int RunQuote(const std::vector<std::string>& args, const CliOptions& cli)
{
    QuoteOptions options;
    std::string error;
    if (!ParseQuoteArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    auto store = std::make_unique<ArticleBase>();
    // The result is not needed: a log that gives no article matters only if the serial is then not
    // found.
    LoadLogs(*store, options.files);
    const Article* a = store->At(store->FindBySerial(options.serial));
    // The article that comes back is accepted only when its serial is exactly the one asked for,
    // so a missing serial ends in the error and not in another article's rows.
    if (a == nullptr || a->serial != options.serial) {
        PrintError("miruka-cli quote: no article has serial " + std::to_string(options.serial) + "\n", cli);
        return 1;
    }
    DisplayRows rows;
    if (!ArticleRows(*store, options.files, *a, rows)) {
        PrintError("ﾌｧｲﾙがopen出来ません\n", cli);
        return 1;
    }
    // The chosen rows are the selected ones.
    for (int r = options.first; r <= options.last && r < rows.Count(); ++r) rows.flags[static_cast<size_t>(r)] = 'Y';
    // --plain takes precedence: the mark and --packed are used only for quoted text.
    const std::string text = options.plain ? SelectedRowsText(rows.rows, rows.flags)
                                           : QuotedRowsText(rows.rows, rows.flags, options.mark, options.packed);
    // An empty name stands for no --append, so the text is then printed.
    if (options.append.empty()) {
        Print(text, cli);
        return 0;
    }
    if (!AppendSelectionToFile(options.append, text)) {
        PrintError(std::string(kCouldNotAppendOpen) + "\n", cli);
        return 1;
    }
    return 0;
}

const CliCommand kQuote{"quote",
                        "quote --serial S [--rows FIRST-LAST] [--mark M] [--packed] [--plain] [--append OUT] FILE...   "
                        "display rows of an article quoted with the mark (default \">\"), front-packed, or as they "
                        "are; printed, or appended to OUT",
                        RunQuote};

}  // namespace

}  // namespace miruka::cli
