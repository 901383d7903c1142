#include "store/nifty_headers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/article_base.h"
#include "store/section_kind.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

// A fixed-column line: each text starts at its 1-based column, blanks in between, CR LF
// at the end.
std::string Place(std::initializer_list<std::pair<int, const char*>> pieces)
{
    std::string line;
    for (const auto& [column, text] : pieces) {
        if (line.size() < static_cast<size_t>(column - 1)) line.resize(static_cast<size_t>(column - 1), ' ');
        line.resize(static_cast<size_t>(column - 1));
        line += text;
    }
    return line + "\r\n";
}

// A store, the record being built and the lines handed to the functions under test.
class NiftyHeaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFixedToday(2026, 5, 3);
        InitArticle(article, 0, 0, 0, 0);
    }
    void TearDown() override { SetFixedToday(0, 0, 0); }

    ParseLine& On(const std::string& text, bool withArticle = true)
    {
        lines.push_back(std::make_unique<std::string>(text));
        std::string& s = *lines.back();
        parses.push_back(std::make_unique<ParseLine>(ParseLine{
            base, base.Context(), s.data(), static_cast<int>(s.size()), 0, 1, withArticle ? &article : nullptr}));
        return *parses.back();
    }

    ParserContext& ctx() { return base.Context(); }
    void NameConference(int number, const char* name, const char* code)
    {
        std::strcpy(base.Conference(number).name, name);
        std::strcpy(base.Conference(number).code, code);
    }
    const KindRules& Rules(int kind)
    {
        const KindRules* r = NiftyRulesFor(kind);
        EXPECT_NE(r, nullptr) << "kind " << kind;
        static const KindRules none{};
        return r != nullptr ? *r : none;
    }
    std::string ForumCode() const { return base.Forum(article.forumIndex)->code; }
    std::string ForumName() const { return base.Forum(article.forumIndex)->name; }
    int ForumNumber() const { return base.Forum(article.forumIndex)->number; }

    ArticleBase base;
    Article article{};
    std::vector<std::unique_ptr<std::string>> lines;
    std::vector<std::unique_ptr<ParseLine>> parses;
};

// --- start detectors ---------------------------------------------------------------

using Detector = int (*)(ParseLine&);

struct DetectCase {
    const char* name;
    Detector detect;
    std::string line;
    int want;
};

// Number/number, the ID, then a blank, the handle in 16 bytes, a blank and the subject.
const std::string kForumMessage = "00123/00120 GHC01234 山田太郎         Re:はじめまして\r\n";

