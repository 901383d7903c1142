/*
 * Checks how lines of a NIFTY log are recognised and turned into article headers. A detector looks
 * at one line and answers with the article kind it starts, or 0; the rules of that kind then fill
 * the article through start and up to three pairs of a header test and a step. Detectors, tests
 * and steps share a context that remembers the forum code, a typed number, the HP name and whether
 * header or body is open. What one line leaves there decides how later ones are read, so the order
 * of calls inside a test matters. Texts are compared and cut by bytes, two for a full-width
 * character.
 */
#include "store/nifty_headers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "store/section_kind.h"
#include "store/text_utils.h"
#include "tests/store/parse_line_fixture.h"

namespace miruka {
namespace {

// The date given here acts as today: headers that carry no year or no date at all are expected to
// come out as 26/05/03 or with the year 26. Article and context live for a whole test, so a later
// case sees what an earlier one left.
class NiftyHeaders : public ParseLineFixture {
protected:
    NiftyHeaders() : ParseLineFixture(NiftyRulesFor, {2026, 5, 3}, FixtureRecord::kInitialised) {}

    // strcpy checks no size, so both texts must fit the fields of the conference entry.
    void NameConference(int number, const char* name, const char* code)
    {
        std::strcpy(base_.Conference(number).name, name);
        std::strcpy(base_.Conference(number).code, code);
    }
    std::string ForumCode() const { return Forum().code; }
    std::string ForumName() const { return Forum().name; }
    int ForumNumber() const { return Forum().number; }
};

// --- start detectors ---------------------------------------------------------------

using Detector = int (*)(ParseLine&);

// `want` is the article kind, or 0 when the line must be refused. `name` is printed on failure, as
// all cases run in one loop.
struct DetectCase {
    const char* name;
    Detector detect;
    std::string line;
    int want;
};

// Number/number, the ID, then a blank, the handle in 16 bytes, a blank and the subject.
const std::string kForumMessage = "00123/00120 GHC01234 山田太郎         Re:はじめまして\r\n";

// Many cases come in pairs that differ in one detail, to fix where a detector draws its border.
// "＞go msmiru" enters a forum but "＞go mail" does not; "＞mes" is a command but "＞mes1" is not;
// "LIB>dir" starts a library list while "LIB>go fmiru" is left to the forum entry detector. When a
// rule is loosened, the refused partner should be the case that fails.
const DetectCase kDetectCases[] = {
    {"mail, long form", DetectNiftyMail,
     AtColumns({{2, "1"}, {5, "山田太郎"}, {23, "GHC01234"}, {41, "97/10/05"}, {50, "12:34"}}), 11},
    {"mail, long form, undelivered notice", DetectNiftyMail,
     AtColumns({{2, "3"}, {5, "不達：xx"}, {41, "97/10/05"}, {50, "12:34"}}), 11},
    {"mail, short form", DetectNiftyMail, AtColumns({{2, "2"}, {4, "#"}, {5, "鈴木"}, {23, "HAB00001"}, {33, "05/03"}, {39, "12:34"}}),
     11},
    {"mail needs a letter as the ID's first byte", DetectNiftyMail,
     AtColumns({{2, "2"}, {5, "鈴木"}, {23, "12345678"}, {33, "05/03"}, {39, "12:34"}}), 0},
    {"mail needs a blank or # or F as byte 4", DetectNiftyMail,
     AtColumns({{2, "2"}, {4, "x"}, {23, "HAB00001"}, {33, "05/03"}, {39, "12:34"}}), 0},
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
    {"HP message", DetectNiftyHpMessage, AtColumns({{1, "001"}, {6, "[97/05/03 12:34]"}, {24, "GHC01234"}, {38, "題名"}}), 13},
    {"HP message needs its bracket", DetectNiftyHpMessage,
     AtColumns({{1, "001"}, {6, "(97/05/03 12:34]"}, {24, "GHC01234"}}), 0},
    {"weekly notice", DetectNiftyWeeklyNotice, "今週のお知らせ    NEW\r\n", 14},
    {"weekly notice with fewer blanks", DetectNiftyWeeklyNotice, "今週のお知らせ  NEW\r\n", 0},
    {"library list heading", DetectNiftyLibraryList, "データライブラリ (1:データ一覧  )\r\n", 15},
    {"library list, LIB> prompt", DetectNiftyLibraryList, "lib>dir\r\n", 15},
    {"library list, LIB>GO is a forum move", DetectNiftyLibraryList, "LIB>go fmiru\r\n", 0},
    {"library list, search command", DetectNiftyLibraryList, "＞SEA mikan\r\n", 15},
    {"library list, not with OFF", DetectNiftyLibraryList, "LIB>off\r\n", 0},
    {"library list, not with bye", DetectNiftyLibraryList, "LIB>Bye\r\n", 0},
    {"BBS message", DetectNiftyBbsMessage, AtColumns({{3, "1"}, {7, "ABC01234"}, {18, "5/03"}, {31, "題名"}}), 16},
    {"BBS message, two-digit month", DetectNiftyBbsMessage, AtColumns({{1, "123"}, {7, "ABC01234"}, {17, "12/03"}, {31, "題名"}}),
     16},
    {"BBS message needs upper-case letters", DetectNiftyBbsMessage,
     AtColumns({{3, "1"}, {7, "AbC01234"}, {18, "5/03"}, {31, "題名"}}), 0},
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
    {"notice", DetectNiftyNotice, AtColumns({{4, "1"}, {7, "97/05/03"}, {19, "お知らせの題名"}}), 24},
    {"notice, three-digit number", DetectNiftyNotice, AtColumns({{2, "123"}, {7, "97/05/03"}, {19, "題名"}}), 24},
    {"notice needs three blanks after the date", DetectNiftyNotice, "   1  97/05/03  題名\r\n", 0},
    {"notice needs a title", DetectNiftyNotice, "   1  97/05/03     \r\n", 0},
    {"notice needs a two-digit day", DetectNiftyNotice, "   1  97/05/3    題名\r\n", 0},
};

TEST_F(NiftyHeaders, StartDetectors)
{
    for (const DetectCase& c : kDetectCases) EXPECT_EQ(c.detect(Line(c.line)), c.want) << c.name;
}

// --- kind 11: mail -----------------------------------------------------------------

TEST_F(NiftyHeaders, MailLongFormTakesDateTimeAndASyntheticNumber)
{
    const std::string start =
        AtColumns({{2, "1"}, {5, "山田太郎"}, {23, "GHC01234"}, {41, "97/05/03"}, {50, " 9:07"}});
    Rules(11).start(Line(start));
    EXPECT_STREQ(article_.id, "GHC01234");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "09:07");
    // month 05, day 03, hour " 9", minute 07, then the ID's 7th and 8th bytes.
    EXPECT_STREQ(article_.number, "503090734");
    EXPECT_STREQ(Ctx().sender, "山田太郎");
    EXPECT_FALSE(Ctx().senderPending);

