// miruka-cli titles: loads logs as the title window does and prints the title lines
// the title list would show, one per line, in list order.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"
#include "store/article_base.h"
#include "titlewin/text/title_line.h"
#include "titlewin/text/title_list_rules.h"

namespace miruka::cli {

namespace {

struct TitlesOptions {
    std::vector<std::string> files;
    int order = 0;
    TitleLineSettings line;
    TitleFilters filters;
};

// Returns false with a message for an unknown option or a bad value.
bool ParseTitlesArgs(const std::vector<std::string>& args, TitlesOptions& o, std::string& error)
{
    const auto take = [&o](const std::string& a, const std::string& value, std::string& error) {
        if (a == "--hide-notices") {
            o.filters.noticesShown = false;
        } else if (a == "--select-id") {
            o.filters.idSelection = true;
            o.filters.selectedId = value.substr(0, 15);
        } else if (a == "--order" ? !NumberInRange(value, 0, 6, o.order) : !NumberInRange(value, 0, 4, o.line.columnMode)) {
            error = "miruka-cli titles: " + a + " " + value + " is out of range\n";
            return false;
        }
        return true;
    };
    const std::vector<OptionRule> rules = {{"--hide-notices"}, {"--order", true}, {"--mode", true}, {"--select-id", true}};
    if (!WalkArguments("titles", args, rules, take, o.files, error)) return false;
    if (o.files.empty()) { error = "miruka-cli titles: no log file given\n"; return false; }
    return true;
}

int RunTitles(const std::vector<std::string>& args, const CliOptions& cli)
{
    TitlesOptions options;
    std::string error;
    if (!ParseTitlesArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    // The store is large (a fixed table of 20000 slots): keep it off the stack.
    auto store = std::make_unique<ArticleBase>();
    int status = 0;
    if (!LoadLogs(*store, options.files)) status = 1;
    if (store->Overflow()) PrintError("ｱｰﾃｨｸﾙ数が上限を越えました!\n", cli);

    const int total = store->Count();
    ApplyTitleFilters(*store, total, options.filters);
    bool treeBuilt = false;
    ResortKeeping(*store, options.order, total, 0, treeBuilt);

    options.line.displayOrder = options.order;
    options.line.forumWidth = ForumColumnWidthFor(0);
    std::string out;
    for (int index : ShownIndexes(*store, total)) {
        out += TitleLine(*store, *store->At(index), options.line);
        out += '\n';
        if (out.size() > (1u << 20)) { Print(out, cli); out.clear(); }
    }
    Print(out, cli);
    return status;
}

const CliCommand kTitles{"titles",
                         "titles [--order N] [--mode M] [--hide-notices] [--select-id ID] FILE...   "
                         "the title lines of the title list, in list order",
                         RunTitles};

}  // namespace

}  // namespace miruka::cli
