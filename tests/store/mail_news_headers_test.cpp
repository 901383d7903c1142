/*
 * Checks how single lines of text are recognised as the start of an article, as one of its header
 * lines, or as neither, and which fields each line fills. A test runs in the order of the reading
 * loop: a detector names a kind number, the kind's start rule opens an article, then header tests
 * and steps 1 to 3 take the lines that follow. The calls share one article record and one context,
 * so a test's result depends on the lines before it. Expected strings rest on fixed widths: 40
 * bytes of title text, two blanks, then a name, 60 in all. Japanese characters count as two bytes
 * and are not to be split. The last test drives the rules and detectors with malformed lines and
 * checks only that the fields stay bounded.
 */
#include "store/mail_news_headers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "store/text_utils.h"
#include "tests/store/parse_line_fixture.h"

namespace miruka {
namespace {

// Holds the helpers that bring the shared article and context into a known state before a rule
// runs.
class MailNewsRules : public ParseLineFixture {
protected:
    // The date given here is where expected dates come from when a line lacks a year or a whole
    // date: a clip line with "05/03" and a company list line with no date both give "97/05/03".
    MailNewsRules() : ParseLineFixture(MailNewsRulesFor, {1997, 5, 3}, FixtureRecord::kInitialised) {}

    // Starts an article of `kind` on `text` as the reading loop does.
    void Start(int kind, const std::string& text, int lineNo = 1)
    {
        // The order matters: the record is cleared and the flags are set before the start rule
        // runs, because that rule may set header steps 1 and 2 as done or count its own line.
        // Resetting afterwards would erase what the tests look at. The sender, the subject and the
        // mail state are not reset here, so what remains of them is up to the start rule.
        InitArticle(article_, kind, 0, 0, 0);
        Ctx().currentKind = kind;
        Ctx().headerOpen = true;
        Ctx().headerStep1Done = Ctx().headerStep2Done = Ctx().bodyOpen = Ctx().headerDoneEarly = false;
        Ctx().declaredLines = Ctx().headerLines = 0;
        Rules(kind).start(Line(text, lineNo));
    }
    // A header line of a kind whose header steps 1 and 2 are done: header test 3 and,
    // on success, the step-3 recogniser. Returns the test's answer.
    int Step3(const std::string& text, int lineNo = 2)
    {
        // The rules are looked up anew for each line because step3 can change the current kind: a
        // mail started as 40 continues as 41 after its first header field.
        const KindRules& r = Rules(Ctx().currentKind);
        ParseLine& p = Line(text, lineNo);
        // The test is run once per line and its answer kept, because the test has effects of its
        // own. For news it counts the line, so a second call would count it twice.
        const int answer = r.headerTest3(p);
        if (answer != 0) r.step3(p);
        return answer;
    }
};

// ---------------------------------------------------------------------------------
// Start detectors.

struct DetectCase {
    // One detector call: the line, the kind being read when it arrives, and the kind number
    // wanted. A want of 0 means that no article starts.
    const char* name;
    std::string line;
    int (*detector)(ParseLine&);
    int currentKind;
    int want;
};

// Column numbers are one-based and count bytes. The date and time columns differ between the two
// report families, so each family needs its own sample head.
const std::string kTdbHead = AtColumns({{1, "帝国データバンク"}, {42, "（１／３）"}, {63, "97/05/03"}, {74, "12:34"}});
const std::string kTdbHead2 =
    AtColumns({{1, " 帝国データバンク"}, {26, "（企業概要１）"}, {63, "97/05/03"}, {74, "12:34"}}, 78);
const std::string kTdbHead2Bracket =
    AtColumns({{1, " 〈帝国データバンク〉"}, {28, "（企業概要１）"}, {63, "97/05/03"}, {74, "12:34"}}, 78);
const std::string kTsrHead = AtColumns({{1, "東京商工リサーチ"}, {45, "（１／２）"}, {62, "97/05/03"}, {71, "12:34"}});
const std::string kTsrHead2 = AtColumns({{1, "東京商工リサーチ"}, {25, "（企業概要１）"}, {62, "97/05/03"}}, 75);

// Most rejected lines differ from an accepted one in a single property, so a failure points at the
// condition involved. For the separator, 22 dashes and 14 digits make 36 bytes and put the CR at
// byte 37. The line with 21 dashes has 15 digits, which keeps the CR at byte 37 and leaves the
// dash count as the only difference.
const DetectCase kDetectCases[] = {
    {"separator with a number", "----------------------0012--------------\r\n", DetectInetMailSeparator, 0, 0},
    {"separator, CR at byte 37", "----------------------00000000000012\r\n", DetectInetMailSeparator, 0, 40},
    {"separator without a digit", "----------------------ab------------\r\n", DetectInetMailSeparator, 0, 0},
    {"separator, 21 dashes", "---------------------000000000000012\r\n", DetectInetMailSeparator, 0, 0},
    {"received header", "Received: from host.example.jp (host [1.2.3.4])\r\n", DetectInetMailReceived, 0, 41},
    {"received without parenthesis", "Received: by host.example.jp\r\n", DetectInetMailReceived, 0, 0},
    {"news article line", "Article 123 (<1@a.b>/fj.test) in fj.test:\r\n", DetectInetNews, 0, 42},
    {"news from line", "From: user@host.example.jp\r\n", DetectInetNews, 0, 42},
    {"news from without @", "From: user\r\n", DetectInetNews, 0, 0},
    {"newsgroups line", "Newsgroups: fj.test\r\n", DetectInetNews, 42, 42},
    {"news after a People message", "From: user@host.example.jp\r\n", DetectInetNews, 32, 42},
    {"news from inside a PC-VAN mail", "From: user@host.example.jp\r\n", DetectInetNews, 1, 0},
    {"news from inside Internet mail", "From: user@host.example.jp\r\n", DetectInetNews, 41, 0},
    {"People mail list", "=== 受信簿 <12> 97/05/03 12:34  pc1@people (山田)\r\n", DetectPeopleMailList, 0, 31},
    {"People mail list without <", "=== 受信簿 12 97/05/03\r\n", DetectPeopleMailList, 0, 0},
    {"People message", "=== パソコン雑談(未読 3／120) pczatu <5>\r\n", DetectPeopleMessage, 0, 32},
    {"People message with [<", "=== 雑談(未読 3／120) [<5>\r\n", DetectPeopleMessage, 0, 0},
    {"People message with )<", "=== 雑談(未読 3／120)<5>\r\n", DetectPeopleMessage, 0, 0},
    {"People message without 未読", "=== 雑談(3／120) x <5>\r\n", DetectPeopleMessage, 0, 0},
    {"People notice", "=== 97/05/03 12:34, 事務局\r\n", DetectPeopleNotice, 0, 33},
    {"People notice, comma missing", "=== 97/05/03 12:34 事務局\r\n", DetectPeopleNotice, 0, 0},
    {"People notice, short line", "=== 97/05\r\n", DetectPeopleNotice, 0, 0},
    {"saved mail", "@@@MAIL,0,メール,pc1,山田,97/05/03,12:34\r\n", DetectSavedMail, 0, 51},
    {"saved mail, any case", "@@@mail,0,メール,pc1,山田,97/05/03,12:34\r\n", DetectSavedMail, 0, 51},
    {"saved message is not mail", "@@@FMIRU,3,雑談,pc1,山田,97/05/03,12:34\r\n", DetectSavedMail, 0, 0},
    {"saved message", "@@@FMIRU,3,雑談,pc1,山田,97/05/03,12:34\r\n", DetectSavedMessage, 0, 52},
    {"saved mail is not a message", "@@@MAIL,0,メール,pc1,山田,97/05/03,12:34\r\n", DetectSavedMessage, 0, 0},
    {"saved line without a time", "@@@FMIRU,3,雑談,pc1,山田,97/05/03\r\n", DetectSavedMessage, 0, 0},
    {"news clip", "  1   05/03 12:34 共  北海道で地震\r\n", DetectNewsClip, 0, 21},
    {"news clip, two-digit number", " 12   05/03 12:34 時  見出し\r\n", DetectNewsClip, 0, 21},
    {"news clip, letter in the number", " a2   05/03 12:34 時  見出し\r\n", DetectNewsClip, 0, 0},
    {"news clip, no blank after the time", "  1   05/03 12:345時  見出し\r\n", DetectNewsClip, 0, 0},
    {"news clip, short line", "  1   05/03 12:34\r\n", DetectNewsClip, 0, 0},
    {"TDB head", kTdbHead, DetectTdbHeads, 0, 46},
    {"TDB head, second form", kTdbHead2, DetectTdbHeads, 0, 46},
    {"TDB head, second form with bracket", kTdbHead2Bracket, DetectTdbHeadSecondForm, 0, 46},
    {"TDB head, second form early", kTdbHead2, DetectTdbHeadSecondForm, 0, 46},
    {"TDB head, second form one byte longer", kTdbHead2.substr(0, 78) + " \r\n", DetectTdbHeadSecondForm, 0, 0},
    {"TDB first form is not the second", kTdbHead, DetectTdbHeadSecondForm, 0, 0},
    {"TSR head", kTsrHead, DetectTsrHeads, 0, 47},
    {"TSR head, second form", kTsrHead2, DetectTsrHeads, 0, 47},
    {"TSR head is no TDB head", kTsrHead, DetectTdbHeads, 0, 0},
    {"company list", AtColumns({{1, "【企業名】株式会社　ミルカ商事"}}, 70), DetectCompanyList, 0, 48},
    {"company list, 69 bytes", AtColumns({{1, "【企業名】株式会社　ミルカ商事"}}, 67), DetectCompanyList, 0, 0},
};

TEST_F(MailNewsRules, StartDetectors)
{
    // The current kind is set for each case because the news detector depends on it: the same From
    // line starts news after kind 0, 32 or 42, but not inside kind 1 or 41, where it belongs to a
    // mail.
    for (const DetectCase& c : kDetectCases) {
        Ctx().currentKind = c.currentKind;
        EXPECT_EQ(c.detector(Line(c.line)), c.want) << c.name;
    }
}

// The banner matters through its side effect. While the current kind is 1 a From line starts no
// news; once the banner has set it to 0, the same line is detected as 42. The return value stays 0
// because the banner itself opens no article.
TEST_F(MailNewsRules, NewsBannerForgetsTheCurrentKindAndStartsNothing)
{
    Ctx().currentKind = 1;
    EXPECT_EQ(RecordNewsBanner(Line("インターネットニュース\r\n")), 0);
    EXPECT_EQ(Ctx().currentKind, 0);
    Ctx().currentKind = 1;
    // The banner must be the whole line. With text after it the current kind is kept, so an
    // ordinary sentence that begins with the same words does not end the article being read.
    EXPECT_EQ(RecordNewsBanner(Line("インターネットニュースの案内\r\n")), 0);
    EXPECT_EQ(Ctx().currentKind, 1);
}

TEST_F(MailNewsRules, EveryKindOfThisFamilyHasRules)
{
    // These kinds are the same list that the malformed-line test at the end walks through. A kind
    // added to the rules belongs in both lists.
    for (int kind : {21, 31, 32, 33, 40, 41, 42, 43, 46, 47, 48, 51, 52}) {
        const KindRules* r = MailNewsRulesFor(kind);
        ASSERT_NE(r, nullptr) << kind;
        EXPECT_EQ(r->kind, kind);
        EXPECT_NE(r->start, nullptr) << kind;
    }
    // The lookup answers null for a kind it has no rules for, so a caller has to check before
    // using the result.
    EXPECT_EQ(MailNewsRulesFor(1), nullptr);
    EXPECT_EQ(MailNewsRulesFor(12), nullptr);
}

// ---------------------------------------------------------------------------------
// The sender line of X.400 and gateway mail.

struct SenderCase {
    // Both results of one sender line: the handle goes to its own field, the address to the end of
    // the title.
    const char* name;
    const char* line;
    const char* handle;
    const char* address;
};

// The handle holds 16 bytes. Eight kanji fill it exactly, and the ABC after them is dropped.
// Fifteen letters and a kanji would need 17 bytes, so the kanji goes as a whole and 15 remain.
// With a gateway prefix the address starts after the '#', and the name in parentheses is not taken
// as handle.
const SenderCase kSenderCases[] = {
    {"address then name in parentheses", "From: <taro@example.co.jp> (Taro Yamada)\r\n", "Taro Yamada",
     "taro@example.co.jp"},
    {"address then a bare name", "From: <taro@example.co.jp> Taro\r\n", "Taro", "taro@example.co.jp"},
    {"address alone", "From: <taro@example.co.jp>\r\n", "", "taro@example.co.jp"},
    {"name then address", "From: Taro Yamada <taro@example.co.jp>\r\n", "Taro Yamada", "taro@example.co.jp"},
    {"open bracket without close", "From: <taro@example.co.jp\r\n", "", "taro@example.co.jp"},
    {"gateway prefix and a comment", "From: INET#taro@example.co.jp (Taro)\r\n", "", "taro@example.co.jp"},
    {"long name cut to 16", "From: <t@x.jp> (ABCDEFGHIJKLMNOPQRST)\r\n", "ABCDEFGHIJKLMNOP", "t@x.jp"},
    {"double-byte name cut whole", "From: 山田太郎山田太郎ABC <t@x.jp>\r\n", "山田太郎山田太郎", "t@x.jp"},
    {"name of 15 bytes and a kanji", "From: ABCDEFGHIJKLMNO山 <t@x.jp>\r\n", "ABCDEFGHIJKLMNO", "t@x.jp"},
};

TEST_F(MailNewsRules, SenderLineGivesHandleAndAddressAfterTheSubject)
{
    for (const SenderCase& c : kSenderCases) {
        InitArticle(article_, 1, 0, 0, 0);
        // The title already ends in a gateway name from column 43 on: 10 bytes of text, 30 blanks,
        // two blanks, then the name. Reading the sender line must replace that ending and leave
        // the first 42 bytes alone.
        std::strcpy(article_.title, (std::string("X.400 test") + std::string(30, ' ') + "  MHSX400").c_str());
        // Set before each call so that the check below proves this line cleared it, whichever form
        // the line had.
        Ctx().senderPending = true;
        ReadSenderLine(Line(c.line));
        EXPECT_FALSE(Ctx().senderPending) << c.name;
        EXPECT_STREQ(article_.handle, c.handle) << c.name;
        const std::string want = "X.400 test" + std::string(30, ' ') + "  " + c.address;
        EXPECT_EQ(std::string(article_.title), want.substr(0, 60)) << c.name;
    }
}

TEST_F(MailNewsRules, SenderLineTitleStaysWithinSixtyBytes)
{
    InitArticle(article_, 1, 0, 0, 0);
    // This title has only 4 bytes and no sender part, so it must first be padded with 36 blanks to
    // reach the column where the address goes.
    std::strcpy(article_.title, "件名");
    ReadSenderLine(Line("From: <" + std::string(70, 'a') + "@x.jp>\r\n"));
    EXPECT_EQ(std::strlen(article_.title), 60u);
    // The first 43 bytes show that the address begins at byte 43. Of its 75 bytes only 18 fit into
    // the title.
    EXPECT_EQ(std::string(article_.title).substr(0, 43), "件名" + std::string(36, ' ') + "  a");
}

// ---------------------------------------------------------------------------------
// Internet mail.

TEST_F(MailNewsRules, MailStartRegistersInetMailAndDoesNotSearch)
{
    // Leftovers of an earlier mail are planted here. If the start rule kept them, the new mail
    // could carry the old sender, or take its first blank line for the end of a header that has
    // not begun.
    Ctx().sender[0] = 'x';
    Ctx().mail.headerSeen = true;
    Start(40, "----------------------00000000000012\r\n");
    EXPECT_STREQ(Forum().code, "MAIL");
    EXPECT_STREQ(Forum().name, "INETMAIL");
    EXPECT_TRUE(Ctx().headerStep1Done && Ctx().headerStep2Done);
    EXPECT_FALSE(Ctx().mail.headerSeen);
    EXPECT_TRUE(LastLine().notSearched);
    EXPECT_STREQ(Ctx().sender, "") << "the sender of the mail before is forgotten";
}

TEST_F(MailNewsRules, MailHeaderTestAnswers)
{
    // Besides the line, the answer depends on two pieces of state: whether a usable header field
    // was seen, and whether an In-Reply-To still waits for its id.
    struct Case {
        const char* line;
        bool headerSeen;
        bool replyPending;
        int want;
    } cases[] = {
        {"Date: Sat, 3 May 1997 12:34:56 +0900\r\n", false, false, 1},
        {"Date: soon\r\n", false, false, 0},
        {"From: a@b.jp\r\n", false, false, 1},
        {"Subject: hello\r\n", false, false, 1},
        {"In-Reply-To: <1@b.jp>\r\n", false, false, 1},
        {"Message-Id: <1@b.jp>\r\n", false, false, 1},
        {"To: c@d.jp\r\n", false, false, 0},
        {"\r\n", false, false, 0},
        {"\r\n", true, false, 1},
        {"        <continued@b.jp>\r\n", false, true, 1},
    };
    // One start serves the whole table because the two flags that decide the answer are set again
    // for each line.
    Start(41, "Received: from a (b)\r\n");
    for (const Case& c : cases) {
        Ctx().mail.headerSeen = c.headerSeen;
        Ctx().replyPending = c.replyPending;
        EXPECT_EQ(Rules(41).headerTest3(Line(c.line)), c.want) << c.line;
    }
}

// Follows one mail from separator to body. Fields may come in varying order, so the title is
// checked only after the blank line, when both subject and sender have been read.
TEST_F(MailNewsRules, MailHeaderKeepsTheBodyClosedUntilTheBlankLine)
{
    Start(40, "----------------------00000000000012\r\n");
    EXPECT_EQ(Step3("From: Taro Yamada <taro@example.co.jp>\r\n"), 1);
    // The first header field turns kind 40 into 41, in the context and in the article alike. The
    // two must agree, since later lines are judged by the context's kind while the article keeps
    // its own.
    EXPECT_EQ(Ctx().currentKind, 41);
    EXPECT_EQ(article_.kind, 41);
    EXPECT_TRUE(Ctx().headerDoneEarly);
    EXPECT_STREQ(article_.id, "taro");
    EXPECT_STREQ(Ctx().sender, "Taro Yamada");
    // Cleared before each further line so that the next check sees what that line set, not a value
    // left by the one before. A field sets the flag, and the blank line leaves it clear.
    Ctx().headerDoneEarly = false;
    EXPECT_EQ(Step3("Subject: Re: the meeting of May\r\n"), 1);
    EXPECT_TRUE(Ctx().headerDoneEarly);
    EXPECT_STREQ(Ctx().subject, "Re: the meeting of May");
    Ctx().headerDoneEarly = false;
    EXPECT_EQ(Step3("Date: Sat, 3 May 1997 12:34:56 +0900\r\n"), 1);
    EXPECT_TRUE(Ctx().headerDoneEarly);
    Ctx().headerDoneEarly = false;
    EXPECT_EQ(Step3("\r\n"), 1);
    EXPECT_FALSE(Ctx().headerDoneEarly) << "the blank line opens the body";
    // The subject has 22 bytes and is padded with 18 blanks to 40. The sender's name follows after
    // two more.
    EXPECT_STREQ(article_.title, (std::string("Re: the meeting of May") + std::string(18, ' ') + "  Taro Yamada").c_str());
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "12:34");
}

struct DateCase {
    const char* name;
    const char* line;
    const char* date;
    const char* time;
};

// Date parts end up as two digits each, so 1997 and 97 give the same year and 2001 gives "01". An
// unknown month name becomes 13 and the line is still accepted, which keeps the rest of the date
// and the time. Seconds are dropped.
const DateCase kDateCases[] = {
    {"weekday, four-digit year", "Date: Sat, 3 May 1997 12:34:56 +0900\r\n", "97/05/03", "12:34"},
    {"no weekday, two-digit year", "Date: 3 May 97 09:05:00 +0900\r\n", "97/05/03", "09:05"},
    {"two-digit day, month any case", "Date: Mon, 12 dec 1996 23:01:59 JST\r\n", "96/12/12", "23:01"},
    {"two blanks after the weekday", "Date: Sat,  3 May 1997 12:34:56 +0900\r\n", "97/05/03", "12:34"},
    {"year 2001", "Date: Tue, 2 Jan 2001 00:00:01 +0900\r\n", "01/01/02", "00:00"},
    {"unknown month", "Date: 3 Foo 97 09:05:00\r\n", "97/13/03", "09:05"},
    {"slash form", "Date: 1997/05/03 12:34:56\r\n", "97/05/03", "12:34"},
};

TEST_F(MailNewsRules, DateField)
{
    for (const DateCase& c : kDateCases) {
        Start(41, "Received: from a (b)\r\n");
        EXPECT_EQ(Step3(c.line), 1) << c.name;
        EXPECT_STREQ(article_.date, c.date) << c.name;
        EXPECT_STREQ(article_.time, c.time) << c.name;
        // A readable date counts as a header field seen, so a blank line after it can end the
        // header.
        EXPECT_TRUE(Ctx().mail.headerSeen) << c.name;
    }
}

TEST_F(MailNewsRules, DateFieldOfGarbageStaysInItsFields)
{
    Start(41, "Received: from a (b)\r\n");
    Step3("Date: 999999999999 May 1997999 12345678:999999:\r\n");
    // "97/05/03" takes 8 bytes and "12:34" takes 5. The exact text is left open for such input;
    // only the widths are required.
    EXPECT_LE(std::strlen(article_.date), 8u);
    EXPECT_LE(std::strlen(article_.time), 5u);
}

// The id comes from the address and the sender from the name, so one line fills two fields with
// different limits. The flag tells whether the line counts as a usable header field.
struct FromCase {
    const char* name;
    const char* line;
    const char* id;
    const char* sender;
    bool headerSeen;
};

const FromCase kFromCases[] = {
    {"name and address in brackets", "From: Taro Yamada <taro@example.co.jp>\r\n", "taro", "Taro Yamada", true},
    {"address and name in parentheses", "From: taro@example.co.jp (Taro Yamada)\r\n", "taro", "Taro Yamada", true},
    {"address in brackets alone", "From: <taro@example.co.jp>\r\n", "taro", "taro", true},
    {"no @", "From: Taro Yamada\r\n", "Taro Yam", "Taro Yamada", true},
    {"@ as byte 7", "From: @example.co.jp\r\n", "???", "", true},
    {"parenthesis not closed", "From: taro@example.co.jp (Taro\r\n", "taro", "taro", false},
    {"long user and name", "From: abcdefghijklmnopqrstuvwxyz@x.jp (ABCDEFGHIJKLMNOPQRSTUVWXYZ)\r\n", "abcdefgh",
     "ABCDEFGHIJKLMNOPQRSTUVWX", true},
    {"double-byte name cut whole", "From: t@x.jp (山田太郎山田太郎山田太郎山田)\r\n", "t", "山田太郎山田太郎山田太郎", true},
};

TEST_F(MailNewsRules, FromFieldReader)
{
    for (const FromCase& c : kFromCases) {
        Start(41, "Received: from a (b)\r\n");
        // Taken after the start because the start line may itself have been counted. Only the
        // increase from this one line is compared.
        const int before = Ctx().headerLines;
        EXPECT_EQ(Step3(c.line), 1) << c.name;
        EXPECT_STREQ(article_.id, c.id) << c.name;
        EXPECT_STREQ(Ctx().sender, c.sender) << c.name;
        EXPECT_EQ(Ctx().mail.headerSeen, c.headerSeen) << c.name;
        EXPECT_EQ(Ctx().headerLines, before + 1) << c.name;
    }
}

// The id is the text between the last dot and the '@', right-aligned to nine bytes, so "AA01234"
// gets two blanks in front. The first line also holds a dot, after JST, but no '@' follows it
// there, and the parent stays empty until the next line brings the id.
TEST_F(MailNewsRules, InReplyToOnTwoLinesGivesTheParentFromBoth)
{
    Start(41, "Received: from a (b)\r\n");
    EXPECT_EQ(Step3("In-Reply-To: Your message of \"Sat, 03 May 1997 12:00:00 JST.\"\r\n"), 1);
    EXPECT_TRUE(Ctx().replyPending);
    EXPECT_STREQ(article_.parentNumber, "");
    EXPECT_EQ(Step3("\t<199705030300.AA01234@host.example.co.jp>\r\n"), 1);
    EXPECT_FALSE(Ctx().replyPending);
    EXPECT_STREQ(article_.parentNumber, "  AA01234");
}

TEST_F(MailNewsRules, InReplyToOnOneLineAndMessageId)
{
    Start(41, "Received: from a (b)\r\n");
    Step3("In-Reply-To: <19970503123456.ABCDEFGHIJKL@host.jp>\r\n");
    // The part after the dot has 12 characters and the field takes nine, so the front is cut and D
    // to L remain. The end is kept, as it is with short ids that are padded on the left.
    EXPECT_STREQ(article_.parentNumber, "DEFGHIJKL") << "the last nine characters";
    Step3("Message-Id: <9705031234.AA00042@host.jp>\r\n");
    EXPECT_STREQ(article_.number, "  AA00042");
    EXPECT_FALSE(Ctx().replyPending);
}

// A waiting In-Reply-To must not swallow the next real field. Otherwise the subject would be lost
// whenever the id is absent.
TEST_F(MailNewsRules, KnownFieldAfterAnUnfinishedInReplyToIsReadAsItself)
{
    Start(41, "Received: from a (b)\r\n");
    Step3("In-Reply-To: your message of yesterday\r\n");
    ASSERT_TRUE(Ctx().replyPending);
    Step3("Subject: the answer\r\n");
    EXPECT_STREQ(Ctx().subject, "the answer");
    EXPECT_FALSE(Ctx().replyPending);
}

// One continuation line is looked at, with or without an id. If the wait went on, unrelated lines
// such as To: would keep being taken as header lines.
TEST_F(MailNewsRules, UnfinishedInReplyToWaitsOneLineOnly)
{
    Start(41, "Received: from a (b)\r\n");
    Step3("In-Reply-To: your message\r\n");
    Step3("  of yesterday\r\n");
    EXPECT_FALSE(Ctx().replyPending);
    EXPECT_STREQ(article_.parentNumber, "");
    EXPECT_EQ(Rules(41).headerTest3(Line("To: x@y.jp\r\n")), 0);
}

TEST_F(MailNewsRules, SubjectIsCutWholeAtFortyBytes)
{
    Start(41, "Received: from a (b)\r\n");
    // 39 letters and one kanji would need 41 bytes, so the subject ends at 39 rather than with
    // half a character in byte 40.
    Step3("Subject: " + std::string(39, 'a') + "漢字\r\n");
    EXPECT_EQ(std::string(Ctx().subject), std::string(39, 'a'));
}

// ---------------------------------------------------------------------------------
// Internet news.

TEST_F(MailNewsRules, NewsArticleLineGivesNumberAndNewsgroup)
{
    Start(42, "Article 123 (<1997May3.004711@host.example.jp>/5 more) in fj.comp.misc:\r\n");
    // The number comes from the message id, not from "Article 123": the six digits after the dot
    // are right-aligned to nine bytes. The newsgroup is the text between "in " and the colon.
    EXPECT_STREQ(article_.number, "   004711");
    EXPECT_STREQ(Forum().code, "INETNEWS");
    EXPECT_STREQ(Forum().name, "fj.comp.misc");
    EXPECT_EQ(Ctx().headerLines, 1);
    EXPECT_TRUE(Ctx().headerStep1Done && Ctx().headerStep2Done);
}

TEST_F(MailNewsRules, NewsArticleLineWithoutMessageIdKeepsTheNumber)
{
    Start(42, "Article 123 (5 more) in fj.test:\r\n");
    // Without a message id the 123 is still not used. The expected value is eight bytes wide,
    // unlike the nine-byte numbers that come out of ids.
    EXPECT_STREQ(article_.number, "       1");
    EXPECT_STREQ(Forum().name, "fj.test");
}

TEST_F(MailNewsRules, NewsgroupsLineNamesTheForumAndSubjectKeepsIt)
{
    Start(42, "From: taro@example.co.jp (Taro)\r\n");
    EXPECT_EQ(Ctx().headerLines, 1);
    EXPECT_EQ(Step3("Newsgroups: fj.rec.travel\r\n"), 1);
    EXPECT_STREQ(Forum().name, "fj.rec.travel");
    // The Subject line supplies a default forum when no newsgroup is known, as the next test
    // shows. It must not overwrite a name that a Newsgroups line has already given.
    EXPECT_EQ(Step3("Subject: trip\r\n"), 1);
    EXPECT_STREQ(Forum().name, "fj.rec.travel");
}

TEST_F(MailNewsRules, NewsWithoutNewsgroupGetsTheCommonNewsForum)
{
    Start(42, "From: taro@example.co.jp (Taro)\r\n");
    Step3("Subject: trip\r\n");
    EXPECT_STREQ(Forum().code, "INETNEWS");
    EXPECT_STREQ(Forum().name, "INETNEWS");
}

TEST_F(MailNewsRules, NewsgroupNameLongerThanTheForumColumnIsCut)
{
    Start(42, "From: taro@example.co.jp (Taro)\r\n");
    Step3("Newsgroups: " + std::string(70, 'g') + "\r\n");
    // The forum name holds 50 bytes, so 20 of the 70 letters are dropped.
    EXPECT_EQ(std::string(Forum().name), std::string(50, 'g'));
}

TEST_F(MailNewsRules, NewsHeaderCountsItsLinesAndLinesDeclaresTheBody)
{
    // Five header lines: the start line, four fields, then the blank line that ends them.
    Start(42, "From: taro@example.co.jp (Taro)\r\n");
    const char* fields[] = {"Newsgroups: fj.test\r\n", "Subject: hello\r\n", "Date: 3 May 97 09:05:00\r\n",
                            "Lines: 20\r\n"};
    for (const char* f : fields) {
        Ctx().headerDoneEarly = false;
        EXPECT_EQ(Step3(f), 1) << f;
        EXPECT_TRUE(Ctx().headerDoneEarly) << f;
    }
    Ctx().headerDoneEarly = false;
    // headerTest3 counts the blank line like any other, yet the total below is 5: one for the
    // start line and four for the fields. The line that closes the header is not part of its final
    // length.
    EXPECT_EQ(Step3("\r\n"), 1);
    EXPECT_FALSE(Ctx().headerDoneEarly);
    EXPECT_EQ(Ctx().headerLines, 5);
    EXPECT_EQ(Ctx().declaredLines, 20);
    EXPECT_STREQ(article_.title, (std::string("hello") + std::string(35, ' ') + "  Taro").c_str());
}

// Lines that are not header fields of interest, such as Path, answer 0 but are still counted. The
// header's length would otherwise be too small by the number of fields passed over.
TEST_F(MailNewsRules, NewsHeaderTestAnswers)
{
    Start(42, "Article 1 (2 more) in fj.test:\r\n");
    struct Case {
        const char* line;
        int want;
    } cases[] = {
        {"Newsgroups: fj.test\r\n", 1}, {"From: a@b.jp\r\n", 1}, {"Date: 3 May 97 09:05:00\r\n", 1},
        {"Subject: x\r\n", 1},          {"Lines: 3\r\n", 1},     {"\r\n", 1},
        {"---\r\n", 1},                 {"Path: a!b\r\n", 0},    {"Message-ID: <1@b.jp>\r\n", 0},
    };
    for (const Case& c : cases) {
        // Read anew for each line because the counter runs on through the whole table.
        const int before = Ctx().headerLines;
        EXPECT_EQ(Rules(42).headerTest3(Line(c.line)), c.want) << c.line;
        EXPECT_EQ(Ctx().headerLines, before + 1) << "every line is counted: " << c.line;
    }
}

// The start rule had marked header steps 1 and 2 as done. The prompt takes all of that back within
// the test itself, without step3, so the lines after it are no longer read as this article's
// header.
TEST_F(MailNewsRules, NumberPromptInsideANewsHeaderDropsTheArticle)
{
    Start(42, "Article 1 (2 more) in fj.test:\r\n");
    EXPECT_EQ(Rules(42).headerTest3(Line("番号を入力してください\r\n")), 0);
    EXPECT_FALSE(Ctx().headerStep1Done);
    EXPECT_FALSE(Ctx().headerStep2Done);
    EXPECT_FALSE(Ctx().headerOpen);
}

TEST_F(MailNewsRules, DashLineEndsANewsHeader)
{
    Start(42, "From: taro@example.co.jp (Taro)\r\n");
    Step3("Subject: hello\r\n");
    Ctx().headerDoneEarly = false;
    // A line of dashes does the same work as the blank line: it builds the title and leaves the
    // flag clear so that the body can open.
    EXPECT_EQ(Step3("---\r\n"), 1);
    EXPECT_FALSE(Ctx().headerDoneEarly);
    EXPECT_STREQ(article_.title, (std::string("hello") + std::string(35, ' ') + "  Taro").c_str());
}

// ---------------------------------------------------------------------------------
// News clips.

TEST_F(MailNewsRules, NewsClipFieldsAndSourceNames)
{
    struct Case {
        const char* source;
        const char* name;
    } cases[] = {{"時", "時事通信"}, {"共", "共同通信"}, {"毎", "毎日新聞"},
                 {"朝", "朝日新聞"}, {"読", "読売新聞"}, {"日", "日"}};
    // The one-character source is kept as id, while its long name closes the title. A source
    // without a long name, the last case, stands for itself. Six Japanese characters make 12
    // bytes, hence the 28 blanks.
    for (const Case& c : cases) {
        Start(21, std::string(" 12   05/03 12:34 ") + c.source + "  北海道で地震\r\n");
        EXPECT_STREQ(article_.number, "       12") << c.name;
        EXPECT_STREQ(article_.date, "97/05/03") << c.name;
        EXPECT_STREQ(article_.time, "12:34") << c.name;
        EXPECT_STREQ(article_.id, c.source) << c.name;
        EXPECT_EQ(std::string(article_.title), std::string("北海道で地震") + std::string(28, ' ') + "  " + c.name);
        EXPECT_STREQ(Forum().code, "NewsClip");
    }
}

TEST_F(MailNewsRules, NewsClipTitleIsCutWhole)
{
    // Of the 40 bytes, 39 are taken by letters and the next character needs two. It is left out
    // and one blank fills the gap, so the source name still starts at byte 43.
    std::string head = "  1   05/03 12:34 共  " + std::string(39, 'x') + "地震が";
    Start(21, head + "\r\n");
    EXPECT_EQ(std::string(article_.title), std::string(39, 'x') + std::string(1, ' ') + "  共同通信");
}

// A clip line alone can also be an entry in a list of clips. Only a heading after it confirms an
// article, and a second clip line in its place is refused.
TEST_F(MailNewsRules, NewsClipNeedsItsHeading)
{
    Start(21, "  1   05/03 12:34 共  見出し\r\n");
    EXPECT_EQ(Rules(21).headerTest1(Line("  共同通信ニュース速報\r\n")), kHeaderLine);
    EXPECT_EQ(Rules(21).headerTest1(Line("ニュースリリース\r\n")), kHeaderLine);
    EXPECT_EQ(Rules(21).headerTest1(Line("  2   05/03 12:35 共  次\r\n")), kNotThisKind);
    Rules(21).step1(Line("ニュースリリース\r\n"));
    EXPECT_FALSE(Ctx().headerOpen);
    EXPECT_TRUE(Ctx().bodyOpen);
}

// ---------------------------------------------------------------------------------
// People.

TEST_F(MailNewsRules, PeopleMailListWithNameInParentheses)
{
    // Day and month are blank-padded here and come out zero-filled. The id is what stands before
    // the '@'.
    Start(31, "=== 受信簿 <12> 97/ 5/ 3 12:34  pc12345@people (山田太郎)\r\n");
    EXPECT_STREQ(Forum().name, "Ｍａｉｌ");
    EXPECT_STREQ(article_.number, "       12");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "12:34");
    EXPECT_STREQ(article_.id, "pc12345");
    EXPECT_STREQ(Ctx().sender, "山田太郎");
    EXPECT_EQ(Rules(31).headerTest1(Line("表題: Re: 会議の件\r\n")), kHeaderLine);
    EXPECT_EQ(Rules(31).headerTest1(Line("本文\r\n")), kNotThisKind);
    // The number after "Re:#" becomes the parent. The subject is also kept apart from the title,
    // since the title is padded and carries the sender.
    Rules(31).step1(Line("表題: Re:#34 会議の件\r\n"));
    // "Re:#34 " takes 7 bytes and the four Japanese characters 8, so 25 blanks bring the text to
    // 40.
    EXPECT_EQ(std::string(article_.title), "Re:#34 会議の件" + std::string(25, ' ') + "  山田太郎");
    EXPECT_STREQ(Ctx().subject, "Re:#34 会議の件");
    EXPECT_STREQ(article_.handle, "山田太郎");
    EXPECT_STREQ(article_.parentNumber, "       34");
    EXPECT_FALSE(Ctx().headerOpen);
}

