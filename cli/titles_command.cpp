// miruka-cli titles: loads logs as the title window does and prints the title lines
// the title list would show, one per line, in list order.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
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

bool ParseNumber(const std::string& text, int low, int high, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns false with a message for an unknown option or a bad value.
bool ParseTitlesArgs(const std::vector<std::string>& args, TitlesOptions& o, std::string& error)
{
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnd || a.compare(0, 2, "--") != 0) {
            o.files.push_back(a);
            continue;
        }
        if (a == "--") { optionsEnd = true; continue; }
        if (a == "--hide-notices") { o.filters.noticesShown = false; continue; }
        const bool takesValue = a == "--order" || a == "--mode" || a == "--select-id";
        if (!takesValue) { error = "miruka-cli titles: unknown option " + a + "\n"; return false; }
        if (i + 1 >= args.size()) { error = "miruka-cli titles: " + a + " needs a value\n"; return false; }
        const std::string& value = args[++i];
        if (a == "--select-id") {
            o.filters.idSelection = true;
            o.filters.selectedId = value.substr(0, 15);
        } else if (a == "--order" ? !ParseNumber(value, 0, 6, o.order) : !ParseNumber(value, 0, 4, o.line.columnMode)) {
            error = "miruka-cli titles: " + a + " " + value + " is out of range\n";
            return false;
        }
    }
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
    for (size_t i = 0; i < options.files.size(); ++i)
        if (store->LoadLog(options.files[i], static_cast<int>(i), store->Count(), "") == 0) status = 1;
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
