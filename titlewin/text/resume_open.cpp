/*
 * Decides how a log is opened by checking its resume file in stages: header and owner, time and
 * size, then the records themselves. Each early return leaves the state at kResumeParse and hands
 * over no records, though the view may already be filled. Only an unchanged log whose records all
 * pass RecordsFitLog gets a full resume; other accepted files supply records for a merge.
 */
#include "titlewin/text/resume_open.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "store/file_facts.h"
#include "store/resume_file.h"
#include "titlewin/text/resume_place.h"

namespace miruka {

namespace {

constexpr int kDisplayOrders = 7;
constexpr int kColumnModes = 5;
constexpr int kForumNameBytes = 51;

// Values read from a file are checked here before they can choose an order or column.
bool SoundView(const ResumeView& v)
{
    return v.displayOrder >= 0 && v.displayOrder < kDisplayOrders && v.columnMode >= 0 && v.columnMode < kColumnModes &&
           (v.noticeDisplay == 0 || v.noticeDisplay == 1);
}

bool NamesLog(const Article& header, const std::string& logPath)
{
    return ::strcasecmp(header.id, kResumeTag) == 0 &&
           (::strcasecmp(header.title, logPath.c_str()) == 0 || SameFile(header.title, logPath));
}

// The records of one unchanged log: file index 0, every text inside the log, and the
// shown titles ahead of the hidden ones (the title list's positions are store positions).
bool RecordsFitLog(const ArticleBase& records, int64_t logSize)
{
    bool hiddenSeen = false;
    for (int i = 0; i < records.Count(); ++i) {
        const Article& a = *records.At(i);
        if (a.fileIndex != 0 || a.offset < 0 || a.length < 0) return false;
        // Widened to 64 bits so the sum cannot overflow. One byte must follow the text: offset 90
        // with length 10 needs a log of at least 101 bytes.
        if (static_cast<int64_t>(a.offset) + a.length + 1 > logSize) return false;
        const bool shown = a.state < kStateFiltered;
        if (shown && hiddenSeen) return false;
        hiddenSeen = hiddenSeen || !shown;
    }
    return true;
}

}  // namespace

ResumeOpening ReadResumeOf(const std::string& resumeFile, const std::string& logPath, int64_t logTime,
                           int64_t logSize)
{
    ResumeOpening out;
    if (!FileExists(resumeFile)) return out;
    auto records = std::make_unique<ArticleBase>();
    if (records->ReadResumeHeader(resumeFile) != 1 || !NamesLog(records->Scratch(0), logPath)) return out;
    const Article& header = records->Scratch(0);
    // In the header record, offset holds the log's time and length its size, both as 32-bit
    // values, so the current ones are narrowed the same way.
    const bool unchanged = header.offset == static_cast<int32_t>(logTime) && header.length == static_cast<int32_t>(logSize);
    const bool changedLater = header.offset < static_cast<int32_t>(logTime);
    // An equal time with another size is neither case and also ends in parsing.
    if (!unchanged && !changedLater) return out;

    const int result = records->LoadResume(resumeFile);
    if (result == kResumeRefused) return out;
    out.view = ViewOfHeader(records->Scratch(0));
    if (!SoundView(out.view)) return out;
    out.view.forumWidth = std::clamp(out.view.forumWidth, 0, kForumNameBytes);
    out.last = records->Scratch(1);
    if (records->Count() > 0) {
        const char* id = records->At(0)->id;
        // The ID may fill its field without a NUL.
        out.selectedId.assign(id, strnlen(id, sizeof records->At(0)->id));
    }
    const bool full = unchanged && result == kResumeLoaded && records->Count() > 0 && RecordsFitLog(*records, logSize);
    if (full) {
        if (out.view.currentPosition < 0 || out.view.currentPosition >= records->Count()) out.view.currentPosition = 0;
        out.state = kResumeFull;
    } else {
        // The old position counts in the old order and means nothing after a new parse; the
        // article in last identifies the place instead.
        out.view.currentPosition = 0;
        out.view.commentTreeBuilt = false;
        out.state = kResumeMerge;
    }
    out.records = std::move(records);
    return out;
}

}  // namespace miruka