TEST_F(MailNewsRules, PeopleMailListReceiptAndBracketForms)
{
    std::string receipt = "Receipt of your mail";
    // Brings the receipt text to exactly 34 bytes, which makes the name start at byte 35.
    receipt.resize(34, '.');
    Start(31, "=== 受信簿 <3> 97/05/03 12:34  pc1 (" + receipt + "鈴木)\r\n");
    EXPECT_STREQ(Ctx().sender, "鈴木") << "from the 35th byte of a receipt";
    // With no '@' the id runs up to the parenthesis, so the blank before it is kept. The bracket
    // form below does the same with the sender's name, and there the id is cut to eight bytes.
    EXPECT_STREQ(article_.id, "pc1 ");
    Start(31, "=== 受信簿 <4> 97/ 5/ 4  9:05  鈴木一郎 <pc98765432>\r\n");
    EXPECT_STREQ(Ctx().sender, "鈴木一郎 ");
    EXPECT_STREQ(article_.id, "pc987654");
    EXPECT_STREQ(article_.date, "97/05/04");
    EXPECT_STREQ(article_.time, "09:05") << "a blank-padded time is zero-filled like the date";
}

// Follows the four header lines in order. Each is tested and then handed to its step as the same
// line object, because a step may set a flag on the line that is read afterwards.
TEST_F(MailNewsRules, PeopleMessageForumAuthorAndSubject)
{
    Start(32, "=== パソコン雑談(未読 3／120) pczatu <5>\r\n", 10);
    EXPECT_STREQ(Forum().code, "pczatu");
    EXPECT_STREQ(Forum().name, "パソコン雑談");
    EXPECT_EQ(Forum().number, 5);

    ParseLine& author = Line("=== pc12345(山田 太郎), 97/ 5/ 3  9:05 15行 <123>\r\n", 11);
    ASSERT_EQ(Rules(32).headerTest1(author), kHeaderLine);
    Rules(32).step1(author);
    // A complete author line finishes step 1. The flag would ask for the step to be run again on
    // the next line.
    EXPECT_FALSE(author.keepStep1Undone);
    EXPECT_STREQ(article_.id, "pc12345");
    EXPECT_STREQ(Ctx().sender, "山田 太郎");
    EXPECT_STREQ(article_.handle, "山田 太郎");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "09:05");
    EXPECT_EQ(Ctx().declaredLines, 15);
    EXPECT_STREQ(article_.number, "      123");

    ParseLine& reply = Line("-> <120> 鈴木\r\n", 12);
    ASSERT_EQ(Rules(32).headerTest2(reply), 1);
    Rules(32).step2(reply);
    EXPECT_STREQ(article_.parentNumber, "      120");
    // A reply line leaves the header open because the subject is still to come, and the subject
    // then goes to step 3 instead of step 2.
    EXPECT_TRUE(Ctx().headerOpen);

    ParseLine& subject = Line("表題: 新しい機種\r\n", 13);
    ASSERT_EQ(Rules(32).headerTest3(subject), 1);
    Rules(32).step3(subject);
    EXPECT_EQ(std::string(article_.title), "新しい機種" + std::string(30, ' ') + "  山田 太郎");
    // The lines are numbered 10 to 13, and the header length counts both ends: 13 - 10 + 1 = 4.
    EXPECT_EQ(Ctx().headerLines, 4);
}