    EXPECT_EQ(Rules(11).headerTest1(Line("本文です\r\n")), 0) << "no subject: the article before goes on";
    const std::string subject = AtColumns({{5, "題名："}, {11, "Re:12 お元気ですか"}});
    ASSERT_EQ(Rules(11).headerTest1(Line(subject)), 1);
    // The title is the subject padded to 40 bytes, two blanks and the sender: "Re:12 お元気ですか" has 6
    // + 12 = 18 bytes, so 22 blanks follow. The number after "Re:" also becomes the parent number,
    // right-aligned in nine characters.
    Rules(11).step1(Line(subject));
    EXPECT_STREQ(article_.handle, "山田太郎");
    EXPECT_EQ(std::string(article_.title), std::string("Re:12 お元気ですか") + std::string(22, ' ') + "  山田太郎");
    EXPECT_EQ(ForumCode(), "MAIL");
    EXPECT_EQ(ForumName(), "電子メール");
    EXPECT_STREQ(article_.parentNumber, "       12");

    Ctx().headerOpen = true;
    // The answer is 0, yet the call has an effect: the test itself closes the header and opens the
    // body when body text arrives.
    EXPECT_EQ(Rules(11).headerTest2(Line("本文\r\n")), 0);
    EXPECT_FALSE(Ctx().headerOpen);
    EXPECT_TRUE(Ctx().bodyOpen);
}

TEST_F(NiftyHeaders, MailOfOctoberToDecemberKeepsANineCharacterNumberThatSortsLast)
{
    struct Case { const char* date; const char* want; };
    // The month has to fit one character, so 10, 11 and 12 become A, B and C. With day, hour,
    // minute and two bytes of the ID that makes 1 + 2 + 2 + 2 + 2 = 9. Letters come after digits
    // in byte order, which keeps October behind September.
    const Case cases[] = {{"97/09/30", "930235999"}, {"97/10/01", "A01235999"}, {"97/12/31", "C31235999"}};
    for (const Case& c : cases) {
        Rules(11).start(Line(AtColumns({{2, "1"}, {5, "x"}, {23, "GHC01299"}, {41, c.date}, {50, "23:59"}})));
        EXPECT_STREQ(article_.number, c.want) << c.date;
    }
    EXPECT_LT(std::strcmp("930235999", "A01235999"), 0);
}

TEST_F(NiftyHeaders, MailShortFormDatesWithTodaysYearAndInetGateWaitsForFrom)
{
    // This form shows month and day only, so the year is today's. The time stays empty although
    // the line contains 12:34.
    Rules(11).start(Line(AtColumns({{2, "2"}, {5, "INET GATE"}, {23, "HAB00001"}, {33, "05/03"}, {39, "12:34"}})));
    EXPECT_STREQ(article_.date, "26/05/03");
    EXPECT_STREQ(article_.time, "");
    EXPECT_STREQ(article_.number, "       1") << "the short form has no number";
    EXPECT_TRUE(Ctx().senderPending);
}

TEST_F(NiftyHeaders, GatewayMailWhoseBodyBeginsWithFromTakesItsSenderThere)
{
    struct Case {
        const char* sender;
        const char* handle;
        const char* name;
    };
    const Case cases[] = {
        {"INET GATE", "Taro Yamada", "taro@example.com"},
        {"山田太郎", "山田太郎", "山田太郎"},   // only a gateway mail waits for a sender
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        Ctx().senderPending = false;
        // The sender column decides whether the later From line counts. For "INET GATE" the name
        // in front of the brackets becomes the handle and the address goes into the title; for the
        // other sender the same From line changes nothing.
        Rules(11).start(Line(AtColumns({{2, "1"}, {5, c.sender}, {23, "INET0001"}, {41, "97/05/06"}, {50, "18:30"}})));
        Rules(11).step1(Line(AtColumns({{5, "題名："}, {11, "Hello"}})));
        Ctx().headerOpen = true;
        EXPECT_EQ(Rules(11).headerTest2(Line("From: Taro Yamada <taro@example.com>\r\n")), 0);
        EXPECT_TRUE(Ctx().bodyOpen);
        EXPECT_FALSE(Ctx().senderPending);
        EXPECT_STREQ(article_.handle, c.handle);
        EXPECT_EQ(std::string(article_.title), "Hello" + std::string(35, ' ') + "  " + c.name);
    }
}

// --- kind 12: forum message --------------------------------------------------------

TEST_F(NiftyHeaders, ForumMessageWithAKnownConference)
{
    // The date line brings only the number 12. Code and name of the forum come from this entry, so
    // it must be filled before step1 runs.
    NameConference(12, "雑談会議室", "FMIRU");
    Rules(12).start(Line(kForumMessage));
    EXPECT_STREQ(article_.number, "    00123");
    EXPECT_STREQ(article_.id, "GHC01234");
    EXPECT_STREQ(article_.handle, "山田太郎");
    EXPECT_EQ(std::string(article_.title), "Re:はじめまして" + std::string(25, ' ') + "  山田太郎");

    EXPECT_EQ(Rules(12).headerTest1(Line("本文です\r\n")), 0);
    const std::string dateLine = "(12)   97/05/03  9:05  00120へのコメント\r\n";
    Ctx().headerOpen = true;
    ASSERT_EQ(Rules(12).headerTest1(Line(dateLine)), 1);
    // step1 opens the body itself, because the date line is the last header line of this kind. The
    // hour is filled up to two digits, 9:05 to 09:05, while the parent number keeps its leading
    // zeros and is padded with blanks.
    Rules(12).step1(Line(dateLine));
    EXPECT_FALSE(Ctx().headerOpen);
    EXPECT_TRUE(Ctx().bodyOpen);
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "09:05");
    EXPECT_STREQ(article_.parentNumber, "    00120");
    EXPECT_EQ(ForumCode(), "FMIRU");
    EXPECT_EQ(ForumName(), "雑談会議室");
    EXPECT_EQ(ForumNumber(), 12);
}

