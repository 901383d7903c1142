/*
 * Carries read flags and marks from old records to a freshly parsed store by sorting both alike
 * and walking them in one pass. Both stores are left in merge order, and the returned position
 * counts in that order.
 */
#include "titlewin/text/resume_merge.h"

#include <cstring>

#include "store/display_orders.h"

namespace miruka {

namespace {

// Must agree with the sort order kOrderResumeMerge, or the walk would step past matching records.
int CompareForMerge(const Article& a, const Article& b)
{
    if (int c = std::strncmp(a.date, b.date, 8)) return c;
    if (int c = std::strncmp(a.time, b.time, 5)) return c;
    if (int c = std::strncmp(a.number, b.number, 8)) return c;
    return std::strncmp(a.id, b.id, 5);
}

bool IsArticle(const Article& a, const Article& last)
{
    return std::strcmp(a.number, last.number) == 0 && std::strcmp(a.title, last.title) == 0;
}

}  // namespace

int MergeResume(ArticleBase& store, int count, ArticleBase& resumeStore, const Article& last)
{
    count = store.SortableCount(count);
    const int old = resumeStore.SortableCount(resumeStore.Count());
    store.SortArticles(kOrderResumeMerge, count);
    resumeStore.SortArticles(kOrderResumeMerge, old);
    int position = 0;
    int i = 0;
    for (int j = 0; j < count && i < old; ++j) {
        Article& a = *store.At(j);
        if (IsArticle(a, last)) position = j;
        // Older records without a partner are skipped; a newer one waits for a later article.
        int c = CompareForMerge(a, *resumeStore.At(i));
        while (c > 0 && ++i < old) c = CompareForMerge(a, *resumeStore.At(i));
        if (i < old && c == 0) {
            a.readFlag = resumeStore.At(i)->readFlag;
            a.markNo = resumeStore.At(i)->markNo;
            // A record serves one article only, so duplicates pair off in turn.
            ++i;
        }
    }
    return position;
}

}  // namespace miruka
