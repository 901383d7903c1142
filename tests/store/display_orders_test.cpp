/*
 * Checks how two articles compare under each display order, and then how whole tables come out of
 * the sort built on that comparison. CompareArticles answers 0 when its first article belongs
 * strictly before the second, and 1 when it belongs after it or ties with it. States are weighed
 * before the keys of the order, so the key tests work on shown articles. Because a tie answers 1
 * both ways, the sort does not keep equal articles in their old order; some tests pin the exact
 * places they end in, and another only demands that no neighbours are the wrong way round.
 */
#include "store/display_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/store/hand_store.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::Num;
using testing::Serials;
using testing::SetText;

// Two of these tie in the orders tested here, so a test sets only the keys it is about. The shown
// state matters: two deleted or notice-hidden articles answer 1 before their keys are looked at.
Article Plain()
{
    Article a{};
    InitArticle(a, 12, 0, 0, 0);
    a.state = kStateShown;
    SetText(a.date, "97/05/03");
    SetText(a.time, "12:00");
    SetText(a.id, "ABC01234");
    SetText(a.title, "title");
    SetText(a.number, Num(1).c_str());
    return a;
}

// Order 8 is left out because it sorts by nothing: further down it answers 1 both ways for
// articles with different serials, just as 11, 100 and -1 do.
const int kAllOrders[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};

TEST(CompareArticles, StatesComeFirstAndEqualHighStatesAlwaysSwap)
{
    struct Case { uint8_t a, b; int want; };
    // Shown comes before filtered, filtered before notice-hidden, and that before deleted. The
    // last two rows hold equal high states, where order 0 would answer 0 from serials 1 and 2 if
    // it still looked at them.
    const Case cases[] = {
        {kStateShown, kStateFiltered, 0}, {kStateFiltered, kStateShown, 1},
        {kStateFiltered, kStateNoticeHidden, 0}, {kStateDeleted, kStateNoticeHidden, 1},
        {kStateNoticeHidden, kStateNoticeHidden, 1}, {kStateDeleted, kStateDeleted, 1},
    };
    for (int order : kAllOrders) {
        for (const Case& c : cases) {
            Article a = Plain(), b = Plain();
            a.state = c.a;
            b.state = c.b;
            a.serial = 1;   // keys that would say "a after b" in some orders and not in others
            b.serial = 2;
            // The states are uint8_t, which a stream would print as characters, hence the int.
            EXPECT_EQ(CompareArticles(a, b, order), c.want) << "order " << order << " states " << int(c.a) << "/" << int(c.b);
        }
    }
}

// One call cannot tell "after" from "equal", since both answer 1. Whoever needs the difference has
// to ask both ways round, as the checks below do.
TEST(CompareArticles, EqualKeysAndUnknownOrdersAnswerOneBothWays)
{
    for (int order : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1}) {
        Article a = Plain();
        EXPECT_EQ(CompareArticles(a, a, order), 1) << "order " << order;
    }
    Article a = Plain(), b = Plain();
    b.serial = 7;   // not a key of order 5
    EXPECT_EQ(CompareArticles(a, b, 5), 1);
    EXPECT_EQ(CompareArticles(b, a, 5), 1);
    for (int order : {8, 11, 100, -1}) {
        EXPECT_EQ(CompareArticles(a, b, order), 1);
        EXPECT_EQ(CompareArticles(b, a, order), 1);
    }
}

// Each row changes `later` so that it differs from `earlier` in one key (or in a byte
// that the order does not look at); `want` is CompareArticles(later, earlier).
struct KeyCase {
    const char* name;
    int order;
    // Gets two fresh plain articles and changes just the fields that the row needs; the rest stay
    // tied.
    std::function<void(Article& earlier, Article& later)> set;
    int want;
};

