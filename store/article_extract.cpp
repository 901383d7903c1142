/*
 * Appends the marked articles to one output, all or nothing, and then settles their marks. The
 * output is opened or created first; then the store is sorted by marks and each marked article
 * goes through CopyArticleText, with one copy state carried along the loop. Positions gathered in
 * that loop hold only until the store is sorted back, so marks and states are settled before that
 * last sort. ExtractMarked calls neither of the two name checks.
 */
#include "store/article_extract.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "store/article_base.h"
#include "store/article_copy.h"
#include "store/display_orders.h"
#include "store/file_facts.h"
#include "store/file_steps.h"

namespace miruka {

namespace {

const char kCouldNotCreate[] = "Could not create open";
const char kCouldNotAppend[] = "Could not append open";
const char kCouldNotOpen[] = "Could not open";
const char kNoRoom[] = "ﾌﾘｰｻｲｽﾞが不足です";

bool NoSpace(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

std::string Detail(const std::string& path, int error)
{
    return error != 0 ? path + ": " + std::strerror(error) : path;
}

}  // namespace

bool OutputIsLoadedLog(const std::string& output, const LoadedFileTable& files)
{
    for (const std::string& f : files)
        if (!f.empty() && SameFile(f, output)) return true;
    return false;
}

bool RejectedOutputName(const std::string& path)
{
    // Only the part after the last slash counts: dir.exe/log has no dot in its name and passes.
    const std::string::size_type slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = name.substr(dot + 1);
    return extension.size() >= 3 && std::string("exe,com,lzh,bmp,rc,cpp").find(extension) != std::string::npos;
}

ExtractResult ExtractMarked(ArticleBase& store, const LoadedFileTable& files, const ExtractRequest& request)
{
    ExtractResult result;
    result.currentPosition = request.currentPosition;
    const int count = store.SortableCount(request.count);

    OutputFile out;
    struct stat st;
    // lstat does not follow a link, so a dangling link counts as existing and is opened for
    // appending; errors other than ENOENT go that way too.
    const bool create = lstat(request.output.c_str(), &st) != 0 && errno == ENOENT;
    if (create) {
        if (!out.CreateNew(request.output, 0666) || !out.Write("\r\n")) {
            result.message = kCouldNotCreate;
            result.detail = Detail(request.output, out.Error());
            // Open here means the file was created but the first write failed; a file that
            // CreateNew could not create is left alone.
            if (out.IsOpen()) {
                out.Close();
                RemoveFile(request.output);
            }
            return result;
        }
    } else if (!out.OpenAppend(request.output)) {
        result.message = kCouldNotAppend;
        result.detail = Detail(request.output, out.Error());
        return result;
    }

    const bool currentValid = request.currentPosition >= 0 && request.currentPosition < count;
    // Sorting moves records to other positions, so the current article is remembered by its
    // serial.
    const uint32_t currentSerial = currentValid ? store.At(request.currentPosition)->serial : 0;
    store.SortArticles(kOrderMarks, count);

    std::vector<int> written;
    std::vector<int> intoItself;
    ArticleCopyRules rules;
    rules.serviceLinesLeftOut = true;
    rules.classThreeRule = true;
    rules.withoutIsh = request.withoutIsh;
    rules.padShortArticle = true;
    ArticleCopyState copyState;
    int64_t lines = 0;
    bool failed = false;
    for (int i = 0; i < count && !failed; ++i) {
        const Article& a = *store.At(i);
        if (a.markNo == 0) continue;
        const bool known = a.fileIndex >= 0 && static_cast<size_t>(a.fileIndex) < files.size();
        const std::string log = known ? files[static_cast<size_t>(a.fileIndex)] : std::string();
        // An article whose log is the output itself is not copied, since its text is there
        // already.
        if (!log.empty() && SameFile(log, request.output)) {
            intoItself.push_back(i);
            continue;
        }
        const CopyResult copy =
            CopyArticleText(a, log, store.CommandEcho(a.kind, i), rules, copyState, out, lines, nullptr);
        if (copy == CopyResult::kUnreadable) {
            result.message = kCouldNotOpen;
            result.detail = log.empty() ? std::string("no log for the article") : Detail(log, 0);
            failed = true;
        } else if (copy == CopyResult::kWriteFailed) {
            failed = true;
        } else {
            written.push_back(i);
        }
    }
    // Flush and close come before any mark changes, because a write error may show only here.
    if (!failed && !(out.Flush() && out.Close())) failed = true;

    if (failed) {
        // A message set for an unreadable log stays; only a failed write gets its message here.
        if (result.message.empty()) {
            result.message = NoSpace(out.Error()) ? kNoRoom : (create ? kCouldNotCreate : kCouldNotAppend);
            result.detail = Detail(request.output, out.Error());
        }
        // Nothing of this extract stays in the output.
        if (create) {
            out.Close();
            RemoveFile(request.output);
        } else {
            out.TruncateToStart();
            out.Close();
        }
    } else {
        // These lose their mark even in a move, which keeps the marks of the copied articles, and
        // they are not in the written count.
        for (int i : intoItself) {
            store.At(i)->state = kStateShown;
            store.At(i)->markNo = 0;
        }
        for (int i : written) {
            Article& a = *store.At(i);
            if (!request.move) a.markNo = 0;
            if (request.readRecord && a.readFlag != 0) request.readRecord(a);
        }
        result.ok = true;
        result.written = static_cast<int>(written.size());
    }

    // Reached on failure too; the early returns above come before the first sort and need no sort
    // back.
    store.SortArticles(request.displayOrder, count);
    if (currentValid) result.currentPosition = store.FindBySerial(currentSerial);
    return result;
}

}  // namespace miruka