TEST_F(NiftyHeaders, ForumMessageOfAnUnnamedConferenceIsFiledUnderTemp)
{
    // Without start, step1 has just the date line to work from. No comment remark follows the
    // time, so the parent number is empty.
    Rules(12).step1(Line("( 7)   97/05/03 12:00\r\n"));
    EXPECT_EQ(ForumCode(), "Temp");
    EXPECT_EQ(ForumName(), "会議室 7");
    EXPECT_EQ(ForumNumber(), 7);
    EXPECT_STREQ(article_.parentNumber, "");
    Rules(12).step1(Line("(45)   97/05/03 12:00\r\n"));
    EXPECT_EQ(ForumName(), "会議室29") << "numbers above 29 share entry 29";
}

TEST_F(NiftyHeaders, ForumMessageSubjectLosesTheHandlesOverlappingByteAndLeadingMarks)
{
    struct Case {
        const char* afterId;   // the text after "00001/00001 GHC01234"
        const char* handle;
        const char* subject;
    };
    // The second byte of 法, ①, 機 and the full-width blank is 0x40, the code of "@". Stripping
    // leading marks byte by byte from the wrong offset would eat half of such a character. The
    // first three must therefore survive whole, while the full-width blank, being a leading blank,
    // goes completely.
    const Case cases[] = {
        {" ABCDEFGHIJKLMNOP @@題名です", "ABCDEFGHIJKLMNOP", "題名です"},
        {" 山田太郎         法律の質問", "山田太郎", "法律の質問"},   // 法: second byte 0x40
        {" 山田太郎         ①番の件", "山田太郎", "①番の件"},
        {" 山田太郎         機械の話", "山田太郎", "機械の話"},
        {" 山田太郎         　全角空白の後", "山田太郎", "全角空白の後"},
        {" 山田太郎花子一二 題名", "山田太郎花子一二", "題名"},   // the handle's last character ends at column 17
        {" 山田太郎         A 一文字目", "山田太郎", "一文字目"},
    };
    for (const Case& c : cases) {
        Rules(12).start(Line(std::string("00001/00001 GHC01234") + c.afterId + "\r\n"));
        EXPECT_STREQ(article_.handle, c.handle) << c.afterId;
        const std::string title = article_.title;
        // The padding behind the subject supplies the blank that ends it here. This works because
        // no expected subject contains a single-byte blank, and the second byte of a double-byte
        // character is never 0x20.
        EXPECT_EQ(title.substr(0, title.find(' ')), c.subject) << c.afterId;
    }
}

// --- kind 13: HP message -----------------------------------------------------------

