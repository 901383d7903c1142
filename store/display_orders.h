#pragma once
// The display orders of the title list and the comparison that defines them.
#include "store/article.h"

namespace miruka {

enum DisplayOrder : int {
    kOrderFile = 0,        // serial ascending
    kOrderReverse = 1,     // serial descending
    kOrderForum = 2,       // forum, date, time, number, line count, file index descending
    kOrderHeader = 3,      // forum, title up to its first '>', date, time, number
    kOrderId = 4,          // id, number, date
    kOrderTime = 5,        // date, time, forum, number
    kOrderTree = 6,        // forum, tree path, depth, number
    kOrderMarks = 7,       // mark number, serial
    kOrderTreeBuild = 9,   // forum, date, time, parent number, number, serial
    kOrderResumeMerge = 10 // date, time, number, id, title
};

// 1 when `a` must come after `b` in `order`, else 0. Shown articles come before
// filtered ones, those before hidden notices, those before deleted ones; two articles
// of state 7 or more, two articles with every key equal, and any order outside the
// table all answer 1.
int CompareArticles(const Article& a, const Article& b, int order);

}  // namespace miruka
