#include "store/marks.h"

#include <algorithm>
#include <iterator>

#include "store/display_orders.h"

namespace miruka {

void ToggleMark(ArticleBase& store, int position, int& markCounter)
{
    Article* a = store.At(position);
    if (a == nullptr) return;
    if (a->markNo != 0) {
        a->markNo = 0;
        // A mark kept through a removal of all marks (its title was hidden then) is
        // not counted any more: below 0 the next mark would get number 0, no mark.
        if (markCounter > 0) --markCounter;
    } else {
        a->markNo = ++markCounter;
    }
}

void MarkAllShown(ArticleBase& store, int shownCount, int& markCounter)
{
    markCounter = 0;
    for (int i = 0; i < shownCount; ++i) store.At(i)->markNo = ++markCounter;
}

void UnmarkAllShown(ArticleBase& store, int shownCount, int& markCounter)
{
    for (int i = 0; i < shownCount; ++i) store.At(i)->markNo = 0;
    markCounter = 0;
}

void MarkCommentThread(ArticleBase& store, uint32_t serial, int shownCount, int totalCount, bool& treeBuilt,
                       int& markCounter)
{
    if (treeBuilt) {
        store.SortArticles(kOrderTreeBuild, totalCount);
    } else {
        store.BuildCommentTree(totalCount);
        treeBuilt = true;
    }
    // The paths hold the places the articles had when the tree was built. Hiding or
    // showing notices since then moves the places (shown articles sort first) but not
    // the order of the shown ones, so the thread is found by the place its first
    // article has in its own path, not by the place it has now.
    const int p = store.FindBySerial(serial);
    const Article* root = store.At(p);
    const int self = root->depth >= 0 && root->depth < 20 ? root->ancestors[root->depth] : -1;
    for (int i = p; self >= 0 && i < shownCount; ++i) {
        Article* a = store.At(i);
        if (std::find(std::begin(a->ancestors), std::end(a->ancestors), self) != std::end(a->ancestors))
            a->markNo = ++markCounter;
    }
}

}  // namespace miruka
