/*
 * Removes deleted articles from logs by building each affected log anew in a temporary file beside
 * it and renaming that over the old one. RewriteLogs sorts the store into file order, and
 * LogRewriter then copies the kept articles of one log at a time, followed by bytes appended since
 * the load. Article records get their new places only after the rename, so a log that failed still
 * matches its records. A failure stops the run; deleted records are then freed just for logs
 * already replaced or removed. Last, the store is closed up and sorted for display.
 */
#include "store/log_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "store/article_base.h"
#include "store/article_copy.h"
#include "store/display_orders.h"
#include "store/file_facts.h"
#include "store/file_steps.h"

namespace miruka {

namespace {

const char kCouldNotAppend[] = "Could not append open";
const char kCouldNotOpen[] = "Could not open";
const char kNoRoom[] = "ﾌﾘｰｻｲｽﾞが不足です";
const char kReadOnly[] = "ReadOnlyFileですので\r\n削除しません";
const char kIncomplete[] = "ｱｰﾃｨｸﾙ数が上限を越えたﾌｧｲﾙですので\r\n削除しません";

bool NoSpace(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

std::string Detail(const std::string& path, int error)
{
    return error != 0 ? path + ": " + std::strerror(error) : path;
}

// Where the log's bytes really are: a link is followed, so that the link stays a link.
std::string RealPath(const std::string& path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : path;
}

// Compares in blocks of 64 KiB. A short block sets the end state on its stream, so the loop ends
// there; a file of exactly 65536 bytes needs a second, empty read to end it. A stream that stopped
// for another reason than its end does not count as equal to one that reached it.
bool SameBytes(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    char ba[65536], bb[65536];
    for (;;) {
        fa.read(ba, sizeof ba);
        fb.read(bb, sizeof bb);
        if (fa.gcount() != fb.gcount()) return false;
        if (std::memcmp(ba, bb, static_cast<size_t>(fa.gcount())) != 0) return false;
        if (fa.gcount() == 0 || !fa || !fb) return fa.eof() == fb.eof();
    }
}

// A backup may be made: the name is another file, and no backup with content exists
// (an empty one is given up).
bool BackupWanted(const std::string& log, const std::string& backup)
{
    if (SameFile(log, backup)) return false;
    struct stat st;
    // lstat looks at the name itself, so a link under the backup's name is no regular file and is
    // left alone. An error other than a missing name also means no backup.
    if (lstat(backup.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

// Removes an empty backup left from before, so that its name can be taken.
int ClearEmptyBackup(const std::string& backup)
{
    struct stat st;
    if (lstat(backup.c_str(), &st) != 0) return 0;
    return RemoveFile(backup);
}

enum CopyBytesResult { kBytesCopied, kReadFailed, kWriteFailed };

// Bytes [from, to) of `path` appended to `out`.
int CopyBytes(const std::string& path, int64_t from, int64_t to, OutputFile& out)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kReadFailed;
    char buf[65536];
    int result = kBytesCopied;
    while (from < to && result == kBytesCopied) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(to - from, sizeof buf));
        const ssize_t r = pread(fd, buf, want, static_cast<off_t>(from));
        if (r < 0 && errno == EINTR) continue;
        // A read of 0 bytes before `to` means the file became shorter meanwhile; going on would
        // loop forever or lose text.
        if (r <= 0) result = kReadFailed;
        else if (!out.Write(buf, static_cast<size_t>(r))) result = kWriteFailed;
        else from += r;
    }
    close(fd);
    return result;
}

// Rewrites single logs for one RewriteLogs call. The store must stay in the same order while it
// works, since the kept articles are remembered by position.
class LogRewriter {
public:
    LogRewriter(ArticleBase& store, const LoadedFileTable& files, const RewriteRequest& request, RewriteResult& result)
        : store_(store), files_(files), request_(request), result_(result)
    {
    }

    // Writes log `k` anew. False when the whole rewrite must stop.
    bool RewriteLog(int k, int count);

private:
    // Records the message and the failed outcome; the answer is always false, so that callers can
    // return it directly.
    bool Stop(const std::string& text, const std::string& detail, int k)
    {
        result_.messages.push_back({text, detail});
        result_.logs[static_cast<size_t>(k)] = LogOutcome::kFailed;
        return false;
    }
    bool WriteFailure(OutputFile& temp, int k)
    {
        // The error is taken before the file is closed and removed, so that those steps cannot
        // replace it.
        const int error = temp.Error();
        temp.Close();
        RemoveFile(temp.Path());
        return Stop(NoSpace(error) ? kNoRoom : kCouldNotAppend, Detail(temp.Path(), error), k);
    }
    bool PutInPlace(OutputFile& temp, const std::string& log, int k);
    int64_t AppendedFrom(int k, int count, int64_t loaded, int64_t size) const;

    ArticleBase& store_;
    const LoadedFileTable& files_;
    const RewriteRequest& request_;
    RewriteResult& result_;
};

bool LogRewriter::RewriteLog(int k, int count)
{
    const std::string& name = files_[static_cast<size_t>(k)];
    std::vector<int> kept;
    bool deleted = false;
    for (int i = 0; i < count; ++i) {
        const Article& a = *store_.At(i);
        if (a.fileIndex != k) continue;
        if (a.state == kStateDeleted) deleted = true;
        else kept.push_back(i);
    }
    // A log without deletions is not even opened; its outcome stays as the caller set it.
    if (!deleted) return true;

    // The new text is built from the articles in the store. Those beyond the article limit are not
    // there, so a rewrite would lose their text. The other logs still get their turn.
    if (k == request_.incompleteLog) {
        result_.messages.push_back({kIncomplete, Detail(name, 0)});
        result_.logs[static_cast<size_t>(k)] = LogOutcome::kIncomplete;
        return true;
    }
    if (store_.RoomForRewrite(name, k) == 0) return Stop(kNoRoom, Detail(name, 0), k);
    if (IsReadOnly(name)) {
        result_.messages.push_back({kReadOnly, Detail(name, 0)});
        result_.logs[static_cast<size_t>(k)] = LogOutcome::kReadOnly;
        return true;
    }
    const std::string log = RealPath(name);
    struct stat st;
    if (stat(log.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Stop(kCouldNotOpen, Detail(name, errno), k);

    const int64_t size = static_cast<int64_t>(st.st_size);
    // A log without a remembered size gets -1: neither the check for a shorter file nor the search
    // for appended bytes applies to it.
    const int64_t loaded =
        static_cast<size_t>(k) < request_.loadedSizes.size() ? request_.loadedSizes[static_cast<size_t>(k)] : -1;
    // The stored offsets were taken from the longer file and may now point past the end or into
    // other text.
    if (loaded >= 0 && size < loaded) return Stop(kCouldNotOpen, name + ": shorter than when it was read", k);
    const int64_t appendedFrom = loaded >= 0 && size > loaded ? AppendedFrom(k, count, loaded, size) : size;

    OutputFile temp;
    // The temporary file lies in the directory of the real log, because a rename cannot cross file
    // systems.
    if (!temp.CreateUnique(DirectoryOf(log), "$$" + std::to_string(k) + ".", ".LOG"))
        return Stop(kCouldNotAppend, Detail(temp.Path(), temp.Error()), k);
    // The new file takes the log's name later, so it gets the log's permission bits too; the mask
    // leaves out the file type.
    if (!temp.SetMode(st.st_mode & 07777)) return WriteFailure(temp, k);

    // A kept article stays as it was: all of its lines are copied, the service's too.
    ArticleCopyRules rules;
    rules.echoOnlyWhereCut = true;
    ArticleCopyState copyState;
    int64_t lines = 0;
    // The new places are collected apart from the records, which must keep describing the old log
    // until the new one has its name.
    std::vector<CopiedText> places(kept.size());
    for (size_t n = 0; n < kept.size(); ++n) {
        const Article& a = *store_.At(kept[n]);
        const CopyResult copy =
            CopyArticleText(a, log, store_.CommandEcho(a.kind, kept[n]), rules, copyState, temp, lines, &places[n]);
        if (copy == CopyResult::kWriteFailed) return WriteFailure(temp, k);
        if (copy == CopyResult::kUnreadable) {
            temp.Close();
            RemoveFile(temp.Path());
            return Stop(kCouldNotOpen, Detail(name, 0), k);
        }
    }
    // Appended bytes have no articles in the store yet. They are copied unchanged, so that a later
    // load can still find them.
    if (appendedFrom < size) {
        const int copied = CopyBytes(log, appendedFrom, size, temp);
        if (copied == kReadFailed) {
            temp.Close();
            RemoveFile(temp.Path());
            return Stop(kCouldNotOpen, Detail(name, errno), k);
        }
        if (copied == kWriteFailed) return WriteFailure(temp, k);
    }
    // Write errors must show up here, while the old log is still untouched.
    if (!temp.Flush() || !temp.Close()) return WriteFailure(temp, k);

    // An identical result leaves the log alone: no rename and no new backup. The sizes are
    // compared first, which spares reading both files in most cases.
    if (temp.Size() == static_cast<int64_t>(st.st_size) && SameBytes(temp.Path(), log)) {
        RemoveFile(temp.Path());
        result_.logs[static_cast<size_t>(k)] = LogOutcome::kUnchanged;
        return true;
    }
    if (!PutInPlace(temp, log, k)) return false;

    for (size_t n = 0; n < kept.size(); ++n) {
        Article& a = *store_.At(kept[n]);
        a.offset = static_cast<int32_t>(places[n].offset);
        a.length = places[n].length;
        a.firstLine = places[n].firstLine;
    }
    return true;
}

// Where the bytes appended to log `k` since it was read begin: after its size then,
// and after every article read from it (a read may have seen some of them).
int64_t LogRewriter::AppendedFrom(int k, int count, int64_t loaded, int64_t size) const
{
    // An article ends at offset + length + 1, as its length is stored one short. With 1000 bytes
    // loaded and an article at 900 of length 149, the appended part begins at 1050, not 1000.
    // Deleted articles count as well, or the tail of one would come back as appended text.
    int64_t from = loaded;
    for (int i = 0; i < count; ++i) {
        const Article& a = *store_.At(i);
        if (a.fileIndex == k) from = std::max(from, static_cast<int64_t>(a.offset) + a.length + 1);
    }
    return std::min(from, size);
}

// The new text replaces the log (or, when it is empty, the log goes), with the backup.
bool LogRewriter::PutInPlace(OutputFile& temp, const std::string& log, int k)
{
    const std::string backup = BackupName(log);
    const bool withBackup = request_.makeBakFile && BackupWanted(log, backup);
    if (withBackup) {
        if (const int e = ClearEmptyBackup(backup)) {
            RemoveFile(temp.Path());
            return Stop(kCouldNotAppend, Detail(backup, e), k);
        }
    }

    if (temp.Size() == 0) {
        // Every article was deleted: the log goes, or becomes its backup.
        RemoveFile(temp.Path());
        const int e = withBackup ? RenameFile(log, backup) : RemoveFile(log);
        if (e != 0) return Stop(kCouldNotAppend, Detail(log, e), k);
        SyncDirectoryOf(log);
        result_.logs[static_cast<size_t>(k)] = LogOutcome::kRemoved;
        return true;
    }

    bool movedAside = false;   // the backup is the log itself, renamed
    bool linked = false;
    if (withBackup) {
        // With a second link the log's name never disappears, and the rename below replaces it in
        // one step. Where linking fails, the log itself is renamed, and its name is missing until
        // the new file takes it.
        if (LinkFile(log, backup) == 0) {
            linked = true;
        } else if (const int e = RenameFile(log, backup)) {
            RemoveFile(temp.Path());
            return Stop(kCouldNotAppend, Detail(backup, e), k);
        } else {
            movedAside = true;
        }
    }
    if (const int e = RenameFile(temp.Path(), log)) {
        // The old bytes go back under the log's name.
        if (movedAside) RenameFile(backup, log);
        if (linked) RemoveFile(backup);
        RemoveFile(temp.Path());
        return Stop(kCouldNotAppend, Detail(log, e), k);
    }
    // The directory is synced because the rename is a change to the directory, not to the file's
    // contents.
    SyncDirectoryOf(log);
    result_.logs[static_cast<size_t>(k)] = LogOutcome::kReplaced;
    return true;
}

}  // namespace

std::string BackupName(const std::string& log)
{
    const std::string::size_type slash = log.rfind('/');
    const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string::size_type dot = log.rfind('.');
    // A dot before the last slash belongs to a directory: "/a.b/log" gives "/a.b/log.BAK", while
    // "/a/x.LOG" gives "/a/x.BAK".
    if (dot == std::string::npos || dot < nameStart) return log + ".BAK";
    return log.substr(0, dot) + ".BAK";
}

RewriteResult RewriteLogs(ArticleBase& store, const LoadedFileTable& files, const RewriteRequest& request)
{
    RewriteResult result;
    const int count = store.SortableCount(request.count);
    result.count = count;
    result.currentPosition = request.currentPosition;
    const bool currentValid = request.currentPosition >= 0 && request.currentPosition < count;
    // Sorting and removal move the articles about, so the current one is remembered by its serial
    // and looked up again at the end.
    const uint32_t currentSerial = currentValid ? store.At(request.currentPosition)->serial : 0;
    result.logs.assign(files.size(), LogOutcome::kNotReached);

    // File order must come before any rewriting, since the kept articles are written in the order
    // in which they stand in the store.
    store.SortArticles(kOrderFile, count);
    LogRewriter rewriter(store, files, request, result);
    result.finished = true;
    for (size_t k = 0; k < files.size(); ++k) {
        if (files[k].empty()) {
            result.logs[k] = LogOutcome::kUntouched;
            continue;
        }
        result.logs[k] = LogOutcome::kUntouched;
        if (!rewriter.RewriteLog(static_cast<int>(k), count)) {
            result.finished = false;
            for (size_t rest = k + 1; rest < files.size(); ++rest) result.logs[rest] = LogOutcome::kNotReached;
            break;
        }
    }

    // Deleted articles leave the store once their log is written (after a stop, the
    // deletions of the logs not written stay, to be written or undone later).
    const int total = store.SortableCount(store.Count());
    int kept = 0;
    for (int i = 0; i < total; ++i) {
        Article* a = store.At(i);
        const size_t file = static_cast<size_t>(a->fileIndex);
        const bool written = result.finished ||
                             (a->fileIndex >= 0 && file < files.size() &&
                              (result.logs[file] == LogOutcome::kReplaced || result.logs[file] == LogOutcome::kRemoved));
        // The table is closed up in place: `kept` never passes `i`, so no slot is overwritten
        // before it was read. Articles from `count` on are kept whatever their state.
        if (i < count && a->state == kStateDeleted && written) store.FreeArticle(a);
        else store.Slot(kept++) = a;
    }
    // The slots left over still point to articles that moved down or were freed.
    for (int i = kept; i < total; ++i) store.Slot(i) = nullptr;
    store.SetCount(kept);
    // Only articles below `count` can go, so the whole loss comes off it: with count 10, total 12
    // and 3 freed, kept is 9 and the new count 7.
    result.count = count - (total - kept);

    store.SortArticles(request.displayOrder, result.count);
    if (currentValid) {
        result.currentPosition = store.FindBySerial(currentSerial);
        // The current article itself may have gone.
        bool present = false;
        // The position found is used only if the serial is really among the remaining articles;
        // otherwise the first position becomes current.
        for (int i = 0; i < result.count && !present; ++i) present = store.At(i)->serial == currentSerial;
        if (!present) result.currentPosition = 0;
    }
    return result;
}

}  // namespace miruka
