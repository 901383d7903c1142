#pragma once
// Where the jump commands of the title window and the article windows lead: the next or
// previous unread article, forum and top-level article among the shown titles, and the
// pages of the title list. Positions are store positions; the shown titles are the
// positions 0 to shown count - 1. A query answers kNoPosition when there is no target;
// each caller then does what its window does (stay, or reload the shown article).
#include "store/article_base.h"

namespace miruka {

constexpr int kNoPosition = -1;

// The first unread title after `position`; failing that, the first unread one from the
// top up to `position` itself.
int NextUnread(const ArticleBase& store, int position, int shownCount);

// The first unread title before `position`, going up; failing that, the first one going
// up from the last title to the one after `position`.
int PreviousUnread(const ArticleBase& store, int position, int shownCount);

// The first title, from the top, whose forum index is above that of the title at
// `position`.
int NextForum(const ArticleBase& store, int position, int shownCount);

// The first title, from the top, of the nearest lower forum index that has one.
int PreviousForum(const ArticleBase& store, int position, int shownCount);

// The first title after `position` whose article has no parent in the comment tree
// (depth 0).
int NextTopLevel(const ArticleBase& store, int position, int shownCount);

// The first title before `position`, going up, with depth 0.
int PreviousTopLevel(const ArticleBase& store, int position, int shownCount);

// One page up the title list: `linesPerPage` + 1 titles up, or the first title when
// that many are not above.
int TitlePageUp(int position, int linesPerPage);

// One page down the title list: the list is first scrolled by selecting `scrolled`, then
// `position` is selected. No page down (kNoPosition in both) when the current position
// plus a page is beyond the last title.
struct TitlePageDownMove {
    int scrolled = kNoPosition;
    int position = kNoPosition;
};
TitlePageDownMove TitlePageDown(int position, int linesPerPage, int shownCount);

}  // namespace miruka
