#pragma once
// What the title list shows of a store, without a window: the notice and ID filters
// that survive a load, the re-sort that keeps the current article, the handle table
// applied to the articles and the count of shown titles.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/text/handle_table.h"
#include "store/article_base.h"

namespace miruka {

struct TitleFilters {
    bool noticesShown = true;
    bool idSelection = false;
    std::string selectedId;     // cp932, up to 15 bytes
};

// The filters of a fresh load: notices hidden when they are off, then the ID selection.
void ApplyTitleFilters(ArticleBase& store, int total, const TitleFilters& filters);

// Sorts the first `total` articles in `order` (building the comment tree first for
// order 6 unless `treeBuilt`) and returns the new position of the article that stood
// at `position` (0 when the position is beyond the total).
int ResortKeeping(ArticleBase& store, int order, int total, int position, bool& treeBuilt);

// The store indexes the title list holds: every index below the total and below 20000,
// up to the first missing article, whose article is shown (state below 6).
std::vector<int> ShownIndexes(const ArticleBase& store, int total);

struct HandleName {
    std::string id;        // at most 8 bytes
    std::string handle;    // at most 16 bytes
    int32_t color = kDefaultColor;
};

// The handle table's names and colours on the first `total` articles. IDs are compared
// up to their first blank, ignoring ASCII case. An article without an entry gets the
// default colour (kDefaultColor, drawn in TitleColor).
void ApplyHandleTable(ArticleBase& store, int total, const std::vector<HandleName>& handles);
// The table's entries 0 to count - 1 as the articles take them.
std::vector<HandleName> HandleNamesOf(const HandleTable& table);

}  // namespace miruka
