// AFL++ harness for the reading loop: load_log_fuzz FILE loads FILE into a fresh store,
// once plainly and once with a search pattern, and aborts when the store breaks one of
// the rules its callers rely on.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "store/article_base.h"
#include "store/store_messages.h"
#include "store/text_utils.h"

namespace {

void Check(bool ok, const char* what, int position)
{
    if (ok) return;
    std::fprintf(stderr, "load_log_fuzz: %s (article %d)\n", what, position);
    std::abort();
}

void CheckTable(const miruka::ArticleBase& base, int64_t size, bool searched)
{
    const int count = base.Count();
    Check(count >= 0 && count <= miruka::kMaxArticles, "count out of range", count);
    Check(base.At(count) == nullptr, "no empty slot after the last article", count);
    for (int i = 0; i < count; ++i) {
        const miruka::Article* a = base.At(i);
        Check(a != nullptr, "empty slot inside the table", i);
        Check(a->serial == static_cast<uint32_t>(i), "serial differs from the load position", i);
        Check(a->state == miruka::kStateShown, "article not shown", i);
        Check(a->offset >= 0 && a->length >= 0, "negative offset or length", i);
        // The text may end in the line end the reader completes (at most two bytes).
        Check(a->offset + static_cast<int64_t>(a->length) + 1 <= size + 2, "text beyond the file", i);
        Check(a->firstLine >= 1, "first line before the file", i);
        if (searched) Check(a->hitLine != miruka::kNoHit, "search result without a hit", i);
    }
}

// Loads the file twice as one load (the second time continuing the serials).
void LoadAndCheck(const std::string& path, int64_t size, const std::string& pattern)
{
    auto base = std::make_unique<miruka::ArticleBase>();
    if (base->LoadLog(path, 0, 0, pattern) == 0) return;
    CheckTable(*base, size, !pattern.empty());
    const int first = base->Count();
    if (base->LoadLog(path, 1, first, pattern) == 0) return;
    CheckTable(*base, size, !pattern.empty());
    Check(base->Count() >= first, "the second file lost articles of the first", first);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_log_fuzz FILE\n");
        return 2;
    }
    miruka::SetMessageSink([](const std::string&, const std::string&) {});
    struct stat st;
    if (stat(argv[1], &st) != 0) return 0;
    miruka::SetFixedToday(1997, 5, 10);
    LoadAndCheck(argv[1], st.st_size, "");
    std::string pattern = "ﾐﾙｶ|[a-c]*d.e";
    if (miruka::KanaPattern(pattern) != 0) LoadAndCheck(argv[1], st.st_size, pattern);
    return 0;
}
