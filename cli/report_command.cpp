// miruka-cli report: loads logs as the title window does and appends the title list
// report or the RAM ranking to a file, as the title window's report commands write them.
//
//   report titles [--order N] [--mode M] [--today D] OUT FILE...
//   report ranking [--today D] OUT FILE...
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"
#include "cli/today_option.h"
#include "store/article_base.h"
#include "store/file_facts.h"
#include "titlewin/text/ram_ranking_report.h"
#include "titlewin/text/title_line.h"
#include "titlewin/text/title_list_report.h"
#include "titlewin/text/title_list_rules.h"

namespace miruka::cli {

namespace {

constexpr char kUsage[] =
    "usage: miruka-cli report titles [--order N] [--mode M] [--today YYYY-MM-DD] OUT FILE...\n"
    "       miruka-cli report ranking [--today YYYY-MM-DD] OUT FILE...\n";

struct ReportOptions {
    bool titles = false;
    int order = 0;
    int columnMode = 0;
    std::string today;
    std::string out;
    std::vector<std::string> files;
};

// False with a message for an unknown option, a bad value or a missing file.
bool ParseReportArgs(const std::vector<std::string>& args, ReportOptions& o, std::string& error)
{
    if (args.empty() || (args[0] != "titles" && args[0] != "ranking")) {
        error = kUsage;
        return false;
    }
    o.titles = args[0] == "titles";
    std::vector<std::string> words;
    const auto take = [&o](const std::string& a, const std::string& value, std::string& error) {
        if (a == "--today") {
            o.today = value;
        } else if (a == "--order" ? !NumberInRange(value, 0, 6, o.order) : !NumberInRange(value, 0, 4, o.columnMode)) {
            error = "miruka-cli report: " + a + " " + value + " is out of range\n";
            return false;
        }
        return true;
    };
    std::vector<OptionRule> rules = {{"--today", true}};
    if (o.titles) rules.insert(rules.end(), {{"--order", true}, {"--mode", true}});
    if (!WalkArguments("report", args, rules, take, words, error, 1)) return false;
    if (words.size() < 2) {
        error = kUsage;
        return false;
    }
    o.out = words[0];
    o.files.assign(words.begin() + 1, words.end());
    for (const std::string& f : o.files) {
        if (SameFile(f, o.out)) {
            error = "miruka-cli report: " + o.out + " is one of the logs\n";
            return false;
        }
    }
    return FixToday(o.today, "report", error);
}

int RunReport(const std::vector<std::string>& args, const CliOptions& cli)
{
    ReportOptions options;
    std::string error;
    if (!ParseReportArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    // The store is large (a fixed table of 20000 slots): keep it off the stack.
    auto store = std::make_unique<ArticleBase>();
    int status = 0;
    if (!LoadLogs(*store, options.files)) status = 1;
    if (store->Overflow()) PrintError("ｱｰﾃｨｸﾙ数が上限を越えました!\n", cli);
    const int total = store->Count();

    ReportStatus written;
    if (options.titles) {
        bool treeBuilt = false;
        ResortKeeping(*store, options.order, total, 0, treeBuilt);
        TitleLineSettings line;
        line.columnMode = options.columnMode;
        line.displayOrder = options.order;
        line.forumWidth = ForumColumnWidthFor(0);
        written = WriteTitleListReport(options.out, *store, total, options.files, line);
    } else {
        written = WriteRamRanking(options.out, *store, total);
    }
    if (written != ReportStatus::Written) {
        PrintError(ReportStatusMessage(written) + ": " + options.out + "\n", cli);
        return 1;
    }
    return status;
}

const CliCommand kReport{"report",
                         "report titles [--order N] [--mode M] OUT FILE... | report ranking OUT FILE...   "
                         "append the title list or the RAM ranking of the logs to OUT "
                         "(--today YYYY-MM-DD or MIRUKA_TODAY fixes the date)",
                         RunReport};

}  // namespace

}  // namespace miruka::cli
