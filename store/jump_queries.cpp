/*
 * Computes jump targets by linear scans over the shown titles, keeping no state between calls.
 * Each query that reads the store first rejects a start outside the shown range, so its later
 * reads stay within 0 to shownCount - 1. Unread searches wrap around, while top-level searches
 * stop at the end of the list. The two page functions are plain arithmetic and never touch the
 * store.
 */
#include "store/jump_queries.h"

#include <algorithm>

namespace miruka {

namespace {

bool Unread(const ArticleBase& store, int i) { return store.At(i)->readFlag == 0; }
bool TopLevel(const ArticleBase& store, int i) { return store.At(i)->depth == 0; }

// A position to start from: one of the shown titles, or none.
bool Shown(int position, int shownCount) { return position >= 0 && position < shownCount; }

}  // namespace

int NextUnread(const ArticleBase& store, int position, int shownCount)
{
    if (!Shown(position, shownCount)) return kNoPosition;
    for (int i = position + 1; i < shownCount; ++i)
        if (Unread(store, i)) return i;
    for (int i = 0; i <= position; ++i)
        if (Unread(store, i)) return i;
    return kNoPosition;
}

int PreviousUnread(const ArticleBase& store, int position, int shownCount)
{
    if (!Shown(position, shownCount)) return kNoPosition;
    for (int i = position - 1; i >= 0; --i)
        if (Unread(store, i)) return i;
    // Stops short of `position`, unlike the wrap in NextUnread: if the current title is the only
    // unread one, this gives kNoPosition and NextUnread gives `position`.
    for (int i = shownCount - 1; i > position; --i)
        if (Unread(store, i)) return i;
    return kNoPosition;
}

int NextForum(const ArticleBase& store, int position, int shownCount)
{
    if (!Shown(position, shownCount)) return kNoPosition;
    const int f = store.At(position)->forumIndex;
    // Starts at 0, not after `position`, so the result can lie above it if titles are not ordered
    // by forum.
    for (int i = 0; i < shownCount; ++i)
        if (store.At(i)->forumIndex > f) return i;
    return kNoPosition;
}

int PreviousForum(const ArticleBase& store, int position, int shownCount)
{
    if (!Shown(position, shownCount)) return kNoPosition;
    // From index 5 with titles only in 1 and 3, g = 4 finds nothing and g = 3 wins.
    for (int g = store.At(position)->forumIndex - 1; g >= 0; --g)
        for (int i = 0; i < shownCount; ++i)
            if (store.At(i)->forumIndex == g) return i;
    return kNoPosition;
}

int NextTopLevel(const ArticleBase& store, int position, int shownCount)
{
    if (!Shown(position, shownCount)) return kNoPosition;
    for (int i = position + 1; i < shownCount; ++i)
        if (TopLevel(store, i)) return i;
    return kNoPosition;
}

int PreviousTopLevel(const ArticleBase& store, int position, int shownCount)
{
    if (!Shown(position, shownCount)) return kNoPosition;
    for (int i = position - 1; i >= 0; --i)
        if (TopLevel(store, i)) return i;
    return kNoPosition;
}

int TitlePageUp(int position, int linesPerPage)
{
    return position - linesPerPage <= 0 ? 0 : position - linesPerPage - 1;
}

TitlePageDownMove TitlePageDown(int position, int linesPerPage, int shownCount)
{
    const int last = shownCount - 1;
    if (position + linesPerPage > last) return {};
    TitlePageDownMove move;
    move.scrolled = std::min(position + 2 * linesPerPage, last);
    // With 10 lines and 100 titles, position 5 scrolls to 25 and selects 15; position 85 scrolls
    // to 99 and selects 90, the first title of the last full page.
    const int target = move.scrolled == last ? move.scrolled - linesPerPage + 1 : move.scrolled - linesPerPage;
    // A list lower than one line has no page: the last title stays the last.
    move.position = std::clamp(target, 0, last);
    return move;
}

}  // namespace miruka
