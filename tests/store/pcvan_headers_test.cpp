/*
 * Feeds single log lines to the PC-VAN start detectors and to the rule tables of the article
 * kinds, then checks what those calls left behind. A detector answers with a kind number or 0; a
 * kind's table holds a start function, up to three header tests and the steps that go with them,
 * and a step is given the line its test accepted. Results collect in state shared by the calls of
 * one test: the article record, the parser context, the forum and the conference table. The order
 * of calls inside a test therefore matters, since a later line is often judged by flags or codes
 * that an earlier one set. The last test runs all of it on cut and altered lines and checks the
 * text fields' bounds.
 */
#include "store/pcvan_headers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/article_base.h"
#include "store/ref_number.h"
#include "store/text_utils.h"
#include "tests/store/parse_line_fixture.h"

namespace miruka {
namespace {

// The fixed date 1997-05-03 serves as today, so kinds whose lines carry no date can be checked
// against "97/05/03". The record starts zeroed, which makes a field that no rule wrote compare
// equal to "".
class PcvanRules : public ParseLineFixture {
protected:
    PcvanRules() : ParseLineFixture(PcvanRulesFor, {1997, 5, 3}, FixtureRecord::kZeroed) {}
};

// ---------------------------------------------------------------------------------

struct DetectCase {
    const char* name;
    std::string line;
    // Takes the line by non-const reference because some detectors also change the parser context:
    // the mail detector clears a pending X.400 flag, and the SIG entry detector stores the forum
    // code.
    int (*detector)(ParseLine&);
    // The kind number the detector must answer, or 0 when the line does not start that kind.
    int want;
};

// Many rows come in pairs that differ by one feature, to pin the boundary. The fixed-width notice
// is one: "#12  " is 5 bytes, so 60 more put the CR at offset 65 and the line counts, while 59 put
// it at offset 64 and it does not.
const DetectCase kDetectCases[] = {
    {"mail start", "#AB123456         97/05/03  12:34\r\n", DetectPcvanMail, 1},
    {"mail start, 8 blanks only", "#AB123456        97/05/03  12:34\r\n", DetectPcvanMail, 0},
    {"mail start, short line", "#AB12\r\n", DetectPcvanMail, 0},
    {"sig message", "#123/4　 ＦＭＩＲＵ会議室\r\n", DetectPcvanSigMessage, 2},
    {"sig message, file introduction", "#12/3 ファイル紹介\r\n", DetectPcvanSigMessage, 2},
    {"sig message without a wide blank", "#123/4 abc\r\n", DetectPcvanSigMessage, 0},
    {"sig message, letter after slash", "#123/a　 x\r\n", DetectPcvanSigMessage, 0},
    {"notice with a date", "#1 97/05/03  お知らせ\r\n", DetectPcvanNotice, 9},
    {"notice with a day", "#12( 5/03) お知らせ\r\n", DetectPcvanNotice, 9},
    {"notice of fixed width", "#12  " + std::string(60, 'x') + "\r\n", DetectPcvanNotice, 9},
    {"notice, CR one byte early", "#12  " + std::string(59, 'x') + "\r\n", DetectPcvanNotice, 0},
    {"notice, no digit", "# 97/05/03\r\n", DetectPcvanNotice, 0},
    {"banner, kanji form", "  今回使用開始日時は  97年 5月 3日\r\n", DetectPcvanBanner, 3},
    {"banner, katakana form",
     "  ｺﾝｶｲ  LOG IN    DATE  97-05-03 TIME      12:34:56\r\n", DetectPcvanBanner, 3},
    {"banner, short line", "  ｺﾝｶｲ\r\n", DetectPcvanBanner, 0},
    {"profile", "ＩＤ[ABC12345]コマンド=RBABC12345\r\n", DetectPcvanProfile, 6},
    {"profile, empty answer with brackets", "ＩＤ[ABC12345]コマンド=\r\n", DetectPcvanProfile, 6},
    {"profile, empty answer without brackets", "ＩＤ      コマンド=\r\n", DetectPcvanProfile, 0},
    {"sig entry", "コマンド=jfmiru\r\n", DetectPcvanSigEntry, 7},
    {"sig entry, with backspace", "コマンド=jx\bfmiru\r\n", DetectPcvanSigEntry, 7},
    {"sig entry, jmail rejected", "コマンド=jmail\r\n", DetectPcvanSigEntry, 0},
    {"sig entry, jxmain rejected", "コマンド=jxmain\r\n", DetectPcvanSigEntry, 0},
    {"sig entry, 8 bytes with digits rejected", "コマンド=JAB12345\r\n", DetectPcvanSigEntry, 0},
    {"sig entry, other line", "メモ=Jです\r\n", DetectPcvanSigEntry, 0},
    {"osl list", "ＯＳＬ\r\n", DetectPcvanOslList, 5},
    {"library list", "ライブラリィ\r\n", DetectPcvanOslList, 5},
    {"osl followed by text", "ＯＳＬです\r\n", DetectPcvanOslList, 0},
    {"osl search list", "番号 ファイル名   登録者ID  登録日\r\n", DetectPcvanOslSearchList, 8},
    {"previous notices", "前回までのお知らせ\r\n", DetectPcvanPreviousNotices, 103},
    {"forum menu", "フォーラム\r\n", DetectPcvanForumMenu, 61},
    {"forum header", "- FMIRU  FOR(12):ＭＩＲＵＫＡ会議室 -\r\n", DetectPcvanForumMenu, 61},
    {"conference header is not a forum", "- KAIGI  COM(3):雑談 -\r\n", DetectPcvanForumMenu, 0},
    {"conference menu", "電子会議室\r\n", DetectPcvanConferenceMenu, 62},
    {"conference header", "- KAIGI  COM(3):雑談 -\r\n", DetectPcvanConferenceMenu, 62},
};

TEST_F(PcvanRules, Detectors)
{
    for (const DetectCase& c : kDetectCases) {
        ParseLine& p = Line(c.line);
        p.article = nullptr;   // detectors never need the record
        EXPECT_EQ(c.detector(p), c.want) << c.name;
    }
}

// The result is right-aligned in nine bytes, so "RE:123" gives six blanks and "123". The prefix
// matches in either case and must lead to a number: in "REPLY re 9" the first "RE" runs into
// letters, and the later "re" supplies the 9.
TEST_F(PcvanRules, RefNumber)
{
    EXPECT_EQ(RefNumber("RE:123 について"), "      123");
    EXPECT_EQ(RefNumber("Re# 45"), "       45");
    EXPECT_EQ(RefNumber("ap 7"), "        7");
    EXPECT_EQ(RefNumber("REPLY re 9"), "        9");
    EXPECT_EQ(RefNumber("no number"), "");
    // Eleven digits do not fit the nine-byte result; the first nine are kept and the rest dropped.
    EXPECT_EQ(RefNumber("RE:12345678901"), "123456789");
    // "ギ" is 83 4D and "ア" 83 41: trail bytes never start "RE" or "AP".
    EXPECT_EQ(RefNumber("\x83" "RE 5"), "");
}

// ---------------------------------------------------------------------------------
// Kind 1

TEST_F(PcvanRules, MailHeader)
{
    // The start line's "#" becomes a blank in the number, which keeps it nine bytes wide. Blanks
    // inside the date and time are filled with zeros, so " 9: 4" is stored as "09:04".
    const KindRules& r = Rules(1);
    r.start(Line("#AB123456         97/ 5/ 3     9: 4\r\n"));
    EXPECT_STREQ(article_.number, " AB123456");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "09:04");

