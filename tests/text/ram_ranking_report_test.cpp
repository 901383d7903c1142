// The RAM ranking: who counts, how posters are summed, ranked and written, and its
// limit of 500 posters.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "store/text_utils.h"
#include "tests/store/fixture_log.h"
#include "tests/store/hand_store.h"
#include "titlewin/text/ram_ranking_report.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::SetText;

// One article of a poster: kind, ID, handle, title and line count.
struct Post {
    int kind;
    const char* id;
    // When this is empty, the name in the ranking has to come from the title.
    const char* handle;
    const char* title;
    int lineCount;
};

// Builds a store with one forum and the posts in the order given, so At(i) is posts[i] until
// something sorts the store. The caller owns the result.
std::unique_ptr<ArticleBase> StoreOf(const std::vector<Post>& posts)
{
    auto store = std::make_unique<ArticleBase>();
    store->RegisterForum("FMIRU", "雑談", 3);
    for (const Post& p : posts) {
        Article& a = AddArticle(*store, p.kind);
        SetText(a.id, p.id);
        SetText(a.handle, p.handle);
        SetText(a.title, p.title);
        a.lineCount = p.lineCount;
    }
    return store;
}

// The rows between the second and the third rule, and the total line.
std::vector<std::string> Rows(const std::string& table)
{
    std::vector<std::string> rows;
    std::istringstream in(table);
    std::string line;
    int rules = 0;
    while (std::getline(in, line)) {
        // getline stops at the line feed and leaves the carriage return of a CRLF ending, which
        // would spoil the comparisons with whole rows.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with position 0 tests only the start of the line, so this is a prefix check. The
        // rules are counted and never collected themselves.
        if (line.rfind("-----", 0) == 0) { ++rules; continue; }
        // After two rules come the poster rows, after three the total line. Column heads before
        // that and anything behind a fourth rule are dropped. With no posters the result is
        // therefore just the total line.
        if (rules == 2 || rules == 3) rows.push_back(line);
    }
    return rows;
}

// Runs the report's steps in the order they depend on: collect the entries, sort them, then
// format, since the table takes its ranks from the sorted order.
std::vector<std::string> RankingRows(const std::vector<Post>& posts)
{
    auto store = StoreOf(posts);
    std::vector<RankingEntry> entries;
    // ASSERT_TRUE needs a function returning void, so a failure here is recorded and the rows are
    // still built.
    EXPECT_TRUE(CollectRanking(*store, store->Count(), entries));
    SortRanking(entries);
    return Rows(RankingTable(entries, "97/05/10"));
}

// Kind 1 (mail) counts its lines as they are, kind 12 less 3: a post of n lines.
Post Mail(const char* id, int lines) { return {1, id, "", "", lines}; }

TEST(RamRanking, EqualPostsAndLinesShareARankAndTheNextRanksByPlace)
{
    std::vector<Post> posts;
    // BBB00002 is added before AAA00001 each time, so the expected order of the tied rows cannot
    // come from the input order.
    for (int i = 0; i < 10; ++i) {
        posts.push_back(Mail("BBB00002", 20));
        posts.push_back(Mail("AAA00001", 20));
    }
    // One post of 500 lines ranks below ten posts of 200 lines together: posts are compared before
    // lines.
    posts.push_back(Mail("CCC00003", 500));
    const std::vector<std::string> rows = RankingRows(posts);
    ASSERT_EQ(rows.size(), 4u);
    const std::string noName(16, ' ');
    EXPECT_EQ(rows[0], "   1  AAA00001  " + noName + "    10     200     20");
    EXPECT_EQ(rows[1], "   1  BBB00002  " + noName + "    10     200     20");
    // Two posters share rank 1, so the third place gets rank 3 and not 2.
    EXPECT_EQ(rows[2], "   3  CCC00003  " + noName + "     1     500    500");
    // The average is a whole number rounded down: 900 lines over 21 posts is 42.86, written as 42.
    // The blanks and the label fill the 32 columns that rank, ID and name take in the other rows.
    EXPECT_EQ(rows[3], std::string(14, ' ') + "  合計" + std::string(12, ' ') + "    21     900     42");
}