const DetectCase kDetectCases[] = {
    {"mail, long form", DetectNiftyMail,
     Place({{2, "1"}, {5, "山田太郎"}, {23, "GHC01234"}, {41, "97/10/05"}, {50, "12:34"}}), 11},
    {"mail, long form, undelivered notice", DetectNiftyMail,
     Place({{2, "3"}, {5, "不達：xx"}, {41, "97/10/05"}, {50, "12:34"}}), 11},
    {"mail, short form", DetectNiftyMail, Place({{2, "2"}, {4, "#"}, {5, "鈴木"}, {23, "HAB00001"}, {33, "05/03"}, {39, "12:34"}}),
     11},
    {"mail needs a letter as the ID's first byte", DetectNiftyMail,
     Place({{2, "2"}, {5, "鈴木"}, {23, "12345678"}, {33, "05/03"}, {39, "12:34"}}), 0},
    {"mail needs a blank or # or F as byte 4", DetectNiftyMail,
     Place({{2, "2"}, {4, "x"}, {23, "HAB00001"}, {33, "05/03"}, {39, "12:34"}}), 0},
    {"forum message", DetectNiftyForumMessage, kForumMessage, 12},
    {"forum message, two blanks before the ID", DetectNiftyForumMessage,
     "00123/00120  GHC01234 山田太郎         Re:はじめまして\r\n", 12},
    {"forum message, ID starting with *", DetectNiftyForumMessage,
     "00123/00120 *HC01234 山田太郎         Re:はじめまして\r\n", 12},
    {"forum message, first blank too early", DetectNiftyForumMessage,
     "1/2 GHC01234 山田太郎         Re:はじめまして\r\n", 0},
    {"forum message, lower-case ID", DetectNiftyForumMessage,
     "00123/00120 ghc01234 山田太郎         Re:はじめまして\r\n", 0},
    {"forum message, too short after the ID", DetectNiftyForumMessage, "00123/00120 GHC01234  山田\r\n", 0},
    {"forum message, no blank at byte 26 or 27 of the ID text", DetectNiftyForumMessage,
     "00123/00120 GHC01234xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n", 0},
    {"HP message", DetectNiftyHpMessage, Place({{1, "001"}, {6, "[97/05/03 12:34]"}, {24, "GHC01234"}, {38, "題名"}}), 13},
    {"HP message needs its bracket", DetectNiftyHpMessage,
     Place({{1, "001"}, {6, "(97/05/03 12:34]"}, {24, "GHC01234"}}), 0},
    {"weekly notice", DetectNiftyWeeklyNotice, "今週のお知らせ    NEW\r\n", 14},
    {"weekly notice with fewer blanks", DetectNiftyWeeklyNotice, "今週のお知らせ  NEW\r\n", 0},
    {"library list heading", DetectNiftyLibraryList, "データライブラリ (1:データ一覧  )\r\n", 15},
    {"library list, LIB> prompt", DetectNiftyLibraryList, "lib>dir\r\n", 15},
    {"library list, LIB>GO is a forum move", DetectNiftyLibraryList, "LIB>go fmiru\r\n", 0},
    {"library list, search command", DetectNiftyLibraryList, "＞SEA mikan\r\n", 15},
    {"library list, not with OFF", DetectNiftyLibraryList, "LIB>off\r\n", 0},
    {"library list, not with bye", DetectNiftyLibraryList, "LIB>Bye\r\n", 0},
    {"BBS message", DetectNiftyBbsMessage, Place({{3, "1"}, {7, "ABC01234"}, {18, "5/03"}, {31, "題名"}}), 16},
    {"BBS message, two-digit month", DetectNiftyBbsMessage, Place({{1, "123"}, {7, "ABC01234"}, {17, "12/03"}, {31, "題名"}}),
     16},
    {"BBS message needs upper-case letters", DetectNiftyBbsMessage,
     Place({{3, "1"}, {7, "AbC01234"}, {18, "5/03"}, {31, "題名"}}), 0},
    {"library data entry", DetectNiftyLibraryEntry, "データ名：MIRUKA.LZH\r\n", 17},
    {"library data entry not indented", DetectNiftyLibraryEntry, " データ名：MIRUKA.LZH\r\n", 0},
    {"profile", DetectNiftyProfile, "＞prof GHC01234\r\n", 18},
    {"profile, upper case", DetectNiftyProfile, "＞PROF GHC01234\r\n", 18},
    {"profile needs the blank", DetectNiftyProfile, "＞profile\r\n", 0},
    {"forum entry", DetectNiftyForumEntry, "＞go fmiru\r\n", 19},
    {"forum entry after a prompt", DetectNiftyForumEntry, "FORUM>GO GMIRU\r\n", 19},
    {"forum entry, go ms", DetectNiftyForumEntry, "＞go msmiru\r\n", 19},
    {"forum entry, go m alone is no forum", DetectNiftyForumEntry, "＞go mail\r\n", 0},
    {"forum entry, gateway", DetectNiftyForumEntry, "＞go gateway\r\n", 0},
    {"forum entry, FIND", DetectNiftyForumEntry, "＞go find fmiru\r\n", 0},
    {"forum entry, FINANCE", DetectNiftyForumEntry, "＞GO FINANCE\r\n", 0},
    {"corner notices, mes", DetectNiftyCornerNotices, "＞mes\r\n", 20},
    {"corner notices, LIB with argument", DetectNiftyCornerNotices, "＞LIB 3\r\n", 20},
    {"corner notices, mes1 is no command", DetectNiftyCornerNotices, "＞mes1\r\n", 0},
    {"conference table of contents", DetectNiftyConferenceToc, "番号　発言 (未読)  会議室名\r\n", 22},
    {"library table of contents", DetectNiftyLibraryToc, "番号　総数　登録済  ライブラリ名\r\n", 23},
    {"notice", DetectNiftyNotice, Place({{4, "1"}, {7, "97/05/03"}, {19, "お知らせの題名"}}), 24},
    {"notice, three-digit number", DetectNiftyNotice, Place({{2, "123"}, {7, "97/05/03"}, {19, "題名"}}), 24},
    {"notice needs three blanks after the date", DetectNiftyNotice, "   1  97/05/03  題名\r\n", 0},
    {"notice needs a title", DetectNiftyNotice, "   1  97/05/03     \r\n", 0},
    {"notice needs a two-digit day", DetectNiftyNotice, "   1  97/05/3    題名\r\n", 0},
};

TEST_F(NiftyHeaders, StartDetectors)
{
    for (const DetectCase& c : kDetectCases) EXPECT_EQ(c.detect(On(c.line)), c.want) << c.name;
}

// --- kind 11: mail -----------------------------------------------------------------