TEST_F(NiftyHeaders, HpMessageIsReadFromTheKeptStartLine)
{
    const std::string start =
        AtColumns({{1, "001"}, {6, "[97/05/03  8:15]"}, {24, "GHC01234"}, {38, "Re:#000 ホームパーティの話"}});
    ASSERT_EQ(DetectNiftyHpMessage(Line(start)), 13);
    Rules(13).start(Line(start));
    EXPECT_EQ(Rules(13).headerTest1(Line("HP>read\r\n")), 0);
    EXPECT_FALSE(Ctx().headerOpen);

    // The forum name of an HP message is taken from the context, where RecordNiftyHpName puts it
    // in a real log.
    std::strcpy(Ctx().hpName, "ＭＩＲＵＫＡの部屋");
    ASSERT_EQ(Rules(13).headerTest1(Line("本文\r\n")), 1);
    // The line passed in is plain body text; number, date, ID and title all come from the line
    // that start kept. Calling step1 without start first would leave it nothing to read.
    Rules(13).step1(Line("本文\r\n"));
    EXPECT_STREQ(article_.number, "      001");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "08:15");
    EXPECT_STREQ(article_.id, "GHC01234");
    EXPECT_STREQ(article_.title, "Re:#000 ホームパーティの話");
    EXPECT_STREQ(article_.parentNumber, "      000");
    EXPECT_EQ(ForumCode(), "NifHP");
    EXPECT_EQ(ForumName(), "ＭＩＲＵＫＡの部屋");
    EXPECT_TRUE(Ctx().bodyOpen);
}

// --- kinds 14, 18, 24: one-line headers ------------------------------------------

TEST_F(NiftyHeaders, OneLineHeaders)
{
    Rules(14).start(Line("今週のお知らせ    NEW\r\n"));
    EXPECT_STREQ(article_.title, "今週のお知らせ");
    EXPECT_STREQ(article_.id, "NIFTY   ");
    EXPECT_STREQ(article_.date, "26/05/03");
    EXPECT_EQ(ForumName(), "お知らせ一覧");
    EXPECT_TRUE(Ctx().bodyOpen);

    // The \b is a backspace typed at the prompt. It removes the X before it, so GHX, backspace,
    // C01234 reads as GHC01234.
    Rules(18).start(Line("＞prof GHX\bC01234\r\n"));
    EXPECT_STREQ(article_.title, "GHC01234");
    EXPECT_STREQ(article_.id, "GHC01234");
    EXPECT_EQ(ForumCode(), "NIFTY");
    EXPECT_EQ(ForumName(), "ﾌﾟﾛﾌｨｰﾙ ");

    const std::string notice = AtColumns({{4, "1"}, {7, "97/05/03"}, {19, "メンテナンスのお知らせ"}});
    Rules(24).start(Line(notice));
    EXPECT_STREQ(article_.number, "        1");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.title, "メンテナンスのお知らせ");
    EXPECT_EQ(ForumName(), "お知らせ");
    EXPECT_EQ(Rules(24).headerTest1(Line(notice)), 0) << "a further notice line is skipped";
    EXPECT_EQ(Rules(24).headerTest1(Line("本文\r\n")), 1);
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
    // None of these answers may close the header, not even the refusals. The flag is set again for
    // each case so that a failure does not spill into the next one.
    for (const Case& c : cases) {
        Ctx().headerOpen = true;
        EXPECT_EQ(Rules(15).headerTest1(Line(c.line)), c.want) << c.name;
        EXPECT_TRUE(Ctx().headerOpen) << c.name;
    }
    Ctx().headerOpen = true;
    EXPECT_EQ(Rules(15).headerTest1(Line("処理 (1:ダウンロード)\r\n")), 0);
    EXPECT_FALSE(Ctx().headerOpen) << "the processing menu closes the header";
    EXPECT_EQ(Rules(15).headerTest1(Line("＞12\r\n")), 0);
    EXPECT_EQ(Ctx().niftyNumber, 12) << "a number typed in the list is remembered";
}

TEST_F(NiftyHeaders, LibraryListHeadingNamesTheForum)
{
    // With no forum code remembered, the list falls back to NIFTY. The second call, after a code
    // has been set, must replace the title and file the article under that code.
    Rules(15).step1(Line("番号  ID       登録日\r\n"));
    EXPECT_STREQ(article_.title, "NIFTY データライブラリLIST");
    EXPECT_STREQ(article_.id, "NIFTY");
    EXPECT_EQ(ForumName(), "LIB 一覧");

    std::strcpy(Ctx().forumCode, "FMIRU");
    Rules(15).step1(Line("番号  ID       登録日\r\n"));
    EXPECT_STREQ(article_.title, "FMIRU データライブラリLIST");
    EXPECT_EQ(ForumCode(), "FMIRU");
    EXPECT_EQ(Rules(15).headerTest2(Line("  1 GHC01234 97/05/03  A.LZH\r\n")), 1);
    EXPECT_TRUE(Ctx().bodyOpen);
}

// --- kind 16: BBS --------------------------------------------------------------------

