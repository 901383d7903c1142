/*
 * Checks the forum table and the article slots of ArticleBase. A store begins with four mail
 * entries, so the first forum registered gets index 4; RegisterForum() returns the existing index
 * when code and name are both known. The column width is static and therefore shared by all
 * stores, and building a new store resets it, so its value depends on which store was built last.
 * The article tests go through Fill(), which puts records into the slots and then sets the count.
 */
#include "store/article_base.h"

#include <gtest/gtest.h>

#include <cstring>

namespace miruka {
namespace {

TEST(ArticleBase, FreshStoreHasTheFourMailEntries)
{
    ArticleBase base;
    EXPECT_EQ(base.Count(), 0);
    EXPECT_FALSE(base.Overflow());
    ASSERT_EQ(base.ForumCount(), 4);
    // All four share the code MAIL, so only the name tells them apart and a lookup has to compare
    // both.
    const char* names[] = {"メール", "電子メール", "Ｍａｉｌ", "INETMAIL"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(base.Forum(i)->code, "MAIL");
        EXPECT_STREQ(base.Forum(i)->name, names[i]);
        EXPECT_EQ(base.Forum(i)->number, 0);
    }
    // The longest name, "電子メール", has five characters of two bytes each in cp932.
    EXPECT_EQ(ArticleBase::ForumColumnWidth(), 10);
}

TEST(ArticleBase, RegisteringTwiceGivesTheSameIndexAndKeepsTheFirstNumber)
{
    ArticleBase base;
    EXPECT_EQ(base.RegisterForum("MAIL", "メール", 7), 0);
    const int i = base.RegisterForum("FMIRU", "ミルカ会議室", 3);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(base.RegisterForum("FMIRU", "ミルカ会議室", 9), i);
    EXPECT_EQ(base.Forum(i)->number, 3);
    EXPECT_EQ(base.RegisterForum("fmiru", "ミルカ会議室", 9), 5) << "codes compare case-sensitively";
}

TEST(ArticleBase, CodeAndNameAreCutAndTheWidthFollowsTheLongestName)
{
    ArticleBase base;
    const std::string longName(60, 'n');
    // The 19 letters are cut to 15 and the 60 to 51; the width follows the stored name, not the
    // one passed in.
    const int i = base.RegisterForum("ABCDEFGHIJKLMNOPQRS", longName.c_str(), 0);
    EXPECT_EQ(std::strlen(base.Forum(i)->code), 15u);
    EXPECT_EQ(std::strlen(base.Forum(i)->name), 51u);
    EXPECT_EQ(ArticleBase::ForumColumnWidth(), 51);
    ArticleBase fresh;
    EXPECT_EQ(ArticleBase::ForumColumnWidth(), 10) << "a new store starts the width again";
}

// A long code is stored cut, so registering it again adds another entry with the same
// stored code and name; the cut code finds the first of the two.
TEST(ArticleBase, ACodeAndNameHeldTwiceFindTheFirstEntry)
{
    ArticleBase base;
    // The full 19-letter code is compared with the stored 15 letters and never equals them, hence
    // a new entry each time.
    EXPECT_EQ(base.RegisterForum("ABCDEFGHIJKLMNOPQRS", "n", 0), 4);
    EXPECT_EQ(base.RegisterForum("ABCDEFGHIJKLMNOPQRS", "n", 0), 5);
    EXPECT_EQ(base.RegisterForum("MAIL", "メール", 0), 0);
    EXPECT_EQ(base.RegisterForum("ABCDEFGHIJKLMNO", "n", 0), 4);
}

TEST(ArticleBase, AFullForumTableSharesEntryZero)
{
    ArticleBase base;
    for (int i = 4; i < kMaxForums; ++i)
        ASSERT_EQ(base.RegisterForum("F", std::to_string(i).c_str(), 0), i);
    // A full table is not reported: the caller gets index 0, the first mail entry.
    EXPECT_EQ(base.RegisterForum("F", "one too many", 0), 0);
    EXPECT_EQ(base.ForumCount(), kMaxForums);
}

// Fills the store with `n` articles whose serials run backwards.
void Fill(ArticleBase& base, int n)
{
    for (int i = 0; i < n; ++i) {
        base.Slot(i) = base.NewArticle();
        // With n = 4 the slots hold serials 3, 2, 1, 0, files 0, 1, 0, 1 and lengths 10, 20, 30,
        // 40.
        InitArticle(*base.Slot(i), 1, static_cast<uint32_t>(n - 1 - i), i * 100, i % 2);
        base.Slot(i)->length = 10 * (i + 1);
    }
    base.SetCount(n);
}

TEST(ArticleBase, FindBySerialAndMarkedBytes)
{
    ArticleBase base;
    Fill(base, 4);
    EXPECT_EQ(base.FindBySerial(3), 0);
    EXPECT_EQ(base.FindBySerial(0), 3);
    // Position 0 is also a real answer, as for serial 3 above, so the result alone does not prove
    // that the serial exists.
    EXPECT_EQ(base.FindBySerial(77), 0) << "an unknown serial gives position 0";

    base.Slot(1)->markNo = 1;   // file 1, 20 bytes
    base.Slot(2)->markNo = 2;   // file 0, 30 bytes
    EXPECT_EQ(base.CountMarked(), 2);
    // An empty name adds up the marked articles of every file, 20 + 30; with a name, only those of
    // the given file index count.
    EXPECT_EQ(base.MarkedBytes("", 0), 50);
    EXPECT_EQ(base.MarkedBytes("a.log", 0), 30);
    EXPECT_EQ(base.MarkedBytes("b.log", 1), 20);
}

TEST(ArticleBase, NewRecordStartsAsDescribed)
{
    Article a{};
    // A value put in beforehand, to show that InitArticle() does not clear this array.
    a.ancestors[3] = 42;
    InitArticle(a, 12, 5, 1234, 2);
    EXPECT_EQ(a.kind, 12);
    EXPECT_EQ(a.serial, 5u);
    EXPECT_EQ(a.offset, 1234);
    EXPECT_EQ(a.fileIndex, 2);
    EXPECT_STREQ(a.number, "       1");
    EXPECT_STREQ(a.parentNumber, "");
    EXPECT_EQ(a.color, kDefaultColor);
    EXPECT_EQ(a.hitLine, kNoHit);
    EXPECT_EQ(a.prevHitLine, kNoHit);
    EXPECT_EQ(a.hitColumn, 0);
    EXPECT_EQ(a.ancestors[3], 42) << "ancestors stay untouched until the tree is built";
}

}  // namespace
}  // namespace miruka