// Many rows also set a weaker key the opposite way, which proves the rank of the keys and not just
// their use. In "forum before date" the earlier article has the later date, 99/01/01, so the
// answer would be 0 if the date were weighed first. The unsigned rows store -1, which counts as
// 4294967295 and so sorts after 5. In "title cut at '>'" the parts zzz and aaa must not count,
// which leaves the decision to the date.
const KeyCase kKeyCases[] = {
    {"file order by serial", 0, [](Article& e, Article& l) { e.serial = 1; l.serial = 2; }, 1},
    {"file order smaller serial first", 0, [](Article& e, Article& l) { e.serial = 3; l.serial = 2; }, 0},
    {"reverse order", 1, [](Article& e, Article& l) { e.serial = 2; l.serial = 1; }, 1},
    {"reverse order larger first", 1, [](Article& e, Article& l) { e.serial = 1; l.serial = 2; }, 0},
    {"serial is unsigned", 0, [](Article& e, Article& l) { e.serial = 1; l.serial = 0x80000000u; }, 1},
    {"forum index is signed", 2, [](Article& e, Article& l) { e.forumIndex = -1; l.forumIndex = 0; }, 1},
    {"forum before date", 2, [](Article& e, Article& l) { SetText(e.date, "99/01/01"); l.forumIndex = 1; }, 1},
    {"date then time", 2, [](Article& e, Article& l) { SetText(e.time, "23:59"); SetText(l.date, "97/05/04"); }, 1},
    {"time then number", 2, [](Article& e, Article& l) { SetText(e.number, Num(9).c_str()); SetText(l.time, "12:01"); }, 1},
    {"number then line count", 2, [](Article& e, Article& l) { e.lineCount = 9; SetText(l.number, Num(2).c_str()); }, 1},
    {"line count is unsigned", 2, [](Article& e, Article& l) { e.lineCount = 5; l.lineCount = -1; }, 1},
    {"file index descends", 2, [](Article& e, Article& l) { e.fileIndex = 1; l.fileIndex = 0; }, 1},
    {"higher file index first", 2, [](Article& e, Article& l) { e.fileIndex = 0; l.fileIndex = 1; }, 0},
    {"time looks at 5 bytes", 5, [](Article& e, Article& l) { SetText(e.time, "12:00a"); SetText(l.time, "12:00b"); l.forumIndex = -1; }, 0},
    {"date looks at 8 bytes", 5, [](Article& e, Article& l) { e.date[8] = 'b'; l.date[8] = 'a'; l.forumIndex = 1; }, 1},
    {"header: forum first", 3, [](Article& e, Article& l) { SetText(e.title, "zzz"); l.forumIndex = 1; }, 1},
    {"header: title cut at '>'", 3, [](Article& e, Article& l) { SetText(e.title, "Re>zzz"); SetText(l.title, "Re>aaa"); SetText(l.date, "98/01/01"); }, 1},
    {"header: cut title shorter first", 3, [](Article& e, Article& l) { SetText(e.title, "AB>zz"); SetText(l.title, "ABC"); SetText(e.date, "99/01/01"); }, 1},
    {"header: 8 bytes of the title", 3, [](Article& e, Article& l) { SetText(e.title, "12345678z"); SetText(l.title, "12345678a"); SetText(l.date, "98/01/01"); }, 1},
    {"header: title before date", 3, [](Article& e, Article& l) { SetText(e.date, "99/01/01"); SetText(l.title, "x"); }, 1},
    {"header: number last", 3, [](Article& e, Article& l) { SetText(e.number, Num(3).c_str()); SetText(l.number, Num(4).c_str()); }, 1},
    {"id order", 4, [](Article& e, Article& l) { SetText(e.date, "99/01/01"); SetText(l.id, "ABC01235"); }, 1},
    {"id ignores no case", 4, [](Article& e, Article& l) { SetText(e.id, "ABC"); SetText(l.id, "abc"); }, 1},
    {"id then number then date", 4, [](Article& e, Article& l) { SetText(e.date, "99/01/01"); SetText(l.number, Num(2).c_str()); }, 1},
    {"time order: date, time, forum", 5, [](Article& e, Article& l) { e.forumIndex = 3; SetText(l.time, "12:30"); }, 1},
    {"time order: forum before number", 5, [](Article& e, Article& l) { SetText(e.number, Num(99).c_str()); l.forumIndex = 1; }, 1},
    {"tree: path element by element", 6, [](Article& e, Article& l) { e.ancestors[0] = 1; e.ancestors[1] = 9; l.ancestors[0] = 1; l.ancestors[1] = 10; }, 1},
    {"tree: -1 ends a path early", 6, [](Article& e, Article& l) { e.ancestors[0] = 1; e.ancestors[1] = -1; l.ancestors[0] = 1; l.ancestors[1] = 0; }, 1},
    {"tree: forum before path", 6, [](Article& e, Article& l) { e.ancestors[0] = 50; l.ancestors[0] = 1; l.forumIndex = 1; }, 1},
    {"tree: depth is unsigned", 6, [](Article& e, Article& l) { e.depth = 3; l.depth = -1; }, 1},
    {"marks: mark number", 7, [](Article& e, Article& l) { e.serial = 9; l.markNo = 1; }, 1},
    {"marks: unmarked first", 7, [](Article& e, Article& l) { e.markNo = 0; l.markNo = 2; }, 1},
    {"marks: mark number is unsigned", 7, [](Article& e, Article& l) { e.markNo = 5; l.markNo = -1; }, 1},
    {"marks: serial breaks ties", 7, [](Article& e, Article& l) { e.serial = 1; l.serial = 2; }, 1},
    {"build: parent number before number", 9, [](Article& e, Article& l) { SetText(e.number, Num(9).c_str()); SetText(l.parentNumber, Num(1).c_str()); }, 1},
    {"build: empty parent first", 9, [](Article& e, Article& l) { SetText(l.parentNumber, Num(1).c_str()); SetText(e.number, Num(50).c_str()); }, 1},
    {"build: serial last", 9, [](Article& e, Article& l) { e.serial = 4; l.serial = 3; }, 0},
    {"build: time before parent", 9, [](Article& e, Article& l) { SetText(e.parentNumber, Num(9).c_str()); SetText(l.time, "13:00"); }, 1},
    {"merge: number before id", 10, [](Article& e, Article& l) { SetText(e.id, "ZZZ"); SetText(l.number, Num(2).c_str()); }, 1},
    {"merge: id before title", 10, [](Article& e, Article& l) { SetText(e.title, "zzz"); SetText(l.id, "ABC01235"); }, 1},
    {"merge: title bytes are unsigned", 10, [](Article& e, Article& l) { SetText(e.title, "Z"); SetText(l.title, "ｱ"); }, 1},
    {"merge: forum is no key", 10, [](Article& e, Article& l) { e.forumIndex = 5; l.forumIndex = 0; SetText(e.title, "b"); SetText(l.title, "a"); }, 0},
};

