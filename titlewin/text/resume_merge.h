#pragma once
// The merge of a partial resume: the read flags and marks of a resume file's records
// carried over to the same articles of the log parsed again.
#include "store/article_base.h"

namespace miruka {

// Sorts the first `count` articles of `store` and every record of `resumeStore` by
// date, time, number, ID and title, walks both in step and copies `readFlag` and
// `markNo` of each record onto the article of the same date (8 bytes), time (5),
// number (8) and ID (5). Returns the position, in that order, of the article whose
// number and title are those of `last` (the old current article), 0 when none is.
int MergeResume(ArticleBase& store, int count, ArticleBase& resumeStore, const Article& last);

}  // namespace miruka