    // The label with an ID and nothing after it is not accepted as a sender line.
    EXPECT_EQ(r.headerTest1(Line("発信者：AB123456")), 0);
    ParseLine& sender = Line("発信者：AB123456      山田　太郎\r\n");
    ASSERT_EQ(r.headerTest1(sender), 1);
    r.step1(sender);
    EXPECT_STREQ(article_.id, "AB123456");
    EXPECT_STREQ(article_.handle, "山田　太郎");
    EXPECT_STREQ(Ctx().sender, "山田　太郎");
    // An ordinary sender is complete after this one line; the X.400 test below shows the case
    // where it stays pending.
    EXPECT_FALSE(Ctx().senderPending);

    EXPECT_EQ(r.headerTest2(Line("受信者：XY987654\r\n")), 1);
    EXPECT_EQ(r.headerTest3(Line("本文\r\n")), 0);
    ParseLine& subject = Line("文書名：RE:123 会議の件\r\n");
    ASSERT_EQ(r.headerTest3(subject), 1);
    r.step3(subject);
    EXPECT_STREQ(article_.parentNumber, "      123");
    // The subject is padded to 40 bytes, then come two blanks and the sender. Double-byte
    // characters count as two, so "RE:123 会議の件" is 7 + 8 = 15 bytes and needs 25 blanks. Step 3
    // thus depends on the sender that step 1 stored in the context.
    EXPECT_EQ(std::string(article_.title), "RE:123 会議の件" + std::string(25, ' ') + "  山田　太郎");
    EXPECT_STREQ(Forum().code, "MAIL");
    EXPECT_STREQ(Forum().name, "メール");
    EXPECT_FALSE(Ctx().x400Receipt);
}

// The label and the ID take 8 bytes each, so two blanks put the name at offset 18, which is column
// 19. In the usual layout six blanks put it at offset 22. Reading from there would lose the first
// two characters of this name.
TEST_F(PcvanRules, MailSenderAtColumn19WhenByte20IsNoBlank)
{
    ParseLine& p = Line("発信者：AB123456  山田太郎\r\n");
    Rules(1).step1(p);
    EXPECT_STREQ(article_.handle, "山田太郎");
}

// With the ID MHSX400 the name on the sender line is that of the gateway. It is kept in the
// context, the handle stays empty, and senderPending records that the real sender is still to
// come.
TEST_F(PcvanRules, X400MailWaitsForFromAndSwallowsTheNextStart)
{
    const KindRules& r = Rules(1);
    Rules(1).step1(Line("発信者：MHSX400       X400GATEWAY\r\n"));
    EXPECT_STREQ(article_.id, "MHSX400");
    EXPECT_STREQ(article_.handle, "");
    EXPECT_STREQ(Ctx().sender, "X400GATEWAY");
    EXPECT_TRUE(Ctx().senderPending);

    ParseLine& subject = Line("コメント　：：Ｘ４００受信\r\n");
    ASSERT_EQ(r.headerTest3(subject), 1);
    r.step3(subject);
    EXPECT_TRUE(Ctx().x400Receipt);
    EXPECT_EQ(std::string(article_.title).substr(0, 14), "：Ｘ４００受信");

    ParseLine& next = Line("#AB123456         97/05/03  12:34\r\n");
    // The detector consumes the flag: the first start line after an X.400 receipt is refused and
    // clears it, and the same line asked again is accepted. Asking twice about one line therefore
    // changes the answer.
    EXPECT_EQ(DetectPcvanMail(next), 0);
    EXPECT_FALSE(Ctx().x400Receipt);
    EXPECT_EQ(DetectPcvanMail(next), 1);
}

TEST_F(PcvanRules, MailTitleIsCutToSixtyBytes)
{
    // Twelve wide letters are 24 bytes, so 40 for the subject, 2 blanks and the sender would make
    // 66. The cut at 60 leaves 18 bytes of the sender, nine whole characters.
    std::strcpy(Ctx().sender, "ＡＢＣＤＥＦＧＨＩＪＫＬ");
    Rules(1).step3(Line("文書名：" + std::string(70, 's') + "\r\n"));
    EXPECT_EQ(std::strlen(article_.title), 60u);
    EXPECT_EQ(std::string(article_.title, 42), std::string(40, 's') + "  ");
}

// ---------------------------------------------------------------------------------
// Kind 2

TEST_F(PcvanRules, SigMessageStartNamesTheForumAndConference)
{
    // The conference table is filled first because the start rule looks the name on the line up in
    // it to find the forum number.
    std::strcpy(Ctx().forumCode, "JMIRU");
    std::strcpy(base_.Conference(3).name, "雑談会議室");
    std::strcpy(base_.Conference(3).code, "K");
    std::strcpy(base_.Conference(4).name, "ＣＯＭ雑貨会議室");
    const KindRules& r = Rules(2);

    r.start(Line("#123/4　 雑談会議室\r\n"));
    EXPECT_STREQ(article_.number, "      123");
    EXPECT_STREQ(Forum().code, "JMIRU");
    EXPECT_STREQ(Forum().name, "雑談会議室");
    // The entry's code decides the numbering: entry 3 has the code "K" and is reported as 50 + 3 =
    // 53, while entry 4 below has no code and is reported as plain 4.
    EXPECT_EQ(Forum().number, 53);

    r.start(Line("#5/1　 雑貨会議室\r\n"));   // entry 4 from its 7th byte on
    EXPECT_EQ(Forum().number, 4);

    // Without a wide blank after the number the line introduces a file, and the stored name has
    // its katakana turned into half-width letters.
    r.start(Line("#5/1 ファイル紹介\r\n"));
    EXPECT_STREQ(Forum().name, "ﾌｧｲﾙ紹介");

    // The name ends before the blank and asterisk; the continuation mark after it is not part of
    // the forum's name.
    r.start(Line("#5/1　 その他 * 続き*\r\n"));
    EXPECT_STREQ(Forum().name, "その他");

    std::strcpy(Ctx().forumCode, "FMIRU");   // a NIFTY code is forgotten
    r.start(Line("#5/1　 どこか\r\n"));
    EXPECT_STREQ(Forum().code, "");
    EXPECT_STREQ(Ctx().forumCode, "");
}

TEST_F(PcvanRules, SigMessageHeaderLines)
{
    const KindRules& r = Rules(2);
    EXPECT_EQ(r.headerTest1(Line("★タイトル (AB123456)\r\n")), 1);
    EXPECT_EQ(r.headerTest1(Line("ファイル名：TOOL.LZH\r\n")), 1);
    EXPECT_EQ(r.headerTest1(Line("本文\r\n")), 0);

    // The ID is taken from between the parentheses without its padding, and the last parenthesised
    // number becomes the declared line count.
    r.step1(Line("★タイトル (AB12    )  97/ 5/ 3   9:04 (  30)\r\n"));
    EXPECT_STREQ(article_.id, "AB12");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(article_.time, "09:04");
    EXPECT_EQ(Ctx().declaredLines, 30);

    // A heading without a count must set the value back to 0; otherwise the 30 of the previous
    // message would be applied to this one.
    r.step1(Line("★タイトル (AB123456)  97/05/03  12:34\r\n"));
    EXPECT_EQ(Ctx().declaredLines, 0);

    r.step1(Line("★タイトル (ABCDEFGHIJKLMN)\r\n"));   // an overlong ID is cut to its field
    EXPECT_STREQ(article_.id, "ABCDEFGH");

    ParseLine& title = Line("Re:77 ご質問の件\r\n");
    EXPECT_EQ(r.headerTest2(title), 1);
    r.step2(title);
    EXPECT_STREQ(article_.title, "Re:77 ご質問の件");
    EXPECT_STREQ(article_.parentNumber, "       77");
    // A title line leaves the body closed, because a content line may still follow it in the
    // header.
    EXPECT_FALSE(Ctx().bodyOpen);

    // Opened by hand so that the change is visible: an empty line in the title's place gives an
    // empty title, ends the header and opens the body.
    Ctx().headerOpen = true;
    r.step2(Line("\r\n"));
    EXPECT_STREQ(article_.title, "");
    EXPECT_TRUE(Ctx().bodyOpen);
    EXPECT_FALSE(Ctx().headerOpen);

    EXPECT_EQ(r.headerTest3(Line("★内容\r\n")), 1);
    EXPECT_EQ(r.headerTest3(Line("\r\n")), 1);
    EXPECT_EQ(r.headerTest3(Line("本文\r\n")), 0);
    // "★内容 " is 7 bytes and the dashes are 55, so the reply number's field starts at offset 62.
    // The number is found by its place in the line, not by a prefix such as "RE".
    const std::string content = "★内容 " + std::string(55, '-') + " 4567\r\n";
    std::strcpy(article_.parentNumber, "");
    r.step3(Line(content));
    EXPECT_STREQ(article_.parentNumber, "     4567");
    // Cleared again so that the 4567 just stored cannot hide a wrong write: a content line too
    // short to reach the number must leave the field empty.
    std::strcpy(article_.parentNumber, "");
    r.step3(Line("★内容\r\n"));
    EXPECT_STREQ(article_.parentNumber, "");
}

// ---------------------------------------------------------------------------------
// Kinds 3 and 103

TEST_F(PcvanRules, BannerAndNoticeHeading)
{
    // Both banner forms store the date as YY/MM/DD, turning blanks into zeros and dashes into
    // slashes. A second banner replaces the date of the first.
    const KindRules& r = Rules(3);
    r.start(Line("  今回使用開始日時は  97年 5月 3日\r\n"));
    EXPECT_STREQ(Ctx().noticeDate, "97/05/03");
    r.start(Line("  ｺﾝｶｲ  LOG IN    DATE  96-12-24 TIME      12:34:56\r\n"));
    EXPECT_STREQ(Ctx().noticeDate, "96/12/24");

    EXPECT_EQ(r.headerTest1(Line("お知らせを表示しますか(Y/N)=N\r\n")), 4);
    EXPECT_EQ(r.headerTest1(Line("他の行\r\n")), 0);
    ParseLine& heading = Line("今回のお知らせ\r\n");
    ASSERT_EQ(r.headerTest1(heading), 1);
    Ctx().headerOpen = true;
    r.step1(heading);
    // The date comes from the last banner, not from today, so a banner has to be read before the
    // heading that uses it.
    EXPECT_STREQ(article_.date, "96/12/24");
    EXPECT_STREQ(article_.id, "PCｰVAN  ");
    EXPECT_STREQ(article_.title, "今回のお知らせ");
    EXPECT_STREQ(Forum().name, "お知らせ一覧");
    EXPECT_TRUE(Ctx().bodyOpen);
    EXPECT_FALSE(Ctx().headerOpen);
}

// Here the start rule does the whole header by itself: it sets the title, marks step 1 done and
// opens the body. Its fallback date keeps the blanks, "97/ 5/ 3", unlike the zero-filled dates of
// the other kinds.
TEST_F(PcvanRules, PreviousNoticesUseTodayBlankPaddedWithoutNoticeDate)
{
    Rules(103).start(Line("前回までのお知らせ\r\n"));
    EXPECT_STREQ(article_.date, "97/ 5/ 3");
    EXPECT_STREQ(article_.title, "前回までのお知らせ");
    EXPECT_TRUE(Ctx().headerStep1Done);
    EXPECT_TRUE(Ctx().bodyOpen);
}

// ---------------------------------------------------------------------------------
// Kind 4

TEST_F(PcvanRules, OslEntry)
{
    // Each step cuts a label off its line and stores the rest, and the date step also fills blanks
    // with zeros. The uploader line is marked notSearched as well.
    const KindRules& r = Rules(4);
    r.step1(Line("ファイル名：MIRUKA.LZH\r\n"));
    EXPECT_STREQ(article_.title, "MIRUKA.LZH");
    ParseLine& by = Line("登録者：AB123456\r\n");
    ASSERT_EQ(r.headerTest2(by), 1);
    r.step2(by);
    EXPECT_STREQ(article_.id, "AB123456");
    EXPECT_TRUE(by.notSearched);
    EXPECT_EQ(r.headerTest3(Line("説明\r\n")), 0);
    ParseLine& on = Line("登録日：97/ 5/ 3\r\n");
    ASSERT_EQ(r.headerTest3(on), 1);
    r.step3(on);
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_EQ(article_.kind, 4);

    Article other{};
    // The record is emptied so that the next values can come only from step 2. Given the date line
    // where the uploader's was due, it stores a single blank as ID, takes the date and opens the
    // body.
    article_ = other;
    Ctx().headerOpen = true;
    r.step2(Line("登録日：97/05/04\r\n"));
    EXPECT_STREQ(article_.id, " ");
    EXPECT_STREQ(article_.date, "97/05/04");
    EXPECT_TRUE(Ctx().bodyOpen);
}

// ---------------------------------------------------------------------------------
// Kind 5

TEST_F(PcvanRules, OslListHeaderTests)
{
    const KindRules& r = Rules(5);
    // blankSeen decides how a menu line is read. Before an empty line it continues the list; the
    // empty line sets the flag, and the same menu line is then no longer part of this kind.
    Ctx().blankSeen = false;
    EXPECT_EQ(r.headerTest1(Line("メニュー\r\n")), kContinuation);
    EXPECT_EQ(r.headerTest1(Line("\r\n")), kNotThisKind);
    EXPECT_TRUE(Ctx().blankSeen);
    EXPECT_EQ(r.headerTest1(Line("メニュー\r\n")), kNotThisKind);
    // The answer typed after the prompt chooses the result: a J code leads to another kind, a
    // number or nothing is a header line, and E is dropped.
    EXPECT_EQ(r.headerTest1(Line("番号またはコマンド=jmiru\r\n")), kStartsAnother);
    EXPECT_EQ(r.headerTest1(Line("番号またはコマンド=1\r\n")), kHeaderLine);
    EXPECT_EQ(r.headerTest1(Line("番号またはコマンド=\r\n")), kHeaderLine);
    EXPECT_EQ(r.headerTest1(Line("番号またはコマンド=E\r\n")), kDrop);

    r.step2(Line("ＭＩＲＵ　ＯＳＬ\r\n"));
    EXPECT_STREQ(article_.title, "ＭＩＲＵ　ＯＳＬ");
    // Step 2 clears the flag, so that menu lines are accepted again after the next heading.
    EXPECT_FALSE(Ctx().blankSeen);

    // Both prompts below return 0, so these flags show the difference: answering 2 keeps the
    // finished steps, while E marks them undone and the header can be read anew.
    Ctx().headerStep1Done = Ctx().headerStep2Done = true;
    EXPECT_EQ(r.headerTest3(Line("番号またはコマンド=2\r\n")), 0);
    EXPECT_TRUE(Ctx().headerStep1Done);
    EXPECT_EQ(r.headerTest3(Line("番号またはコマンド=E\r\n")), 0);
    EXPECT_FALSE(Ctx().headerStep1Done);
    EXPECT_FALSE(Ctx().headerStep2Done);

    // A code that does not begin with J is not taken over, which is why the forum's code is empty
    // after step 3.
    std::strcpy(Ctx().forumCode, "SMIRU");
    ParseLine& heading = Line("　　 ファイル名　　登録者ＩＤ　登録日\r\n");
    ASSERT_EQ(r.headerTest3(heading), 1);
    r.step3(heading);
    EXPECT_TRUE(heading.restartHere);
    EXPECT_STREQ(article_.id, "VAN_OSL ");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_STREQ(Forum().code, "");
    EXPECT_STREQ(Forum().name, "OSL 一覧");
}

// ---------------------------------------------------------------------------------
// Kind 6

TEST_F(PcvanRules, ProfileNameAndId)
{
    // The typed answer wins over the ID in brackets, once backspaces are applied and a leading RB
    // is removed. "RBXYZ9876" gives "XYZ9876", but "rb" leaves nothing and the bracket is used. An
    // ID that itself begins with RB and a digit stays whole. Without brackets the ID is read from
    // column 20 up to the first blank, so "EF12 3456" gives "EF12".
    struct Case { const char* name; const char* line; const char* id; };
    const Case cases[] = {
        {"answer replaces the bracket", "ＩＤ[AB123456]コマンド=RBXYZ9876\r\n", "XYZ9876"},
        {"RB alone keeps the bracket", "ＩＤ[AB123456]コマンド=rb\r\n", "AB123456"},
        {"empty answer keeps the bracket", "ＩＤ[CD123456]コマンド=\r\n", "CD123456"},
        {"RB and a digit keeps RB", "ＩＤ[RB12X345]コマンド=\r\n", "RB12X345"},
        {"without brackets: column 20", "ＩＤ               EF12 3456 コマンド=\r\n", "EF12"},
        {"backspaces applied", "ＩＤ[AB123456]コマンド=XY\b\bGH123456\r\n", "GH123456"},
    };
    for (const Case& c : cases) {
        Rules(6).start(Line(c.line));
        EXPECT_STREQ(article_.id, c.id) << c.name;
        EXPECT_STREQ(article_.title, c.id) << c.name;
    }
    EXPECT_STREQ(Forum().name, "ﾌﾟﾛﾌｨｰﾙ ");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_EQ(Rules(6).headerTest1(Line("コマンド=\r\n")), kDrop);
    EXPECT_EQ(Rules(6).headerTest1(Line("趣味\r\n")), kHeaderLine);
    EXPECT_TRUE(Ctx().bodyOpen);
}

// ---------------------------------------------------------------------------------
// Kind 7

TEST_F(PcvanRules, SigEntryRemembersTheCode)
{
    // Detection also stores the typed code, in upper case, in the context, where the rules of this
    // kind later look for it.
    ParseLine& p = Line("番号またはコマンド=jfmiru\r\n");
    ASSERT_EQ(DetectPcvanSigEntry(p), 7);
    EXPECT_STREQ(Ctx().forumCode, "JFMIRU");
}

TEST_F(PcvanRules, SigEntryHeaderTests)
{
    const KindRules& r = Rules(7);
    // Both are set so that the rejected command line can be seen to close them; the lines before
    // it leave the answer to the header test alone.
    Ctx().headerOpen = Ctx().bodyOpen = true;
    EXPECT_EQ(r.headerTest1(Line("現在このサービスは利用できません。\r\n")), kContinuation);
    EXPECT_EQ(r.headerTest1(Line("ようこそ\r\n")), kHeaderLine);
    EXPECT_EQ(r.headerTest1(Line("コマンドが違います\r\n")), kNotThisKind);
    EXPECT_FALSE(Ctx().headerOpen);
    EXPECT_FALSE(Ctx().bodyOpen);
    EXPECT_EQ(r.headerTest1(Line("名前 (ABC)\r\n")), kNotThisKind);

    // A name line needs upper-case letters in parentheses directly after the name's text. "ＰＣ
    // 通信研究会(PCTSUSHIN)" passes, whereas a blank just before the parenthesis or a lower-case code
    // fails.
    struct Case { const char* name; const char* line; int want; };
    const Case cases[] = {
        {"notice list heading", " 番号  タイトル（登録日）\r\n", 1},
        {"indented line", " abc\r\n", 0},
        {"wide indented line", "　abc\r\n", 0},
        {"error line", "00 ERROR\r\n", 0},
        {"service transfer", "PASSWORD:\r\n", 0},
        {"sig name with code", "ＰＣ 通信研究会(PCTSUSHIN)\r\n", 1},
        {"code right after the blank", "通信研究会 (PCTSUSHIN)\r\n", 0},
        {"lower-case code", "ソフト 紹介(abc)\r\n", 0},
        {"plain line", "ようこそ\r\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(r.headerTest2(Line(c.line)), c.want) << c.name;

    Ctx().bodyOpen = false;
    Ctx().headerOpen = true;
    EXPECT_EQ(r.headerTest2(Line("　１．前回の続き\r\n")), 1);
    EXPECT_TRUE(Ctx().bodyOpen);   // ends the header; step 2 then leaves the record alone
    // A marker value: if step 2 wrote a title although the body is already open, the "x" would be
    // gone.
    std::strcpy(article_.title, "x");
    r.step2(Line("　１．前回の続き\r\n"));
    EXPECT_STREQ(article_.title, "x");
}

TEST_F(PcvanRules, SigEntryTitles)
{
    const KindRules& r = Rules(7);
    // For the list heading the title and forum code come from this stored code, and the ID is the
    // same code without its J.
    std::strcpy(Ctx().forumCode, "JFMIRU");
    r.step2(Line(" 番号  タイトル（登録日）\r\n"));
    EXPECT_STREQ(article_.title, "JFMIRU 今回のお知らせ");
    EXPECT_STREQ(article_.id, "FMIRU");
    EXPECT_STREQ(Forum().code, "JFMIRU");
    EXPECT_STREQ(Forum().name, "FMIRU");
    EXPECT_STREQ(article_.date, "97/05/03");
    EXPECT_TRUE(Ctx().bodyOpen);

    // The step before opened the body, and step 2 writes nothing while it is open, so it has to be
    // closed for the second line to have an effect.
    Ctx().bodyOpen = false;
    r.step2(Line("パソコン通信研究会 (PCTSUSHIN,2)\r\n"));
    EXPECT_STREQ(article_.title, "パソコン通信研究会 ");
    // The nine letters of the code are cut to the eight an ID holds. The forum code is a J in
    // front of that cut form, so it is shortened too.
    EXPECT_STREQ(article_.id, "PCTSUSHI");
    EXPECT_STREQ(Forum().code, "JPCTSUSHI");
}

// ---------------------------------------------------------------------------------
// Kinds 8 and 9

TEST_F(PcvanRules, OslSearchList)
{
    // The search list names no forum; its code is the one remembered from an earlier SIG entry.
    std::strcpy(Ctx().forumCode, "JMIRU");
    Rules(8).start(Line("番号 ファイル名   登録者ID\r\n"));
    EXPECT_STREQ(article_.title, "検索ＯＳＬ一覧");
    EXPECT_STREQ(article_.id, "VAN_OSL ");
    EXPECT_STREQ(Forum().code, "JMIRU");
    EXPECT_TRUE(Ctx().bodyOpen);
}

TEST_F(PcvanRules, NoticeForms)
{
    // A notice can carry a full date, a month and day, or no date. The second form gives no year,
    // and "( 5/02)" is completed to 97/05/02; the blank after the parenthesis stays in the title.
    const KindRules& r = Rules(9);
    r.start(Line("#1 97/04/30  メンテナンスのお知らせ\r\n"));
    EXPECT_STREQ(article_.number, "        1");
    EXPECT_STREQ(article_.date, "97/04/30");
    EXPECT_STREQ(Ctx().noticeDate, "97/04/30");
    EXPECT_STREQ(article_.id, "PCｰVAN  ");
    EXPECT_STREQ(article_.title, "メンテナンスのお知らせ");
    EXPECT_STREQ(Forum().name, "お知らせ");

    r.start(Line("#12( 5/02) 料金改定\r\n"));
    EXPECT_STREQ(article_.number, "       12");
    EXPECT_STREQ(article_.date, "97/05/02");
    EXPECT_STREQ(article_.title, " 料金改定");

    std::strcpy(Ctx().forumCode, "JMIRU");
    // 3 + 6 + 6 + 50 bytes put the CR at offset 65, the width the detector asks for. With no date
    // in the line, noticeDate becomes today's instead of keeping the previous notice's, and a
    // known forum code supplies the ID in place of the PC-VAN one.
    r.start(Line("#12" + std::string(6, ' ') + "オフ会" + std::string(50, ' ') + "\r\n"));
    EXPECT_STREQ(Ctx().noticeDate, "97/05/03");
    EXPECT_STREQ(article_.id, "MIRU");
    EXPECT_EQ(std::string(article_.title).substr(0, 6), "オフ会");
    // The fixed-width title reaches to the end of the line, so the CR has to be left out of it.
    EXPECT_EQ(std::strchr(article_.title, '\r'), nullptr);
}

// ---------------------------------------------------------------------------------
// Kinds 61 and 62

TEST_F(PcvanRules, ConferenceHeaderAsCommandEchoWritesIt)
{
    // The name loses its closing "-" and the blanks before it, and the number in parentheses picks
    // the entry.
    Rules(61).start(Line("- FMIRU  FOR(12):ＭＩＲＵＫＡ会議室              -\r\n"));
    EXPECT_STREQ(base_.Conference(12).name, "ＭＩＲＵＫＡ会議室");
    EXPECT_STREQ(base_.Conference(12).code, "FMIRU");

    // Numbers beyond the table go into its last entry, so 45 lands in 29 and no write leaves the
    // 30 entries. Conference headers store the code "K" instead of the name in front.
    Rules(62).start(Line("- KAIGI  COM(45):雑談 -\r\n"));
    EXPECT_STREQ(base_.Conference(29).name, "雑談");
    EXPECT_STREQ(base_.Conference(29).code, "K");
}

// The last byte of the name is dropped without checking that it is a "-", so "Chat room" loses its
// m. It is kept when it is the second half of a double-byte character, as in "雑談広場" without a
// closing mark, since half a character would remain.
TEST_F(PcvanRules, ConferenceHeaderDropsItsClosingByteButNoHalfCharacter)
{
    const struct {
        const char* line;
        int number;
        const char* name;
    } cases[] = {
        {"- FMIRU  FOR(12):雑談広場 -\r\n", 12, "雑談広場"},
        {"- FMIRU  FOR(12):雑談広場-\r\n", 12, "雑談広場"},
        {"- FMIRU  FOR( 7):雑談広場\r\n", 7, "雑談広場"},   // no closing "-"
        {"- FMIRU  FOR( 8):Chat room\r\n", 8, "Chat roo"},
        {"- KAIGI  COM( 9):ｶﾝﾀﾝ-\r\n", 9, "ｶﾝﾀﾝ"},
    };
    for (const auto& c : cases) {
        Rules(61).start(Line(c.line));
        EXPECT_STREQ(base_.Conference(c.number).name, c.name) << c.line;
    }
}

TEST_F(PcvanRules, MenuLinesFillTheConferenceTable)
{
    const KindRules& forum = Rules(61);
    std::strcpy(Ctx().forumCode, "JMIRU");
    EXPECT_EQ(forum.headerTest1(Line("　１．雑談\r\n")), kHeaderLine);
    // Besides ending the menu, a J answer replaces the stored forum code.
    EXPECT_EQ(forum.headerTest1(Line("番号またはコマンド=JFOO\r\n")), kStartsAnother);
    EXPECT_STREQ(Ctx().forumCode, "JFOO");
    EXPECT_EQ(forum.headerTest1(Line("番号またはコマンド=1\r\n")), kDrop);
    EXPECT_EQ(forum.headerTest1(Line("説明\r\n")), kNotThisKind);

    // Set back because the prompt above left "JFOO" there, and step 1 copies this code into each
    // entry it fills for a forum menu.
    std::strcpy(Ctx().forumCode, "JMIRU");
    ParseLine& pair = Line("　１．雑談会議室　　　　　　　　　　　２．質問会議室\r\n");
    forum.step1(pair);
    // A menu has many such lines, so step 1 asks not to be counted as done and can take the next
    // one too.
    EXPECT_TRUE(pair.keepStep1Undone);
    EXPECT_STREQ(base_.Conference(1).name, "雑談会議室");
    EXPECT_STREQ(base_.Conference(2).name, "質問会議室");
    EXPECT_STREQ(base_.Conference(2).code, "JMIRU");

    // Two-digit numbers are read whole, and ordinary blanks separate the two columns as well as
    // wide ones do.
    forum.step1(Line("１９．最後の会議室   ２０．二十番\r\n"));
    EXPECT_STREQ(base_.Conference(19).name, "最後の会議室");
    EXPECT_STREQ(base_.Conference(20).name, "二十番");

    Rules(62).step1(Line("　５．単独の会議室\r\n"));
    EXPECT_STREQ(base_.Conference(5).name, "単独の会議室");
    // A conference menu ignores the forum code still stored in the context and marks the entry
    // with "K".
    EXPECT_STREQ(base_.Conference(5).code, "K");
}

// Callers have to expect a null pointer for kinds without rules. The second loop checks that each
// table carries the number it was asked for.
TEST_F(PcvanRules, OtherKindsHaveNoRules)
{
    for (int kind : {0, 10, 11, 40, 63, 104}) EXPECT_EQ(PcvanRulesFor(kind), nullptr) << kind;
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 61, 62, 103}) EXPECT_EQ(PcvanRulesFor(kind)->kind, kind);
}

}  // namespace
}  // namespace miruka