TEST_F(NiftyHeaders, MailLongFormTakesDateTimeAndASyntheticNumber)
{
    const std::string start =
        Place({{2, "1"}, {5, "山田太郎"}, {23, "GHC01234"}, {41, "97/05/03"}, {50, " 9:07"}});
    Rules(11).start(On(start));
    EXPECT_STREQ(article.id, "GHC01234");
    EXPECT_STREQ(article.date, "97/05/03");
    EXPECT_STREQ(article.time, "09:07");
    // month 05, day 03, hour " 9", minute 07, then the ID's 7th and 8th bytes.
    EXPECT_STREQ(article.number, "503090734");
    EXPECT_STREQ(ctx().sender, "山田太郎");
    EXPECT_FALSE(ctx().senderPending);

    EXPECT_EQ(Rules(11).headerTest1(On("本文です\r\n")), 0) << "no subject: the article before goes on";
    const std::string subject = Place({{5, "題名："}, {11, "Re:12 お元気ですか"}});
    ASSERT_EQ(Rules(11).headerTest1(On(subject)), 1);
    Rules(11).step1(On(subject));
    EXPECT_STREQ(article.handle, "山田太郎");
    EXPECT_EQ(std::string(article.title), std::string("Re:12 お元気ですか") + std::string(22, ' ') + "  山田太郎");
    EXPECT_EQ(ForumCode(), "MAIL");
    EXPECT_EQ(ForumName(), "電子メール");
    EXPECT_STREQ(article.parentNumber, "       12");

    ctx().headerOpen = true;
    EXPECT_EQ(Rules(11).headerTest2(On("本文\r\n")), 0);
    EXPECT_FALSE(ctx().headerOpen);
    EXPECT_TRUE(ctx().bodyOpen);
}

TEST_F(NiftyHeaders, MailOfOctoberToDecemberKeepsANineCharacterNumberThatSortsLast)
{
    struct Case { const char* date; const char* want; };
    const Case cases[] = {{"97/09/30", "930235999"}, {"97/10/01", "A01235999"}, {"97/12/31", "C31235999"}};
    for (const Case& c : cases) {
        Rules(11).start(On(Place({{2, "1"}, {5, "x"}, {23, "GHC01299"}, {41, c.date}, {50, "23:59"}})));
        EXPECT_STREQ(article.number, c.want) << c.date;
    }
    EXPECT_LT(std::strcmp("930235999", "A01235999"), 0);
}

TEST_F(NiftyHeaders, MailShortFormDatesWithTodaysYearAndInetGateWaitsForFrom)
{
    Rules(11).start(On(Place({{2, "2"}, {5, "INET GATE"}, {23, "HAB00001"}, {33, "05/03"}, {39, "12:34"}})));
    EXPECT_STREQ(article.date, "26/05/03");
    EXPECT_STREQ(article.time, "");
    EXPECT_STREQ(article.number, "       1") << "the short form has no number";
    EXPECT_TRUE(ctx().senderPending);
}

// --- kind 12: forum message --------------------------------------------------------

TEST_F(NiftyHeaders, ForumMessageWithAKnownConference)
{
    NameConference(12, "雑談会議室", "FMIRU");
    Rules(12).start(On(kForumMessage));
    EXPECT_STREQ(article.number, "    00123");
    EXPECT_STREQ(article.id, "GHC01234");
    EXPECT_STREQ(article.handle, "山田太郎");
    EXPECT_EQ(std::string(article.title), "Re:はじめまして" + std::string(25, ' ') + "  山田太郎");

    EXPECT_EQ(Rules(12).headerTest1(On("本文です\r\n")), 0);
    const std::string dateLine = "(12)   97/05/03  9:05  00120へのコメント\r\n";
    ctx().headerOpen = true;
    ASSERT_EQ(Rules(12).headerTest1(On(dateLine)), 1);
    Rules(12).step1(On(dateLine));
    EXPECT_FALSE(ctx().headerOpen);
    EXPECT_TRUE(ctx().bodyOpen);
    EXPECT_STREQ(article.date, "97/05/03");
    EXPECT_STREQ(article.time, "09:05");
    EXPECT_STREQ(article.parentNumber, "    00120");
    EXPECT_EQ(ForumCode(), "FMIRU");
    EXPECT_EQ(ForumName(), "雑談会議室");
    EXPECT_EQ(ForumNumber(), 12);
}

TEST_F(NiftyHeaders, ForumMessageOfAnUnnamedConferenceIsFiledUnderTemp)
{
    Rules(12).step1(On("( 7)   97/05/03 12:00\r\n"));
    EXPECT_EQ(ForumCode(), "Temp");
    EXPECT_EQ(ForumName(), "会議室 7");
    EXPECT_EQ(ForumNumber(), 7);
    EXPECT_STREQ(article.parentNumber, "");
    Rules(12).step1(On("(45)   97/05/03 12:00\r\n"));
    EXPECT_EQ(ForumName(), "会議室29") << "numbers above 29 share entry 29";
}