// Two of these forum names begin with the same character as the unread marker. The name has to end
// at the parenthesis before the marker; stopping at the first such character would leave it empty.
TEST_F(MailNewsRules, PeopleMessageForumNameEndsBeforeItsUnreadCount)
{
    const struct {
        const char* line;
        const char* code;
        const char* name;
        int number;
    } cases[] = {
        {"=== パソコン雑談(未読 3／120) pczatu <5>\r\n", "pczatu", "パソコン雑談", 5},
        {"=== 未来を語る会(未読 3／120) mirai <7>\r\n", "mirai", "未来を語る会", 7},
        {"=== 未確認飛行物体(未読 0／12) ufo <12>\r\n", "ufo", "未確認飛行物体", 12},
    };
    for (const auto& c : cases) {
        Start(32, c.line);
        EXPECT_STREQ(Forum().code, c.code) << c.line;
        EXPECT_STREQ(Forum().name, c.name) << c.line;
        EXPECT_EQ(Forum().number, c.number) << c.line;
    }
}

TEST_F(MailNewsRules, PeopleMessageSubjectRightAfterTheAuthorEndsTheHeader)
{
    Start(32, "=== 事務局からのお知らせ(未読 1／2) jimu <1>\r\n", 1);
    // A name that ends in the notice word is reduced to that word, so notices share one forum
    // name.
    EXPECT_STREQ(Forum().name, "お知らせ");
    Rules(32).step1(Line("=== -staff(事務局), 97/05/03 12:00 3行 <2>\r\n", 2));
    // An author that begins with "-" gets the common id "People" in place of its own.
    EXPECT_STREQ(article_.id, "People");
    ParseLine& subject = Line("表題: 休止のお知らせ\r\n", 3);
    ASSERT_EQ(Rules(32).headerTest2(subject), 1);
    // The header is closed by headerTest2 itself, before step2 runs. With no reply line there is
    // no third step to wait for.
    EXPECT_FALSE(Ctx().headerOpen);
    EXPECT_TRUE(Ctx().bodyOpen);
    Rules(32).step2(subject);
    EXPECT_EQ(std::string(article_.title).substr(0, 14), "休止のお知らせ");
    EXPECT_EQ(Ctx().headerLines, 3);
    // After the subject, ordinary text is refused, so a body line is not taken as a second
    // subject.
    EXPECT_EQ(Rules(32).headerTest2(Line("本文\r\n", 4)), 0);
}

