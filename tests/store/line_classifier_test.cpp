/*
 * Checks the functions that sort the lines of a communication log into classes, by the kind of
 * message being read and a header state. Tables and single calls fix the answers for known lines.
 * After them, cut lines are run through every kind from 0 to 110 to test the range of the answers.
 * The last two tests compare related functions over a large set of log lines: a quick
 * first-character test must not pass by a line that the NIFTY-Serve tests would take, and the
 * separate mail end test must agree with the general classifier.
 */
#include "store/line_classifier.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/line_corpus.h"

#include <string>

namespace miruka {
namespace {

// The same text can belong to different classes depending on kind and headerState, so a case is
// only meaningful with all three inputs.
struct ClassCase {
    const char* name;
    const char* line;
    int kind;
    int headerState;
    int want;
};

// The header state decides about unknown lines in kind 40: "hello" gives 4, 0 and 8 for the states
// 0, 1 and 2. Many known texts are therefore tried in state 2, where an answer other than 8 proves
// that the text was recognised. For page counters the two numbers are compared: " 12/ 15" gives 3,
// and " 15/ 15", the last page, gives 2. Some texts need their CR at a fixed place, so the line
// ends are part of the cases.
const ClassCase kClassCases[] = {
    {"deleted marker, mail", "*** DELETED ***\r\n", 1, 1, 2},
    {"deleted marker, sig", "*** DELETED ***\r\n", 2, 1, 2},
    {"deleted marker, inet mail", "*** DELETED ***\r\n", 40, 1, 2},
    {"blank line is plain text", "\r\n", 2, 1, 0},
    {"blank line, nifty", "\r\n", 12, 1, 0},
    {"blank line in a banner is class 1", "\r\n", 3, 1, 1},
    {"blank line in previous notices (103 = 3)", "\r\n", 103, 1, 1},
    {"no data ends a sig message", "該当データは、ありません\r\n", 2, 1, 2},
    {"no new messages ends a sig message", "新しいメッセージは、ありません。\r\n", 2, 1, 2},
    {"no new messages needs its CR", "新しいメッセージは、ありません。です\r\n", 2, 1, 0},
    {"ordinary sig body line", "こんにちは。\r\n", 2, 1, 0},
    {"inet From line", "From: a@b.c\r\n", 40, 1, 8},
    {"inet In-Reply-To", "In-Reply-To: x\r\n", 40, 1, 7},
    {"inet Subject", "Subject: x\r\n", 41, 2, 0},
    {"inet other line, state 2", "hello\r\n", 40, 2, 8},
    {"inet other line, state 1", "hello\r\n", 40, 1, 0},
    {"inet other line, state 0", "hello\r\n", 40, 0, 4},
    {"inet separator with a number", "----------------------12\r\n", 40, 1, 4},
    // Every text the mail and news tests look for, where the answer for other lines differs.
    {"inet Date, state 2", "Date: x\r\n", 40, 2, 0},
    {"inet To, state 2", "To: x\r\n", 41, 2, 0},
    {"inet Cc, state 2", "Cc: x\r\n", 40, 2, 0},
    {"inet Message-Id, state 2", "Message-Id: <1@a>\r\n", 40, 2, 0},
    {"inet mail-address line, state 2", "From mail-address\r\n", 40, 2, 1},
    {"inet page counter, state 2", " 12/ 15\r\n", 40, 2, 3},
    {"inet prompt, state 2", "番号またはコマンド=N\r\n", 41, 2, 3},
    {"inet command echo, state 2", "コマンド=x\r\n", 40, 2, 2},
    {"inet conference header, state 2", "- FX  FOR(1):x\r\n", 40, 2, 1},
    {"inet OSL, state 2", "ＯＳＬ\r\n", 41, 2, 2},
    {"inet separator, state 2", "----------------------12\r\n", 40, 2, 4},
    {"news: number prompt", "番号を入力してください\r\n", 42, 1, 2},
    {"news: deleted marker", "*** DELETED ***\r\n", 42, 1, 2},
    {"news: page counter", " 12/ 15\r\n", 42, 1, 3},
    {"saved mail marker", "@@@Mail\r\n", 51, 1, 4},
    {"saved message other line", "text\r\n", 52, 1, 0},
    {"kind 45 is always 0", "*** DELETED ***\r\n", 45, 1, 0},
    {"kind 60 is always 0", "番号またはコマンド=\r\n", 60, 1, 0},
    {"prompt without answer", "番号またはコマンド\r\n", 2, 1, 2},
    {"prompt answered N", "番号またはコマンド=n\r\n", 2, 1, 3},
    {"prompt answered CR", "番号またはコマンド=\r\n", 2, 1, 3},
    {"prompt answered other", "番号またはコマンド=12\r\n", 2, 1, 2},
    {"sig entry prompt answered J", "コマンド=JABC\r\n", 7, 1, 1},
    {"sig entry prompt answered R", "コマンド=R\r\n", 7, 1, 2},
    {"command with parenthesis and answer", "コマンド(1-3)=B\r\n", 1, 1, 3},
    {"command word without = is text", "コマンドについて\r\n", 1, 1, 0},
    {"page counter, more pages", " 12/ 15\r\n", 2, 1, 3},
    {"page counter, last page", " 15/ 15\r\n", 2, 1, 2},
    {"wide page counter, more pages (last digit differs)", "  11/  15\r\n", 9, 1, 3},
    {"wide page counter, last page", "  15/  15\r\n", 9, 1, 2},
    {"conference header line", "- FMIRU  FOR(12):会議室\r\n", 1, 1, 1},
    {"osl line ends a notice", "ＯＳＬ\r\n", 9, 1, 2},
    {"osl line inside mail is text", "ＯＳＬ\r\n", 1, 1, 0},
    {"banner: notice prompt", "お知らせを表示しますか(Y/N)=\r\n", 3, 1, 2},
    {"banner: continue answered y", "続けて表示しますか=y\r\n", 3, 1, 1},
    {"banner: continue answered n", "続けて表示しますか=n\r\n", 3, 1, 2},
    {"banner: return key", "リターンキーを押して下さい=\r\n", 3, 1, 1},
    {"banner: banner line", "  今回使用開始日時は 97年 5月 3日\r\n", 3, 1, 4},
    {"banner: profile fix with J", "＊プロファイルを修正しますか=J\r\n", 3, 1, 2},
    {"banner: profile fix without", "＊プロファイルを修正しますか=N\r\n", 3, 1, 1},
    {"notice: page marker", "　＝＝＝Ｐ１＝＝＝\r\n", 9, 1, 2},
    {"profile: command with answer", "コマンドを入れて=ABC\r\n", 6, 1, 1},
    {"profile: command without answer", "コマンドを入れて\r\n", 6, 1, 2},
    {"profile: other text", "趣味：読書\r\n", 6, 1, 0},
    {"sig entry: transfer", "メインメニューに移ります。\r\n", 7, 1, 6},
    {"sig entry: menu", "　１．このＳＩＧについて\r\n", 7, 1, 2},
    {"sig entry: control marker", "\x02<menu\r\n", 7, 1, 2},
    {"sig entry: =J inside", "次は=Jで\r\n", 7, 1, 1},
    {"news: path", "Path: a!b\r\n", 42, 1, 2},
    {"news: numbered line", "(1 a/b)\r\n", 42, 1, 1},
    {"nifty: prompt", "番号またはコマンド\r\n", 12, 1, 2},
    {"nifty: command echo", "＞GO FMIRU\r\n", 12, 1, 2},
    {"nifty: echo with backspace", "＞MX\bES\r\n", 12, 1, 2},
    {"nifty: digits echo", "＞12\r\n", 12, 1, 2},
    {"nifty: digits echo not for 15", "＞12\r\n", 15, 1, 1},
    {"nifty: go not an echo in 19", "＞GO FMIRU\r\n", 19, 1, 1},
    {"nifty: continuation", "more>\r\n", 12, 1, 1},
    {"nifty: next with N", "next>N\r\n", 12, 1, 1},
    {"nifty: next answered", "next>1234\r\n", 12, 1, 2},
    {"nifty: long typed text", "＞これは長いけれど普通の行\r\n", 12, 1, 0},
    {"people: header with [<", "=== [<1>] abc\r\n", 32, 1, 1},
    {"people: end", "*** END\r\n", 32, 1, 2},
    {"people: separator", "---\r\n", 31, 1, 5},
    {"people: continued", "- 【つづく】 -\r\n", 33, 1, 1},
    {"company: menu", "処理選択\r\n", 46, 1, 2},
    {"company: bye any case", "-> bye\r\n", 47, 1, 2},
    {"company: choice", "＞次のいずれか\r\n", 46, 1, 3},
    {"company: arrow", "-> 1\r\n", 46, 1, 1},
    {"company: more", "まだ続きがあります。\r\n", 46, 1, 6},
    {"company list: display", "◎表示を\r\n", 48, 1, 1},
    {"company list: command", "コマンド？\r\n", 48, 1, 2},
    {"short line never overreads", "1\r\n", 46, 1, 0},
    {"empty text", "", 2, 1, 0},
};

// The calls do not build on each other; a new case can be added at any place in the table.
TEST(ClassifyLine, Table)
{
    for (const ClassCase& c : kClassCases)
        EXPECT_EQ(ClassifyLine(c.line, c.kind, c.headerState), c.want) << c.name;
}

// The same head gives three answers, depending on the page digit alone: 5 for page 1, 1 for page 2
// and 0 for page 9.
TEST(ClassifyLine, CompanyReportPageHead)
{
    // "帝国データバンク" at byte 1, "企業概要" at byte 27, page digit at byte 35.
    std::string head = "帝国データバンク";          // 16 bytes
    // The positions count bytes, with two for each of these characters: 16 + 10 blanks puts the
    // second text at byte 27, and its 8 bytes put the digit at 35. In an encoding with three bytes
    // per character the columns would not fit.
    head += std::string(10, ' ');                 // bytes 17-26
    head += "企業概要";                            // bytes 27-34
    EXPECT_EQ(ClassifyLine((head + "１\r\n").c_str(), 46, 1), 5);
    EXPECT_EQ(ClassifyLine((head + "２\r\n").c_str(), 46, 1), 1);
    EXPECT_EQ(ClassifyLine((head + "９\r\n").c_str(), 46, 1), 0);
    // Here the name stands behind 60 other bytes instead of at the start, and the answer is 6, not
    // one of the page classes above.
    EXPECT_EQ(ClassifyLine((std::string(60, 'x') + "帝国データバンク\r\n").c_str(), 47, 1), 6);
}

TEST(HelperTests, CommandAnswer)
{
    // Without an equals sign there is no answer to look at, and the result is 0.
    EXPECT_EQ(CommandAnswerTest("コマンド\r\n"), 0);
    // An empty answer gives 2, but only when the CR follows directly; the last check, where the
    // text ends at the equals sign, gives 0.
    EXPECT_EQ(CommandAnswerTest("コマンド=\r\n"), 2);
    EXPECT_EQ(CommandAnswerTest("コマンド=A\r\n"), 0);
    EXPECT_EQ(CommandAnswerTest("コマンド=AB\r\n"), 0);
    EXPECT_EQ(CommandAnswerTest("コマンド=rb\r\n"), 1);
    EXPECT_EQ(CommandAnswerTest("コマンド=ABC12345\r\n"), 1);
    // A J followed by letters only gives 0. The two lines below differ from it by a digit at the
    // end and give 1.
    EXPECT_EQ(CommandAnswerTest("コマンド=JABCDEF\r\n"), 0);
    EXPECT_EQ(CommandAnswerTest("コマンド=JAB1\r\n"), 1);
    EXPECT_EQ(CommandAnswerTest("コマンド=JABCDEF9\r\n"), 1);
    // Digits alone are not counted as a command either.
    EXPECT_EQ(CommandAnswerTest("コマンド=123\r\n"), 0);
    EXPECT_EQ(CommandAnswerTest("コマンド="), 0);
}

TEST(HelperTests, ServiceTransferAndNoticePrompt)
{
    EXPECT_TRUE(ServiceTransferTest("PASSWORD:\r\n"));
    EXPECT_TRUE(ServiceTransferTest("ＳＩＧ事務局からのご案内\r\n"));
    // The transfer text has to end the line; with more words after its full stop it is ordinary
    // text.
    EXPECT_FALSE(ServiceTransferTest("メールに移ります。です\r\n"));
    // Three answers: 2 for a prompt answered with Y, 1 for one without an answer, 0 for a line
    // that is no prompt.
    EXPECT_EQ(NoticePromptTest("続けて表示しますか=Y\r\n"), 2);
    // There is no line end here, so the test also has to stop at the end of the text.
    EXPECT_EQ(NoticePromptTest("続けて表示しますか"), 1);
    EXPECT_EQ(NoticePromptTest("お知らせです\r\n"), 0);
}

TEST(HelperTests, PeopleEnd)
{
    EXPECT_TRUE(PeopleEndTest("=== 会議室一覧 ===\r\n"));
    EXPECT_TRUE(PeopleEndTest(" 1.一覧 2.表示\r\n"));
    // The numbered entry alone is not enough: this line differs from the one above only in its
    // second entry. In the same way, the next line starts with "===" but is not an end.
    EXPECT_FALSE(PeopleEndTest(" 1.一覧 3.終了\r\n"));
    EXPECT_FALSE(PeopleEndTest("=== message\r\n"));
}

TEST(HelperTests, ContainsRespectsCharacterBoundaries)
{
    // "ギ" is 83 4D: its trail byte is "M", which must not start a match of "MES".
    EXPECT_EQ(ClassifyLine("- ギES(1):\r\n", 2, 1), 0);
    // The counterpart with a real M: it gives 1, so the 0 above comes from the character boundary
    // and not from the rest of the line.
    EXPECT_EQ(ClassifyLine("- MES(1):\r\n", 2, 1), 1);
}

// The flag inside tells whether the lines before already belong to an encoded block. A run of
// letters is taken as data only then, while a block head is recognised without it.
struct BlockCase {
    const char* name;
    std::string line;
    int kind;
    bool inside;
    int want;
};

TEST(EncodedBlock, Table)
{
    // 78 characters are the length of a jis7 ISH line; with CR and LF the string has 80 bytes.
    const std::string dataLine = std::string(78, 'A') + "\r\n";
    std::string withBlank = dataLine;
    withBlank[10] = ' ';
    // The wide blank takes two bytes, so 40 + 2 + 36 is again 78. The length is right and only the
    // blank can be the reason for the refusal.
    std::string withWideBlank = std::string(40, 'A') + "　" + std::string(36, 'A') + "\r\n";
    // For numbered parts the two figures decide: (1/3) opens a block and gives 2, (3/3) ends it
    // and gives 3. The data line appears both inside and outside a block, and once with kind 103,
    // so that each condition is seen to matter by itself. The line with "!!" has 79 bytes up to
    // its CR and is accepted even for kind 0.
    const BlockCase cases[] = {
        {"block head in a sig message", "<<< file.lzh (12345) >>>\r\n", 2, false, 2},
        {"block head in inet mail is not a block", "<<< file.lzh (12345) >>>\r\n", 40, false, 0},
        {"last part", "--- file.ish (3/3) ---\r\n", 12, true, 3},
        {"first part", "--- file.ish (1/3) ---\r\n", 12, false, 2},
        {"data line inside", dataLine, 2, true, 1},
        {"data line outside", dataLine, 2, false, 0},
        {"data line with a blank", withBlank, 2, true, 0},
        {"data line with a wide blank", withWideBlank, 1, true, 0},
        {"77 bytes is too short", std::string(75, 'A') + "\r\n", 2, true, 0},
        {"!! line of 79 bytes with CR", "!!" + std::string(76, 'x') + "\r\n", 0, true, 1},
        {"blank line", "\r\n", 2, true, 0},
        {"kind 103 is no message kind", dataLine, 103, true, 0},
    };
    for (const BlockCase& c : cases) EXPECT_EQ(EncodedBlockTest(c.line.c_str(), c.kind, c.inside), c.want) << c.name;
}

}  // namespace
}  // namespace miruka

