#pragma once
// The rewrite of the loaded logs without their deleted articles (state 9), with an
// optional ".BAK" backup. Deletions are only marks until this runs; it makes them final.
//
//   RewriteRequest request;
//   request.makeBakFile = settings.makeBakFile == 1;
//   request.displayOrder = order;  request.count = total;  request.currentPosition = current;
//   RewriteResult r = RewriteLogs(store, loadedFiles, request);
//   for (m : r.messages) show m.text ("MIRUKA", error icon);
//   total = r.count;  current = r.currentPosition;  if (r.finished) pendingDeletion = false;
//
// A log is never lost, whatever fails or wherever the process stops:
// - the new text is written to a file created exclusively (never through an existing
//   name or link) in the log's own directory, flushed to disk, and then renamed over
//   the log in one step; the log is read where a link points, and the link stays;
// - the backup is a second name for the old log (a hard link), or, where links are not
//   possible, a rename of the log whose failure is reported and undone;
// - any failure (no space, an I/O error, a short write, a refused rename) leaves the log
//   byte for byte as it was, removes the new file and stops the rewrite with a message.
// A log from which nothing was deleted is not touched; one whose new text has the same
// bytes is kept with its timestamp; one whose every article was deleted is removed (or
// becomes its backup). Articles of a replaced log are given their places in the new file.
#include <cstdint>
#include <string>
#include <vector>

#include "store/article_extract.h"

namespace miruka {

class ArticleBase;

struct RewriteRequest {
    bool makeBakFile = false;   // setting MakeBAKFile is 1
    int displayOrder = 0;       // the store is sorted back into it
    int count = 0;              // articles in the store (the total count)
    int currentPosition = 0;
    // The log whose articles did not all fit in the store (the article limit was
    // reached while it was read), or -1. Writing it would lose the articles left out.
    int incompleteLog = -1;
    // The size of each log (by file index) when it was read, or -1 when not known. The
    // bytes a capture program has appended to a log since then are kept after its
    // articles; a log that has become shorter is not written.
    std::vector<int64_t> loadedSizes;
};

enum class LogOutcome {
    kUntouched,    // nothing of it was deleted
    kUnchanged,    // the new text had the same bytes: the log keeps its timestamp
    kReplaced,
    kRemoved,      // every article was deleted
    kReadOnly,     // left as it is, with its message
    kIncomplete,   // left as it is, with its message: the store holds only part of it
    kFailed,       // left as it is; the rewrite stopped here
    kNotReached,   // after a stop
};

struct RewriteMessage {
    std::string text;     // cp932, the text of the message box
    std::string detail;   // the file and the system's reason, for the CLI
};

struct RewriteResult {
    bool finished = false;                  // false: stopped, the deletion stays pending
    int count = 0;                          // the store's article count afterwards
    int currentPosition = 0;
    std::vector<RewriteMessage> messages;   // in the order they are shown
    std::vector<LogOutcome> logs;           // by file index
};

// The backup name of a log: everything from the last "." of the name replaced by
// ".BAK", or ".BAK" appended.
std::string BackupName(const std::string& log);

RewriteResult RewriteLogs(ArticleBase& store, const LoadedFileTable& files, const RewriteRequest& request);

}  // namespace miruka
