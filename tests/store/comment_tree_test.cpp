/*
 * Tests how BuildCommentTree() sorts a store and gives each article a depth and a path of
 * ancestors. Path entries are positions in the sorted order, not serials or message numbers, so
 * they mean something only against the order the build left. Message() makes the articles by hand;
 * the tests then build the tree and look at positions, or find an article again by its serial,
 * which the sort does not change. The last test compares the build with ReferenceTree(), a plain
 * quadratic version, on generated stores.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "store/display_orders.h"
#include "tests/store/hand_store.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::Num;
using testing::SetText;

// Adds one message; parent 0 leaves the parent number empty, which makes it a root. Number and
// parent number both go through Num(), so they match as text. All messages get the same time, so
// the date decides unless the caller changes the returned record.
Article& Message(ArticleBase& base, int forum, int number, int parent, const char* date)
{
    Article& a = AddArticle(base, 12, forum);
    SetText(a.number, Num(number).c_str());
    SetText(a.parentNumber, parent > 0 ? Num(parent).c_str() : "");
    SetText(a.date, date);
    SetText(a.time, "10:00");
    return a;
}

// Finds where the sort has put an article; -1 when no article has the serial.
int PositionOf(const ArticleBase& base, uint32_t serial)
{
    for (int i = 0; i < base.Count(); ++i)
        if (base.At(i)->serial == serial) return i;
    return -1;
}

std::vector<int> Path(const Article& a)
{
    return std::vector<int>(a.ancestors, a.ancestors + 20);
}

// Writes out an expected path: the given positions, then -1 up to 20 entries. PathOf({0, 1}) is 0,
// 1 and eighteen times -1.
std::vector<int> PathOf(std::initializer_list<int> head)
{
    std::vector<int> p(head);
    p.resize(20, -1);
    return p;
}

TEST(BuildCommentTree, ThreeLevelThreadGetsDepthsAndPaths)
{
    ArticleBase base;
    Message(base, 4, 12, 11, "97/05/05");   // serial 0
    Message(base, 5, 3, 0, "97/05/01");     // serial 1, another forum
    Message(base, 4, 10, 0, "97/05/03");    // serial 2
    Message(base, 4, 11, 10, "97/05/04");   // serial 3
    base.BuildCommentTree(base.Count());

    const int p10 = PositionOf(base, 2), p11 = PositionOf(base, 3), p12 = PositionOf(base, 0);
    // The article in forum 5 has the earliest date of all, yet it comes last, because the forum is
    // compared before the date.
    EXPECT_EQ((std::vector<int>{p10, p11, p12}), (std::vector<int>{0, 1, 2})) << "order 9: forum, then date";
    EXPECT_EQ(base.At(p10)->depth, 0);
    EXPECT_EQ(base.At(p11)->depth, 1);
    EXPECT_EQ(base.At(p12)->depth, 2);
    EXPECT_EQ(Path(*base.At(p10)), PathOf({p10}));
    EXPECT_EQ(Path(*base.At(p11)), PathOf({p10, p11}));
    EXPECT_EQ(Path(*base.At(p12)), PathOf({p10, p11, p12}));
    EXPECT_EQ(Path(*base.At(3)), PathOf({3}));
}

TEST(BuildCommentTree, ParentsOnlyInTheSameForumAndEarlierInOrder)
{
    struct Case {
        const char* name;
        int parentForum, childForum;
        const char* parentDate;   // the child is dated 97/05/04
        int wantDepth;
    };
    const Case cases[] = {
        {"same forum, parent earlier", 4, 4, "97/05/03", 1},
        {"parent in another forum: root", 5, 4, "97/05/03", 0},
        {"parent dated later: sorted after the comment, root", 4, 4, "97/05/05", 0},
    };
    for (const Case& c : cases) {
        ArticleBase base;
        // The parent is added first and gets serial 0, the comment serial 1; the comment is looked
        // up by that serial since the sort may swap the two.
        Message(base, c.parentForum, 10, 0, c.parentDate);
        Message(base, c.childForum, 11, 10, "97/05/04");
        base.BuildCommentTree(base.Count());
        EXPECT_EQ(base.At(PositionOf(base, 1))->depth, c.wantDepth) << c.name;
    }
}

TEST(BuildCommentTree, TheLastEarlierArticleWithTheNumberIsTheParent)
{
    ArticleBase base;
    Message(base, 4, 10, 0, "97/05/01");   // a root numbered 10
    Message(base, 4, 9, 0, "97/05/02");
    Message(base, 4, 10, 9, "97/05/03");   // another 10, a comment on 9
    Message(base, 4, 11, 10, "97/05/04");  // comments on the second 10
    base.BuildCommentTree(base.Count());
    const Article& c = *base.At(3);
    EXPECT_EQ(c.serial, 3u);
    // Sorted, the articles are 10, 9, 10, 11 at positions 0 to 3. Taking the first 10 as the
    // parent would give depth 1 and the path 0, 3; the second 10 is itself a comment on 9, hence
    // depth 2.
    EXPECT_EQ(c.depth, 2);
    EXPECT_EQ(Path(c), PathOf({1, 2, 3}));
}

TEST(BuildCommentTree, PathsStopGrowingAtTwentyEntries)
{
    ArticleBase base;
    char date[32];
    for (int i = 0; i < 25; ++i) {
        // Two-digit days keep the order by date the same whether compared as text or as numbers,
        // so article i ends up at position i.
        std::snprintf(date, sizeof date, "97/05/%02d", i + 1);
        Message(base, 4, i + 1, i, date);
    }
    base.BuildCommentTree(base.Count());
    std::vector<int> full(20);
    for (int i = 0; i < 20; ++i) full[i] = i;
    // Depth 19 uses the last of the 20 entries. Deeper articles still count their depth, but their
    // path no longer contains their own position.
    EXPECT_EQ(base.At(19)->depth, 19);
    EXPECT_EQ(Path(*base.At(19)), full);
    for (int i = 20; i < 25; ++i) {
        EXPECT_EQ(base.At(i)->depth, i);
        EXPECT_EQ(Path(*base.At(i)), full) << "depth " << i << " keeps the parent's path";
    }
}

TEST(BuildCommentTree, TreeOrderListsEachCommentUnderItsParent)
{
    ArticleBase base;
    Message(base, 4, 20, 0, "97/05/02");    // second thread
    Message(base, 4, 10, 0, "97/05/01");    // first thread
    Message(base, 4, 21, 20, "97/05/03");
    Message(base, 4, 11, 10, "97/05/04");
    Message(base, 4, 12, 10, "97/05/02");   // an older sibling of 11
    base.BuildCommentTree(base.Count());
    // Comments on the same parent follow their dates: 12 of 05/02 comes before 11 of 05/04, and
    // both come before the second thread.
    base.SortArticles(kOrderTree, base.Count());
    std::vector<std::string> numbers;
    for (int i = 0; i < base.Count(); ++i) numbers.push_back(base.At(i)->number);
    EXPECT_EQ(numbers, (std::vector<std::string>{Num(10), Num(12), Num(11), Num(20), Num(21)}));
}

// The rule as written: every earlier article is looked at and the last match wins.
void ReferenceTree(ArticleBase& base, int count)
{
    // Has to come first, because the paths are made of positions in this order.
    base.SortArticles(kOrderTreeBuild, count);
    for (int c = 0; c < count; ++c) {
        Article& a = *base.At(c);
        for (int& x : a.ancestors) x = -1;
        a.ancestors[0] = c;
        a.depth = 0;
        if (a.parentNumber[0] == '\0') continue;
        // There is no break: each later match replaces depth and path completely, so the last one
        // stands. The state is not looked at, so a deleted or filtered article can be a parent
        // too.
        for (int j = 0; j < c; ++j) {
            const Article& p = *base.At(j);
            if (std::strcmp(p.number, a.parentNumber) == 0 && p.forumIndex == a.forumIndex) {
                std::memcpy(a.ancestors, p.ancestors, sizeof a.ancestors);
                a.depth = p.depth + 1;
                // Beyond depth 19 there is no entry left to write, and the copied path of the
                // parent stays as it is.
                if (a.depth < 20) a.ancestors[a.depth] = c;
            }
        }
    }
}

TEST(BuildCommentTree, MatchesTheQuadraticRuleOnGeneratedStores)
{
    // The fixed seed gives the same stores in every run, so a failing round can be repeated.
    std::mt19937 rng(20261220);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % n); };
    for (int round = 0; round < 60; ++round) {
        const int count = 1 + pick(400);
        const int numbers = 1 + pick(count);   // few distinct numbers: many duplicates
        const int forums = 1 + pick(4);
        ArticleBase fast, slow;
        for (int i = 0; i < count; ++i) {
            const int forum = pick(forums);
            const int number = 1 + pick(numbers);
            // About a third are roots. The others may name a number that does not exist, stands
            // later, or is their own.
            const int parent = pick(3) == 0 ? 0 : 1 + pick(numbers);
            char date[32];
            // Only 56 dates are possible, so large stores contain many ties, and both sorts must
            // settle them alike.
            std::snprintf(date, sizeof date, "97/%02d/%02d", 1 + pick(2), 1 + pick(28));
            const uint8_t state = pick(10) == 0 ? kStateDeleted : (pick(8) == 0 ? kStateFiltered : kStateShown);
            const bool early = pick(2) == 0;
            // Every random choice is made before this loop, so both stores receive identical
            // articles.
            for (ArticleBase* b : {&fast, &slow}) {
                Article& a = Message(*b, forum, number, parent, date);
                a.state = state;
                if (early) SetText(a.time, "09:00");
                // Stale entries show that the build resets the whole path and not just the part it
                // fills.
                for (int& x : a.ancestors) x = 12345;   // whatever an earlier build left
            }
        }
        fast.BuildCommentTree(count);
        ReferenceTree(slow, count);
        for (int i = 0; i < count; ++i) {
            // The order is checked first, since depths and paths can be compared by position only
            // when both stores are sorted alike.
            ASSERT_EQ(fast.At(i)->serial, slow.At(i)->serial) << "round " << round << " position " << i;
            ASSERT_EQ(fast.At(i)->depth, slow.At(i)->depth) << "round " << round << " position " << i;
            ASSERT_EQ(Path(*fast.At(i)), Path(*slow.At(i))) << "round " << round << " position " << i;
        }
    }
}

}  // namespace
}  // namespace miruka