TEST(CompareArticles, KeysOfEveryOrder)
{
    for (const KeyCase& c : kKeyCases) {
        Article earlier = Plain(), later = Plain();
        c.set(earlier, later);
        EXPECT_EQ(CompareArticles(later, earlier, c.order), c.want) << c.name;
        // A want of 1 would also be met by a tie, that is, by an order that ignores the key
        // altogether. A want of 0 needs no such check, because a tie never answers 0.
        if (c.want == 1 && CompareArticles(earlier, later, c.order) == 1) {
            // not an equal pair: the keys must differ, so the other way round answers 0
            ADD_FAILURE() << c.name << ": both ways answer 1";
        }
    }
}

// Each row: n articles with equal keys of order 5 (serials 0 … n-1 in that order) and
// where the sort leaves them.
TEST(SortArticles, EqualArticlesEndWhereTheShellSortStepsPutThem)
{
    // want lists the serials from the first slot on. The places follow no simple rule: two to four
    // articles come out reversed, five stay put, and six swap in pairs. A stable sort would give
    // 0, 1, 2 and so on, which fits only the rows for one and five, so a change to the steps of
    // the sort shows up here.
    struct Case { int n; std::vector<uint32_t> want; };
    const Case cases[] = {
        {1, {0}},
        {2, {1, 0}},   // the two-article step swaps on an equal pair
        {3, {2, 1, 0}},
        {4, {3, 2, 1, 0}},
        {5, {0, 1, 2, 3, 4}},
        {6, {1, 0, 3, 2, 5, 4}},
        {7, {0, 2, 1, 3, 5, 4, 6}},
        {8, {1, 0, 2, 4, 3, 5, 7, 6}},
    };
    for (const Case& c : cases) {
        ArticleBase base;
        for (int i = 0; i < c.n; ++i) {
            Article& a = AddArticle(base);
            SetText(a.date, "97/05/03");
            SetText(a.time, "10:00");
            SetText(a.number, Num(1).c_str());
        }
        base.SortArticles(5, c.n);
        EXPECT_EQ(Serials(base), c.want) << c.n << " equal articles";
    }
}