namespace miruka {
namespace {

// Every detector and every recogniser of every kind on cut and mangled forms of the
// lines they are made for: nothing may read past a line's end (the sanitizer build
// checks that) and every text field must stay terminated inside its width.
TEST_F(PcvanRules, MangledLinesStayInsideLinesAndFields)
{
    // The last two seeds have no usable structure: a run of lead bytes whose second halves are
    // lead bytes too, and a long line with neither CR nor LF.
    const std::string seeds[] = {
        "#AB123456         97/05/03     9:04\r\n",
        "発信者：MHSX400       X400GATEWAY\r\n",
        "コメント　：：Ｘ４００受信\r\n",
        "#12/3　 雑談会議室 *\r\n",
        "★タイトル (AB12    )  97/ 5/ 3   9:04 (  30)\r\n",
        "★内容 " + std::string(55, '-') + " 4567\r\n",
        "  ｺﾝｶｲ  LOG IN    DATE  96-12-24 TIME      12:34:56\r\n",
        "ファイル名：" + std::string(70, 'F') + "\r\n",
        "登録者：AB123456\r\n",
        "番号またはコマンド=jfmiru\r\n",
        "ＩＤ[AB123456]コマンド=RBXYZ9876\r\n",
        " 番号  タイトル（登録日）\r\n",
        "ＰＣ 通信研究会(PCTSUSHIN,2)\r\n",
        "#12" + std::string(6, ' ') + "オフ会" + std::string(50, ' ') + "\r\n",
        "#12( 5/02) 料金改定\r\n",
        "- FMIRU  FOR(12):ＭＩＲＵＫＡ会議室              -\r\n",
        "　１．雑談会議室　　　　　　　　　　　２．質問会議室\r\n",
        std::string(80, '\x88') + "\r\n",
        std::string(164, 'A'),
    };
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 61, 62, 103};
    int (*const detectors[])(ParseLine&) = {
        DetectPcvanBanner,   DetectPcvanMail,         DetectPcvanSigMessage,      DetectPcvanNotice,
        DetectPcvanProfile,  DetectPcvanSigEntry,     DetectPcvanOslList,         DetectPcvanOslSearchList,
        DetectPcvanPreviousNotices, DetectPcvanForumMenu, DetectPcvanConferenceMenu,
    };
    // A fixed start value makes each run alter the same bytes, so a failure can be repeated.
    unsigned seed = 12345;
    // Unsigned overflow wraps, which the generator relies on. The comma makes the call return bits
    // 16 to 30 of the new state, a value from 0 to 32767.
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };

    for (const std::string& s : seeds) {
        // The bound is inclusive: cut 0 gives an empty line, and the last cut the whole seed.
        for (std::size_t cut = 0; cut <= s.size(); ++cut) {
            std::string line = s.substr(0, cut);
            // About one line in three gets one byte replaced. % binds tighter than |, so the new
            // byte is odd and cannot be NUL: a draw of 64 becomes 65.
            if (next() % 3 == 0 && !line.empty()) line[next() % line.size()] = static_cast<char>(next() % 256 | 1);
            for (auto* detect : detectors) detect(Line(line));
            // Record and context are not reset between kinds or lines, so rules also meet the
            // leftovers of other kinds.
            for (int kind : kinds) {
                const KindRules& r = Rules(kind);
                for (auto* test : {r.headerTest1, r.headerTest2, r.headerTest3})
                    if (test != nullptr) test(Line(line));
                // Steps run whatever the tests answered, so they also get lines that their own
                // test would have refused. Null entries are skipped because a kind may lack a
                // step.
                for (auto* step : {r.start, r.step1, r.step2, r.step3})
                    if (step != nullptr) step(Line(line));
                // Strictly less than the field size, because the terminating NUL needs a byte as
                // well; a field filled to its last byte would fail here.
                EXPECT_LT(std::strlen(article_.number), sizeof article_.number);
                EXPECT_LT(std::strlen(article_.parentNumber), sizeof article_.parentNumber);
                EXPECT_LT(std::strlen(article_.id), sizeof article_.id);
                EXPECT_LT(std::strlen(article_.handle), sizeof article_.handle);
                EXPECT_LT(std::strlen(article_.date), sizeof article_.date);
                EXPECT_LT(std::strlen(article_.time), sizeof article_.time);
                EXPECT_LT(std::strlen(article_.title), sizeof article_.title);
                EXPECT_LT(std::strlen(Ctx().forumCode), sizeof Ctx().forumCode);
                EXPECT_LT(std::strlen(Ctx().noticeDate), sizeof Ctx().noticeDate);
                EXPECT_LT(std::strlen(Ctx().sender), sizeof Ctx().sender);
            }
        }
    }
    // Checked once at the end, since the table gathers the writes of all the lines above.
    for (int i = 0; i < 30; ++i) {
        const ConferenceEntry& e = base_.Conference(i);
        EXPECT_LT(std::strlen(e.name), sizeof e.name);
        EXPECT_LT(std::strlen(e.code), sizeof e.code);
    }
}

}  // namespace
}  // namespace miruka