TEST_F(NiftyHeaders, ForumMessageSubjectLosesTheHandlesOverlappingByteAndLeadingMarks)
{
    Rules(12).start(On("00001/00001 GHC01234 ABCDEFGHIJKLMNOP @@題名です\r\n"));
    EXPECT_STREQ(article.handle, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(std::string(article.title).substr(0, 8), "題名です");
}

// --- kind 13: HP message -----------------------------------------------------------

TEST_F(NiftyHeaders, HpMessageIsReadFromTheKeptStartLine)
{
    const std::string start =
        Place({{1, "001"}, {6, "[97/05/03  8:15]"}, {24, "GHC01234"}, {38, "Re:#000 ホームパーティの話"}});
    ASSERT_EQ(DetectNiftyHpMessage(On(start)), 13);
    Rules(13).start(On(start));
    EXPECT_EQ(Rules(13).headerTest1(On("HP>read\r\n")), 0);
    EXPECT_FALSE(ctx().headerOpen);

    std::strcpy(ctx().hpName, "ＭＩＲＵＫＡの部屋");
    ASSERT_EQ(Rules(13).headerTest1(On("本文\r\n")), 1);
    Rules(13).step1(On("本文\r\n"));
    EXPECT_STREQ(article.number, "      001");
    EXPECT_STREQ(article.date, "97/05/03");
    EXPECT_STREQ(article.time, "08:15");
    EXPECT_STREQ(article.id, "GHC01234");
    EXPECT_STREQ(article.title, "Re:#000 ホームパーティの話");
    EXPECT_STREQ(article.parentNumber, "      000");
    EXPECT_EQ(ForumCode(), "NifHP");
    EXPECT_EQ(ForumName(), "ＭＩＲＵＫＡの部屋");
    EXPECT_TRUE(ctx().bodyOpen);
}

// --- kinds 14, 18, 24: one-line headers ------------------------------------------

TEST_F(NiftyHeaders, OneLineHeaders)
{
    Rules(14).start(On("今週のお知らせ    NEW\r\n"));
    EXPECT_STREQ(article.title, "今週のお知らせ");
    EXPECT_STREQ(article.id, "NIFTY   ");
    EXPECT_STREQ(article.date, "26/05/03");
    EXPECT_EQ(ForumName(), "お知らせ一覧");
    EXPECT_TRUE(ctx().bodyOpen);

    Rules(18).start(On("＞prof GHX\bC01234\r\n"));
    EXPECT_STREQ(article.title, "GHC01234");
    EXPECT_STREQ(article.id, "GHC01234");
    EXPECT_EQ(ForumCode(), "NIFTY");
    EXPECT_EQ(ForumName(), "ﾌﾟﾛﾌｨｰﾙ ");

    const std::string notice = Place({{4, "1"}, {7, "97/05/03"}, {19, "メンテナンスのお知らせ"}});
    Rules(24).start(On(notice));
    EXPECT_STREQ(article.number, "        1");
    EXPECT_STREQ(article.date, "97/05/03");
    EXPECT_STREQ(article.title, "メンテナンスのお知らせ");
    EXPECT_EQ(ForumName(), "お知らせ");
    EXPECT_EQ(Rules(24).headerTest1(On(notice)), 0) << "a further notice line is skipped";
    EXPECT_EQ(Rules(24).headerTest1(On("本文\r\n")), 1);
}

// --- kind 15: library list ---------------------------------------------------------

TEST_F(NiftyHeaders, LibraryListAnswers)
{
    struct Case { const char* name; const char* line; int want; };
    const Case cases[] = {
        {"go command", "＞GO FMIRU\r\n", kStartsAnother},
        {"list heading", "番号  ID       登録日  サイズ  データ名\r\n", kHeaderLine},
        {"LIB: line", "lib:1\r\n", kHeaderLine},
        {"data entry", "データ名：A.LZH\r\n", kStartsAnother},
        {"another list start", "LIB>dir\r\n", kStartsHere},
        {"logging off", "＞OFF\r\n", kDrop},
        {"a prompt", "番号またはコマンド\r\n", kDrop},
        {"anything else", "しばらくお待ちください\r\n", kNotThisKind},
    };
    for (const Case& c : cases) {
        ctx().headerOpen = true;
        EXPECT_EQ(Rules(15).headerTest1(On(c.line)), c.want) << c.name;
        EXPECT_TRUE(ctx().headerOpen) << c.name;
    }
    ctx().headerOpen = true;
    EXPECT_EQ(Rules(15).headerTest1(On("処理 (1:ダウンロード)\r\n")), 0);
    EXPECT_FALSE(ctx().headerOpen) << "the processing menu closes the header";
    EXPECT_EQ(Rules(15).headerTest1(On("＞12\r\n")), 0);
    EXPECT_EQ(ctx().niftyNumber, 12) << "a number typed in the list is remembered";
}

TEST_F(NiftyHeaders, LibraryListHeadingNamesTheForum)
{
    Rules(15).step1(On("番号  ID       登録日\r\n"));
    EXPECT_STREQ(article.title, "NIFTY データライブラリLIST");
    EXPECT_STREQ(article.id, "NIFTY");
    EXPECT_EQ(ForumName(), "LIB 一覧");

    std::strcpy(ctx().forumCode, "FMIRU");
    Rules(15).step1(On("番号  ID       登録日\r\n"));
    EXPECT_STREQ(article.title, "FMIRU データライブラリLIST");
    EXPECT_EQ(ForumCode(), "FMIRU");
    EXPECT_EQ(Rules(15).headerTest2(On("  1 GHC01234 97/05/03  A.LZH\r\n")), 1);
    EXPECT_TRUE(ctx().bodyOpen);
}

// --- kind 16: BBS --------------------------------------------------------------------

TEST_F(NiftyHeaders, BbsMessage)
{
    const std::string start = Place({{3, "7"}, {7, "ABC01234"}, {18, "5/ 3"}, {31, "売ります"}});
    Rules(16).start(On(start));
    EXPECT_STREQ(article.number, "        7");
    EXPECT_STREQ(article.id, "ABC01234");
    EXPECT_STREQ(article.date, "26/05/03");
    EXPECT_STREQ(article.title, "売ります");

    EXPECT_EQ(Rules(16).headerTest1(On("more>\r\n")), 0);
    EXPECT_EQ(Rules(16).headerTest1(On(Place({{3, "8"}, {7, "ABC01234"}, {18, "5/03"}, {31, "買います"}}))), 0)
        << "the next title of a list";
    EXPECT_EQ(Rules(16).headerTest1(On("検索キー：パソコン\r\n")), 1);
    Rules(16).step1(On("検索キー：パソコン\r\n"));
    EXPECT_EQ(ForumCode(), "NifBBS");
    EXPECT_EQ(ForumName(), "パソコン");
    Rules(16).step1(On("本文\r\n"));
    EXPECT_EQ(ForumName(), "NiftyBBS");
}

// --- kind 17: library data entry ------------------------------------------------------

TEST_F(NiftyHeaders, LibraryEntryTakesTheTypedNumberOnce)
{
    DetectNiftyNumberInput(On("＞37\r\n"));
    EXPECT_EQ(ctx().niftyNumber, 37);
    DetectNiftyNumberInput(On("＞1,2\r\n"));
    EXPECT_EQ(ctx().niftyNumber, 37) << "a list of numbers is no number";

    std::strcpy(ctx().forumCode, "FMIRU");
    const KindRules& r = Rules(17);
    r.start(On("データ名：MIRUKA 2.3 本体\r\n"));
    EXPECT_STREQ(article.title, "MIRUKA 2.3 本体");
    EXPECT_STREQ(article.number, "       37");
    EXPECT_EQ(ctx().niftyNumber, 1);

    EXPECT_EQ(r.headerTest1(On("　　　ID：GHC01234\r\n")), 1);
    r.step1(On("　　　ID：GHC01234\r\n"));
    EXPECT_STREQ(article.id, "GHC01234");
    EXPECT_EQ(r.headerTest2(On("サイズ：1234\r\n")), 0);
    EXPECT_EQ(r.headerTest2(On("登録日付：97/05/03\r\n")), 1);
    r.step2(On("登録日付：97/05/03\r\n"));
    EXPECT_STREQ(article.date, "97/05/03");
    EXPECT_EQ(r.headerTest3(On("    属性：LZH\r\n")), 1);
    EXPECT_EQ(r.headerTest3(On("　　属性：LZH\r\n")), 1);
    r.step3(On("　　属性：LZH\r\n"));
    EXPECT_EQ(ForumCode(), "FMIRU");
    EXPECT_EQ(ForumName(), "LIB ﾃﾞｰﾀ");

    r.start(On("データ名：NEXT.LZH\r\n"));
    EXPECT_STREQ(article.number, "        1");
    ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest1(On("本文\r\n")), 0);
    EXPECT_FALSE(ctx().headerOpen);
}