TEST_F(MailNewsRules, PeopleAuthorLineContinuedOnTheNextLine)
{
    Start(32, "=== 雑談(未読 3／120) zatu <5>\r\n", 1);
    ParseLine& first = Line("=== pc12345(山田 太郎),\r\n", 2);
    Rules(32).step1(first);
    // The line ends at the comma, before date and number. Step 1 has to stay undone, or the next
    // line would be judged as a reply or subject line and the date lost.
    EXPECT_TRUE(first.keepStep1Undone);
    EXPECT_TRUE(Ctx().mail.peopleContinuation);
    EXPECT_STREQ(Ctx().sender, "山田 太郎");
    ParseLine& second = Line(" 97/05/03 12:34 15行 <123>\r\n", 3);
    // This line has no "===" and is accepted only because the continuation flag is set.
    EXPECT_EQ(Rules(32).headerTest1(second), kHeaderLine);
    Rules(32).step1(second);
    EXPECT_FALSE(second.keepStep1Undone);
    EXPECT_FALSE(Ctx().mail.peopleContinuation);
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.number, "      123");
    EXPECT_STREQ(Ctx().sender, "山田 太郎") << "the continuation keeps the sender";
}

// Both lines look partly right: the first has "===" but is a forum line, the second has a comma
// but no "===". Taking either as the author line would fill the id and sender with unrelated text.
TEST_F(MailNewsRules, PeopleMessageNeedsItsAuthorLine)
{
    Start(32, "=== 雑談(未読 3／120) zatu <5>\r\n");
    EXPECT_EQ(Rules(32).headerTest1(Line("=== 雑談(未読 3／120) zatu <5>\r\n")), kNotThisKind);
    EXPECT_EQ(Rules(32).headerTest1(Line("本文, です\r\n")), kNotThisKind);
}

