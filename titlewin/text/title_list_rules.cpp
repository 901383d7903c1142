/*
 * Applies the list's rules straight to the store: filters set article states, a re-sort changes
 * positions, and the handle table writes names and colours into the articles. ShownIndexes then
 * reads the states the filters left. Loops over articles stop at the total, at kMaxArticles or at
 * the first missing article.
 */
#include "titlewin/text/title_list_rules.h"

#include <cstring>
#include <strings.h>

namespace miruka {

void ApplyTitleFilters(ArticleBase& store, int total, const TitleFilters& filters)
{
    if (!filters.noticesShown) store.HideNotices(total, false);
    if (filters.idSelection) store.SelectById(total, true, filters.selectedId.c_str());
}

int ResortKeeping(ArticleBase& store, int order, int total, int position, bool& treeBuilt)
{
    total = store.SortableCount(total);
    if (position >= total || position < 0) position = 0;
    const Article* current = total > 0 ? store.At(position) : nullptr;
    // The serial identifies the article across the sort, which changes the article each position
    // holds.
    const uint32_t serial = current ? current->serial : 0;
    // The flag belongs to the caller, so the tree is built once and again only after the caller
    // clears it.
    if (order == 6 && !treeBuilt) {
        store.BuildCommentTree(total);
        treeBuilt = true;
    }
    store.SortArticles(order, total);
    return current ? store.FindBySerial(serial) : 0;
}

std::vector<int> ShownIndexes(const ArticleBase& store, int total)
{
    std::vector<int> shown;
    shown.reserve(total > 0 ? total : 0);
    for (int i = 0; i < total && i < kMaxArticles; ++i) {
        const Article* a = store.At(i);
        if (a == nullptr) break;
        if (a->state < kStateFiltered) shown.push_back(i);
    }
    return shown;
}

namespace {

std::string UpToBlank(const char* text, size_t size)
{
    const size_t n = strnlen(text, size);
    std::string s(text, n);
    const size_t blank = s.find(' ');
    return blank == std::string::npos ? s : s.substr(0, blank);
}

}  // namespace

void ApplyHandleTable(ArticleBase& store, int total, const std::vector<HandleName>& handles)
{
    std::vector<std::string> keys;
    keys.reserve(handles.size());
    // Keys are cut once here, in the same order as the handles, so index k serves both lists.
    for (const HandleName& h : handles) keys.push_back(UpToBlank(h.id.c_str(), h.id.size()));

    for (int i = 0; i < total && i < kMaxArticles; ++i) {
        Article* a = store.At(i);
        if (a == nullptr) break;
        const std::string id = UpToBlank(a->id, sizeof a->id);
        a->color = kDefaultColor;
        for (size_t k = 0; k < handles.size(); ++k) {
            // The first matching entry wins, because the loop breaks after it.
            if (strcasecmp(keys[k].c_str(), id.c_str()) != 0) continue;
            // An entry with an empty handle changes just the colour and leaves the article's
            // handle as it was.
            if (!handles[k].handle.empty()) {
                std::memset(a->handle, 0, sizeof a->handle);
                std::strncpy(a->handle, handles[k].handle.c_str(), 16);
            }
            a->color = handles[k].color;
            break;
        }
    }
}

std::vector<HandleName> HandleNamesOf(const HandleTable& table)
{
    std::vector<HandleName> names;
    for (int i = 0; i < table.handleCount && i < kMaxHandles; ++i) {
        const HandleEntry& e = table.handles[static_cast<size_t>(i)];
        names.push_back({std::string(e.id, strnlen(e.id, sizeof e.id)),
                         std::string(e.handle, strnlen(e.handle, sizeof e.handle)), e.color});
    }
    return names;
}

}  // namespace miruka
