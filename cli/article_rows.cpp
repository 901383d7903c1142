/*
 * Looks up the article's forum name and log path, then lets LoadDisplayRows fill the rows.
 */
#include "cli/article_rows.h"

#include <cstring>

namespace miruka::cli {

bool ArticleRows(const ArticleBase& store, const std::vector<std::string>& files, const Article& a, DisplayRows& rows)
{
    RowSettings settings;
    const ForumEntry* forum = store.Forum(a.forumIndex);
    // strnlen stops at the array's end even when the name fills it without a terminating null.
    settings.forumName = forum ? std::string(forum->name, strnlen(forum->name, sizeof forum->name)) : std::string();
    const bool known = a.fileIndex >= 0 && static_cast<size_t>(a.fileIndex) < files.size();
    return known && LoadDisplayRows(files[static_cast<size_t>(a.fileIndex)], a, settings, rows);
}

}  // namespace miruka::cli