namespace miruka {
namespace {

// Every cut of lines the rules look deep into, for every kind: answers stay in range
// and nothing reads past a line's end (checked by the sanitizer build).
TEST(ClassifyLine, EveryCutOfEveryKindStaysInRange)
{
    // The seeds are lines whose rules look at far columns or count characters. The last one
    // consists of 81 lead bytes of double-byte characters, so a cut of odd length ends in a lead
    // byte without its trail byte.
    const std::string seeds[] = {
        "帝国データバンク" + std::string(10, ' ') + "企業概要１\r\n",
        std::string(60, 'x') + "東京商工リサーチ\r\n",
        "----------------------12\r\n",
        " 12/ 15\r\n",
        "  11/  15\r\n",
        "＞MX\bES\r\n",
        "next>1234\r\n",
        "コマンド(1-3)=B\r\n",
        "続けて表示しますか=y\r\n",
        "--- file.ish (3/3) ---\r\n",
        "<<< file.lzh (12345) >>>\r\n",
        "!!" + std::string(76, 'x') + "\r\n",
        std::string(81, '\x88'),
    };
    for (const std::string& s : seeds)
        for (std::size_t cut = 0; cut <= s.size(); ++cut) {
            // A string of its own, so that the terminator stands exactly at the cut; a pointer
            // into the seed would let a read past the cut go unnoticed.
            const std::string line = s.substr(0, cut);
            // The range includes kinds without rules and those above 100. Header state and block
            // flag are derived from the kind, so each kind is tried with one of their values, for
            // instance kind 40 with state 1 and inside a block.
            for (int kind = 0; kind <= 110; ++kind) {
                const int c = ClassifyLine(line.c_str(), kind, kind % 3);
                EXPECT_TRUE(c >= 0 && c <= 8) << kind;
                const int b = EncodedBlockTest(line.c_str(), kind, kind % 2 == 0);
                EXPECT_TRUE(b >= 0 && b <= 3) << kind;
            }
        }
}

}  // namespace
namespace {

// The lines of the fixtures, samples and synthetic logs, cut as the reader cuts them.
std::vector<std::string> CorpusLines()
{
    std::vector<std::string> lines;
    std::vector<std::string> texts = synthetic::StoredLogTexts();
    for (std::string& text : synthetic::SyntheticLogTexts(11, 200)) texts.push_back(std::move(text));
    for (const std::string& text : texts) {
        std::istringstream in(text);
        // getline takes the LF away; at most 79 bytes are kept and the LF is put back, so no line
        // is longer than 80. A line of 78 characters keeps its CR, a longer one loses it.
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, 79) + "\n");
    }
    return lines;
}

}  // namespace

