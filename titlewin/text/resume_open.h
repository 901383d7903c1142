#pragma once
// Opening a log through its resume file: the choice between a full resume (the store
// comes from the file, no parsing), a partial one (the log is parsed and the old read
// flags and marks merged in) and none.
#include <cstdint>
#include <memory>
#include <string>

#include "store/article_base.h"
#include "store/resume_header.h"

namespace miruka {

enum ResumeState : int { kResumeParse = 0, kResumeMerge = 1, kResumeFull = 2 };

struct ResumeOpening {
    int state = kResumeParse;
    ResumeView view;                        // the header's view (states 1 and 2)
    std::unique_ptr<ArticleBase> records;   // the new store (2) or the resume store (1)
    Article last{};                         // the record at the old current position
    std::string selectedId;                 // the first record's ID, for the ID selection
};

// Reads `resumeFile` for the log at `logPath`, whose time and size are now `logTime`
// and `logSize`:
// - a file of another log, with another tag, with a view out of range, or that the
//   store refuses: state 0;
// - the log unchanged (the header's time and size): state 2, unless the store read the
//   file only in part or its records do not fit the log (another file index, text
//   beyond the log's end, hidden titles before shown ones): then state 1;
// - the log written after the file: state 1;
// - the log older than its file: state 0.
ResumeOpening ReadResumeOf(const std::string& resumeFile, const std::string& logPath, int64_t logTime,
                           int64_t logSize);

}  // namespace miruka
