/*
 * Checks the store's operations on articles it already holds: hiding notices, selecting by ID,
 * deleting duplicates, grouping for a log cut, writing the command echo and narrowing by a search.
 * Each test fills an ArticleBase by hand, runs one operation and reads back the state, markNo,
 * order or hit fields it left. The operations change the articles in place, so table-driven tests
 * build a new base for each case; where a test calls twice on one base, the second result depends
 * on the first. MarkDuplicates and GroupForLogCut also reorder the store, so after them a position
 * is no longer the order of adding, and articles are told apart by serial or number. Only the
 * narrowing tests read a log file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/display_orders.h"
#include "store/narrow_by_search.h"
#include "store/section_kind.h"
#include "store/store_messages.h"
#include "tests/store/fixture_log.h"
#include "tests/store/hand_store.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::Num;
using testing::Serials;
using testing::SetText;

// Date and time are fixed, so two calls with the same forum, number and title give articles that
// MarkDuplicates takes for copies. A test that needs them apart changes a field through the
// returned reference.
Article& Posted(ArticleBase& base, int forum, int number, const char* title, int fileIndex = 0)
{
    Article& a = AddArticle(base, 12, forum);
    SetText(a.number, Num(number).c_str());
    SetText(a.title, title);
    SetText(a.date, "97/05/03");
    SetText(a.time, "21:15");
    a.fileIndex = fileIndex;
    return a;
}

// --- the notice filter and the ID selection ----------------------------------

TEST(HideNotices, NoticeKindsHideAndShowAgainDeletedStayDeleted)
{
    // `hidden` is the state after HideNotices(…, false), `shownAgain` the state after the call
    // with true that follows on the same base. Showing again does not bring back the earlier
    // state: a notice that was filtered out comes back as shown, because hiding replaced its
    // state. Deleted articles and kinds that are not notices pass through both calls unchanged.
    struct Case { const char* name; int kind; uint8_t state; uint8_t hidden; uint8_t shownAgain; };
    const Case cases[] = {
        {"banner", kPcvanBanner, kStateShown, kStateNoticeHidden, kStateShown},
        {"SIG entry", kPcvanSigEntry, kStateShown, kStateNoticeHidden, kStateShown},
        {"weekly notice", kNiftyWeeklyNotice, kStateShown, kStateNoticeHidden, kStateShown},
        {"forum entry", kNiftyForumEntry, kStateShown, kStateNoticeHidden, kStateShown},
        {"corner notices", kNiftyCornerNotices, kStateShown, kStateNoticeHidden, kStateShown},
        {"conference toc", kNiftyConferenceToc, kStateShown, kStateNoticeHidden, kStateShown},
        {"library toc", kNiftyLibraryToc, kStateShown, kStateNoticeHidden, kStateShown},
        {"filtered-out notice", kPcvanBanner, kStateFiltered, kStateNoticeHidden, kStateShown},
        {"deleted notice", kPcvanBanner, kStateDeleted, kStateDeleted, kStateDeleted},
        {"PC-VAN notice is no notice kind", kPcvanNotice, kStateShown, kStateShown, kStateShown},
        {"message", kNiftyForumMessage, kStateShown, kStateShown, kStateShown},
        {"filtered message", kNiftyForumMessage, kStateFiltered, kStateFiltered, kStateFiltered},
    };
    for (const Case& c : cases) {
        ArticleBase base;
        AddArticle(base, c.kind).state = c.state;
        base.HideNotices(1, false);
        EXPECT_EQ(base.At(0)->state, c.hidden) << c.name;
        base.HideNotices(1, true);
        EXPECT_EQ(base.At(0)->state, c.shownAgain) << c.name;
    }
}

TEST(SelectById, OtherIdsAreFilteredOutAndComeBackWhenTheSelectionEnds)
{
    // `selected` is the state while the selection holds, `ended` the state after it ends. The
    // selection shares kStateFiltered with the search, so it overrides a search: a matching
    // article that was filtered is shown, and ending the selection shows the others too. Hidden
    // notices and deleted articles have states of their own and keep them.
    struct Case { const char* name; const char* id; uint8_t state; uint8_t selected; uint8_t ended; };
    const Case cases[] = {
        {"same id", "ABC01234", kStateShown, kStateShown, kStateShown},
        {"same id, other case", "abc01234", kStateShown, kStateShown, kStateShown},
        {"other id", "XYZ00001", kStateShown, kStateFiltered, kStateShown},
        {"shorter id", "ABC0123", kStateShown, kStateFiltered, kStateShown},
        {"same id, filtered by a search", "ABC01234", kStateFiltered, kStateShown, kStateShown},
        {"hidden notice keeps its state", "XYZ00001", kStateNoticeHidden, kStateNoticeHidden, kStateNoticeHidden},
        {"deleted keeps its state", "XYZ00001", kStateDeleted, kStateDeleted, kStateDeleted},
    };
    for (const Case& c : cases) {
        ArticleBase base;
        Article& a = AddArticle(base);
        SetText(a.id, c.id);
        a.state = c.state;
        base.SelectById(1, true, "ABC01234");
        EXPECT_EQ(a.state, c.selected) << c.name;
        base.SelectById(1, false, "ABC01234");
        EXPECT_EQ(a.state, c.ended) << c.name;
    }
}

// --- duplicates ---------------------------------------------------------------

TEST(MarkDuplicates, ThreeCopiesLeaveTheOneOfTheFirstLoadedLog)
{
    ArticleBase base;
    // The copies are added in file order 2, 0, 1, so the survivor, serial 1, is neither the first
    // nor the last added. Their marks differ as well, to show that the survivor keeps its own mark
    // 1 while the deleted copies lose theirs.
    Posted(base, 4, 7, "same", 2).markNo = 3;
    Posted(base, 4, 7, "same", 0).markNo = 1;
    Posted(base, 4, 7, "same", 1).markNo = 2;
    Posted(base, 4, 8, "other", 0);
    // Two articles are deleted here but the result is 1, so the return value is not the number of
    // deleted articles. The two agree only where there is a single pair, as in the next test.
    EXPECT_EQ(base.MarkDuplicates(kOrderFile, base.Count()), 1);
    const std::vector<uint32_t> serials = Serials(base);
    EXPECT_EQ(serials[0], 1u) << "the copy of file 0 stays, back in file order";
    EXPECT_EQ(serials[1], 3u);
    // Serials 1 and 3 hold the first two places, so the rest are 0 and 2, whose sum is 2 in either
    // order. The test leaves open which of the two deleted copies comes first.
    EXPECT_EQ(serials[2] + serials[3], 2u) << "the copies of files 1 and 2 sort last";
    EXPECT_EQ(base.At(0)->state, kStateShown);
    EXPECT_EQ(base.At(0)->markNo, 1);
    EXPECT_EQ(base.At(1)->state, kStateShown);
    for (int i : {2, 3}) {
        EXPECT_EQ(base.At(i)->state, kStateDeleted);
        EXPECT_EQ(base.At(i)->markNo, 0);
    }
}

TEST(MarkDuplicates, EveryComparedFieldKeepsArticlesApart)
{
    // `change` alters the second of two identical articles. `want` serves both as the return value
    // and as the number of deleted articles, which are the same with only two copies. The title
    // "samf" differs from "same" in its last letter alone, so a comparison that stopped early
    // would fail.
    struct Case { const char* name; void (*change)(Article&); int want; };
    const Case cases[] = {
        {"identical", [](Article&) {}, 1},
        {"line count is not compared", [](Article& a) { a.lineCount = 40; }, 1},
        {"id is not compared", [](Article& a) { SetText(a.id, "OTHER"); }, 1},
        {"forum", [](Article& a) { a.forumIndex = 5; }, 0},
        {"number", [](Article& a) { SetText(a.number, Num(8).c_str()); }, 0},
        {"title", [](Article& a) { SetText(a.title, "samf"); }, 0},
        {"date", [](Article& a) { SetText(a.date, "97/05/04"); }, 0},
        {"time", [](Article& a) { SetText(a.time, "21:16"); }, 0},
    };
    for (const Case& c : cases) {
        ArticleBase base;
        Posted(base, 4, 7, "same");
        c.change(Posted(base, 4, 7, "same"));
        EXPECT_EQ(base.MarkDuplicates(kOrderFile, base.Count()), c.want) << c.name;
        int deleted = 0;
        for (int i = 0; i < base.Count(); ++i) deleted += base.At(i)->state == kStateDeleted;
        EXPECT_EQ(deleted, c.want) << c.name;
    }
}

TEST(MarkDuplicates, ASecondRunKeepsTheSurvivingCopy)
{
    ArticleBase base;
    Posted(base, 4, 7, "same", 0);
    Posted(base, 4, 7, "same", 1);
    ASSERT_EQ(base.MarkDuplicates(kOrderFile, base.Count()), 1);
    // The deleted copy stays in the store with all its fields equal to the survivor's. It must not
    // count as a copy again, or a repeated run could delete the last one left.
    EXPECT_EQ(base.MarkDuplicates(kOrderFile, base.Count()), 0);
    EXPECT_EQ(base.At(0)->state, kStateShown);
    EXPECT_EQ(base.At(0)->fileIndex, 0);
    EXPECT_EQ(base.At(1)->state, kStateDeleted);
}

TEST(MarkDuplicates, OnlyNeighboursInForumOrderAreCompared)
{
    // Forum order sorts by state first: a shown copy is the neighbour of a filtered
    // one only when no other shown article sorts between them.
    ArticleBase adjacent;
    // The filtered copy is from file 0 and the shown one from file 1. The lower file index decides
    // which copy stays, even though that leaves only a filtered article and deletes the one on
    // display.
    Posted(adjacent, 4, 7, "same", 0).state = kStateFiltered;
    Posted(adjacent, 4, 7, "same", 1);
    EXPECT_EQ(adjacent.MarkDuplicates(kOrderReverse, adjacent.Count()), 1);
    // The shown copy (serial 1) sorted first and went; deleted articles sort last.
    EXPECT_EQ(Serials(adjacent), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(adjacent.At(0)->state, kStateFiltered);
    EXPECT_EQ(adjacent.At(1)->state, kStateDeleted);

    ArticleBase apart;
    // Forum order here is shown 7 "same", shown 9 "b", filtered 7 "same". Number 9 stands between
    // the two copies, so they are never compared and both stay.
    Posted(apart, 4, 9, "b", 0);
    Posted(apart, 4, 7, "same", 0).state = kStateFiltered;
    Posted(apart, 4, 7, "same", 1);
    EXPECT_EQ(apart.MarkDuplicates(kOrderFile, apart.Count()), 0);
}

// --- log-cut grouping -----------------------------------------------------------

struct CutStore {
    ArticleBase base;
    // Indexes into the store's forum table, as RegisterForum returned them. A and B share the
    // start of their names and the code prefix FMIRU, so one key can select both; C matches
    // neither.
    int forumA, forumB, forumC;
    CutStore()
    {
        forumA = base.RegisterForum("FMIRUA", "ミルカ会議室", 1);
        forumB = base.RegisterForum("FMIRUB", "ミルカ雑談", 2);
        forumC = base.RegisterForum("SIGX", "other", 3);
    }
};

std::vector<int> GroupTable(ArticleBase& base, int n)
{
    // Copies the first n values of the store's group table. Asking for one more than the number of
    // groups also reads the 0 that follows the last value.
    return std::vector<int>(base.Groups(), base.Groups() + n);
}

TEST(GroupForLogCut, BlocksOfArticleNumbers)
{
    CutStore s;
    // With blocks of 100 these lie on the block edges: 1 and 100 fall in block 1, 101 and 200 in
    // block 2, 201 in block 3 and 450 in block 5. Block 4 has no article and so gets no entry; the
    // mails numbered 350 to 370 would have added it had they taken part.
    const int numbers[] = {1, 100, 101, 200, 201, 450};
    for (int n : numbers) Posted(s.base, s.forumA, n, "t");
    Article& mail = Posted(s.base, s.forumA, 350, "mail");   // mail takes part in no block
    mail.kind = kPcvanMail;
    Posted(s.base, s.forumA, 360, "nifty mail").kind = kNiftyMail;
    Posted(s.base, s.forumA, 370, "people").kind = kPeopleMailList;
    Posted(s.base, s.forumA, 150, "deleted").state = kStateDeleted;
    const int count = s.base.Count();

    EXPECT_EQ(s.base.GroupForLogCut(count, "ミルカ会議室", "", 100, 0, 1), 4);
    EXPECT_EQ(GroupTable(s.base, 5), (std::vector<int>{1, 2, 3, 5, 0}));

    // The same call with a block number in place of 0 selects that block's articles and returns
    // how many there are, not how many groups. The deleted article 150 lies in block 2 too and
    // must stay out, which leaves 101 and 200. The selected articles get marks from 1 up and the
    // state kStateFiltered.
    EXPECT_EQ(s.base.GroupForLogCut(count, "ミルカ会議室", "", 100, 2, 1), 2);
    std::vector<std::string> picked;
    for (int i = 0; i < count; ++i) {
        const Article& a = *s.base.At(i);
        if (a.markNo != 0) {
            EXPECT_EQ(a.state, kStateFiltered);
            picked.push_back(std::to_string(a.markNo) + ":" + a.number);
        }
    }
    EXPECT_EQ(picked, (std::vector<std::string>{"1:" + Num(101), "2:" + Num(200)}));
}

TEST(GroupForLogCut, YearAndMonth)
{
    CutStore s;
    // A group value is the month plus a hundred for each unit of the year's last digit: 97/05
    // gives 705 and 98/01 gives 801. The late May date is added last, so it joins the other two
    // only because the articles are sorted before they are grouped.
    const char* dates[] = {"97/05/03", "97/05/20", "97/06/01", "98/01/01", "97/05/31"};
    int n = 1;
    for (const char* d : dates) SetText(Posted(s.base, s.forumB, n++, "t").date, d);
    const int count = s.base.Count();
    // In forum order the dates ascend: 705 705 705 706 801
    EXPECT_EQ(s.base.GroupForLogCut(count, "ミルカ雑談", "", 0, 0, 2), 3);
    EXPECT_EQ(GroupTable(s.base, 3), (std::vector<int>{705, 706, 801}));
    // Both calls return 3 for different reasons: the first counts three months, this one the three
    // articles of May 97. CountMarked confirms that this call selected articles.
    EXPECT_EQ(s.base.GroupForLogCut(count, "ミルカ雑談", "", 0, 705, 2), 3);
    EXPECT_EQ(s.base.CountMarked(), 3);
}

TEST(GroupForLogCut, ForumKeysSelectEntries)
{
    // A plain key is the start of a forum name, `$` asks for the whole name and `?` selects by the
    // code prefix alone. Beside a name key the prefix is compared less strictly: FMIRUZ still
    // selects A and B, though neither code begins with it, while SIGX selects none. After `?` the
    // prefix counts in full, so FMIRUB leaves only B. The result 5 is the two articles of A and
    // the three of B.
    struct Case { const char* name; const char* key; const char* prefix; int want; };
    // forum A holds 2 articles, B 3, C 1
    const Case cases[] = {
        {"name prefix, case ignored", "ミルカ", "", 5},
        {"name prefix, ASCII case ignored", "OTH", "", 1},
        {"exact name after $", "$ミルカ雑談", "", 3},
        {"$ needs the whole name", "$ミルカ", "", 0},
        {"code prefix after ?", "?", "fmiru", 5},
        {"? with one code", "?", "FMIRUB", 3},
        {"code prefix also filters named forums", "ミルカ", "FMIRUZ", 5},
        {"code family must match", "ミルカ", "SIGX", 0},
        {"nothing selected", "none", "", 0},
    };
    for (const Case& c : cases) {
        CutStore s;
        for (int i = 0; i < 2; ++i) Posted(s.base, s.forumA, i + 1, "a");
        for (int i = 0; i < 3; ++i) Posted(s.base, s.forumB, i + 1, "b");
        Posted(s.base, s.forumC, 1, "c");
        EXPECT_EQ(s.base.GroupForLogCut(s.base.Count(), c.key, c.prefix, 0, 0, 0), c.want) << c.name;
        EXPECT_EQ(s.base.CountMarked(), c.want) << c.name;
    }
}

TEST(GroupForLogCut, CaseIsIgnoredOnlyInSingleByteLetters)
{
    // ア is 83 41 and ヂ is 83 61: their second bytes differ like A and a.
    CutStore s;
    // Folding case byte by byte would make the two names equal, and each search below would then
    // find two articles instead of one. The first search takes the name as a prefix and the second
    // as a whole name, so both ways of comparing are covered.
    const int anime = s.base.RegisterForum("FANIME", "アニメ", 4);
    const int lookalike = s.base.RegisterForum("FDINME", "ヂニメ", 5);
    Posted(s.base, anime, 1, "a");
    Posted(s.base, lookalike, 1, "b");
    EXPECT_EQ(s.base.GroupForLogCut(s.base.Count(), "アニメ", "", 0, 0, 0), 1);
    EXPECT_EQ(s.base.GroupForLogCut(s.base.Count(), "$ヂニメ", "", 0, 0, 0), 1);
}

TEST(GroupForLogCut, SelectionNumbersFollowTheSelectedEntriesInForumOrder)
{
    CutStore s;
    // Added in the reverse of forum order: B before A, and 9 before 3. The marks must follow the
    // sorted order, A's 3 and 9 and then B's 5, and the deleted article 4 must not use up a number
    // between them.
    Posted(s.base, s.forumB, 5, "b");
    Posted(s.base, s.forumA, 9, "a");
    Posted(s.base, s.forumA, 3, "a");
    Posted(s.base, s.forumA, 4, "a").state = kStateDeleted;
    EXPECT_EQ(s.base.GroupForLogCut(s.base.Count(), "ミルカ", "", 0, 0, 0), 3);
    std::vector<std::string> order;
    for (int i = 0; i < s.base.Count(); ++i)
        if (s.base.At(i)->markNo) order.push_back(std::to_string(s.base.At(i)->markNo) + s.base.At(i)->number);
    EXPECT_EQ(order, (std::vector<std::string>{"1" + Num(3), "2" + Num(9), "3" + Num(5)}));
}

TEST(GroupForLogCut, AZeroBlockSizeMakesNoBlocks)
{
    CutStore s;
    Posted(s.base, s.forumA, 5, "a");
    // A block size of 0 is usual in the other modes, which do not read it; only mode 1 needs a
    // positive one. The first call asks for the groups and the second, with -5, for the articles
    // of block 1; both find nothing.
    EXPECT_EQ(s.base.GroupForLogCut(s.base.Count(), "ミルカ", "", 0, 0, 1), 0);
    EXPECT_EQ(s.base.GroupForLogCut(s.base.Count(), "ミルカ", "", -5, 1, 1), 0);
}

TEST(GroupForLogCut, TheGroupTableHoldsAThousandValues)
{
    CutStore s;
    // With a block size of 1 each number is a block of its own, so 1200 articles make 1200 values.
    // The table stops at 1000 and the result stops with it; the last value kept is 1000, and
    // blocks 1001 to 1200 are not listed.
    for (int i = 0; i < 1200; ++i) Posted(s.base, s.forumA, i + 1, "a");
    EXPECT_EQ(s.base.GroupForLogCut(s.base.Count(), "ミルカ会議室", "", 1, 0, 1), 1000);
    EXPECT_EQ(s.base.Groups()[999], 1000);
}

// --- command echo -----------------------------------------------------------------

TEST(CommandEcho, EveryKindOfTheTable)
{
    // `code`, `forumName` and `number` describe the forum entry, not the article. For a SIG
    // message the forum number picks the board: below 50 it is FOR with that number, from 50 on it
    // is COM with 50 taken off, so 53 gives COM( 3). An empty `want` means that the article gets
    // no echo.
    struct Case { const char* name; int kind; const char* code; const char* forumName; int number; const char* want; };
    const Case cases[] = {
        {"SIG FOR", 2, "SIGMIRU", "ミルカ", 7, "\r\n- SIGMIRU  FOR( 7):ミルカ          -\r\n"},
        {"SIG COM", 2, "SIGMIRU", "ミルカ", 53, "\r\n- SIGMIRU  COM( 3):ミルカ          -\r\n"},
        {"SIG 49 is FOR", 2, "SIGMIRU", "ミルカ", 49, "\r\n- SIGMIRU  FOR(49):ミルカ          -\r\n"},
        {"SIG 50 is COM 0", 2, "SIGMIRU", "ミルカ", 50, "\r\n- SIGMIRU  COM( 0):ミルカ          -\r\n"},
        {"OSL", 5, "PC-VAN", "x", 0, "ＯＳＬ\r\n番号またはコマンド=\r\nthe title\r\n\r\n"},
        {"profile", 6, "PC-VAN", "x", 0, "\r\nＩＤ[ABC01234]またはコマンド=\r\n"},
        {"SIG entry", 7, "SIGMIRU", "x", 0, "番号またはコマンド=SIGMIRU\r\n"},
        {"NIFTY message", 12, "FMIRU", "会議室", 12, "\r\n- FMIRU  MES(12):会議室          -\r\n"},
        {"HP", 13, "NIFTY", "誰かのＨＰ", 0, "ID  < HP >\r\n：\r\n誰かのＨＰ\r\n"},
        {"HP named ＨＰ", 13, "NIFTY", "ＨＰ", 0, ""},
        {"library list", 15, "FMIRU", "x", 0, "\r\n＞GO FMIRU\r\n＞LIB\r\nデータライブラリ (1:データ一覧  )\r\n"},
        {"library entry", 17, "FMIRU", "x", 0, "\r\n＞GO FMIRU\r\n＞LIB\r\nデータライブラリ (1:データ一覧  )\r\n＞42\r\n"},
        {"forum entry", 19, "FMIRU", "x", 0, "\r\n＞GO FMIRU\r\n"},
        {"corner notices", 20, "FMIRU", "x", 0, "\r\n＞GO FMIRU\r\n1:お知らせ\r\n"},
        {"news", 42, "INETNEWS", "x", 0, "インターネットニュース\r\n\r\n"},
        {"previous notices", 103, "PC-VAN", "x", 0, "\r\n前回までのお知らせ\r\n\r\n"},
        {"mail has none", 1, "MAIL", "x", 0, ""},
        {"news clip has none", 21, "NewsClip", "x", 0, ""},
    };
    for (const Case& c : cases) {
        ArticleBase base;
        const int f = base.RegisterForum(c.code, c.forumName, c.number);
        Article& a = AddArticle(base, c.kind, f);
        // Set for every case though few echoes use them: the title appears in the OSL echo, the ID
        // in the profile's and the number 42 in the library entry's. The number in a message's
        // echo is the forum's, such as MES(12).
        SetText(a.title, "the title");
        SetText(a.id, "ABC01234");
        SetText(a.number, Num(42).c_str());
        EXPECT_EQ(base.CommandEcho(c.kind, 0), c.want) << c.name;
    }
}

TEST(CommandEcho, PositionsOutsideTheTableGiveNothing)
{
    ArticleBase base;
    AddArticle(base, 19, 0);
    // No forum was registered, so the MAIL in the echo comes from the entry that a new store
    // already has at index 0.
    EXPECT_EQ(base.CommandEcho(19, 0), "\r\n＞GO MAIL\r\n");
    EXPECT_EQ(base.CommandEcho(19, 1), "");
    EXPECT_EQ(base.CommandEcho(19, -1), "");
    base.At(0)->forumIndex = 999;   // a damaged index reads the first entry
    EXPECT_EQ(base.CommandEcho(19, 0), "\r\n＞GO MAIL\r\n");
}

// --- narrowing search ----------------------------------------------------------------

// A log of two articles: the first from byte 0, the second after it.
struct NarrowLog {
    std::string path;
    int firstLength = 0;
    // Writes the two articles one after the other to a temporary file. `firstLength` is the byte
    // count of the first and so also the offset of the second. An article's `length` is one less
    // than its byte count, which is why the tests subtract 1.
    NarrowLog()
    {
        const std::string first =
            "#0001/001 SIG message apple\r\n"
            "body line one\r\n"
            "second line with pear in it\r\n"
            "*** DELETED ***\r\n"
            "after the prompt: plum\r\n";
        const std::string second = "#0002/001 next article with cherry\r\n";
        firstLength = static_cast<int>(first.size());
        path = testing::WriteTempFile("narrow.log", first + second);
    }
};

TEST(NarrowBySearch, HitsBeforeAPromptLineAndOnlyInTheArticlesText)
{
    // Lines and columns count from 0. The values 7, 8 and 9 are the hit set before the search: a
    // miss filters the article out but leaves them standing, so they tell an untouched hit from
    // one that was reset.
    struct Case { const char* name; const char* pattern; uint8_t state; int line, column, length; };
    const Case cases[] = {
        {"first line is line 0", "apple", kStateShown, 0, 22, 5},
        {"a later line", "pear", kStateShown, 2, 17, 4},
        {"first hit wins", "line", kStateShown, 1, 5, 4},
        {"after a class-2 line: not seen", "plum", kStateFiltered, 7, 8, 9},
        {"the next article is not searched", "cherry", kStateFiltered, 7, 8, 9},
        {"nowhere", "banana", kStateFiltered, 7, 8, 9},
    };
    NarrowLog log;
    for (const Case& c : cases) {
        ArticleBase base;
        Article& a = AddArticle(base, 2);
        a.offset = 0;
        a.length = log.firstLength - 1;
        a.hitLine = 7;
        a.hitColumn = 8;
        a.hitLength = 9;
        base.NarrowBySearch(0, c.pattern, log.path);
        EXPECT_EQ(a.state, c.state) << c.name;
        EXPECT_EQ(a.hitLine, c.line) << c.name;
        EXPECT_EQ(a.hitColumn, c.column) << c.name;
        EXPECT_EQ(a.hitLength, c.length) << c.name;
        // The earlier hit is copied to the prevHit fields whether or not the pattern is found, so
        // these hold the old values in every case.
        EXPECT_EQ(a.prevHitLine, 7) << c.name;
        EXPECT_EQ(a.prevHitColumn, 8) << c.name;
        EXPECT_EQ(a.prevHitLength, 9) << c.name;
    }
}

TEST(NarrowBySearch, TheSecondArticleOfTheFile)
{
    NarrowLog log;
    ArticleBase base;
    Article& a = AddArticle(base, 2);
    a.offset = log.firstLength;
    // The second article is 36 bytes with its line end, and "cherry" starts at byte 28 of it. The
    // column counts from the article's own line, not from the start of the file.
    a.length = 36 - 1;
    // NarrowBySearch tests an article whatever its state and shows a filtered one again on a hit.
    // Leaving filtered articles alone is the work of NarrowShownArticles.
    a.state = kStateFiltered;
    base.NarrowBySearch(0, "cherry", log.path);
    EXPECT_EQ(a.state, kStateShown);
    EXPECT_EQ(a.hitLine, 0);
    EXPECT_EQ(a.hitColumn, 28);
}

TEST(NarrowBySearch, AnUnreadableLogFiltersTheArticleOut)
{
    std::vector<std::string> shown;
    SetMessageSink([&shown](const std::string& text, const std::string&) { shown.push_back(text); });
    ArticleBase base;
    Article& a = AddArticle(base, 2);
    a.length = 10;
    base.NarrowBySearch(0, "x", "/no/such/log.txt");
    // The sink holds a reference to the local `shown`, so it has to be removed before this test
    // returns; a later message would otherwise write to a vector that is gone.
    SetMessageSink(nullptr);
    EXPECT_EQ(a.state, kStateFiltered);
    EXPECT_EQ(shown.size(), 1u) << "the reader's message";
    base.NarrowBySearch(5, "x", "/no/such/log.txt");   // no article there: nothing happens
}

}  // namespace
TEST(NarrowShownArticles, TestsOnlyTheShownArticlesOfKnownFiles)
{
    NarrowLog log;
    ArticleBase base;
    const uint8_t states[] = {kStateShown, kStateShown, kStateFiltered, kStateNoticeHidden, kStateShown};
    const int files[] = {0, 0, 0, 0, 1};   // file 1 is not in the table
    for (int i = 0; i < 5; ++i) {
        Article& a = AddArticle(base, 2);
        a.offset = 0;
        a.length = log.firstLength - 1;
        a.state = states[i];
        a.fileIndex = files[i];
    }
    base.At(1)->offset = log.firstLength;   // the second article: no apple there
    base.At(1)->length = 36 - 1;
    // Only articles 0 and 1 are read: 0 has the apple and stays, 1 does not and is filtered out.
    // The result is 1 although two articles are still shown afterwards, since article 4 keeps its
    // state without being tested.
    EXPECT_EQ(NarrowShownArticles(base, base.Count(), "apple", {log.path}), 1);
    const std::vector<uint8_t> want = {kStateShown, kStateFiltered, kStateFiltered, kStateNoticeHidden, kStateShown};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(base.At(i)->state, want[static_cast<size_t>(i)]) << "article " << i;
    EXPECT_EQ(base.At(2)->hitLine, kNoHit) << "a filtered article is not tested again";
    EXPECT_EQ(base.At(4)->hitLine, kNoHit) << "nor one of a file outside the table";
}

}  // namespace miruka