TEST_F(NiftyHeaders, BbsMessage)
{
    // The date has no year and a blank in place of the day's first digit; "5/ 3" still has to
    // become 26/05/03.
    const std::string start = AtColumns({{3, "7"}, {7, "ABC01234"}, {18, "5/ 3"}, {31, "売ります"}});
    Rules(16).start(Line(start));
    EXPECT_STREQ(article_.number, "        7");
    EXPECT_STREQ(article_.id, "ABC01234");
    EXPECT_STREQ(article_.date, "26/05/03");
    EXPECT_STREQ(article_.title, "売ります");

    EXPECT_EQ(Rules(16).headerTest1(Line("more>\r\n")), 0);
    EXPECT_EQ(Rules(16).headerTest1(Line(AtColumns({{3, "8"}, {7, "ABC01234"}, {18, "5/03"}, {31, "買います"}}))), 0)
        << "the next title of a list";
    EXPECT_EQ(Rules(16).headerTest1(Line("検索キー：パソコン\r\n")), 1);
    Rules(16).step1(Line("検索キー：パソコン\r\n"));
    EXPECT_EQ(ForumCode(), "NifBBS");
    EXPECT_EQ(ForumName(), "パソコン");
    // The forum name comes from the search key line alone. Any other line accepted here gives the
    // general name, even after a key was used before.
    Rules(16).step1(Line("本文\r\n"));
    EXPECT_EQ(ForumName(), "NiftyBBS");
}

// --- kind 17: library data entry ------------------------------------------------------

TEST_F(NiftyHeaders, LibraryEntryTakesTheTypedNumberOnce)
{
    // The number is typed before the entry is shown, so it waits in the context until start uses
    // it. start then sets it back to 1, which is why the next entry below gets number 1 and not 37
    // again.
    DetectNiftyNumberInput(Line("＞37\r\n"));
    EXPECT_EQ(Ctx().niftyNumber, 37);
    DetectNiftyNumberInput(Line("＞1,2\r\n"));
    EXPECT_EQ(Ctx().niftyNumber, 37) << "a list of numbers is no number";

    std::strcpy(Ctx().forumCode, "FMIRU");
    const KindRules& r = Rules(17);
    r.start(Line("データ名：MIRUKA 2.3 本体\r\n"));
    EXPECT_STREQ(article_.title, "MIRUKA 2.3 本体");
    EXPECT_STREQ(article_.number, "       37");
    EXPECT_EQ(Ctx().niftyNumber, 1);

    // The header is spread over three lines that must come in this order: ID, registration date,
    // attribute. Lines between them, such as the size, get 0 and are passed over. The attribute
    // line may be indented with four single-byte or two full-width blanks, four bytes either way.
    EXPECT_EQ(r.headerTest1(Line("　　　ID：GHC01234\r\n")), 1);
    r.step1(Line("　　　ID：GHC01234\r\n"));
    EXPECT_STREQ(article_.id, "GHC01234");
    EXPECT_EQ(r.headerTest2(Line("サイズ：1234\r\n")), 0);
    EXPECT_EQ(r.headerTest2(Line("登録日付：97/05/03\r\n")), 1);
    r.step2(Line("登録日付：97/05/03\r\n"));
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_EQ(r.headerTest3(Line("    属性：LZH\r\n")), 1);
    EXPECT_EQ(r.headerTest3(Line("　　属性：LZH\r\n")), 1);
    r.step3(Line("　　属性：LZH\r\n"));
    EXPECT_EQ(ForumCode(), "FMIRU");
    EXPECT_EQ(ForumName(), "LIB ﾃﾞｰﾀ");

    r.start(Line("データ名：NEXT.LZH\r\n"));
    EXPECT_STREQ(article_.number, "        1");
    Ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest1(Line("本文\r\n")), 0);
    EXPECT_FALSE(Ctx().headerOpen);
}

// --- kind 19: forum entry ------------------------------------------------------------

TEST_F(NiftyHeaders, ForumEntryRemembersTheCodeAndReadsTheTitleLine)
{
    // Besides answering 19, the detector stores the forum code in upper case and without the
    // trailing blank, for the articles that follow.
    ASSERT_EQ(DetectNiftyForumEntry(Line("＞go fmiru \r\n")), 19);
    EXPECT_STREQ(Ctx().forumCode, "FMIRU");
    DetectNiftyForumEntry(Line("＞go flongforumname\r\n"));
    EXPECT_STREQ(Ctx().forumCode, "FLONGFOR") << "at most 8 bytes";

    const KindRules& r = Rules(19);
    Ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest1(Line("ようこそ\r\n")), 1);
    EXPECT_EQ(r.headerTest1(Line("◆番号又はコマンドを入力してください\r\n")), 0);
    EXPECT_FALSE(Ctx().headerOpen);

    EXPECT_EQ(r.headerTest2(Line("ようこそ\r\n")), 0);
    Ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest2(Line("＞mes\r\n")), 0);
    EXPECT_TRUE(Ctx().bodyOpen) << "a command typed before the title line ends the header";
    // Cleared so that the last check of this test proves that step2 opened the body, not the
    // command line before it.
    Ctx().bodyOpen = false;
    const std::string title = "＜ミルカフォーラム＞ GO FMIRU\r\n";
    ASSERT_EQ(r.headerTest2(Line(title)), 1);
    // The title is the text between the brackets and the code is the word after GO. That code
    // replaces the remembered FLONGFOR.
    r.step2(Line(title));
    EXPECT_STREQ(article_.title, "ミルカフォーラム");
    EXPECT_STREQ(article_.id, "FMIRU");
    EXPECT_STREQ(Ctx().forumCode, "FMIRU");
    EXPECT_EQ(ForumName(), "会議室お知らせ");
    EXPECT_STREQ(article_.date, "26/05/03");
    EXPECT_TRUE(Ctx().bodyOpen);
}

