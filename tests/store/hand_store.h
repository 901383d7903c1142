#pragma once
// Stores filled by hand for the tests of orders, filters, store operations and resume
// files: records appended with InitArticle, fields set by the test.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/article_base.h"

namespace miruka::testing {

// Appends a new record (serial = its position) and returns it.
inline Article& AddArticle(ArticleBase& base, int32_t kind = 12, int32_t forumIndex = 0)
{
    const int n = base.Count();
    base.Slot(n) = base.NewArticle();
    InitArticle(*base.Slot(n), kind, static_cast<uint32_t>(n), n * 100, 0);
    base.Slot(n)->state = kStateShown;
    base.Slot(n)->forumIndex = forumIndex;
    base.SetCount(n + 1);
    return *base.Slot(n);
}

template <size_t N>
void SetText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// "%9s" form of an article number.
inline std::string Num(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%9d", n);
    return buf;
}

// Serials of positions 0 … count-1.
inline std::vector<uint32_t> Serials(const ArticleBase& base)
{
    std::vector<uint32_t> s;
    for (int i = 0; i < base.Count(); ++i) s.push_back(base.At(i)->serial);
    return s;
}

}  // namespace miruka::testing