TEST_F(MailNewsRules, PeopleNotice)
{
    Start(33, "=== 97/ 5/ 3  9:05, 事務局\r\n");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "09:05");
    EXPECT_STREQ(article_.id, "People");
    EXPECT_STREQ(Forum().code, "PEOPLE");
    EXPECT_STREQ(Forum().name, "お知らせ");
    EXPECT_EQ(Rules(33).headerTest1(Line("表題:臨時休止\r\n")), kHeaderLine);
    Rules(33).step1(Line("表題:臨時休止\r\n"));
    // A notice has no sender, so its title is neither padded to 40 bytes nor followed by a name.
    EXPECT_STREQ(article_.title, "臨時休止");
    EXPECT_FALSE(Ctx().headerOpen);
}

// ---------------------------------------------------------------------------------
// Company reports and lists.

TEST_F(MailNewsRules, CompanyReportHeads)
{
    Start(46, kTdbHead);
    EXPECT_STREQ(Forum().code, "帝国");
    EXPECT_STREQ(Forum().name, "帝国データバンク");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "12:34");
    // The report carries no usable number, so one is built from month, day, hour and minute: 05,
    // 03, 12 and 34, with one blank in front to fill nine bytes.
    EXPECT_STREQ(article_.number, " 05031234");
    Start(47, kTsrHead);
    EXPECT_STREQ(Forum().code, "商工");
    EXPECT_STREQ(Forum().name, "東京商工リサーチ");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "12:34");
    EXPECT_STREQ(article_.number, " 05031234");
}