TEST(RamRanking, WithEqualPostsMoreLinesRankFirst)
{
    // By ID alone AAA00001 would lead, so only the 40 lines against 39 can put ZZZ00009 first.
    const std::vector<std::string> rows = RankingRows({
        Mail("AAA00001", 13), Mail("AAA00001", 13), Mail("AAA00001", 13),   // 3 posts, 39 lines
        Mail("ZZZ00009", 13), Mail("ZZZ00009", 13), Mail("ZZZ00009", 14),   // 3 posts, 40 lines
    });
    ASSERT_EQ(rows.size(), 3u);
    // 14 characters cover the rank (4), two blanks and the ID (8).
    EXPECT_EQ(rows[0].substr(0, 14), "   1  ZZZ00009");
    EXPECT_EQ(rows[1].substr(0, 14), "   2  AAA00001");
}

struct KindCase { int kind; bool ranked; long counted; };
// The counted value is for an article of 10 lines. Four kinds lose header lines: kind 2 loses 4,
// kind 12 loses 3, kind 32 loses 5 and kind 52 loses 2. The deduction is separate from being
// ranked, so unranked kinds still give 10.
const KindCase kKinds[] = {
    {1, true, 10},   {2, true, 6},    {3, false, 10}, {7, false, 10},  {10, false, 10}, {11, true, 10},
    {12, true, 7},   {13, true, 10},  {14, false, 10}, {24, false, 10}, {30, false, 10}, {31, true, 10},
    {32, true, 5},   {33, false, 10}, {42, false, 10}, {50, false, 10}, {51, true, 10},  {52, true, 8},
};

TEST(RamRanking, CountsTheKindsOfPostsLessTheirHeaderLines)
{
    for (const KindCase& c : kKinds) {
        Article a{};
        a.kind = c.kind;
        a.lineCount = 10;
        EXPECT_EQ(IsRankedKind(c.kind), c.ranked) << "kind " << c.kind;
        EXPECT_EQ(CountedLines(a), c.counted) << "kind " << c.kind;
    }
}

