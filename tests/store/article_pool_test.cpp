// The store's records: every record taken is a record of its own, cleared, whatever was
// given back before it, across more than one block.
#include "store/article_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace miruka {
namespace {

// A record filled with a byte pattern of its own, to see it survive the records around it.
void Fill(Article& a, int i)
{
    std::memset(&a, 0x5a, sizeof a);
    a.serial = static_cast<uint32_t>(i);
}

bool IsClear(const Article& a)
{
    const Article zero{};
    return std::memcmp(&a, &zero, sizeof a) == 0;
}

TEST(ArticlePool, RecordsAreClearedDistinctAndKeepWhatIsWrittenInThem)
{
    ArticlePool pool;
    const int n = static_cast<int>(ArticlePool::kBlockRecords) + 5;   // into a second block
    std::vector<Article*> taken;
    for (int i = 0; i < n; ++i) {
        Article* a = pool.Take();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(IsClear(*a)) << i;
        Fill(*a, i);
        taken.push_back(a);
    }
    EXPECT_EQ(std::set<Article*>(taken.begin(), taken.end()).size(), taken.size());

    // Records given back come out again cleared; the others keep every byte.
    for (int i = 0; i < n; i += 3) pool.GiveBack(taken[i]);
    for (int i = 0; i < n; i += 3) {
        Article* again = pool.Take();
        EXPECT_TRUE(IsClear(*again));
        Fill(*again, i);
        taken[i] = again;
    }
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(taken[i]->serial, static_cast<uint32_t>(i));
        EXPECT_EQ(taken[i]->title[0], 0x5a) << i;
    }
    EXPECT_EQ(std::set<Article*>(taken.begin(), taken.end()).size(), taken.size());

    Article model{};
    model.serial = 77;
    std::strcpy(model.title, "copy");
    const Article* copy = pool.Take(model);
    EXPECT_EQ(std::memcmp(copy, &model, sizeof model), 0);
    pool.GiveBack(nullptr);   // nothing to give back
    EXPECT_TRUE(IsClear(*pool.Take()));
}

}  // namespace
}  // namespace miruka
