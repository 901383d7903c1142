#include "store/article_pool.h"

#include <sys/mman.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#define MIRUKA_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define MIRUKA_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define MIRUKA_POISON(at, bytes) ((void)(at), (void)(bytes))
#define MIRUKA_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace miruka {

namespace {

// The blocks a full store of 20000 records needs, with room to spare.
constexpr size_t kUsualBlocks = 8;

Article* NextFree(const Article* a)
{
    Article* next = nullptr;
    std::memcpy(&next, a, sizeof next);
    return next;
}

// A block aligned to its size, so that the system can back it by one large page; its
// pages are left untouched until its records are taken.
Article* NewBlock()
{
    void* block = std::aligned_alloc(ArticlePool::kBlockBytes, ArticlePool::kBlockBytes);
    if (block == nullptr) return nullptr;
#if defined(MADV_HUGEPAGE)
    madvise(block, ArticlePool::kBlockBytes, MADV_HUGEPAGE);   // only a hint: small pages do as well
#endif
    // Under the address checker a record not taken may not be touched.
    MIRUKA_POISON(block, ArticlePool::kBlockBytes);
    return static_cast<Article*>(block);
}

}  // namespace

ArticlePool::ArticlePool() { blocks_.reserve(kUsualBlocks); }

Article* ArticlePool::Take()
{
    Article* a = nullptr;
    if (freeHead_ != nullptr) {
        a = freeHead_;
        MIRUKA_UNPOISON(a, sizeof *a);
        freeHead_ = NextFree(a);
    } else {
        if (usedInLast_ == kBlockRecords) {
            std::unique_ptr<Article, FreeBlock> block(NewBlock());
            if (!block) return nullptr;
            blocks_.push_back(std::move(block));
            usedInLast_ = 0;
        }
        a = blocks_.back().get() + usedInLast_++;
        MIRUKA_UNPOISON(a, sizeof *a);
    }
    *a = Article{};
    return a;
}

Article* ArticlePool::Take(const Article& a)
{
    Article* copy = Take();
    if (copy != nullptr) *copy = a;
    return copy;
}

void ArticlePool::GiveBack(Article* a)
{
    if (a == nullptr) return;
    std::memcpy(a, &freeHead_, sizeof freeHead_);
    MIRUKA_POISON(a, sizeof *a);
    freeHead_ = a;
}

}  // namespace miruka
