/*
 * Applies the dump's options to the loaded store in place, then supplies the columns they add.
 * ApplyStoreOptions has to run before ExtraColumns, which reads articles by store position. The
 * header and the values test tree and echo in the same order, which keeps the columns aligned.
 */
#include "cli/dump_extras.h"

#include "store/display_orders.h"
#include "store/narrow_by_search.h"
#include "store/text_utils.h"

namespace miruka::cli {

bool ParseOrder(const std::string& text, int& order)
{
    // Compared as text, so "07" and "8" are refused and stoi only sees numbers it can convert.
    static const char* const kOrders[] = {"0", "1", "2", "3", "4", "5", "6", "7", "9", "10"};
    for (const char* o : kOrders) {
        if (text == o) {
            order = std::stoi(text);
            return true;
        }
    }
    return false;
}

bool ApplyStoreOptions(ArticleBase& base, const StoreDumpOptions& options, const std::vector<std::string>& files,
                       bool searched, std::string& error)
{
    if (!options.narrow.empty() && !searched) {
        error = "miruka-cli dump: --narrow narrows a search: give --search first\n";
        return false;
    }
    // Marking duplicates needs an order even without --order; the sort at the end is then still
    // skipped.
    const int sortOrder = options.order >= 0 ? options.order : kOrderFile;
    if (options.dedupe) base.MarkDuplicates(sortOrder, base.Count());
    // A copy, because KanaPattern rewrites the text in place.
    for (std::string pattern : options.narrow) {
        if (KanaPattern(pattern) == 0) {
            error = "[ ]が閉じていません！\n";
            return false;
        }
        NarrowShownArticles(base, base.Count(), pattern.c_str(), files);
    }
    if (options.hideNotices) base.HideNotices(base.Count(), false);
    if (options.selectId) base.SelectById(base.Count(), true, options.id.c_str());
    if (options.tree) base.BuildCommentTree(base.Count());
    if (options.order >= 0) base.SortArticles(options.order, base.Count());
    return true;
}

std::string ExtraColumnsHeader(const StoreDumpOptions& options)
{
    std::string header;
    if (options.tree) header += "\tdepth\tancestors";
    if (options.echo) header += "\techo";
    return header;
}

std::string ExtraColumns(ArticleBase& base, int position, const StoreDumpOptions& options)
{
    std::string columns;
    const Article& a = *base.At(position);
    if (options.tree) {
        columns += "\t" + std::to_string(a.depth) + "\t";
        // The list ends at the first negative entry or after 20: 3, 7, -1 prints "3,7". A negative
        // first entry leaves the column empty, with its tab kept.
        for (int k = 0; k < 20 && a.ancestors[k] >= 0; ++k) {
            if (k > 0) columns += ",";
            columns += std::to_string(a.ancestors[k]);
        }
    }
    if (options.echo) AppendDumpField(columns, base.CommandEcho(a.kind, position).c_str());
    return columns;
}

}  // namespace miruka::cli