TEST(SortArticles, MixedEqualKeysFollowTheSteps)
{
    // Two key values alternating; the articles of one value keep no stable order.
    ArticleBase base;
    // Serials 1, 3 and 5 carry number 1 and come first, but as 5, 1, 3; serials 0, 2, 4 and 6
    // carry number 2 and happen to keep their order.
    const int keys[] = {2, 1, 2, 1, 2, 1, 2};
    for (int k : keys) SetText(AddArticle(base).number, Num(k).c_str());
    base.SortArticles(4, base.Count());
    EXPECT_EQ(Serials(base), (std::vector<uint32_t>{5, 1, 3, 0, 2, 4, 6}));
}

TEST(SortArticles, EveryOrderLeavesNoPairOutOfOrder)
{
    std::mt19937 rng(12345);
    // The standard fixes the numbers mt19937 yields for a seed but not those of its distributions,
    // so a plain remainder gives the same articles with each library.
    auto pick = [&rng](int n) { return static_cast<int>(rng() % n); };
    // Shown is listed three times to make up half of the articles; otherwise the states would
    // settle most comparisons and the keys would seldom count.
    const uint8_t states[] = {kStateShown, kStateShown, kStateShown, kStateFiltered, kStateNoticeHidden, kStateDeleted};
    for (int order : kAllOrders) {
        for (int count : {0, 1, 2, 3, 17, 300}) {
            ArticleBase base;
            for (int i = 0; i < count; ++i) {
                Article& a = AddArticle(base, 12, pick(4));
                a.state = states[pick(6)];
                char text[16];
                // Each key has only a few values, here fifteen dates, so that ties are common in
                // 300 articles and the weaker keys get to decide.
                std::snprintf(text, sizeof text, "97/0%d/%02d", 1 + pick(3), 1 + pick(5));
                SetText(a.date, text);
                std::snprintf(text, sizeof text, "1%d:%02d", pick(3), pick(3));
                SetText(a.time, text);
                SetText(a.number, Num(pick(20)).c_str());
                SetText(a.parentNumber, pick(2) ? Num(pick(20)).c_str() : "");
                SetText(a.id, pick(2) ? "ABC01234" : "XYZ00001");
                SetText(a.title, pick(2) ? "Re>x" : "title");
                a.markNo = pick(3);
                a.lineCount = pick(4);
                a.fileIndex = pick(3);
                a.depth = pick(3);
                // Gives -1, 0 or 1, so paths end at different depths, -1 being the end of a path.
                for (int& x : a.ancestors) x = pick(3) - 1;
            }
            base.SortArticles(order, count);
            // The later neighbour is asked first, because only a 0 from it proves a wrong order.
            // Asking the other way round and demanding 0 would fail on ties, which answer 1.
            for (int i = 0; i + 1 < count; ++i) {
                // p[i] may not have to come strictly after p[i+1]
                const bool outOfOrder = CompareArticles(*base.At(i + 1), *base.At(i), order) == 0;
                EXPECT_FALSE(outOfOrder) << "order " << order << " count " << count << " at " << i;
            }
            // The sort must not lose an article or leave a gap. For a count of 1 there are no
            // neighbours to compare, so this is the only check.
            for (int i = 0; i < count; ++i) ASSERT_NE(base.At(i), nullptr);
        }
    }
}

TEST(SortArticles, StopsAtTheLimitAndAtAnEmptySlot)
{
    ArticleBase base;
    // The serials go in as 10, 9, 8, so file order has to turn the table round.
    for (int i = 0; i < 3; ++i) AddArticle(base).serial = 10 - i;
    base.SortArticles(0, 50);   // more than the table holds: sorts the three
    EXPECT_EQ(Serials(base), (std::vector<uint32_t>{8, 9, 10}));
}

}  // namespace
}  // namespace miruka
