/*
 * Loads logs one after another into one store, numbering each by its list position and continuing
 * past failures.
 */
#include "cli/loaded_logs.h"

namespace miruka::cli {

bool LoadLogs(ArticleBase& store, const std::vector<std::string>& files, const std::string& pattern)
{
    bool every = true;
    for (size_t i = 0; i < files.size(); ++i)
        if (store.LoadLog(files[i], static_cast<int>(i), store.Count(), pattern) == 0) every = false;
    return every;
}

}  // namespace miruka::cli