struct TradeNameCase {
    const char* name;
    int kind;
    std::string line;
    const char* title;
    const char* id;
};

// The title keeps the legal form and the id drops it, along with the wide blank after it, so that
// eight bytes are spent on the distinguishing part. In "ABCＤＥＦ" three letters and two wide ones
// make 7 bytes; a third wide one would end at 9, so the id stops at 7.
const TradeNameCase kTradeNameCases[] = {
    {"TDB, company form stripped", 46, AtColumns({{5, "【商　号】"}, {15, "株式会社　ミルカ商事"}}),
     "株式会社　ミルカ商事", "ミルカ商"},
    {"TSR, limited form stripped", 47, AtColumns({{1, "【商　号】"}, {11, "有限会社ABCDEFGHIJ"}}),
     "有限会社ABCDEFGHIJ", "ABCDEFGH"},
    {"id cut before a half character", 46, AtColumns({{5, "【商　号】"}, {15, "ABCＤＥＦ"}}), "ABCＤＥＦ", "ABCＤＥ"},
    {"no legal form", 47, AtColumns({{1, "【商　号】"}, {11, "ミルカ"}}), "ミルカ", "ミルカ"},
};

TEST_F(MailNewsRules, CompanyReportTradeName)
{
    for (const TradeNameCase& c : kTradeNameCases) {
        // Each trade name line needs a head of its own family before it, since the label and the
        // value stand four columns further right in kind 46 than in 47.
        Start(c.kind, c.kind == 46 ? kTdbHead : kTsrHead);
        ParseLine& p = Line(c.line);
        ASSERT_EQ(Rules(c.kind).headerTest1(p), kHeaderLine) << c.name;
        Rules(c.kind).step1(p);
        EXPECT_STREQ(article_.title, c.title) << c.name;
        EXPECT_STREQ(article_.id, c.id) << c.name;
        EXPECT_FALSE(Ctx().headerOpen) << c.name;
    }
    EXPECT_EQ(Rules(46).headerTest1(Line("【所在地】東京都\r\n")), kNotThisKind);
}