// --- kind 20: corner notices ---------------------------------------------------------

TEST_F(NiftyHeaders, CornerNoticesTitleFollowsTheCommand)
{
    std::strcpy(Ctx().forumCode, "FMIRU");
    const KindRules& r = Rules(20);
    struct Case { const char* command; const char* title; const char* forum; };
    const Case cases[] = {{"＞mes\r\n", "FMIRU 会議室お知らせ", "MESお知らせ"},
                          {"＞lib\r\n", "FMIRU ライブラリお知らせ", "LIBお知らせ"}};
    for (const Case& c : cases) {
        // step1 gets the same line in both cases, so the difference in title can come only from
        // what this detector left in the context. It has to run before step1, after which
        // niftyStep is back at 0.
        ASSERT_EQ(DetectNiftyCornerNotices(Line(c.command)), 20);
        EXPECT_EQ(r.headerTest1(Line("番号　発言 (未読)\r\n")), kStartsAnother);
        EXPECT_EQ(r.headerTest1(Line("電子会議 (1:発言を読む)\r\n")), kStartsAnother);
        ASSERT_EQ(r.headerTest1(Line("お知らせ\r\n")), kHeaderLine);
        r.step1(Line("お知らせ\r\n"));
        EXPECT_STREQ(article_.title, c.title);
        EXPECT_EQ(ForumName(), c.forum);
        EXPECT_STREQ(article_.id, "FMIRU");
        EXPECT_EQ(Ctx().niftyStep, 0);
    }
    Ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest1(Line("＞2\r\n")), kNotThisKind);
    EXPECT_FALSE(Ctx().headerOpen) << "a typed command closes the header";
}

// --- kinds 22, 23: tables of contents ----------------------------------------------

TEST_F(NiftyHeaders, ConferenceTableNamesTheConferences)
{
    std::strcpy(Ctx().forumCode, "FMIRU");
    ASSERT_EQ(DetectNiftyConferenceToc(Line("番号　発言 (未読)\r\n")), 22);
    const KindRules& r = Rules(22);
    const std::string row3 = AtColumns({{2, "3"}, {6, "120"}, {12, "(   5)"}, {21, "97/05/03"}, {29, "雑談の部屋"}});
    // A conference without messages has no date in its row. It must still count as a row, with the
    // name found at the same column.
    const std::string row4 = AtColumns({{2, "4"}, {10, "0"}, {12, "(   0)"}, {29, "質問箱"}});
    ASSERT_EQ(r.headerTest1(Line(row3)), kHeaderLine);
    r.step1(Line(row3));
    EXPECT_STREQ(base_.Conference(3).name, "雑談の部屋");
    EXPECT_STREQ(base_.Conference(3).code, "FMIRU");
    EXPECT_STREQ(article_.title, "FMIRU 会議室目次");
    EXPECT_EQ(ForumName(), "会議室目次");

    // Overwritten by hand so that a second filling of the article would show. Each further row of
    // the table still has to name its conference.
    std::strcpy(article_.title, "unchanged");
    ASSERT_EQ(r.headerTest1(Line(row4)), kHeaderLine);
    r.step1(Line(row4));
    EXPECT_STREQ(base_.Conference(4).name, "質問箱");
    EXPECT_STREQ(article_.title, "unchanged") << "only the first row fills the article";

    EXPECT_EQ(r.headerTest1(Line("＞3\r\n")), kBody);
    EXPECT_EQ(r.headerTest1(Line("- FMIRU  MES( 3):雑談          -\r\n")), kStartsAnother);
    EXPECT_EQ(r.headerTest1(Line("ほかの行\r\n")), kNotThisKind);
}

TEST_F(NiftyHeaders, LibraryTable)
{
    std::strcpy(Ctx().forumCode, "FMIRU");
    const KindRules& r = Rules(23);
    const std::string row = AtColumns({{4, "1"}, {7, "120"}, {13, "(   5)"}, {21, "97/05/03"}, {30, "ツール"}});
    ASSERT_EQ(r.headerTest1(Line(row)), kHeaderLine);
    r.step1(Line(row));
    EXPECT_STREQ(article_.title, "FMIRU ライブラリ目次");
    EXPECT_STREQ(article_.id, "FMIRU");
    EXPECT_EQ(ForumName(), "ライブラリ目次");
    // A typed go command begins another article, whereas a bare number typed at the table is
    // already body text.
    EXPECT_EQ(r.headerTest1(Line("＞go fmiru\r\n")), kStartsAnother);
    EXPECT_EQ(r.headerTest1(Line("＞1\r\n")), kBody);
}

// --- context detectors -----------------------------------------------------------------

