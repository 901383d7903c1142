// miruka-cli resume: writes the resume file of a load and prints one back.
//
//   resume save FILE LOG...   load the logs as one load and write FILE with the header a
//                             title window writes (tag "3222", the first log's path, time
//                             and size, current position 0)
//   resume dump FILE          print the header fields, one "name<TAB>value" line each, an
//                             empty line, then the records as dump prints them
//   resume close DIR LOG      the title window closing LOG as its only log with Resumdir
//                             DIR: its resume file written where DIR puts it
//   resume open DIR LOG       the title window opening LOG with Resumdir DIR: "state<TAB>n"
//                             (0 parsed, 1 parsed and merged, 2 from the resume file), an
//                             empty line, then the articles in file order as dump prints them
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/dump_extras.h"
#include "store/article_base.h"
#include "store/resume_file.h"
#include "store/file_facts.h"
#include "store/resume_header.h"
#include "store/display_orders.h"
#include "titlewin/text/resume_merge.h"
#include "titlewin/text/resume_open.h"
#include "titlewin/text/resume_place.h"
#include "titlewin/text/resume_write.h"

namespace miruka::cli {

namespace {

constexpr char kUsage[] =
    "usage: miruka-cli resume save FILE LOG... | resume dump FILE | resume close DIR LOG | resume open DIR LOG\n";

int Save(const std::vector<std::string>& args, const CliOptions& cli)
{
    if (args.size() < 3) {
        PrintError(kUsage, cli);
        return 2;
    }
    const std::string& file = args[1];
    std::vector<std::string> logs(args.begin() + 2, args.end());
    if (logs[0].size() >= sizeof(Article{}.title)) {
        PrintError("ﾚｼﾞｭｰﾑの利用は出来ません\r\nﾌｧｲﾙの長さを80ｶﾗﾑ以下でお願いします\n", cli);
        return 1;
    }
    int status = 0;
    // As in the title window, a load takes at most the files of its loaded-file table.
    if (logs.size() > static_cast<size_t>(kMaxLoadedFiles)) {
        PrintError("ﾌｧｲﾙ数が上限を越えましたので\r\n残りのﾌｧｲﾙは読み込みません!\n", cli);
        logs.resize(kMaxLoadedFiles);
        status = 1;
    }
    auto base = std::make_unique<ArticleBase>();
    for (size_t i = 0; i < logs.size(); ++i)
        if (base->LoadLog(logs[i], static_cast<int>(i), base->Count(), "") == 0) {
            // The reader has said why; a resume file of part of the load is not written,
            // and an earlier one stays as it was.
            return 1;
        }
    ResumeView view;
    view.forumWidth = ArticleBase::ForumColumnWidth();
    view.logTime = FileTime(logs[0]);
    view.logSize = FileSize(logs[0]);
    FillResumeHeader(*base, logs[0], view);
    if (base->SaveResume(file) != 1) {
        PrintError("ﾚｼﾞｭｰﾑﾌｧｲﾙ書き込みに失敗\r\nﾃﾞｨﾚｸﾄﾘ設定を見直してください\n", cli);
        return 1;
    }
    return status;
}

void Field(std::string& out, const char* name, long long value)
{
    out += name;
    out += "\t" + std::to_string(value) + "\n";
}

void TextField(std::string& out, const char* name, const char* value)
{
    out += name;
    AppendDumpField(out, value);
    out += "\n";
}

int Dump(const std::vector<std::string>& args, const CliOptions& cli)
{
    if (args.size() != 2) {
        PrintError(kUsage, cli);
        return 2;
    }
    auto base = std::make_unique<ArticleBase>();
    const int result = base->LoadResume(args[1]);
    if (result == kResumeRefused) {
        PrintError("miruka-cli resume: " + args[1] + ": not a sound resume file, refused\n", cli);
        return 1;
    }
    const Article& h = base->Scratch(0);
    const Article& last = base->Scratch(1);
    std::string out;
    TextField(out, "result", result == kResumeLoaded ? "loaded" : "partly");
    TextField(out, "tag", h.id);
    TextField(out, "log", h.title);
    Field(out, "columnMode", h.kind);
    Field(out, "displayOrder", h.state);
    Field(out, "articles", h.serial);
    Field(out, "logTime", h.offset);
    Field(out, "logSize", h.length);
    Field(out, "position", h.lineCount);
    Field(out, "fileCount", h.fileIndex);
    Field(out, "idSelection", h.forumIndex);
    Field(out, "treeBuilt", h.markNo);
    Field(out, "noticeDisplay", h.ancestors[0]);
    Field(out, "forumWidth", h.ancestors[1]);
    Field(out, "forums", h.ancestors[kResumeForumCountSlot]);
    TextField(out, "lastNumber", last.number);
    TextField(out, "lastTitle", last.title);
    out += "\n" + DumpHeaderLine();
    for (int i = 0; i < base->Count(); ++i) out += DumpArticleLine(*base, *base->At(i));
    Print(out, cli);
    if (result != kResumeLoaded) {
        PrintError("miruka-cli resume: " + args[1] + ": damaged, only the sound records were read\n", cli);
        return 1;
    }
    return 0;
}

int Close(const std::vector<std::string>& args, const CliOptions& cli)
{
    if (args.size() != 3) {
        PrintError(kUsage, cli);
        return 2;
    }
    const std::string log = AbsolutePath(args[2]);
    auto base = std::make_unique<ArticleBase>();
    if (base->LoadLog(log, 0, 0, "") == 0) return 1;
    const FileFacts facts = FactsOf(log);
    ResumeView view;
    view.forumWidth = ArticleBase::ForumColumnWidth();
    view.logTime = facts.writeTime;
    view.logSize = facts.size;
    switch (WriteResume(*base, log, args[1], view)) {
    case ResumeWrite::kWritten: return 0;
    case ResumeWrite::kOff:
        PrintError("miruka-cli resume: no resume file: " + args[1] + " is not a full path, or the log has no article\n", cli);
        return 1;
    case ResumeWrite::kPathTooLong: PrintError(std::string(kResumePathTooLongMessage) + "\n", cli); return 1;
    case ResumeWrite::kFailed: PrintError(std::string(kResumeWriteFailedMessage) + "\n", cli); return 1;
    }
    return 1;
}

int Open(const std::vector<std::string>& args, const CliOptions& cli)
{
    if (args.size() != 3) {
        PrintError(kUsage, cli);
        return 2;
    }
    const std::string log = AbsolutePath(args[2]);
    const FileFacts facts = FactsOf(log);
    const std::string directory = ResumeDirectory(args[1], log);
    ResumeOpening resume;
    if (!directory.empty()) resume = ReadResumeOf(ResumeFileName(directory, log), log, facts.writeTime, facts.size);
    std::unique_ptr<ArticleBase> base;
    if (resume.state == kResumeFull) {
        base = std::move(resume.records);
    } else {
        base = std::make_unique<ArticleBase>();
        if (base->LoadLog(log, 0, 0, "") == 0) return 1;
        if (resume.state == kResumeMerge) MergeResume(*base, base->Count(), *resume.records, resume.last);
    }
    base->SortArticles(kOrderFile, base->Count());
    std::string out = "state\t" + std::to_string(resume.state) + "\n\n" + DumpHeaderLine();
    for (int i = 0; i < base->Count(); ++i) out += DumpArticleLine(*base, *base->At(i));
    Print(out, cli);
    return 0;
}

int RunResume(const std::vector<std::string>& args, const CliOptions& cli)
{
    if (!args.empty() && args[0] == "close") return Close(args, cli);
    if (!args.empty() && args[0] == "open") return Open(args, cli);
    if (!args.empty() && args[0] == "save") return Save(args, cli);
    if (!args.empty() && args[0] == "dump") return Dump(args, cli);
    PrintError(kUsage, cli);
    return 2;
}

const CliCommand kResume{"resume",
                         "resume save FILE LOG... | resume dump FILE | resume close DIR LOG | resume open DIR LOG   "
                         "write the resume file of a load, print one; close and open a log as the title window does",
                         RunResume};

}  // namespace

}  // namespace miruka::cli
