#pragma once
// The narrowing search over a store: every shown article is tested again with a
// further pattern; a match stays shown, the others become filtered out.
#include <string>
#include <vector>

#include "store/article_base.h"

namespace miruka {

// Tests each shown article among the first `count` against `pattern` (a pattern made
// by KanaPattern), reading its text from `files[fileIndex]`. Articles hidden for other
// reasons, and articles whose file index is outside `files`, are left as they are.
// Returns the number of articles still shown.
int NarrowShownArticles(ArticleBase& base, int count, const char* pattern, const std::vector<std::string>& files);

}  // namespace miruka
