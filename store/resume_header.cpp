/*
 * Packs the title window's view of a log into the fields of one article record and unpacks it
 * again, so the two directions must stay mirrors of each other. The count, path and tag are
 * written as well, but ViewOfHeader does not hand them back.
 */
#include "store/resume_header.h"

#include <cstdio>

namespace miruka {

Article ResumeHeaderRecord(int count, const std::string& path, const ResumeView& view, const char* tag)
{
    Article h{};
    h.kind = view.columnMode;
    // Only the low eight bits are kept, so a display order comes back unchanged only if it lies
    // between 0 and 255.
    h.state = static_cast<uint8_t>(view.displayOrder);
    h.serial = static_cast<uint32_t>(count);
    h.offset = static_cast<int32_t>(view.logTime);
    h.length = static_cast<int32_t>(view.logSize);
    h.lineCount = view.currentPosition;
    h.fileIndex = 0;
    h.forumIndex = view.idSelection ? 1 : 0;
    h.markNo = view.commentTreeBuilt ? 1 : 0;
    std::snprintf(h.id, sizeof h.id, "%s", tag);
    std::snprintf(h.title, sizeof h.title, "%s", path.c_str());
    h.ancestors[0] = view.noticeDisplay;
    h.ancestors[1] = view.forumWidth;
    return h;
}

void FillResumeHeader(ArticleBase& base, const std::string& path, const ResumeView& view, const char* tag)
{
    base.Scratch(0) = ResumeHeaderRecord(base.Count(), path, view, tag);
}

ResumeView ViewOfHeader(const Article& h)
{
    ResumeView view;
    view.columnMode = h.kind;
    view.displayOrder = h.state;
    view.currentPosition = h.lineCount;
    view.idSelection = h.forumIndex != 0;
    view.commentTreeBuilt = h.markNo != 0;
    view.noticeDisplay = h.ancestors[0];
    view.forumWidth = h.ancestors[1];
    view.logTime = h.offset;
    view.logSize = h.length;
    return view;
}

}  // namespace miruka
