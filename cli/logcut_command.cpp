// miruka-cli logcut: distributes the articles of the logs into the files of a log-cut
// definition as command 110 does, printing "OUT<TAB>count" for every group written.
// Without --delete the logs are never touched; with it the written articles are
// deleted and the logs rewritten (a backup as setting MakeBAKFile says).
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"
#include "cli/registry_setting.h"
#include "store/article_base.h"
#include "store/display_orders.h"
#include "store/log_rewrite.h"
#include "titlewin/text/log_cut.h"
#include "titlewin/text/log_cut_groups.h"

namespace miruka::cli {

namespace {

struct LogCutCliOptions {
    bool deleteWritten = false;
    bool withoutIsh = false;
    std::string definition;
    std::vector<std::string> files;
};

bool ParseLogCutArgs(const std::vector<std::string>& args, LogCutCliOptions& o, std::string& error)
{
    std::vector<std::string> words;
    // The conditional yields the member itself, so one assignment sets the chosen flag. With only
    // two options in the rules, anything but --delete means --no-ish.
    const auto take = [&o](const std::string& a, const std::string&, std::string&) {
        (a == "--delete" ? o.deleteWritten : o.withoutIsh) = true;
        return true;
    };
    if (!WalkArguments("logcut", args, {{"--delete"}, {"--no-ish"}}, take, words, error)) return false;
    if (words.size() < 2) {
        error = "usage: miruka-cli logcut [--delete] [--no-ish] DEFFILE FILE...\n";
        return false;
    }
    o.definition = words[0];
    o.files.assign(words.begin() + 1, words.end());
    return true;
}

// "\r\n" of a message box text becomes one line end on the terminal.
std::string MessageLines(std::string text)
{
    // Searching from the front each time also catches a "\r\n" formed by the replacement before
    // it; the text loses a byte per pass, so the loop ends.
    for (std::string::size_type p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "\n");
    return text + "\n";
}

// Receives the outcome of each group while RunLogCut is working and keeps what the command needs
// afterwards: whether a group failed and how much was deleted. It holds references to the store
// and the CliOptions, so both must outlive it.
class CliLogCutHost : public LogCutHost {
public:
    CliLogCutHost(ArticleBase& store, int count, bool deleteWritten, const CliOptions& cli)
        : store_(store), count_(count), delete_(deleteWritten), cli_(cli) {}

    // The articles of a written group are either deleted or released here, before control goes
    // back to RunLogCut. The sum in deleted_ later decides whether the logs are rewritten.
    void GroupWritten(const LogCutGroup& group) override
    {
        Print(group.output + "\t" + std::to_string(group.count) + "\n", cli_);
        if (delete_) deleted_ += DeleteLogCutGroup(store_, count_);
        else ReleaseLogCutGroup(store_, count_);
    }
    // A failed group deletes nothing. failed_ is never cleared, so one failure gives exit status 1
    // even when the other groups are written.
    void GroupFailed(const LogCutGroup& group) override
    {
        PrintError(MessageLines(group.message) + (group.detail.empty() ? "" : group.detail + "\n"), cli_);
        failed_ = true;
    }
    bool Failed() const { return failed_; }
    int Deleted() const { return deleted_; }

private:
    ArticleBase& store_;
    int count_;
    bool delete_;
    const CliOptions& cli_;
    bool failed_ = false;
    int deleted_ = 0;
};

// Exit status 2 stands for bad arguments and 1 for a problem with the definition, a log, a group
// or the rewrite. Only a missing definition stops the run early; the later problems are noted in
// status and the work goes on.
int RunLogCutCommand(const std::vector<std::string>& args, const CliOptions& cli)
{
    LogCutCliOptions options;
    std::string error;
    if (!ParseLogCutArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    LogCutDefinition definition;
    if (!ReadLogCutDefinition(options.definition, definition)) {
        PrintError(MessageLines("ﾛｸﾞｶｯﾄ定義ﾌｧｲﾙがありません\r\nので中止します"), cli);
        return 1;
    }
    // Refused definition lines are reported but change neither the status nor the run, which goes
    // on with the definition as read.
    if (!definition.refused.empty()) PrintError(MessageLines(RefusedLinesMessage(definition.refused, 20)), cli);

    // The store is large (a fixed table of 20000 slots): keep it off the stack.
    auto store = std::make_unique<ArticleBase>();
    int status = 0;
    // A log that gave no article makes the final status 1, but the articles of the other logs are
    // still distributed.
    if (!LoadLogs(*store, options.files)) status = 1;
    if (store->Overflow()) PrintError("ｱｰﾃｨｸﾙ数が上限を越えました!\n", cli);
    // The count is taken once, after loading, and the same value goes to the sort, the cut, the
    // host and the rewrite, so that they all cover the same slots.
    const int count = store->Count();
    store->SortArticles(kOrderFile, count);

    LogCutOptions cut;
    cut.withoutIsh = options.withoutIsh;
    cut.displayOrder = kOrderFile;
    cut.count = count;
    CliLogCutHost host(*store, count, options.deleteWritten, cli);
    const LogCutResult result = RunLogCut(*store, options.files, definition, cut, host);
    if (host.Failed()) status = 1;
    // Finding no matching article is told to the user but leaves the status as it is.
    if (!result.anythingWritten) PrintError(MessageLines("ﾛｸﾞｶｯﾄ定義に合致する\r\nｱｰﾃｨｸﾙがありませんでした"), cli);

    // deleted_ grows only under --delete, so without that option this block is not entered and
    // RewriteLogs is not called.
    if (host.Deleted() > 0) {
        RewriteRequest request;
        // The fallback 1 means that a missing setting still makes a backup; a stored value other
        // than 1 turns it off.
        request.makeBakFile = DwordSetting("Atr", "MakeBAKFile", 1) == 1;
        request.displayOrder = kOrderFile;
        request.count = count;
        const RewriteResult rewrite = RewriteLogs(*store, options.files, request);
        for (const RewriteMessage& m : rewrite.messages)
            PrintError(MessageLines(m.text) + (m.detail.empty() ? "" : m.detail + "\n"), cli);
        // Any message counts as a failure here, even when the rewrite reports that it finished.
        if (!rewrite.finished || !rewrite.messages.empty()) status = 1;
    }
    return status;
}

const CliCommand kLogCut{"logcut",
                         "logcut [--delete] [--no-ish] DEFFILE FILE...   write every group of the log-cut definition "
                         "DEFFILE to its file and print OUT<TAB>count; --delete removes the written articles from the "
                         "logs (a .BAK backup as MakeBAKFile says), --no-ish leaves ISH blocks out",
                         RunLogCutCommand};

}  // namespace

}  // namespace miruka::cli
