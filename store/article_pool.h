#pragma once
// The records of one store, carved from blocks the pool owns: taking and giving back a
// record allocates nothing of its own once a block is there, the records of a load lie
// side by side, and the blocks go with the pool.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "store/article.h"

namespace miruka {

class ArticlePool {
public:
    ArticlePool();
    ArticlePool(const ArticlePool&) = delete;
    ArticlePool& operator=(const ArticlePool&) = delete;

    // A record with every field zero, or null when no memory could be had.
    Article* Take();
    // A record holding a copy of `a`, or null.
    Article* Take(const Article& a);
    // The record is free for the next Take; null is ignored.
    void GiveBack(Article* a);

    // A block is one large page of 2 MB where the system has them: the records of a
    // full store then cost a few page faults instead of one for every 4 KB.
    static constexpr size_t kBlockBytes = size_t{2} << 20;
    static constexpr size_t kBlockRecords = kBlockBytes / sizeof(Article);

private:
    struct FreeBlock {
        void operator()(Article* block) const { std::free(block); }
    };
    std::vector<std::unique_ptr<Article, FreeBlock>> blocks_;
    size_t usedInLast_ = kBlockRecords;   // records carved from the last block
    // The records given back, each holding the address of the one given back before it.
    Article* freeHead_ = nullptr;
};

}  // namespace miruka
