/*
 * Checks how articles gain and lose mark numbers: singly, across the shown titles, and through a
 * whole comment thread. The caller owns the counter and passes it into each marking call, which
 * raises it for a new mark and lowers it for a removed one. The number itself sits in the
 * article's markNo, where 0 means unmarked, so counter and articles can disagree, and the tests
 * pin down what happens then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store/marks.h"
#include "tests/store/hand_store.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::Num;
using testing::SetText;

std::vector<int> MarkNumbers(const ArticleBase& base)
{
    std::vector<int> marks;
    for (int i = 0; i < base.Count(); ++i) marks.push_back(base.At(i)->markNo);
    return marks;
}

TEST(Marks, NumberedInTheOrderGivenAndCountedDownWhenRemoved)
{
    ArticleBase base;
    for (int i = 0; i < 8; ++i) AddArticle(base);
    int counter = 0;
    for (int p : {3, 7, 5}) ToggleMark(base, p, counter);
    EXPECT_EQ(MarkNumbers(base), (std::vector<int>{0, 0, 0, 1, 0, 3, 0, 2}));
    ToggleMark(base, 7, counter);
    EXPECT_EQ(counter, 2);
    // Removing article 7's mark left the counter at 2, but article 5 keeps its 3 because the
    // remaining marks are not renumbered. The next mark is 2 + 1 = 3 and repeats it.
    ToggleMark(base, 0, counter);
    EXPECT_EQ(base.At(0)->markNo, 3) << "two articles now carry mark 3";
    EXPECT_EQ(base.At(5)->markNo, 3);
}

TEST(Marks, ACounterAtZeroStaysThere)
{
    ArticleBase base;
    AddArticle(base).markNo = 4;   // kept through a removal of all marks while hidden
    int counter = 0;
    // The article already has a mark, so this call removes it. The counter must not fall below 0,
    // or the next mark would come out as 0 and look unmarked.
    ToggleMark(base, 0, counter);
    EXPECT_EQ(counter, 0);
    ToggleMark(base, 0, counter);
    EXPECT_EQ(base.At(0)->markNo, 1);
}

TEST(Marks, AllAndNoneTouchOnlyTheShownTitles)
{
    ArticleBase base;
    for (int i = 0; i < 4; ++i) AddArticle(base);
    base.At(3)->markNo = 9;   // a hidden title keeps its mark
    int counter = 5;
    // Numbering starts again at 1 whatever the counter held: 5 goes in, and 3, the last number
    // given, comes out.
    MarkAllShown(base, 3, counter);
    EXPECT_EQ(MarkNumbers(base), (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(counter, 3);
    UnmarkAllShown(base, 3, counter);
    EXPECT_EQ(MarkNumbers(base), (std::vector<int>{0, 0, 0, 9}));
    EXPECT_EQ(counter, 0);
}

Article& Message(ArticleBase& base, int number, int parent, const char* date)
{
    Article& a = AddArticle(base, 12, 0);
    SetText(a.number, Num(number).c_str());
    SetText(a.parentNumber, parent > 0 ? Num(parent).c_str() : "");
    SetText(a.date, date);
    SetText(a.time, "10:00");
    return a;
}

TEST(Marks, ACommentThreadIsMarkedToAnyDepth)
{
    ArticleBase base;
    Message(base, 10, 0, "97/05/01");   // serial 0: the thread
    Message(base, 20, 0, "97/05/02");   // serial 1: another thread
    Message(base, 11, 10, "97/05/03");  // serial 2: comment on 10
    Message(base, 12, 10, "97/05/04");  // serial 3: comment on 10
    Message(base, 13, 11, "97/05/05");  // serial 4: comment on the comment
    Message(base, 21, 20, "97/05/06");  // serial 5: comment on 20
    for (bool built : {false, true}) {
        for (int i = 0; i < base.Count(); ++i) base.At(i)->markNo = 0;
        bool treeBuilt = built;
        if (built) base.BuildCommentTree(base.Count());
        int counter = 2;
        MarkCommentThread(base, 0, base.Count(), base.Count(), treeBuilt, counter);
        EXPECT_TRUE(treeBuilt);
        EXPECT_EQ(counter, 6) << "four articles marked, tree built before: " << built;
        for (int i = 0; i < base.Count(); ++i) {
            // Articles are identified by serial rather than by position, so the check holds in
            // whatever order building the tree leaves them.
            const uint32_t serial = base.At(i)->serial;
            const bool inThread = serial == 0 || serial == 2 || serial == 3 || serial == 4;
            EXPECT_EQ(base.At(i)->markNo != 0, inThread) << "serial " << serial;
        }
    }
}

}  // namespace
}  // namespace miruka
