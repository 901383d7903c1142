#pragma once
// The log cut: every group of every definition line selected in turn and written with
// the extract writer (marks kept for the move), then deleted or put back by the host
// (the title window asks; miruka-cli follows its --delete).
#include <string>
#include <vector>

#include "store/article_extract.h"
#include "store/resume_header.h"
#include "titlewin/text/log_cut_definition.h"

namespace miruka {

class ArticleBase;

struct LogCutOptions {
    bool withoutIsh = false;   // setting Xish
    int displayOrder = 0;      // the store is sorted back into it after each group
    int count = 0;             // articles in the store (the total count)
    std::string resumDir;      // the read-state records of the outputs (setting Resumdir)
    ResumeView loadedLog;      // the time and size of the loaded log for their headers
};

// One group as the cut handled it.
struct LogCutGroup {
    const LogCutLine* line = nullptr;
    std::string output;
    int count = 0;             // articles selected
    bool written = false;
    std::string message;       // cp932, the message box text when it was not written
    std::string detail;        // the file and the system's reason, for the CLI
};

class LogCutHost {
public:
    virtual ~LogCutHost() = default;
    // The current article's position, kept through every sort of the cut.
    int currentPosition = 0;
    // Before and after the work on one group (the wait cursor).
    virtual void GroupStarts() {}
    virtual void GroupEnds() {}
    // The group is written and its articles are still selected (marked, state 6): the
    // host deletes them or puts them back.
    virtual void GroupWritten(const LogCutGroup& group) = 0;
    // The group could not be written; its articles are shown and unmarked again.
    virtual void GroupFailed(const LogCutGroup& group) = 0;
};

struct LogCutResult {
    bool anythingWritten = false;
    std::vector<LogCutGroup> groups;   // the groups that had articles, in cut order
};

// The message of an output that is one of the loaded logs (cp932).
std::string LoadedLogOutputMessage(const std::string& output);

LogCutResult RunLogCut(ArticleBase& store, const LoadedFileTable& files, const LogCutDefinition& definition,
                       const LogCutOptions& options, LogCutHost& host);

}  // namespace miruka