TEST_F(NiftyHeaders, ConferenceHeaderLines)
{
    // `code` is what the conference entry receives, `remembered` what the context keeps; they
    // differ for XYZ, which is remembered but not used as the conference's forum. The cases share
    // one context, yet the row without a code after GMIRU expects FMIRU, so the fallback is not
    // simply the last code seen. In the last case, with fewer closing blanks, the name loses a
    // whole character rather than one byte.
    struct Case { const char* name; const char* line; int number; const char* conference; const char* code; const char* remembered; };
    const Case cases[] = {
        {"as the extract writer writes it", "- FMIRU  MES( 3):雑談の部屋          -\r\n", 3, "雑談の部屋", "FMIRU", "FMIRU"},
        {"without a code", "- MES(05):質問箱          -\r\n", 5, "質問箱", "FMIRU", "FMIRU"},
        {"after the prompt", "＞- GMIRU  MES(12):ゲーム          -\r\n", 12, "ゲーム", "GMIRU", "GMIRU"},
        {"leading blank", "-  MES(07):七番          -\r\n", 7, "七番", "FMIRU", "FMIRU"},
        {"a code that is no forum", "- XYZ  MES( 8):八番          -\r\n", 8, "八番", "FMIRU", "XYZ"},
        {"number above 29", "- FMIRU  MES(45):遠い部屋          -\r\n", 29, "遠い部屋", "FMIRU", "FMIRU"},
        {"short closing blanks never leave half a character", "- FMIRU  MES( 2):初心者の部屋        -\r\n", 2, "初心者の部", "FMIRU", "FMIRU"},
    };
    for (const Case& c : cases) {
        // The answer is 0 even when a name was recorded: the function only takes notes, and the
        // line stays free for other rules.
        EXPECT_EQ(RecordNiftyConferenceNames(Line(c.line)), 0) << c.name;
        EXPECT_STREQ(base_.Conference(c.number).name, c.conference) << c.name;
        EXPECT_STREQ(base_.Conference(c.number).code, c.code) << c.name;
        EXPECT_STREQ(Ctx().forumCode, c.remembered) << c.name;
    }
}

TEST_F(NiftyHeaders, ConferenceListLines)
{
    // These lines carry no forum code, so the remembered one is written into the entry. The name
    // ends before the message counts, or at the line end when there are none.
    std::strcpy(Ctx().forumCode, "SMIRU");
    RecordNiftyConferenceNames(Line("－会議室 3  雑談の部屋            発言数  120  未読    5\r\n"));
    EXPECT_STREQ(base_.Conference(3).name, "雑談の部屋");
    EXPECT_STREQ(base_.Conference(3).code, "SMIRU");
    RecordNiftyConferenceNames(Line("－会議室12  質問箱\r\n"));
    EXPECT_STREQ(base_.Conference(12).name, "質問箱");
}

TEST_F(NiftyHeaders, HpNameComesAfterTheColonPrompt)
{
    // The name is recognised by the lines before it, not by its own form: HP marker, an answered
    // prompt, an empty prompt, then the name. niftyStep follows this sequence and must be 0 at the
    // end, or the body line could be taken for a name.
    const char* session[] = {"ID  < HP >\r\n", "：HP01234\r\n", "：\r\n", "ＭＩＲＵＫＡの部屋\r\n", "本文\r\n"};
    for (const char* line : session) EXPECT_EQ(RecordNiftyHpName(Line(line)), 0);
    EXPECT_STREQ(Ctx().hpName, "ＭＩＲＵＫＡの部屋");
    EXPECT_EQ(Ctx().niftyStep, 0);

    // Here a table heading stands where the name would be. Neither it nor the line after it may
    // replace the name already stored.
    const char* listing[] = {"HP>rea\r\n", "あいう：\r\n", "HP>\r\n", "番号　発言\r\n", "次の行\r\n"};
    for (const char* line : listing) RecordNiftyHpName(Line(line));
    EXPECT_STREQ(Ctx().hpName, "ＭＩＲＵＫＡの部屋") << "a table heading is no name";
}

// --- what the extract writer puts before an article ---------------------------------

// Splits a text into lines that keep their CR LF.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    // Searches for the next LF and cuts behind it: "a\r\nb\r\n" gives "a\r\n" and "b\r\n". Text
    // after the last LF is dropped. A double-byte character is never split, as its second byte
    // cannot be an LF.
    for (size_t lf; (lf = text.find('\n', from)) != std::string::npos; from = lf + 1)
        out.push_back(text.substr(from, lf + 1 - from));
    return out;
}