// --- kind 19: forum entry ------------------------------------------------------------

TEST_F(NiftyHeaders, ForumEntryRemembersTheCodeAndReadsTheTitleLine)
{
    ASSERT_EQ(DetectNiftyForumEntry(On("＞go fmiru \r\n")), 19);
    EXPECT_STREQ(ctx().forumCode, "FMIRU");
    DetectNiftyForumEntry(On("＞go flongforumname\r\n"));
    EXPECT_STREQ(ctx().forumCode, "FLONGFOR") << "at most 8 bytes";

    const KindRules& r = Rules(19);
    ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest1(On("ようこそ\r\n")), 1);
    EXPECT_EQ(r.headerTest1(On("◆番号又はコマンドを入力してください\r\n")), 0);
    EXPECT_FALSE(ctx().headerOpen);

    EXPECT_EQ(r.headerTest2(On("ようこそ\r\n")), 0);
    ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest2(On("＞mes\r\n")), 0);
    EXPECT_TRUE(ctx().bodyOpen) << "a command typed before the title line ends the header";
    ctx().bodyOpen = false;
    const std::string title = "＜ミルカフォーラム＞ GO FMIRU\r\n";
    ASSERT_EQ(r.headerTest2(On(title)), 1);
    r.step2(On(title));
    EXPECT_STREQ(article.title, "ミルカフォーラム");
    EXPECT_STREQ(article.id, "FMIRU");
    EXPECT_STREQ(ctx().forumCode, "FMIRU");
    EXPECT_EQ(ForumName(), "会議室お知らせ");
    EXPECT_STREQ(article.date, "26/05/03");
    EXPECT_TRUE(ctx().bodyOpen);
}

