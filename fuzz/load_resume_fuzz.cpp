// Fuzz harness: loads a resume file given as argv[1] and then uses the store the way
// the title window does (orders, tree, echo lines, writing it back).
// fuzz-sources: store/article_base.cpp store/text_utils.cpp store/store_messages.cpp store/display_orders.cpp store/comment_tree.cpp store/article_filters.cpp store/store_operations.cpp store/resume_file.cpp
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "store/article_base.h"
#include "store/display_orders.h"
#include "store/resume_file.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESUME-FILE\n", argv[0]);
        return 2;
    }
    auto base = std::make_unique<miruka::ArticleBase>();
    base->ReadResumeHeader(argv[1]);
    const int result = base->LoadResume(argv[1]);
    const int count = base->Count();

    // Everything the store holds must be usable: forum entries of every article,
    // texts ended inside their fields.
    size_t sum = 0;
    for (int i = 0; i < count; ++i) {
        const miruka::Article* a = base->At(i);
        if (a == nullptr) __builtin_trap();
        const miruka::ForumEntry* f = base->Forum(a->forumIndex);
        if (f == nullptr) __builtin_trap();
        sum += std::strlen(f->name) + std::strlen(a->title) + std::strlen(a->number) + std::strlen(a->id);
        sum += base->CommandEcho(a->kind, i).size();
    }
    sum += std::strlen(base->Scratch(0).title) + std::strlen(base->Scratch(1).title);
    if (result == miruka::kResumeRefused && count != 0) __builtin_trap();

    for (int order : {0, 2, 3, 4, 6, 7, 9, 10}) base->SortArticles(order, count);
    base->BuildCommentTree(count);
    base->HideNotices(count, false);
    base->SelectById(count, true, "ABC01234");
    base->MarkDuplicates(miruka::kOrderTree, count);

    // Written back and read again, the sound part is stable.
    char dir[] = "/dev/shm/load_resume_fuzz_XXXXXX";   // memory: the copy is written and synced on every run
    if (mkdtemp(dir) != nullptr) {
        const std::string copy = std::string(dir) + "/copy.mkw";
        if (base->SaveResume(copy) == 1) {
            auto again = std::make_unique<miruka::ArticleBase>();
            if (again->LoadResume(copy) != miruka::kResumeLoaded || again->Count() != count) __builtin_trap();
            for (int i = 0; i < count; ++i)
                if (std::memcmp(again->At(i), base->At(i), sizeof(miruka::Article)) != 0) __builtin_trap();
        }
        unlink(copy.c_str());
        rmdir(dir);
    }
    return sum == 1 ? 1 : 0;
}