TEST_F(MailNewsRules, CompanyList)
{
    Start(48, AtColumns({{1, "【企業名】株式会社　ミルカ商事"}}, 72));
    // The label takes 10 bytes, so the 60 bytes of title run through column 70. The name has 20
    // bytes and the line's trailing blanks are kept as the other 40.
    EXPECT_EQ(std::string(article_.title), "株式会社　ミルカ商事" + std::string(40, ' '));
    EXPECT_STREQ(article_.id, "ミルカ商");
    EXPECT_STREQ(article_.number, "       1");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_EQ(Rules(48).headerTest1(Line("【所在地】東京都\r\n")), kNotThisKind);
    ASSERT_EQ(Rules(48).headerTest1(Line("【企業NO】123456\r\n")), kHeaderLine);
    // The line after the name decides where the list comes from: a company number selects one
    // source, a telephone number the other. Step 1 is run twice on the same article to show that
    // each sets both code and name.
    Rules(48).step1(Line("【企業NO】123456\r\n"));
    EXPECT_STREQ(Forum().code, "バンク");
    EXPECT_STREQ(Forum().name, "帝国データバンク");
    Rules(48).step1(Line("【電話番号】03-1234-5678\r\n"));
    EXPECT_STREQ(Forum().code, "サーチ");
    EXPECT_STREQ(Forum().name, "東京商工リサーチ");
}