// --- kind 20: corner notices ---------------------------------------------------------

TEST_F(NiftyHeaders, CornerNoticesTitleFollowsTheCommand)
{
    std::strcpy(ctx().forumCode, "FMIRU");
    const KindRules& r = Rules(20);
    struct Case { const char* command; const char* title; const char* forum; };
    const Case cases[] = {{"＞mes\r\n", "FMIRU 会議室お知らせ", "MESお知らせ"},
                          {"＞lib\r\n", "FMIRU ライブラリお知らせ", "LIBお知らせ"}};
    for (const Case& c : cases) {
        ASSERT_EQ(DetectNiftyCornerNotices(On(c.command)), 20);
        EXPECT_EQ(r.headerTest1(On("番号　発言 (未読)\r\n")), kStartsAnother);
        EXPECT_EQ(r.headerTest1(On("電子会議 (1:発言を読む)\r\n")), kStartsAnother);
        ASSERT_EQ(r.headerTest1(On("お知らせ\r\n")), kHeaderLine);
        r.step1(On("お知らせ\r\n"));
        EXPECT_STREQ(article.title, c.title);
        EXPECT_EQ(ForumName(), c.forum);
        EXPECT_STREQ(article.id, "FMIRU");
        EXPECT_EQ(ctx().niftyStep, 0);
    }
    ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest1(On("＞2\r\n")), kNotThisKind);
    EXPECT_FALSE(ctx().headerOpen) << "a typed command closes the header";
}

// --- kinds 22, 23: tables of contents ----------------------------------------------

TEST_F(NiftyHeaders, ConferenceTableNamesTheConferences)
{
    std::strcpy(ctx().forumCode, "FMIRU");
    ASSERT_EQ(DetectNiftyConferenceToc(On("番号　発言 (未読)\r\n")), 22);
    const KindRules& r = Rules(22);
    const std::string row3 = Place({{2, "3"}, {6, "120"}, {12, "(   5)"}, {21, "97/05/03"}, {29, "雑談の部屋"}});
    const std::string row4 = Place({{2, "4"}, {10, "0"}, {12, "(   0)"}, {29, "質問箱"}});
    ASSERT_EQ(r.headerTest1(On(row3)), kHeaderLine);
    r.step1(On(row3));
    EXPECT_STREQ(base.Conference(3).name, "雑談の部屋");
    EXPECT_STREQ(base.Conference(3).code, "FMIRU");
    EXPECT_STREQ(article.title, "FMIRU 会議室目次");
    EXPECT_EQ(ForumName(), "会議室目次");

    std::strcpy(article.title, "unchanged");
    ASSERT_EQ(r.headerTest1(On(row4)), kHeaderLine);
    r.step1(On(row4));
    EXPECT_STREQ(base.Conference(4).name, "質問箱");
    EXPECT_STREQ(article.title, "unchanged") << "only the first row fills the article";

    EXPECT_EQ(r.headerTest1(On("＞3\r\n")), kBody);
    EXPECT_EQ(r.headerTest1(On("- FMIRU  MES( 3):雑談          -\r\n")), kStartsAnother);
    EXPECT_EQ(r.headerTest1(On("ほかの行\r\n")), kNotThisKind);
}

