#pragma once
// The marks that pick articles for the file operations. Marks are numbered 1, 2, 3... in
// the order they are given; 0 is no mark. The mark counter is the last number given out.
#include <cstdint>

#include "store/article_base.h"

namespace miruka {

// Removes the mark of the article at `position` (the counter goes down by one, never
// below 0), or gives it the next number.
void ToggleMark(ArticleBase& store, int position, int& markCounter);

// Numbers the shown titles 1, 2, 3... in list order; the counter ends at their count.
void MarkAllShown(ArticleBase& store, int shownCount, int& markCounter);

// Removes the marks of the shown titles; the counter becomes 0.
void UnmarkAllShown(ArticleBase& store, int shownCount, int& markCounter);

// Marks the article of `serial` and all its comments, to any depth the tree holds, with
// the next numbers. The store is left in the tree-building order (the comment tree is
// built first unless `treeBuilt`, which is then set); the caller sorts it back.
void MarkCommentThread(ArticleBase& store, uint32_t serial, int shownCount, int totalCount, bool& treeBuilt,
                       int& markCounter);

}  // namespace miruka
