// The notice filter and the ID selection: both only change article states.
#include <cstring>

#include "store/article_base.h"
#include "store/section_kind.h"

namespace miruka {

namespace {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole texts equal ignoring ASCII case; the article's id is read within its field.
bool SameId(const char (&articleId)[9], const char* id)
{
    size_t i = 0;
    for (; i < sizeof articleId && articleId[i] != '\0'; ++i)
        if (id[i] == '\0' || AsciiLower(articleId[i]) != AsciiLower(id[i])) return false;
    return id[i] == '\0';
}

}  // namespace

void ArticleBase::HideNotices(int count, bool show)
{
    count = SortableCount(count);
    for (int i = 0; i < count; ++i) {
        Article& a = *At(i);
        if (a.state == kStateDeleted || !IsNoticeKind(a.kind)) continue;
        if (!show) a.state = kStateNoticeHidden;
        else if (a.state == kStateNoticeHidden) a.state = kStateShown;
    }
}

void ArticleBase::SelectById(int count, bool on, const char* id)
{
    if (id == nullptr) id = "";
    count = SortableCount(count);
    for (int i = 0; i < count; ++i) {
        Article& a = *At(i);
        if (a.state == kStateNoticeHidden) continue;
        if (on && a.state != kStateDeleted && !SameId(a.id, id)) a.state = kStateFiltered;
        else if (a.state == kStateFiltered) a.state = kStateShown;
    }
}

}  // namespace miruka
