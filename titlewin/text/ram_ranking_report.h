#pragma once
// The RAM ranking: the posters (IDs) of the shown articles ranked by the number of
// their posts and the lines they wrote, appended to a text file as a table.
#include <string>
#include <vector>

#include "store/article_base.h"
#include "titlewin/text/report_file.h"

namespace miruka {

constexpr int kMaxRankingEntries = 500;

struct RankingEntry {
    std::string id;     // up to 8 characters
    std::string name;   // up to 18 characters
    long lines = 0;     // counted lines of the poster's articles
    int posts = 0;      // counted articles
};

// Notices, lists, menus, profiles, library and news texts are nobody's posts.
bool IsRankedKind(int kind);
// The article's lines without the header lines its kind carries.
long CountedLines(const Article& a);

// Sorts the first `total` articles in ID order (shown titles stay in front) and sums
// up the shown ones of ranked kinds by poster. False when more than 500 posters
// would be needed. The caller puts the store back into its display order.
bool CollectRanking(ArticleBase& store, int total, std::vector<RankingEntry>& entries);

// More posts first; with equal posts more lines; then the smaller ID (byte order).
void SortRanking(std::vector<RankingEntry>& entries);

// The table of sorted entries dated `date` ("YY/MM/DD"). Entries with the same posts
// and lines share a rank; the next entry ranks by its place in the table. Without an
// entry the table is empty and its total line shows 0 throughout.
std::string RankingTable(const std::vector<RankingEntry>& entries, const std::string& date);

// Opens `path` for appending, collects, sorts and appends the table dated today.
// With more than 500 posters nothing is written. Leaves the store in ID order.
ReportStatus WriteRamRanking(const std::string& path, ArticleBase& store, int total);

}  // namespace miruka
