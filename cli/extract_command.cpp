// miruka-cli extract: loads logs (keeping only the articles holding a search text
// when one is given), marks every listed article in list order and appends them to
// an output file with the extract writer of the title window.
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"
#include "store/article_base.h"
#include "store/article_extract.h"
#include "store/display_orders.h"
#include "store/file_facts.h"
#include "store/text_utils.h"

namespace miruka::cli {

namespace {

struct ExtractOptions {
    bool search = false;
    std::string searchText;
    bool withoutIsh = false;
    std::string output;
    std::vector<std::string> files;
};

bool ParseExtractArgs(const std::vector<std::string>& args, ExtractOptions& options, std::string& error)
{
    std::vector<std::string> words;
    // Only two options are in the rule list below, so whatever is not --no-ish is handled as
    // --search and brings its text in value.
    const auto take = [&options](const std::string& name, const std::string& value, std::string&) {
        if (name == "--no-ish") {
            options.withoutIsh = true;
        } else {
            options.search = true;
            options.searchText = value;
        }
        return true;
    };
    if (!WalkArguments("extract", args, {{"--no-ish"}, {"--search", true}}, take, words, error)) return false;
    // The first plain word is the output and the rest are logs: "OUT a.log b.log" gives output OUT
    // and files a.log and b.log, so fewer than two words cannot name both.
    if (words.size() < 2) {
        error = "miruka-cli extract: give the output file and at least one log\n";
        return false;
    }
    options.output = words.front();
    options.files.assign(words.begin() + 1, words.end());
    return true;
}

// "\r\n" of a message box text becomes one line end on the terminal.
std::string MessageLines(std::string text)
{
    // The search starts again from the front after each replacement, so "\r\r\n" first becomes
    // "\r\n" and then "\n". Each pass shortens the text by one byte, which ends the loop.
    for (std::string::size_type p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "\n");
    return text + "\n";
}

// Exit status 2 means bad arguments, 1 a refused or failed run, 0 an extract written. The pattern
// and the output name are checked before loading, so a refusal there costs no reading of logs.
int RunExtract(const std::vector<std::string>& args, const CliOptions& cli)
{
    ExtractOptions options;
    std::string error;
    if (!ParseExtractArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    std::string pattern;
    if (options.search) {
        pattern = options.searchText;
        // KanaPattern turns the text into the search pattern in place; 0 means a bracket was left
        // open. LoadLogs must get the converted pattern, not the typed text.
        if (KanaPattern(pattern) == 0) {
            PrintError("[ ]が閉じていません！\n", cli);
            return 1;
        }
    }
    if (RejectedOutputName(options.output)) {
        PrintError(MessageLines("ﾌｧｲﾙ名がおかしいです。\r\n再入力下さい!"), cli);
        return 1;
    }
    // The extract is appended to the output, so a log named as output would have its own articles
    // added to it.
    if (OutputIsLoadedLog(options.output, options.files)) {
        PrintError("miruka-cli extract: the output is one of the logs: " + options.output + "\n", cli);
        return 1;
    }

    auto base = std::make_unique<ArticleBase>();
    // The result is ignored on purpose of the search: a log without a matching article is no error
    // as long as some article gets marked below.
    LoadLogs(*base, options.files, pattern);
    if (base->Overflow()) PrintError("ｱｰﾃｨｸﾙ数が上限を越えました!\n", cli);

    // The title list in file order; every listed title is marked in turn.
    const int count = base->Count();
    // Sorting comes before marking because the mark numbers follow the positions that At(i) gives.
    base->SortArticles(kOrderFile, count);
    int marks = 0;
    // Marks start at 1 and leave no gaps: for listed, filtered, listed the first gets 1, the
    // second is passed over and the third gets 2.
    for (int i = 0; i < count; ++i)
        if (base->At(i)->state < kStateFiltered) base->At(i)->markNo = ++marks;
    if (marks == 0) {
        PrintError("ｱｰﾃｨｸﾙがない\n", cli);
        return 1;
    }
    // The room needed depends on the marked articles, so this check has to follow the marking
    // loop.
    if (base->RoomForMarked(DirectoryOf(options.output)) == 0) {
        PrintError(MessageLines("ﾌﾘｰｻｲｽﾞが不足です"), cli);
        return 1;
    }

    ExtractRequest request;
    request.output = options.output;
    request.withoutIsh = options.withoutIsh;
    // Order and count must be the ones used for sorting and marking above, so that the writer
    // walks the same list.
    request.displayOrder = kOrderFile;
    request.count = count;
    const ExtractResult result = ExtractMarked(*base, options.files, request);
    if (!result.ok) {
        PrintError(MessageLines(result.message) + (result.detail.empty() ? "" : result.detail + "\n"), cli);
        return 1;
    }
    return 0;
}

const CliCommand kExtract{"extract", "extract [--search TEXT] [--no-ish] OUT FILE...   append every listed article "
                          "of the logs to OUT as the title window's extract does",
                          RunExtract};

}  // namespace

}  // namespace miruka::cli