TEST_F(NiftyHeaders, LibraryTable)
{
    std::strcpy(ctx().forumCode, "FMIRU");
    const KindRules& r = Rules(23);
    const std::string row = Place({{4, "1"}, {7, "120"}, {13, "(   5)"}, {21, "97/05/03"}, {30, "ツール"}});
    ASSERT_EQ(r.headerTest1(On(row)), kHeaderLine);
    r.step1(On(row));
    EXPECT_STREQ(article.title, "FMIRU ライブラリ目次");
    EXPECT_STREQ(article.id, "FMIRU");
    EXPECT_EQ(ForumName(), "ライブラリ目次");
    EXPECT_EQ(r.headerTest1(On("＞go fmiru\r\n")), kStartsAnother);
    EXPECT_EQ(r.headerTest1(On("＞1\r\n")), kBody);
}

// --- context detectors -----------------------------------------------------------------

TEST_F(NiftyHeaders, ConferenceHeaderLines)
{
    struct Case { const char* name; const char* line; int number; const char* conference; const char* code; const char* remembered; };
    const Case cases[] = {
        {"as the extract writer writes it", "- FMIRU  MES( 3):雑談の部屋          -\r\n", 3, "雑談の部屋", "FMIRU", "FMIRU"},
        {"without a code", "- MES(05):質問箱          -\r\n", 5, "質問箱", "FMIRU", "FMIRU"},
        {"after the prompt", "＞- GMIRU  MES(12):ゲーム          -\r\n", 12, "ゲーム", "GMIRU", "GMIRU"},
        {"leading blank", "-  MES(07):七番          -\r\n", 7, "七番", "FMIRU", "FMIRU"},
        {"a code that is no forum", "- XYZ  MES( 8):八番          -\r\n", 8, "八番", "FMIRU", "XYZ"},
        {"number above 29", "- FMIRU  MES(45):遠い部屋          -\r\n", 29, "遠い部屋", "FMIRU", "FMIRU"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordNiftyConferenceNames(On(c.line)), 0) << c.name;
        EXPECT_STREQ(base.Conference(c.number).name, c.conference) << c.name;
        EXPECT_STREQ(base.Conference(c.number).code, c.code) << c.name;
        EXPECT_STREQ(ctx().forumCode, c.remembered) << c.name;
    }
}

TEST_F(NiftyHeaders, ConferenceListLines)
{
    std::strcpy(ctx().forumCode, "SMIRU");
    RecordNiftyConferenceNames(On("－会議室 3  雑談の部屋            発言数  120  未読    5\r\n"));
    EXPECT_STREQ(base.Conference(3).name, "雑談の部屋");
    EXPECT_STREQ(base.Conference(3).code, "SMIRU");
    RecordNiftyConferenceNames(On("－会議室12  質問箱\r\n"));
    EXPECT_STREQ(base.Conference(12).name, "質問箱");
}

TEST_F(NiftyHeaders, HpNameComesAfterTheColonPrompt)
{
    const char* session[] = {"ID  < HP >\r\n", "：HP01234\r\n", "：\r\n", "ＭＩＲＵＫＡの部屋\r\n", "本文\r\n"};
    for (const char* line : session) EXPECT_EQ(RecordNiftyHpName(On(line)), 0);
    EXPECT_STREQ(ctx().hpName, "ＭＩＲＵＫＡの部屋");
    EXPECT_EQ(ctx().niftyStep, 0);

    const char* listing[] = {"HP>rea\r\n", "あいう：\r\n", "HP>\r\n", "番号　発言\r\n", "次の行\r\n"};
    for (const char* line : listing) RecordNiftyHpName(On(line));
    EXPECT_STREQ(ctx().hpName, "ＭＩＲＵＫＡの部屋") << "a table heading is no name";
}

// --- what the extract writer puts before an article ---------------------------------

// Splits a text into lines that keep their CR LF.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t lf; (lf = text.find('\n', from)) != std::string::npos; from = lf + 1)
        out.push_back(text.substr(from, lf + 1 - from));
    return out;
}

TEST_F(NiftyHeaders, ExtractHeadersNameTheForumAgainWhenReloaded)
{
    ArticleBase written;
    auto add = [&written](int kind, const char* code, const char* name, int number) {
        const int n = written.Count();
        written.Slot(n) = new Article{};
        InitArticle(*written.Slot(n), kind, static_cast<uint32_t>(n), 0, 0);
        written.Slot(n)->forumIndex = written.RegisterForum(code, name, number);
        std::strcpy(written.Slot(n)->number, "       37");
        written.SetCount(n + 1);
        return n;
    };
    for (const std::string& line : LinesOf(written.CommandEcho(12, add(12, "GMIRU", "ゲームの部屋", 9))))
        RecordNiftyConferenceNames(On(line));
    EXPECT_STREQ(base.Conference(9).name, "ゲームの部屋");
    EXPECT_STREQ(base.Conference(9).code, "GMIRU");

    for (const std::string& line : LinesOf(written.CommandEcho(13, add(13, "NifHP", "ＭＩＲＵＫＡの部屋", 0))))
        RecordNiftyHpName(On(line));
    EXPECT_STREQ(ctx().hpName, "ＭＩＲＵＫＡの部屋");

    for (const std::string& line : LinesOf(written.CommandEcho(17, add(17, "FMIRU", "LIB ﾃﾞｰﾀ", 0)))) {
        DetectNiftyForumEntry(On(line));
        DetectNiftyNumberInput(On(line));
    }
    EXPECT_STREQ(ctx().forumCode, "FMIRU");
    EXPECT_EQ(ctx().niftyNumber, 37);
}

