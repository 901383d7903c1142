// miruka-cli reply-title and respond: the response title an article's title gives, and
// a response file written from the macro file as the article window's macro commands
// write it (the title dialog answered with its proposed text, no editor started).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "artwin/text/display_rows.h"
#include "artwin/text/macro_file.h"
#include "artwin/text/response_title.h"
#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"
#include "cli/today_option.h"
#include "store/article_base.h"

namespace miruka::cli {

namespace {

// Only --kind is recognised as an option; every other word is kept as a title, and exactly one
// must remain. When --kind is repeated, the last one holds.
int RunReplyTitle(const std::vector<std::string>& args, const CliOptions& cli)
{
    long kind = 0;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--kind") {
            // The bound check comes first, so a --kind at the end of the line is refused before
            // its value is read.
            if (i + 1 >= args.size() || !NumberInRange(args[i + 1], 0, 999, kind)) {
                PrintError("miruka-cli reply-title: --kind needs an article kind\n", cli);
                return 2;
            }
            ++i;
            continue;
        }
        rest.push_back(args[i]);
    }
    if (rest.size() != 1) {
        PrintError("miruka-cli reply-title: give one title\n", cli);
        return 2;
    }
    Print(ResponseTitle(rest[0], static_cast<int>(kind)) + "\n", cli);
    return 0;
}

// The command line answers the title dialog with its proposed text and takes a title
// beyond the handle column as it is; messages go to stderr.
class CliPrompts : public ResponsePrompts {
public:
    explicit CliPrompts(const CliOptions& cli) : cli_(cli) {}
    // Returning true with the string untouched accepts the proposed title as it stands.
    bool EditTitle(std::string&) override { return true; }
    bool AcceptTitleOverflow(int) override { return true; }
    void ShowError(const char* message) override { PrintError(std::string(message) + "\n", cli_); }

private:
    // Held by reference, so the CliOptions must live as long as the prompts do.
    const CliOptions& cli_;
};

struct RespondOptions {
    std::string today, now, macroFile;
    long number = 0, serial = 0;
    std::vector<std::string> files, ownIds;
};

// Options may stand anywhere among the plain words, which are collected in rest and then read by
// position: macro file, macro number, serial, logs. A word that is not one of the three options
// counts as a plain word.
bool ParseRespondArgs(const std::vector<std::string>& args, RespondOptions& o, std::string& error)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--today" || a == "--now" || a == "--own-id") {
            if (i + 1 >= args.size()) {
                error = "miruka-cli respond: " + a + " needs a value\n";
                return false;
            }
            // The next word is taken as the value whatever it looks like, and the advanced index
            // keeps it out of rest.
            const std::string& v = args[++i];
            // A repeated --today or --now replaces the earlier value, while each --own-id adds one
            // more ID to the list.
            if (a == "--today") o.today = v;
            else if (a == "--now") o.now = v;
            else o.ownIds.push_back(v);
            continue;
        }
        rest.push_back(a);
    }
    // Four words are the least that can name the macro file, the number, the serial and one log.
    if (rest.size() < 4) {
        error = "miruka-cli respond: MACROFILE NUMBER SERIAL FILE... expected\n";
        return false;
    }
    o.macroFile = rest[0];
    if (!NumberInRange(rest[1], 1, 99, o.number)) {
        error = "miruka-cli respond: the macro number must be 1 to 99: " + rest[1] + "\n";
        return false;
    }
    // The upper bound is the largest value that a 32-bit long holds, so it works whatever the
    // width of long.
    if (!NumberInRange(rest[2], 0, 0x7fffffffL, o.serial)) {
        error = "miruka-cli respond: not a serial number: " + rest[2] + "\n";
        return false;
    }
    o.files.assign(rest.begin() + 3, rest.end());
    return true;
}

// An empty text keeps the clock as it is. A bad time returns false before any field is changed.
bool ApplyNow(const std::string& now, MacroClock& clock)
{
    if (now.empty()) return true;
    int h = 0, m = 0;
    char end = '\0';
    // The extra %c detects trailing characters: "12:30" converts two items and passes, "12:30x"
    // converts three and "12" only one, so both are refused.
    if (std::sscanf(now.c_str(), "%d:%d%c", &h, &m, &end) != 2 || h < 0 || h > 23 || m < 0 || m > 59) return false;
    clock.hour = h;
    clock.minute = m;
    // Seconds are set to 0 so that the same --now gives the same time on every run.
    clock.second = 0;
    return true;
}

int RunRespond(const std::vector<std::string>& args, const CliOptions& cli)
{
    RespondOptions o;
    std::string error;
    // FixToday runs only when the arguments were parsed, and both steps fill the same error text.
    if (!ParseRespondArgs(args, o, error) || !FixToday(o.today, "respond", error)) {
        PrintError(error, cli);
        return 2;
    }
    MacroArticle in;
    // The current time is set first, because ApplyNow replaces only hour, minute and second and
    // does nothing without --now.
    in.clock = MacroClock::Now();
    if (!ApplyNow(o.now, in.clock)) {
        PrintError("miruka-cli respond: --now must be HH:MM: " + o.now + "\n", cli);
        return 2;
    }
    auto store = std::make_unique<ArticleBase>();
    LoadLogs(*store, o.files);
    const Article* article = nullptr;
    // The loop stops at the first match, so when two loaded articles share a serial the one
    // earlier in the store is used.
    for (int i = 0; i < store->Count() && !article; ++i)
        if (store->At(i)->serial == static_cast<uint32_t>(o.serial)) article = store->At(i);
    if (!article) {
        PrintError("miruka-cli respond: no article has serial " + std::to_string(o.serial) + "\n", cli);
        return 1;
    }
    in.article = article;
    // Without a forum entry in.forum keeps its initial state, and the code below works with that.
    if (const ForumEntry* forum = store->Forum(article->forumIndex)) in.forum = *forum;
    // LoadLogs numbers the files by their place in o.files, so fileIndex 1 leads back to the
    // second log named on the command line.
    const std::string& log = o.files[static_cast<size_t>(article->fileIndex)];
    RowSettings rowSettings;
    // strnlen stops at the size of the array, so a name that fills it without a terminator is
    // still read within bounds.
    rowSettings.forumName = std::string(in.forum.name, strnlen(in.forum.name, sizeof in.forum.name));
    DisplayRows rows;
    // The recipients are collected only after the rows were loaded; a failure of either step gives
    // the same message and ends the command.
    if (!LoadDisplayRows(log, *article, rowSettings, rows) || !in.recipients.CollectFromLog(log, *article)) {
        PrintError("ﾌｧｲﾙがopen出来ません\n", cli);
        return 1;
    }
    in.rows = rows.rows;
    in.lineTopper = ">";
    in.ownIds = o.ownIds;
    CliPrompts prompts(cli);
    // The prompts answer any question during the run, so the command never waits for input.
    const MacroRunResult result = RunMacroItem(o.macroFile, static_cast<int>(o.number), in, prompts);
    // Without a written file there is no path to print, and status 1 is the command's own sign of
    // failure.
    if (!result.written) return 1;
    Print(result.path + "\n", cli);
    return 0;
}

const CliCommand kReplyTitle{"reply-title",
                             "reply-title [--kind K] TITLE   the response title ($8) for an article of kind K",
                             RunReplyTitle};
const CliCommand kRespond{"respond",
                          "respond [--today YYYY-MM-DD] [--now HH:MM] [--own-id ID] MACROFILE NUMBER SERIAL FILE...   "
                          "writes the response file of macro item NUMBER for the article SERIAL and prints its path",
                          RunRespond};

}  // namespace

}  // namespace miruka::cli
