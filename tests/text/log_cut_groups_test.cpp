// The groups of log-cut definition lines over a store, and their selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/store/hand_store.h"
#include "titlewin/text/log_cut_groups.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::Num;
using testing::SetText;

// For texts that parse as Used. Another verdict fails the test but still returns the line, as a
// function with a result cannot use ASSERT.
LogCutLine LineOf(const std::string& text)
{
    LogCutLine line;
    RefusedLine refused;
    EXPECT_EQ(ParseDefinitionLine(text, 1, line, refused), LineVerdict::Used) << text;
    return line;
}

// Names and codes overlap on purpose: FORUM1 is the start of FORUM12, ABC and ABD share two
// characters, AXE shares only the first with them, and BCD shares none at the start. Each matching
// rule therefore gives a different count.
class LogCutGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<ArticleBase>();
        forum1 = store->RegisterForum("ABC", "FORUM1", 1);
        forum12 = store->RegisterForum("ABD", "FORUM12", 2);
        forum2 = store->RegisterForum("AXE", "FORUM2", 3);
        other = store->RegisterForum("BCD", "OTHER", 4);
    }
    // Returns the article itself, so a test can change it further, such as setting its state to
    // deleted.
    Article& Add(int forum, int number, const char* date, int kind = 12)
    {
        Article& a = AddArticle(*store, kind, forum);
        SetText(a.number, Num(number).c_str());
        SetText(a.date, date);
        return a;
    }
    int Total() const { return store->Count(); }
    // The selected count of every group of the line, group by group (each released after).
    std::vector<int> Counts(const LogCutLine& line)
    {
        std::vector<int> counts;
        // The group list is worked out once, before the first selection changes any article's
        // state. Each group is released before the next is selected, so marks of one group cannot
        // mix with those of another.
        for (int g : LogCutGroups(*store, Total(), line)) {
            counts.push_back(SelectLogCutGroup(*store, Total(), line, g));
            ReleaseLogCutGroup(*store, Total());
        }
        return counts;
    }
    std::unique_ptr<ArticleBase> store;
    int forum1 = 0, forum12 = 0, forum2 = 0, other = 0;
};

TEST_F(LogCutGroupsTest, DollarKeySelectsOnlyTheForumOfThatName)
{
    Add(forum1, 1, "97/01/05");
    Add(forum12, 2, "97/01/05");
    Add(forum12, 3, "97/01/05");
    // With $ the whole name must match, in any case, so FORUM1 leaves out the two articles of
    // FORUM12. Without it the key is a prefix and takes 1 + 2 = 3. A key that matches no forum
    // gives no group at all, not a group with count 0.
    EXPECT_EQ(Counts(LineOf("$FORUM1=/cut/F1.LOG")), std::vector<int>{1});
    EXPECT_EQ(Counts(LineOf("$forum12=/cut/F1.LOG")), std::vector<int>{2});
    EXPECT_EQ(Counts(LineOf("FORUM1=/cut/F1.LOG")), std::vector<int>{3});   // a name prefix
    EXPECT_TRUE(Counts(LineOf("NOSUCH=/cut/F1.LOG")).empty());
    EXPECT_TRUE(Counts(LineOf("$FORUM=/cut/F1.LOG")).empty());
}

TEST_F(LogCutGroupsTest, SubLetsCodesStartingWithAllButItsLastCharacterPass)
{
    Add(forum1, 1, "97/01/05");    // ABC
    Add(forum12, 2, "97/01/05");   // ABD
    Add(forum2, 3, "97/01/05");    // AXE
    Add(other, 4, "97/01/05");     // BCD
    // Name prefix FORUM: three forums; SUB "AB" tests their codes against "A".
    EXPECT_EQ(Counts(LineOf("FORUM=AB=/cut/F.LOG")), std::vector<int>{3});
    // ABC is shortened to AB, which lets ABC and ABD pass and stops AXE.
    EXPECT_EQ(Counts(LineOf("FORUM=ABC=/cut/F.LOG")), std::vector<int>{2});
    // "?" selects by the whole SUB.
    EXPECT_EQ(Counts(LineOf("?=AB=/cut/F.LOG")), std::vector<int>{2});
    // Codes are compared without regard to case.
    EXPECT_EQ(Counts(LineOf("?=ab=/cut/F.LOG")), std::vector<int>{2});
    EXPECT_EQ(Counts(LineOf("?=B=/cut/F.LOG")), std::vector<int>{1});
}