// The NIFTY-Serve line tests leave alone every line that their first-character test
// passes by: the lines of the fixtures, samples and synthetic logs and variants of them
// that start with each text the tests look for, for every NIFTY-Serve kind.
TEST(LineClassifier, NiftyTestsTakeNoLineTheirFirstCharacterTestPassesBy)
{
    std::vector<std::string> lines = CorpusLines();
    // With too few lines the loops below would pass without testing much, so a missing corpus has
    // to stop the test.
    ASSERT_GT(lines.size(), 5000u);
    // The first-character test sees little more than how a line begins, so the texts are listed in
    // capitals and in small letters where both occur, with half-width and full-width beginnings.
    const char* kStarts[] = {"－ ", "- ", "－会議室", "電子会議 (1:", "電子会議 (改行", "パスワード\r", "番号またはコマンド", "掲示板 (1:",
                             "＞", "＞\r", "＞go ", "＞rc", "＞－－メールが", "FORUM>", "forum>", "HP>", "hp>", "PATIO(N)>",
                             "patio(n)>", "－ダウンロード終了－", "受信後 (", "表示終了", "action:", "ACTION:", "－削除完了－",
                             "－送信完了－", "返信 (0:送信", "next>", "NEXT>x", "CCS(", "ccs(", "番号 (", "－これ以上の発言は",
                             "NIFTY-Serve     TOP", "データ名：", "処理 (1:ダウ", "項目 (", "1:お知らせ", "検索条件",
                             "番号　発言 (未読)", "番号　総数　登録", "記事削除 (", "more>", "MORE>", "/e\r", "/E\r", "続き ",
                             "続き（ ", "読む ( ", "データライブラリ (1:", "LIB>", "lib>", "BBS>", "bbs>", "12PROF "};
    // The size is taken before the variants are appended. With lines.size() as the limit, each
    // step of 7 would add more lines than it passes and the loop would not end.
    const size_t corpus = lines.size();
    // Every seventh line is enough as a tail and limits the number of variants, which are all run
    // for 19 kinds.
    for (size_t i = 0; i < corpus; i += 7)
        for (const char* start : kStarts) lines.push_back(start + lines[i]);
    int passedBy = 0;
    for (int kind = 11; kind <= 29; ++kind) {
        for (const std::string& line : lines) {
            // Only one direction is required. A line that may be taken but then matches none of
            // the tests costs time and nothing else; a line passed by that one of them would take
            // changes the result.
            if (NiftyTestsMayTake(line.c_str(), kind)) continue;
            ++passedBy;
            ASSERT_FALSE(NiftyPromptTest(line.c_str())) << kind << " " << line;
            ASSERT_FALSE(NiftyCommandEchoTest(line.c_str(), kind)) << kind << " " << line;
            ASSERT_FALSE(NiftyContinuationTest(line.c_str(), kind)) << kind << " " << line;
        }
    }
    // If the first test let every line through, the assertions above would not have run at all.
    EXPECT_GT(passedBy, 0);
}

