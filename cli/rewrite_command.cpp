// miruka-cli rewrite: loads logs, marks articles deleted (by serial number, or the
// duplicates) and rewrites the logs without them as the title window does before a
// new load and at exit.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/loaded_logs.h"
#include "store/article_base.h"
#include "store/display_orders.h"
#include "store/log_rewrite.h"

namespace miruka::cli {

namespace {

// The explicit serials and the dedupe pass can be combined: RunRewrite applies the serials first.
// The files keep their command-line order, and the same list goes to the load and to the rewrite.
struct RewriteOptions {
    bool makeBak = false;
    bool dedupe = false;
    std::vector<long> serials;
    std::vector<std::string> files;
};

// An argument is an option only if it begins with two dashes, so "-x" is a file name, and after a
// bare "--" everything is. For example "--bak a -- --b" sets makeBak and gives the files "a" and
// "--b".
bool ParseRewriteArgs(const std::vector<std::string>& args, RewriteOptions& options, std::string& error)
{
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnd || a.size() < 2 || a.compare(0, 2, "--") != 0) options.files.push_back(a);
        else if (a == "--") optionsEnd = true;
        else if (a == "--bak") options.makeBak = true;
        else if (a == "--dedupe") options.dedupe = true;
        else if (a == "--delete") {
            char* end = nullptr;
            // The -1 stands in when "--delete" is the last argument. end is then still null, and
            // the first test below must fail the option before end is dereferenced.
            const long serial = i + 1 < args.size() ? std::strtol(args[i + 1].c_str(), &end, 10) : -1;
            // The tests refuse a missing argument, one without digits, one with trailing text
            // ("12x" stops at the x) and a negative number.
            if (i + 1 >= args.size() || end == args[i + 1].c_str() || *end != '\0' || serial < 0) {
                error = "miruka-cli rewrite: --delete needs a serial number\n";
                return false;
            }
            // Steps over the number, which would otherwise be taken as a file name on the next
            // pass.
            ++i;
            options.serials.push_back(serial);
        } else {
            error = "miruka-cli rewrite: unknown option " + a + "\n";
            return false;
        }
    }
    if (options.files.empty()) {
        error = "miruka-cli rewrite: no log file given\n";
        return false;
    }
    return true;
}

// Takes its text by value because it edits it in place. Each pass removes one carriage return, so
// the search from the start comes to an end.
std::string MessageLines(std::string text)
{
    for (std::string::size_type p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "\n");
    return text + "\n";
}

int RunRewrite(const std::vector<std::string>& args, const CliOptions& cli)
{
    RewriteOptions options;
    std::string error;
    if (!ParseRewriteArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    auto base = std::make_unique<ArticleBase>();
    LoadLogs(*base, options.files);
    const int count = base->Count();
    // Each article bearing a listed serial is marked, not just the first one found.
    for (int i = 0; i < count; ++i) {
        Article& a = *base->At(i);
        for (long serial : options.serials)
            if (a.serial == static_cast<uint32_t>(serial)) {
                a.markNo = 0;
                a.state = kStateDeleted;
            }
    }
    if (options.dedupe) base->MarkDuplicates(kOrderFile, count);

    RewriteRequest request;
    request.makeBakFile = options.makeBak;
    request.displayOrder = kOrderFile;
    request.count = count;
    const RewriteResult result = RewriteLogs(*base, options.files, request);
    for (const RewriteMessage& m : result.messages)
        PrintError(MessageLines(m.text) + (m.detail.empty() ? "" : m.detail + "\n"), cli);
    // Exit status 0 needs a finished rewrite without a single message; a finished rewrite that
    // reported something still gives 1. Bad arguments gave 2 above.
    return result.finished && result.messages.empty() ? 0 : 1;
}

const CliCommand kRewrite{"rewrite", "rewrite [--bak] [--dedupe] [--delete SERIAL]... FILE...   delete articles "
                          "(by serial, or the duplicates) and rewrite the logs without them ([--bak]: MakeBAKFile 1)",
                          RunRewrite};

}  // namespace

}  // namespace miruka::cli
