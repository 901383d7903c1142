#pragma once
// The header of a resume file: the title window's view of one log, kept in the fields of
// an article record (the layout is in resume_file.h).
#include <cstdint>
#include <string>

#include "store/article_base.h"

namespace miruka {

constexpr char kResumeTag[] = "3222";
// The tag of the read-state records kept for an extract output.
constexpr char kReadStateTag[] = "322b";

// What the header keeps. The time and size are the log's when it was opened.
struct ResumeView {
    int columnMode = 0;
    int displayOrder = 0;
    int currentPosition = 0;
    bool idSelection = false;
    bool commentTreeBuilt = false;
    int noticeDisplay = 0;
    int forumWidth = 0;       // the width of the forum column's names
    int64_t logTime = 0;
    int64_t logSize = 0;
};

// Fills the header record (scratch record 0) for the log at `path` with `tag`: the view,
// the store's article count, the loaded-file count 0; the forum count is added when the
// file is written.
void FillResumeHeader(ArticleBase& base, const std::string& path, const ResumeView& view, const char* tag = kResumeTag);
// The same header as a record of its own, for a store of `count` articles.
Article ResumeHeaderRecord(int count, const std::string& path, const ResumeView& view, const char* tag = kResumeTag);

// The view a header holds, as written (the reader checks the values).
ResumeView ViewOfHeader(const Article& header);

}  // namespace miruka
