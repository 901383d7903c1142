// Resume files of the title window: written when the only loaded log is closed, read
// when a single log is opened (a full resume fills the store without parsing; a log
// written since gets the old read flags and marks merged in after its parse).
#include "platform/desktop.h"
#include "platform/modal.h"
#include "store/file_facts.h"
#include "titlewin/my_window.h"
#include "titlewin/text/resume_merge.h"
#include "titlewin/text/resume_open.h"
#include "titlewin/text/resume_place.h"
#include "titlewin/text/resume_write.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";

}  // namespace

void TMyWindow::WriteResumeFile()
{
    // A search result has no single log behind it, and a store with pending deletions no longer
    // matches its log, so neither is saved. NewSearch depends on this order: it rewrites pending
    // logs first, then calls here while the old store is still in place.
    if (!state_.store || state_.deletionPending || state_.loadedFiles.size() != 1 || state_.store->Count() == 0 ||
        settings_.resumDir.empty() || state_.searchResult)
        return;
    const std::string& log = state_.loadedFiles.front();
    // Time and size come from the opening of the log, not from the disk now. A log that has grown
    // since would otherwise be stamped as matching a store that lacks its new articles.
    ResumeView view = LoadedLogStamp();
    view.columnMode = settings_.columnMode;
    view.displayOrder = settings_.displayOrder;
    view.currentPosition = state_.currentPosition;
    view.idSelection = state_.idSelection;
    view.commentTreeBuilt = state_.commentTreeBuilt;
    view.noticeDisplay = settings_.noticeDisplay;
    view.forumWidth = ArticleBase::ForumColumnWidth();
    ResumeWrite written;
    {
        platform::WaitCursor wait(this);
        written = WriteResume(*state_.store, log, settings_.resumDir, view);
    }
    if (written == ResumeWrite::kPathTooLong)
        platform::MessageBox(this, kResumePathTooLongMessage, kCaption, platform::Icon::Warning);
    else if (written == ResumeWrite::kFailed)
        platform::MessageBox(this, kResumeWriteFailedMessage, kCaption, platform::Icon::Warning);
}

// Unknown ones make the next opening parse the log.
ResumeView TMyWindow::LoadedLogStamp() const
{
    ResumeView view;
    // ReadResumeFile leaves the old stamp in place when several logs are opened, so it counts only
    // if it names the log now loaded.
    if (state_.loadedFiles.size() == 1 && SameFile(state_.resumeLog, state_.loadedFiles.front())) {
        view.logTime = state_.resumeLogTime;
        view.logSize = state_.resumeLogSize;
    }
    return view;
}

void TMyWindow::ReadResumeFile(const std::vector<std::string>& files)
{
    // The outcome goes to the caller through resumeState. Each early return below leaves it at
    // kResumeParse, which tells the caller to parse the log itself.
    state_.resumeState = kResumeParse;
    state_.resumeStore.reset();
    if (files.size() != 1 || files.front().empty() || settings_.resumDir.empty()) return;
    const std::string& log = files.front();
    const FileFacts facts = FactsOf(log);
    // Stamped before the remaining checks, so that a log that has to be parsed can still get a
    // resume file when it is closed.
    state_.resumeLog = log;
    state_.resumeLogTime = facts.writeTime;
    state_.resumeLogSize = facts.size;
    const std::string directory = ResumeDirectory(settings_.resumDir, log);
    if (directory.empty() || !facts.ordinary) return;

    ResumeOpening resume = ReadResumeOf(ResumeFileName(directory, log), log, facts.writeTime, facts.size);
    if (resume.state == kResumeParse) return;
    settings_.columnMode = resume.view.columnMode;
    settings_.displayOrder = resume.view.displayOrder;
    settings_.noticeDisplay = resume.view.noticeDisplay;
    state_.idSelection = resume.view.idSelection;
    state_.selectedId = resume.selectedId;
    ArticleBase::SetForumColumnWidth(resume.view.forumWidth);
    state_.resumeLast = resume.last;
    state_.resumeState = resume.state;
    if (resume.state == kResumeMerge) {
        // The old records wait here while the caller parses the log into state_.store;
        // MergeResumeFile then joins the two.
        state_.resumeStore = std::move(resume.records);
        return;
    }
    state_.store = std::move(resume.records);
    state_.loadedFiles = {log};
    state_.loadedSizes[log] = facts.size;
    // SetUpAfterSearch uses this as an index into loadedFiles, so 0 names the one log.
    state_.loadedFileCount = 0;
    state_.currentPosition = resume.view.currentPosition;
    state_.commentTreeBuilt = resume.view.commentTreeBuilt;
}

void TMyWindow::MergeResumeFile()
{
    if (!state_.store || !state_.resumeStore) return;
    state_.currentPosition =
        MergeResume(*state_.store, state_.store->Count(), *state_.resumeStore, state_.resumeLast);
}

}  // namespace miruka
