#pragma once
// Writing the resume file of the only loaded log when it is closed.
#include <string>

#include "store/article_base.h"
#include "store/resume_header.h"

namespace miruka {

enum class ResumeWrite {
    kOff,          // no resume directory (Resumdir empty or not an absolute path), or no articles
    kPathTooLong,  // the log's path has more than 80 bytes
    kWritten,
    kFailed,       // the file could not be written
};

extern const char kResumePathTooLongMessage[];   // caption "MIRUKA", warning icon
extern const char kResumeWriteFailedMessage[];   // caption "MIRUKA", warning icon

// Fills the header of `store` from `view` and writes the resume file of `logPath` into
// the resume directory that `resumDir` gives; the file written goes into `written`.
// The caller has checked that a single log is loaded, no deletion is pending and no
// search result is shown.
ResumeWrite WriteResume(ArticleBase& store, const std::string& logPath, const std::string& resumDir,
                        const ResumeView& view, std::string* written = nullptr);

}  // namespace miruka
