#include "titlewin/text/log_cut.h"

#include "store/article_base.h"
#include "titlewin/text/log_cut_groups.h"
#include "titlewin/text/read_state_records.h"

namespace miruka {

std::string LoadedLogOutputMessage(const std::string& output)
{
    return output + "\r\nは読み込み中のﾛｸﾞですので\r\n書き込みません";
}

namespace {

// The current article is followed by its serial number: the grouping sorts the store
// in forum order, the extract and the host sort it back into the display order.
struct CurrentArticle {
    bool known = false;
    uint32_t serial = 0;

    void Take(const ArticleBase& store, int position, int count)
    {
        known = position >= 0 && position < count && store.At(position) != nullptr;
        serial = known ? store.At(position)->serial : 0;
    }
    int PositionIn(const ArticleBase& store, int fallback) const { return known ? store.FindBySerial(serial) : fallback; }
};

// Writes one selected group; false with the group's message when it was not written.
// Either way the store is in the display order afterwards.
bool WriteGroup(ArticleBase& store, const LoadedFileTable& files, const LogCutOptions& options, LogCutHost& host,
                const CurrentArticle& current, LogCutGroup& group)
{
    // Appending other logs' articles to a loaded log would change that log.
    if (OutputIsLoadedLog(group.output, files)) {
        group.message = LoadedLogOutputMessage(group.output);
        group.detail = group.output + ": one of the loaded logs";
        store.SortArticles(options.displayOrder, store.SortableCount(options.count));
        host.currentPosition = current.PositionIn(store, host.currentPosition);
        return false;
    }
    ExtractRequest request;
    request.output = group.output;
    request.withoutIsh = options.withoutIsh;
    request.move = true;
    request.displayOrder = options.displayOrder;
    request.count = options.count;
    request.currentPosition = current.PositionIn(store, host.currentPosition);
    const ExtractResult r = ExtractWithReadState(store, files, request, options.resumDir, options.loadedLog);
    host.currentPosition = r.currentPosition;
    if (!r.ok) {
        group.message = r.message;
        group.detail = r.detail;
    }
    return r.ok;
}

}  // namespace

LogCutResult RunLogCut(ArticleBase& store, const LoadedFileTable& files, const LogCutDefinition& definition,
                       const LogCutOptions& options, LogCutHost& host)
{
    LogCutResult result;
    const int count = store.SortableCount(options.count);
    CurrentArticle current;
    current.Take(store, host.currentPosition, count);
    for (const LogCutLine& line : definition.lines) {
        for (int value : LogCutGroups(store, options.count, line)) {
            host.GroupStarts();
            LogCutGroup group;
            group.line = &line;
            group.count = SelectLogCutGroup(store, options.count, line, value);
            group.output = GroupOutputName(line, value);
            if (group.count > 0) {
                group.written = WriteGroup(store, files, options, host, current, group);
                if (group.written) {
                    result.anythingWritten = true;
                    if (store.CountMarked() > 0) host.GroupWritten(group);
                    ReleaseLogCutGroup(store, options.count);   // whatever the host left selected
                } else {
                    ReleaseLogCutGroup(store, options.count);
                    host.GroupFailed(group);
                }
                current.Take(store, host.currentPosition, count);
                result.groups.push_back(group);
            }
            host.GroupEnds();
        }
    }
    store.SortArticles(options.displayOrder, count);
    host.currentPosition = current.PositionIn(store, host.currentPosition);
    return result;
}

}  // namespace miruka