// ---------------------------------------------------------------------------------
// Saved "@@@" form.

TEST_F(MailNewsRules, SavedMessageLines)
{
    // Fields go by position between commas: code, forum number, forum name, id, handle, date,
    // time. The id ends at the '@'.
    Start(52, "@@@FMIRU,3,ミルカ会議室,pc12345@people,山田太郎,97/05/03,12:34\r\n");
    EXPECT_STREQ(Forum().code, "FMIRU");
    EXPECT_STREQ(Forum().name, "ミルカ会議室");
    EXPECT_EQ(Forum().number, 3);
    EXPECT_STREQ(article_.id, "pc12345");
    EXPECT_STREQ(article_.handle, "山田太郎");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "12:34");
    ParseLine& second = Line("@@@42,40,11,Re: 新機種, 続報\r\n");
    ASSERT_EQ(Rules(52).headerTest1(second), kHeaderLine);
    Rules(52).step1(second);
    EXPECT_STREQ(article_.number, "       42");
    EXPECT_STREQ(article_.parentNumber, "       40");
    // The third field is 11 and the declared length one less, 10.
    EXPECT_EQ(Ctx().declaredLines, 10);
    // The title is the rest of the line, so the comma inside it does not end the field. Its 16
    // bytes are padded with 24 blanks to 40.
    EXPECT_EQ(std::string(article_.title), "Re: 新機種, 続報" + std::string(24, ' ') + "  山田太郎");
    EXPECT_FALSE(Ctx().headerOpen);
    EXPECT_EQ(Rules(52).headerTest1(Line("本文\r\n")), kNotThisKind);
}

TEST_F(MailNewsRules, SavedLinesWithMissingFields)
{
    Start(51, "@@@MAIL,0,メール,pc1,97/05/03 12:34\r\n");
    EXPECT_STREQ(article_.id, "pc1");
    // With one comma too few, the date and time slide into the place of the handle. The time field
    // must then be empty rather than read past the end of the line.
    EXPECT_STREQ(article_.time, "");
    Rules(51).step1(Line("@@@7,\r\n"));
    EXPECT_STREQ(article_.number, "        7");
    EXPECT_STREQ(article_.parentNumber, "") << "no parent number";
    // A missing count reads as zero, and one less gives -1. Code that uses the declared length has
    // to allow for a negative value.
    EXPECT_EQ(Ctx().declaredLines, -1);
}

// ---------------------------------------------------------------------------------
// Every rule on hostile lines: long joined lines, lines of one repeated byte, lines
// cut inside a double-byte character. Each field must stay NUL-terminated within its
// width (the sanitizer build checks the reads).

template <size_t N>
void ExpectTerminated(const char (&field)[N], const char* name)
{
    EXPECT_NE(std::memchr(field, '\0', N), nullptr) << name;
}

TEST_F(MailNewsRules, HostileLinesStayInsideEveryField)
{
    // Each entry strains one thing: a repeated delimiter, an overlong number or name, a label with
    // nothing after it, or a broken double-byte character. After the subject label, 159 lead bytes
    // are an odd count, so the last one has no second half.
    std::vector<std::string> lines = {
        "=== " + std::string(160, '('),
        "=== 受信簿 <" + std::string(150, '9') + "> " + std::string(5, ','),
        "=== " + std::string(70, 'x') + "(" + std::string(60, ',') + "<" + std::string(20, '7'),
        "@@@" + std::string(161, ','),
        "@@@" + std::string(40, 'a') + "," + std::string(60, 'b') + "," + std::string(60, 'c') + ",/:",
        "Article (" + std::string(150, '@') + "/) in:",
        "From: " + std::string(150, '<') + "@" + std::string(5, '('),
        "From: <" + std::string(150, 'a') + ">" + "(" + std::string(5, 'b'),
        "Date: " + std::string(150, '9') + " May 1997 99999:99:99",
        "In-Reply-To: " + std::string(150, '.'),
        "Subject: " + std::string(150, '\x88'),
        std::string(164, '\x88'),
        "表題:" + std::string(159, '\x81'),
        "【企業名】" + std::string(154, '\x82'),
        "-> <" + std::string(150, '1') + ">",
        "Newsgroups:",
        "From: ",
        "Date: ,",
    };
    // A fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        std::string s;
        // The value runs from 1 to 255. Zero is left out so that a line is not ended early by a
        // NUL.
        for (int k = 0; k < 160; ++k) s.push_back(static_cast<char>(1 + random() % 255));
        lines.push_back(s);
    }
    for (const std::string& body : lines) {
        // Each line is tried with and without its line end, because a rule that searches for the
        // CR must also stop when there is none.
        for (const std::string& line : {body, body + "\r\n"}) {
            for (int kind : {21, 31, 32, 33, 40, 41, 42, 43, 46, 47, 48, 51, 52}) {
                // The rules are held here, since a step may change the current kind and the
                // remaining calls should still go to the kind under test.
                const KindRules& r = Rules(kind);
                Start(kind, line);
                // Tests and steps run whatever the tests answer, so a step also gets lines that
                // its own test would have refused. Kinds without a given test or step have null
                // there and are skipped.
                for (auto test : {r.headerTest1, r.headerTest2, r.headerTest3})
                    if (test != nullptr) test(Line(line));
                for (auto step : {r.step1, r.step2, r.step3})
                    if (step != nullptr) step(Line(line));
                ReadSenderLine(Line(line));
                for (auto detect : {DetectTdbHeadSecondForm, DetectInetMailSeparator, DetectPeopleMailList,
                                    DetectPeopleMessage, DetectPeopleNotice, DetectSavedMail, DetectSavedMessage,
                                    DetectInetNews, DetectInetMailReceived, DetectNewsClip, RecordNewsBanner,
                                    DetectTdbHeads, DetectTsrHeads, DetectCompanyList})
                    detect(Line(line));
                ExpectTerminated(article_.number, "number");
                ExpectTerminated(article_.parentNumber, "parentNumber");
                ExpectTerminated(article_.id, "id");
                ExpectTerminated(article_.handle, "handle");
                ExpectTerminated(article_.date, "date");
                ExpectTerminated(article_.time, "time");
                ExpectTerminated(article_.title, "title");
                // Being terminated proves only that the text fits its array; the title also has
                // the limit of 60 bytes.
                EXPECT_LE(std::strlen(article_.title), 60u);
                ExpectTerminated(Ctx().sender, "sender");
                ExpectTerminated(Ctx().subject, "subject");
                ExpectTerminated(Ctx().mail.replyLine, "reply line");
            }
        }
    }
}

}  // namespace
}  // namespace miruka