// The mail's end test answers as the class does: on the corpus lines and on variants
// of them that start with each text the mail's tests look for, cut at every length.
TEST(LineClassifier, PcvanMailEndTestAgreesWithTheClass)
{
    std::vector<std::string> lines = CorpusLines();
    ASSERT_GT(lines.size(), 5000u);
    // Besides complete texts the list has beginnings such as "番号" and "該当", to which a corpus line
    // is then joined. These are near misses, where a test that compares too little would give a
    // different answer from the class.
    const char* kStarts[] = {"番号またはコマンド", "番号またはコマンド=", "番号またはコマンド=n", "番号", "コマンド=", "コマンド=B",
                             "コマンド=\r", "コマンド(1-3)=R", "コマンド(", "コマンド", " 12/ 15\r", " 15/ 15\r",
                             "  11/  15\r", "  15/  15\r", " ", "- (MES):", "- x(y): COM", "ＯＳＬ\r", "*** DELETED ***",
                             "*** ", "該当データは、ありません", "該当", "新しいメッセージは、ありません。\r", "新しい"};
    // Fixed before the loop for the same reason as in the test above: the loop appends to the list
    // it reads.
    const size_t corpus = lines.size();
    for (size_t i = 0; i < corpus; i += 7)
        for (const char* start : kStarts) lines.push_back(start + lines[i]);
    // Each text is also cut at every length, from the empty line to the one with CR and LF. That
    // reaches the places where one of the two functions might still need a CR and the other not.
    for (const char* start : kStarts) {
        const std::string whole = std::string(start) + "\r\n";
        for (std::size_t cut = 0; cut <= whole.size(); ++cut) lines.push_back(whole.substr(0, cut));
    }
    int ends = 0;
    for (const std::string& line : lines) {
        // The end test does not know the header state, so it is asked once and compared with the
        // class for all three states.
        const bool end = PcvanMailEndTest(line.c_str());
        ends += end ? 1 : 0;
        // For kind 2, class 2 means the end of the message. The comparison goes both ways: an end
        // that is missed fails just like one that is wrongly reported.
        for (int headerState = 0; headerState <= 2; ++headerState)
            ASSERT_EQ(end, ClassifyLine(line.c_str(), 2, headerState) == 2) << headerState << " " << line;
    }
    // Two functions that report no end at all would agree as well, so at least one line must be an
    // end.
    EXPECT_GT(ends, 0);
}

}  // namespace miruka