// --- robustness --------------------------------------------------------------------------

// Every detector, test and recogniser on every prefix of lines that reach far into
// the columns, with and without a record: nothing reads past the line (the sanitizer
// build checks) and every field stays terminated inside its size.
TEST_F(NiftyHeaders, ShortAndLongLinesStayInsideTheirFields)
{
    const std::string longText(160, 'W');
    const std::vector<std::string> samples = {
        Place({{2, "1"}, {5, "山田太郎山田太郎山田太郎"}, {23, "GHC01234"}, {41, "97/12/05"}, {50, "12:34"}, {56, longText.c_str()}}),
        "00123456789012/00120 GHC01234567890123456789  山田太郎山田太郎山田太郎 " + longText + "\r\n",
        "(12)   97/05/03 12:34  0012012345678901234へのコメント" + longText + "\r\n",
        Place({{1, "001"}, {6, "[97/05/03 12:34]"}, {24, "GHC01234"}, {38, longText.c_str()}}),
        Place({{3, "1"}, {7, "ABC01234"}, {18, "5/03"}, {31, longText.c_str()}}),
        "検索キー：" + longText + "\r\n",
        "データ名：" + longText + "\r\n",
        "＞prof " + longText + "\r\n",
        "＞go f" + longText + "\r\n",
        "＜" + longText + "＞ GO " + longText + "\r\n",
        "- " + longText + "  MES(99):" + longText + "\r\n",
        "－会議室99 " + longText + " 発言数 1 2 3\r\n",
        Place({{2, "3"}, {10, "0"}, {12, "(  5)"}, {29, longText.c_str()}}),
        Place({{4, "1"}, {7, "97/05/03"}, {19, longText.c_str()}}),
        "＞99999999999999999999\r\n",
    };
    std::vector<Detector> detectors = {DetectNiftyNotice, DetectNiftyForumEntry, DetectNiftyLibraryList,
                                       DetectNiftyForumMessage, DetectNiftyLibraryEntry, DetectNiftyConferenceToc,
                                       DetectNiftyLibraryToc, DetectNiftyProfile, DetectNiftyCornerNotices,
                                       DetectNiftyNumberInput, DetectNiftyMail, DetectNiftyHpMessage,
                                       DetectNiftyWeeklyNotice, DetectNiftyBbsMessage, RecordNiftyHpName,
                                       RecordNiftyConferenceNames};
    const int kinds[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24};
    for (const std::string& sample : samples) {
        for (size_t cut = 0; cut <= sample.size(); ++cut) {
            const std::string line = sample.substr(0, cut);
            for (bool withArticle : {true, false}) {
                for (Detector d : detectors) d(On(line, withArticle));
                for (int kind : kinds) {
                    const KindRules& r = Rules(kind);
                    for (auto f : {r.start, r.step1, r.step2, r.step3})
                        if (f != nullptr) f(On(line, withArticle));
                    for (auto t : {r.headerTest1, r.headerTest2, r.headerTest3})
                        if (t != nullptr) t(On(line, withArticle));
                }
            }
            ASSERT_LE(std::strlen(article.number), 9u);
            ASSERT_LE(std::strlen(article.parentNumber), 9u);
            ASSERT_LE(std::strlen(article.id), 8u);
            ASSERT_LE(std::strlen(article.handle), 18u);
            ASSERT_LE(std::strlen(article.date), 8u);
            ASSERT_LE(std::strlen(article.time), 5u);
            ASSERT_LE(std::strlen(article.title), 80u);
            ASSERT_LE(std::strlen(ctx().forumCode), 15u);
            ASSERT_LE(std::strlen(ctx().hpName), 51u);
            lines.clear();
            parses.clear();
        }
    }
    for (int i = 0; i < base.ForumCount(); ++i) {
        EXPECT_LE(std::strlen(base.Forum(i)->code), 15u);
        EXPECT_LE(std::strlen(base.Forum(i)->name), 51u);
    }
}

}  // namespace
}  // namespace miruka
