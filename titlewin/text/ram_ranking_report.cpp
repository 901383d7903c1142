/*
 * Counts posts and lines per poster and writes them as a ranked table. CollectRanking sorts the
 * store by ID, which brings a poster's articles together, so it compares each article with the
 * last entry alone. SortRanking must then run before RankingTable, which finds ties by looking at
 * the neighbour above. WriteRamRanking runs these steps in order and leaves the store sorted by
 * ID.
 */
#include "titlewin/text/ram_ranking_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "store/display_orders.h"
#include "store/text_utils.h"

namespace miruka {

namespace {

constexpr char kRule[] = "-----------------------------------------------------\r\n";

// `text` cut to at most n bytes without leaving half of a double-byte character.
std::string Cut(std::string text, int n)
{
    // CutAtWidth works in place on a C string, so the terminator is made part of the data first.
    text.push_back('\0');
    CutAtWidth(text.data(), n);
    return std::string(text.c_str());
}

// A field filled to its last byte has no terminator, hence the bounded length.
template <size_t N>
std::string FieldText(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }

bool SameId(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string NameOfTitle(const Article& a) { return Cut(NameFromTitle(FieldText(a.title).c_str()), 16); }

}  // namespace

bool IsRankedKind(int kind)
{
    // What remains is 11 to 13, 31, 32, and the kinds below 3 or above 50.
    return !((kind >= 3 && kind <= 10) || (kind >= 14 && kind <= 30) || (kind >= 33 && kind <= 50));
}

long CountedLines(const Article& a)
{
    // The deduction depends on the kind: 30 lines count as 27 for kind 12 and as 25 for kind 32.
    switch (a.kind) {
    case 2: return a.lineCount - 4L;
    case 12: return a.lineCount - 3L;
    case 32: return a.lineCount - 5L;
    case 52: return a.lineCount - 2L;
    default: return a.lineCount;
    }
}

bool CollectRanking(ArticleBase& store, int total, std::vector<RankingEntry>& entries)
{
    entries.clear();
    total = store.SortableCount(total);
    store.SortArticles(kOrderId, total);
    for (int i = 0; i < total; ++i) {
        const Article& a = *store.At(i);
        if (a.state >= kStateFiltered || !IsRankedKind(a.kind)) continue;
        const std::string id = FieldText(a.id);
        if (!entries.empty() && SameId(entries.back().id, id)) {
            RankingEntry& e = entries.back();
            e.lines += CountedLines(a);
            ++e.posts;
            // A poster whose first article gave no name takes it from the first later title that
            // has one.
            if (e.name.empty()) e.name = NameOfTitle(a);
            continue;
        }
        // Tested when a new poster turns up, so exactly kMaxRankingEntries posters still succeed.
        // On failure the entries hold the posters collected so far.
        if (static_cast<int>(entries.size()) == kMaxRankingEntries) return false;
        RankingEntry e;
        e.id = Cut(id, 8);
        e.name = a.handle[0] != '\0' ? Cut(FieldText(a.handle), 18) : NameOfTitle(a);
        e.lines = CountedLines(a);
        e.posts = 1;
        entries.push_back(std::move(e));
    }
    return true;
}

void SortRanking(std::vector<RankingEntry>& entries)
{
    // More posts come first, then more lines; the ID settles the order of equals.
    std::stable_sort(entries.begin(), entries.end(), [](const RankingEntry& x, const RankingEntry& y) {
        if (x.posts != y.posts) return x.posts > y.posts;
        if (x.lines != y.lines) return x.lines > y.lines;
        return x.id < y.id;
    });
}

std::string RankingTable(const std::vector<RankingEntry>& entries, const std::string& date)
{
    char buf[160];
    std::string text = "\r\n";
    std::snprintf(buf, sizeof buf, "  %s                 -%s- \r\n", "【 RAM Ranking List 】", date.c_str());
    text += buf;
    text += kRule;
    std::snprintf(buf, sizeof buf, " %3s  %-8s  %-16s  %4s    %4s  %5s\r\n", "No.", "   ID   ", "ﾊﾝﾄﾞﾙﾈｰﾑ", "回数", "行数",
                  "行/回");
    text += buf;
    text += kRule;

    int rank = 0;
    int totalPosts = 0;
    long totalLines = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        const RankingEntry& e = entries[k];
        // Equal posts and lines share a rank, and the next rank skips ahead: two equal leaders are
        // both 1 and the third entry is 3.
        const bool tied = k > 0 && e.posts == entries[k - 1].posts && e.lines == entries[k - 1].lines;
        if (!tied) rank = static_cast<int>(k) + 1;
        // CollectRanking starts an entry with one post, so the division has no zero divisor. It
        // drops the fraction: 100 lines in 3 posts show 33.
        std::snprintf(buf, sizeof buf, " %3d  %-8s  %-16s   %3d   %5ld    %3d\r\n", rank, e.id.c_str(), e.name.c_str(),
                      e.posts, e.lines, static_cast<int>(e.lines / e.posts));
        text += buf;
        totalPosts += e.posts;
        totalLines += e.lines;
    }
    text += kRule;
    // With no entries there are no posts to divide by, and the total line shows 0.
    const int perPost = totalPosts > 0 ? static_cast<int>(totalLines / totalPosts) : 0;
    std::snprintf(buf, sizeof buf, " %13s  %-16s   %3d   %5ld    %3d\r\n", "", "合計", totalPosts, totalLines, perPost);
    text += buf;
    return text;
}

ReportStatus WriteRamRanking(const std::string& path, ArticleBase& store, int total)
{
    // Opened before the collection, so a path that cannot be opened leaves the store's order as it
    // was.
    ReportFile file(path);
    if (!file.IsOpen()) return ReportStatus::CannotOpen;
    std::vector<RankingEntry> entries;
    if (!CollectRanking(store, total, entries)) return ReportStatus::TooManyPosters;
    SortRanking(entries);
    file.Write(RankingTable(entries, ReportDate()));
    // The status comes from closing the file, after the table has been handed over.
    return file.Close();
}

}  // namespace miruka
