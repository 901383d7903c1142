#pragma once
// The logs of a miruka-cli command loaded into one store, as the title window loads
// the files of one choice.
#include <string>
#include <vector>

#include "store/article_base.h"

namespace miruka::cli {

// Loads `files` in turn as file 0, 1, ... (keeping only the articles that hold
// `pattern` when it is not empty); false when a log gave no article.
bool LoadLogs(ArticleBase& store, const std::vector<std::string>& files, const std::string& pattern = "");

}  // namespace miruka::cli