TEST_F(LogCutGroupsTest, YearMonthGroupsInTheOrderTheyFirstAppear)
{
    // The group value is the last digit of the year times 100 plus the month: 97/01 gives 701 and
    // 97/02 gives 702. Articles 1, 2 and 4 make up the 3 of group 701.
    Add(forum1, 1, "97/01/05");
    Add(forum1, 2, "97/01/20");
    Add(forum1, 3, "97/02/01");
    Add(forum12, 4, "97/01/07");   // 701 again, after 702: still one group
    Add(forum12, 5, "");           // no date: value 0, in no group
    const LogCutLine line = LineOf("FORUM1=/cut/F$YM$.LOG");
    EXPECT_EQ(LogCutGroups(*store, Total(), line), (std::vector<int>{701, 702}));
    EXPECT_EQ(Counts(line), (std::vector<int>{3, 1}));
    EXPECT_EQ(GroupOutputName(line, 701), "/cut/F701.LOG");
}

TEST_F(LogCutGroupsTest, BlocksOfNumbersLeaveMailOut)
{
    // Blocks of 500 over 1200 articles give 500, 500 and 200. If the three mails added below were
    // counted, the last block would hold 203.
    for (int n = 1; n <= 1200; ++n) Add(forum1, n, "97/01/05");
    Add(forum1, 1201, "97/01/05", 1);    // PC-VAN mail
    Add(forum1, 1202, "97/01/05", 11);   // NIFTY-Serve mail
    Add(forum1, 1203, "97/01/05", 31);   // People mail list
    const LogCutLine line = LineOf("FORUM1=/cut/N$500$.LOG");
    const std::vector<int> groups = LogCutGroups(*store, Total(), line);
    ASSERT_EQ(groups, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Counts(line), (std::vector<int>{500, 500, 200}));
    EXPECT_EQ(GroupOutputName(line, groups[0]), "/cut/N005.LOG");
    EXPECT_EQ(GroupOutputName(line, groups[1]), "/cut/N010.LOG");
    EXPECT_EQ(GroupOutputName(line, groups[2]), "/cut/N015.LOG");
    // Without a field the mail goes with the rest.
    EXPECT_EQ(Counts(LineOf("FORUM1=/cut/ALL.LOG")), std::vector<int>{1203});
}

TEST_F(LogCutGroupsTest, SelectionMarksInOrderAndReleaseOrDeletePutsItBack)
{
    Add(forum1, 1, "97/01/05");
    Add(forum1, 2, "97/01/05");
    Add(other, 3, "97/01/05");
    // Its forum matches the line, so a selection that overlooked the state would count 3 instead
    // of 2.
    Add(forum1, 4, "97/01/05").state = kStateDeleted;   // deleted articles are never cut
    const LogCutLine line = LineOf("FORUM1=/cut/F1.LOG");
    // Group 0 stands for the whole selection when OUT has no field.
    ASSERT_EQ(SelectLogCutGroup(*store, Total(), line, 0), 2);
    std::vector<int> marks;
    for (int i = 0; i < Total(); ++i)
        if (store->At(i)->state == kStateFiltered) marks.push_back(store->At(i)->markNo);
    // Marks run from 1 in store order, without a gap.
    EXPECT_EQ(marks, (std::vector<int>{1, 2}));

    ReleaseLogCutGroup(*store, Total());
    // Only the first three are checked, as the fourth was deleted before and release must not
    // bring it back as shown.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->At(i)->state, kStateShown);
        EXPECT_EQ(store->At(i)->markNo, 0);
    }
    // Deleting takes neither line nor group: it works on what is selected at the moment, so the
    // released group has to be selected again first.
    SelectLogCutGroup(*store, Total(), line, 0);
    EXPECT_EQ(DeleteLogCutGroup(*store, Total()), 2);
    int deleted = 0;
    for (int i = 0; i < Total(); ++i) deleted += store->At(i)->state == kStateDeleted && store->At(i)->markNo == 0;
    // The two just deleted and the one deleted at the start; the article of OTHER stays.
    EXPECT_EQ(deleted, 3);
}

}  // namespace
}  // namespace miruka