TEST_F(NiftyHeaders, ExtractHeadersNameTheForumAgainWhenReloaded)
{
    // A base separate from base_, so that the names found below can have arrived only through the
    // written lines.
    ArticleBase written;
    // Adds an article with its forum and returns its position for CommandEcho. The slot is filled
    // first and the count raised afterwards, so the article is complete once it counts.
    auto add = [&written](int kind, const char* code, const char* name, int number) {
        const int n = written.Count();
        written.Slot(n) = written.NewArticle();
        InitArticle(*written.Slot(n), kind, static_cast<uint32_t>(n), 0, 0);
        written.Slot(n)->forumIndex = written.RegisterForum(code, name, number);
        std::strcpy(written.Slot(n)->number, "       37");
        written.SetCount(n + 1);
        return n;
    };
    for (const std::string& line : LinesOf(written.CommandEcho(12, add(12, "GMIRU", "ゲームの部屋", 9))))
        RecordNiftyConferenceNames(Line(line));
    EXPECT_STREQ(base_.Conference(9).name, "ゲームの部屋");
    EXPECT_STREQ(base_.Conference(9).code, "GMIRU");

    for (const std::string& line : LinesOf(written.CommandEcho(13, add(13, "NifHP", "ＭＩＲＵＫＡの部屋", 0))))
        RecordNiftyHpName(Line(line));
    EXPECT_STREQ(Ctx().hpName, "ＭＩＲＵＫＡの部屋");

    // Two detectors are needed because the forum code and the entry number are read back by
    // different ones. Both see every line, so neither may be misled by a line meant for the other.
    for (const std::string& line : LinesOf(written.CommandEcho(17, add(17, "FMIRU", "LIB ﾃﾞｰﾀ", 0)))) {
        DetectNiftyForumEntry(Line(line));
        DetectNiftyNumberInput(Line(line));
    }
    EXPECT_STREQ(Ctx().forumCode, "FMIRU");
    EXPECT_EQ(Ctx().niftyNumber, 37);
}

// --- robustness --------------------------------------------------------------------------

// Every detector, test and recogniser on every prefix of lines that reach far into
// the columns, with and without a record: nothing reads past the line (the sanitizer
// build checks) and every field stays terminated inside its size.
TEST_F(NiftyHeaders, ShortAndLongLinesStayInsideTheirFields)
{
    const std::string longText(160, 'W');
    // Each sample overfills particular fields: 160 bytes for a title that holds 80, a 14-digit
    // message number for nine characters, conference 99 where the entries end at 29. The typed
    // number of twenty nines is larger than a 64-bit integer can hold.
    const std::vector<std::string> samples = {
        AtColumns({{2, "1"}, {5, "山田太郎山田太郎山田太郎"}, {23, "GHC01234"}, {41, "97/12/05"}, {50, "12:34"}, {56, longText.c_str()}}),
        "00123456789012/00120 GHC01234567890123456789  山田太郎山田太郎山田太郎 " + longText + "\r\n",
        "(12)   97/05/03 12:34  0012012345678901234へのコメント" + longText + "\r\n",
        AtColumns({{1, "001"}, {6, "[97/05/03 12:34]"}, {24, "GHC01234"}, {38, longText.c_str()}}),
        AtColumns({{3, "1"}, {7, "ABC01234"}, {18, "5/03"}, {31, longText.c_str()}}),
        "検索キー：" + longText + "\r\n",
        "データ名：" + longText + "\r\n",
        "＞prof " + longText + "\r\n",
        "＞go f" + longText + "\r\n",
        "＜" + longText + "＞ GO " + longText + "\r\n",
        "- " + longText + "  MES(99):" + longText + "\r\n",
        "－会議室99 " + longText + " 発言数 1 2 3\r\n",
        AtColumns({{2, "3"}, {10, "0"}, {12, "(  5)"}, {29, longText.c_str()}}),
        AtColumns({{4, "1"}, {7, "97/05/03"}, {19, longText.c_str()}}),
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
        // Goes from the empty line to the full one, so each column a rule looks at is missing at
        // some point, and double-byte characters are cut in half as well.
        for (size_t cut = 0; cut <= sample.size(); ++cut) {
            const std::string line = sample.substr(0, cut);
            for (bool withArticle : {true, false}) {
                for (Detector d : detectors) d(Line(line, 1, withArticle));
                for (int kind : kinds) {
                    const KindRules& r = Rules(kind);
                    // A kind need not have all steps or tests, hence the null checks here and
                    // below. The steps run without waiting for a test to accept the line, so they
                    // cannot rely on its length having been checked.
                    for (auto f : {r.start, r.step1, r.step2, r.step3})
                        if (f != nullptr) f(Line(line, 1, withArticle));
                    for (auto t : {r.headerTest1, r.headerTest2, r.headerTest3})
                        if (t != nullptr) t(Line(line, 1, withArticle));
                }
            }
            // The limits leave room for the terminating NUL. They are checked after every prefix
            // because a later, shorter line could overwrite a field and hide the overflow.
            ASSERT_LE(std::strlen(article_.number), 9u);
            ASSERT_LE(std::strlen(article_.parentNumber), 9u);
            ASSERT_LE(std::strlen(article_.id), 8u);
            ASSERT_LE(std::strlen(article_.handle), 18u);
            ASSERT_LE(std::strlen(article_.date), 8u);
            ASSERT_LE(std::strlen(article_.time), 5u);
            ASSERT_LE(std::strlen(article_.title), 80u);
            ASSERT_LE(std::strlen(Ctx().forumCode), 15u);
            ASSERT_LE(std::strlen(Ctx().hpName), 51u);
            ForgetLines();
        }
    }
    // The forum table collects entries from all samples and is not part of the article, so one
    // pass at the end is enough.
    for (int i = 0; i < base_.ForumCount(); ++i) {
        EXPECT_LE(std::strlen(base_.Forum(i)->code), 15u);
        EXPECT_LE(std::strlen(base_.Forum(i)->name), 51u);
    }
}

}  // namespace
}  // namespace miruka