TEST(RamRanking, NoticesHiddenTitlesAndOtherKindsAreNobodysPosts)
{
    // Only the first post may count: the second and third are of kinds that are not ranked, and
    // the last is hidden below although its kind 12 is.
    auto store = StoreOf({
        {12, "AAA00001", "", "はじめまして　山田", 8},
        {24, "NIFTY", "", "メンテナンスのお知らせ", 30},
        {9, "PCｰVAN", "", "お知らせ", 30},
        {12, "BBB00002", "", "こんにちは　鈴木", 5},
    });
    store->At(3)->state = kStateFiltered;   // another ID is selected
    std::vector<RankingEntry> entries;
    ASSERT_TRUE(CollectRanking(*store, store->Count(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, "AAA00001");
    // Kind 12 loses 3 lines: 8 - 3 = 5.
    EXPECT_EQ(entries[0].lines, 5);
}

TEST(RamRanking, OneIdInTwoCasesIsOnePosterNamedByHandleOrTitle)
{
    // Kind 2 loses 4 lines a post, so the two spellings of one ID add up to 2 * (10 - 4) = 12
    // lines. The third post has both a handle and a name in its title, and the handle wins.
    auto store = StoreOf({
        {2, "Ab123456", "", "質問です　とおりすがりの名無しさん", 10},
        {2, "AB123456", "", "題名だけ", 10},
        {2, "CD654321", "はなこ", "こんにちは　鈴木花子", 10},
    });
    std::vector<RankingEntry> entries;
    ASSERT_TRUE(CollectRanking(*store, store->Count(), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, "AB123456");   // ID order puts "AB" before "Ab"
    EXPECT_EQ(entries[0].posts, 2);
    EXPECT_EQ(entries[0].lines, 12);
    EXPECT_EQ(entries[1].name, "はなこ");
    // A name taken from a title is cut to 16 bytes, never within a character.
    EXPECT_LE(entries[0].name.size(), 16u);
}

TEST(RamRanking, AnEntryWithoutNameTakesOneFromALaterTitle)
{
    auto store = StoreOf({
        {1, "AAA00001", "", "", 3},
        {1, "AAA00001", "", "件名　山田", 3},
    });
    std::vector<RankingEntry> entries;
    ASSERT_TRUE(CollectRanking(*store, store->Count(), entries));
    ASSERT_EQ(entries.size(), 1u);
    // Compared with NameFromTitle itself, so this test holds only the rule that a later title
    // fills an empty name. The next check keeps two empty strings from passing as equal.
    EXPECT_EQ(entries[0].name, NameFromTitle("件名　山田"));
    EXPECT_FALSE(entries[0].name.empty());
}

TEST(RamRanking, WithoutACountedArticleTheTableIsEmptyAndTotalsAreZero)
{
    const std::vector<std::string> rows = RankingRows({{24, "NIFTY", "", "お知らせ", 10}});
    ASSERT_EQ(rows.size(), 1u);
    // With no posts to divide by, the average must still come out as 0.
    EXPECT_EQ(rows[0], std::string(14, ' ') + "  合計" + std::string(12, ' ') + "     0       0      0");
}

TEST(RamRanking, MoreThan500PostersWriteNothing)
{
    std::vector<Post> posts;
    std::vector<std::string> ids;
    for (int i = 0; i < 501; ++i) {
        // Eight characters, as in "ID000500", and the closing zero.
        char id[9];
        std::snprintf(id, sizeof id, "ID%06d", i);
        ids.emplace_back(id);
    }
    // A Post keeps bare pointers, so this loop has to wait until ids is complete: a growing vector
    // moves its strings and would leave earlier pointers dangling.
    for (const std::string& id : ids) posts.push_back({1, id.c_str(), "", "件名", 1});

    auto store = StoreOf(posts);
    const std::string out = testing::WriteTempFile("ranking-501.txt", "");
    // The file exists and is empty beforehand, so the check below shows that the refusal comes
    // before any output.
    EXPECT_EQ(WriteRamRanking(out, *store, store->Count()), ReportStatus::TooManyPosters);
    std::string written;
    ASSERT_TRUE(testing::ReadWholeFile(out, written));
    EXPECT_TRUE(written.empty());

    // Drops ID000500 and leaves ID000000 to ID000499.
    posts.pop_back();   // 500 posters fit
    auto fits = StoreOf(posts);
    EXPECT_EQ(WriteRamRanking(out, *fits, fits->Count()), ReportStatus::Written);
    ASSERT_TRUE(testing::ReadWholeFile(out, written));
    // Each poster has one post of one line, so even the 500th place carries rank 1.
    EXPECT_NE(written.find("   1  ID000499"), std::string::npos);   // all tied
}

TEST(RamRanking, AFileThatCannotBeOpenedIsReported)
{
    auto store = StoreOf({Mail("AAA00001", 3)});
    // The probe file is written only to learn the name of a directory that exists. A directory
    // cannot be opened for writing, which forces the error.
    const std::string dir = testing::WriteTempFile("ranking-probe", "");
    const std::string directory = dir.substr(0, dir.rfind('/'));
    EXPECT_EQ(WriteRamRanking(directory, *store, store->Count()), ReportStatus::CannotOpen);
    EXPECT_EQ(ReportStatusMessage(ReportStatus::CannotOpen), "Could not append open");
    EXPECT_EQ(ReportStatusMessage(ReportStatus::TooManyPosters), "RamListは500ID迄です");
}

}  // namespace
}  // namespace miruka
