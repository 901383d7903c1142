#include "titlewin/text/log_cut_groups.h"

#include <algorithm>

namespace miruka {

std::vector<int> LogCutGroups(ArticleBase& store, int total, const LogCutLine& line)
{
    // A line that names no forum has no group: the store is not even sorted for it.
    int forums[kMaxLogCutForums];
    if (store.LogCutForums(line.key.c_str(), line.sub.c_str(), forums) == 0) return {};
    if (line.mode == kCutWhole) return {0};
    const int n = store.GroupForLogCut(total, line.key.c_str(), line.sub.c_str(), line.blockSize, 0, line.mode);
    std::vector<int> groups;
    const int32_t* table = store.Groups();
    for (int i = 0; i < n && i < kMaxGroups; ++i) {
        // A value met again after other values (a second forum of the line) is the same
        // group: selecting it once takes all of its articles.
        if (table[i] == 0 || std::find(groups.begin(), groups.end(), table[i]) != groups.end()) continue;
        groups.push_back(table[i]);
    }
    return groups;
}

int SelectLogCutGroup(ArticleBase& store, int total, const LogCutLine& line, int group)
{
    if (line.mode != kCutWhole && group == 0) return 0;
    return store.GroupForLogCut(total, line.key.c_str(), line.sub.c_str(), line.blockSize, group, line.mode);
}

void ReleaseLogCutGroup(ArticleBase& store, int total)
{
    total = store.SortableCount(total);
    for (int i = 0; i < total; ++i) {
        Article& a = *store.At(i);
        if (a.state != kStateFiltered || a.markNo == 0) continue;
        a.markNo = 0;
        a.state = kStateShown;
    }
}

int DeleteLogCutGroup(ArticleBase& store, int total)
{
    total = store.SortableCount(total);
    int deleted = 0;
    for (int i = 0; i < total; ++i) {
        Article& a = *store.At(i);
        if (a.markNo == 0) continue;
        a.markNo = 0;
        a.state = kStateDeleted;
        ++deleted;
    }
    return deleted;
}

}  // namespace miruka
