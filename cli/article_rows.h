#pragma once
// The display rows of one loaded article, as its article window builds them (the rows
// and quote commands of miruka-cli).
#include <string>
#include <vector>

#include "artwin/text/display_rows.h"
#include "store/article_base.h"

namespace miruka::cli {

// `files` are the logs in load order; false when the article's log cannot be read.
bool ArticleRows(const ArticleBase& store, const std::vector<std::string>& files, const Article& a, DisplayRows& rows);

}  // namespace miruka::cli
