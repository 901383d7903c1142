/*
 * Checks the jumps in a title list: to the next or previous unread article, forum or thread, and
 * by a page up or down. Small stores are spelled out as strings with one character per article, so
 * a position in the string is the position in the list. Each query gets the store, the current
 * position and the number of shown titles, and answers with a position or kNoPosition.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "store/jump_queries.h"
#include "tests/store/hand_store.h"

namespace miruka {
namespace {

// A store written one character per article: 'u' unread or '.' read, the forum index
// digit, the depth digit.
void Fill(ArticleBase& base, const char* reads, const char* forums, const char* depths)
{
    // The loop runs over the length of reads and indexes the other two strings with it, so all
    // three must be equally long.
    ASSERT_EQ(std::strlen(forums), std::strlen(reads));
    ASSERT_EQ(std::strlen(depths), std::strlen(reads));
    for (size_t i = 0; i < std::strlen(reads); ++i) {
        Article& a = testing::AddArticle(base, 12, forums[i] - '0');
        a.readFlag = reads[i] == 'u' ? 0 : 1;
        a.depth = depths[i] - '0';
    }
}

using Query = int (*)(const ArticleBase&, int, int);

// Only positions below shown can be found or started from. The table has shown before from, while
// the query takes from first; both are int, so a mix-up would still compile.
struct JumpCase {
    const char* name;
    Query query;
    const char* reads;
    const char* forums;
    const char* depths;
    int shown;
    int from;
    int want;
};

// The directions are not mirror images. Going forward, the search wraps and tries the current
// title last, so "..u.." from 2 gives 2; going back it leaves the current title out and gives
// kNoPosition. Forum jumps compare forum numbers and search from the top: in "10212" position 0 is
// in forum 1, and the first higher number stands at 2. Top level means depth 0: in "01201" a jump
// back from the comment at 2 reaches its own thread start at 0.
const JumpCase kCases[] = {
    {"next unread after the current one", NextUnread, ".u.u.", "00000", "00000", 5, 1, 3},
    {"next unread wraps to the top", NextUnread, "u.u..", "00000", "00000", 5, 3, 0},
    {"next unread finds the current one last", NextUnread, "..u..", "00000", "00000", 5, 2, 2},
    {"next unread with every article read", NextUnread, ".....", "00000", "00000", 5, 2, kNoPosition},
    {"next unread ignores titles not shown", NextUnread, "...uu", "00000", "00000", 3, 0, kNoPosition},
    {"previous unread going up", PreviousUnread, ".u.u.", "00000", "00000", 5, 3, 1},
    {"previous unread wraps from the last title", PreviousUnread, "u..u.", "00000", "00000", 5, 0, 3},
    {"previous unread never finds the current one", PreviousUnread, "..u..", "00000", "00000", 5, 2, kNoPosition},
    {"previous unread ignores titles not shown", PreviousUnread, "...uu", "00000", "00000", 3, 0, kNoPosition},
    {"next forum: the first title from the top above the forum", NextForum, ".....", "10212", "00000", 5, 0, 2},
    {"next forum from the highest forum", NextForum, ".....", "10212", "00000", 5, 2, kNoPosition},
    {"previous forum: the first title of the next lower forum", PreviousForum, "....", "2010", "0000", 4, 0, 2},
    {"previous forum skips forums without titles", PreviousForum, "...", "033", "000", 3, 1, 0},
    {"previous forum from forum 0", PreviousForum, "...", "102", "000", 3, 1, kNoPosition},
    {"previous forum ignores titles not shown", PreviousForum, "...", "210", "000", 2, 0, 1},
    {"next top level after the thread", NextTopLevel, ".....", "00000", "01201", 5, 0, 3},
    {"next top level from the last thread", NextTopLevel, ".....", "00000", "01201", 5, 3, kNoPosition},
    {"previous top level from a comment", PreviousTopLevel, ".....", "00000", "01201", 5, 2, 0},
    {"previous top level from a thread", PreviousTopLevel, ".....", "00000", "01201", 5, 3, 0},
    {"previous top level from the first title", PreviousTopLevel, ".....", "00000", "01201", 5, 0, kNoPosition},
    {"a position beyond the shown titles", NextUnread, "uuu", "000", "000", 2, 2, kNoPosition},
    {"no shown title", NextForum, "...", "012", "000", 0, 0, kNoPosition},
};

TEST(JumpQueries, FindTheTargetOrNone)
{
    for (const JumpCase& c : kCases) {
        // A fresh store for each case, because Fill only appends.
        ArticleBase base;
        Fill(base, c.reads, c.forums, c.depths);
        EXPECT_EQ(c.query(base, c.from, c.shown), c.want) << c.name;
    }
}

TEST(TitlePages, UpAndDownByTheLinesPerPage)
{
    // The field scrolled matters for page down alone; the rows for page up carry a 0 that is not
    // compared.
    struct Case { const char* name; bool down; int from, lines, shown, want, scrolled; };
    // A page up goes one title further than the page has lines: 50 with 20 lines gives 29, and 20
    // would give -1 and stops at 0. A page down from 10 lands on 30 and scrolls to 10 + 2 * 20 =
    // 50 first. Near the end both are limited: from 70 the position is 100 - 20 = 80 and the
    // scroll target is the last title, 99. From 85 the last page is already reached.
    const Case cases[] = {
        {"page up from 50 of 100", false, 50, 20, 100, 29, 0},
        {"page up from 20 goes to the top", false, 20, 20, 100, 0, 0},
        {"page down from 10 scrolls to 50 first", true, 10, 20, 100, 30, 50},
        {"page down to the last page", true, 70, 20, 100, 80, 99},
        {"page down from 85 of 100: no page", true, 85, 20, 100, kNoPosition, kNoPosition},
        {"a list lower than one line keeps the last title", true, 99, 0, 100, 99, 99},
    };
    for (const Case& c : cases) {
        if (!c.down) {
            EXPECT_EQ(TitlePageUp(c.from, c.lines), c.want) << c.name;
            continue;
        }
        // Both results are compared, since a correct position alone would not show where the list
        // was scrolled to.
        const TitlePageDownMove move = TitlePageDown(c.from, c.lines, c.shown);
        EXPECT_EQ(move.position, c.want) << c.name;
        EXPECT_EQ(move.scrolled, c.scrolled) << c.name;
    }
}

}  // namespace
}  // namespace miruka
