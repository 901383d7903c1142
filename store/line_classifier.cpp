#include "store/line_classifier.h"

#include <bitset>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <string>

#include "store/line_text.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

// The text after the first "=", or null when the line has none.
const char* AnswerOf(const char* line)
{
    const char* eq = std::strchr(line, '=');
    return eq == nullptr ? nullptr : eq + 1;
}

// " 12/ 15" style page counters: a blank first, then "/" at byte 4 with CR at byte 8,
// or "/" at byte 5 with CR at byte 10. Returns 3 while pages remain, 2 on the last page,
// 0 for any other line. The whole numbers on both sides are compared.
int PageCounterClass(const char* line)
{
    if (line[0] != ' ') return 0;
    const int length = static_cast<int>(strnlen(line, 10));   // the bytes looked at
    int slash = 0;
    if (ByteAt(line, length, 4) == '/' && ByteAt(line, length, 8) == '\r') slash = 4;
    else if (ByteAt(line, length, 5) == '/' && ByteAt(line, length, 10) == '\r') slash = 5;
    if (slash == 0) return 0;
    const int width = slash - 1;
    return std::strncmp(line, line + slash, width) != 0 ? 3 : 2;
}

// "番号またはコマンド…" or "コマンド=…" / "コマンド(…)=…": the command prompt and the
// user's answer. Returns the class, or -1 when the line is no such prompt.
int CommandPromptClass(const char* line, int kind)
{
    static const char kCommand[] = "コマンド";
    bool prompt = StartsWith(line, "番号またはコマンド");
    if (!prompt && StartsWith(line, kCommand)) {
        const char* after = line + sizeof kCommand - 1;
        prompt = *after == '=' || (*after == '(' && std::strchr(after, '=') != nullptr);
    }
    if (!prompt) return -1;
    const char* answer = AnswerOf(line);
    if (answer == nullptr) return 2;
    const char c = AsciiUpper(*answer);
    if (c == 'N' || c == 'B' || c == '\r') return 3;
    if (kind == 7 && c != 'R' && c != 'W') return 1;
    return 2;
}

// Whether the line starts with the double-byte character `ch`.
bool StartsWithCharacter(const char* line, const char* ch) { return line[0] == ch[0] && line[1] == ch[1]; }

// The service's answer that there is no (new) mail.
bool MailNoneAnswer(const char* line)
{
    return StartsWith(line, "該当データは、ありません") || StartsWith(line, "新しいメッセージは、ありません。\r");
}

// The class of a mail line that no test takes.
int OtherMailLineClass(int headerState) { return headerState == 2 ? 8 : headerState == 1 ? 0 : 4; }

// The line's length is not needed: every byte looked at follows bytes that were
// compared with something other than NUL.
int ClassifyPcvanOrMail(const char* line, int kind, int headerState)
{
    const int prompt = CommandPromptClass(line, kind);
    if (prompt >= 0) return prompt;
    const int page = PageCounterClass(line);
    if (page != 0) return page;
    if (StartsWith(line, "- ")) {
        const char* open = std::strchr(line, '(');
        if (open != nullptr && std::strstr(open, "):") != nullptr &&
            ContainsAny(line, {"MES", "COM", "FOR"}))
            return 1;
    }
    if (kind != 1 && kind != 2 && StartsWith(line, "ＯＳＬ\r")) return 2;
    if (StartsWith(line, "*** DELETED ***")) return 2;

    switch (kind) {
    case 2:
        return MailNoneAnswer(line) ? 2 : 0;
    case 3: {
        if (StartsWith(line, "リターンキーを押して下さい=")) return 1;
        const int notice = NoticePromptTest(line);
        if (notice == 1) return 2;
        if (notice == 2) return 1;
        if (StartsWithAny(line, {"  ｺﾝｶｲ  LOG IN    DATE", "  今回使用開始日時は"})) return 4;
        if (StartsWithAny(line, {"*ﾌﾟﾛﾌｧｲﾙ ｦ ｼｭｳｾｲ ｼﾏｽ", "＊プロファイルを修正"}))
            return ContainsAny(line, {"j", "J", "rb", "RB"}) ? 2 : 1;
        return line[0] == '\r' ? 1 : 0;
    }
    case 6:
        if (!Contains(line, "コマンド")) return 0;
        return CommandAnswerTest(line) == 0 ? 2 : 1;
    case 7:
        if (ServiceTransferTest(line)) return 6;
        if ((Contains(line, "　１．この") && Contains(line, "について")) ||
            (Contains(line, "　１．") && Contains(line, "ご利用方法")) ||
            StartsWith(line, "　１．前回の続き") || Contains(line, "．電子メール") ||
            StartsWith(line, "\x02<"))
            return 2;
        return (Contains(line, "=J") || Contains(line, "=j")) ? 1 : 0;
    case 9: {
        if (StartsWith(line, "リターンキーを押して下さい=")) return 1;
        const int notice = NoticePromptTest(line);
        if (notice == 1) return 2;
        if (notice == 2) return 1;
        return 0;
    }
    case 40:
    case 41:
        if (StartsWith(line, "----------------------") && IsDigitByte(static_cast<unsigned char>(line[22]))) return 4;
        if (StartsWith(line, "From:")) return 8;
        if (StartsWithAny(line, {"Date:", "To:", "Cc:", "Subject:", "Message-Id:"})) return 0;
        if (StartsWith(line, "In-Reply-To:")) return 7;
        if (StartsWith(line, "From mail-address")) return 1;
        return OtherMailLineClass(headerState);
    case 42:
        if (StartsWithAny(line, {"Path: ", "番号を入力してください"})) return 2;
        if (line[0] == '(' && IsDigitByte(static_cast<unsigned char>(line[1])) && std::strchr(line, '/') != nullptr &&
            std::strchr(line, ')') != nullptr)
            return 1;
        return 0;
    default:
        return 0;
    }
}

int ClassifyCompanyReport(const char* line)
{
    if (StartsWithAnyNoCase(line, {"処理選択", "-> E", "-> BYE"})) return 2;
    if (StartsWith(line, "＞次のいずれか")) return 3;
    const char* fifth = FromColumn(line, 5);
    if (StartsWithAny(fifth, {"改行キー", "Ｓ："}) || StartsWith(line, "-> ")) return 1;
    const char* sixtyFirst = FromColumn(line, 61);
    if (StartsWith(line, "まだ続きがあります。") || StartsWithAny(sixtyFirst, {"帝国データバンク", "東京商工リサーチ"}))
        return 6;
    const bool head = StartsWith(line, "帝国デー") || StartsWith(FromColumn(line, 2), "帝国デー") ||
                      StartsWith(line, "東京商工");
    if (head && (StartsWith(FromColumn(line, 27), "企業概要") || StartsWith(FromColumn(line, 28), "企業概要"))) {
        const char* p35 = FromColumn(line, 35);
        const char* p36 = FromColumn(line, 36);
        if (StartsWith(p35, "１") || StartsWith(p36, "１")) return 5;
        if (StartsWithAny(p35, {"２", "３"}) || StartsWithAny(p36, {"２", "３"})) return 1;
        return 0;
    }
    return 0;
}

}  // namespace

int NoticePromptTest(const char* line)
{
    if (StartsWith(line, "お知らせを表示しますか")) return 1;
    if (StartsWith(line, "続けて表示しますか")) {
        const std::size_t end = std::strcspn(line, "\r\n");
        const char last = end > 0 ? AsciiUpper(line[end - 1]) : '\0';
        return last == 'Y' ? 2 : 1;
    }
    return StartsWithAny(line, {"　＝＝＝Ｐ", "番号またはコマンド"}) ? 1 : 0;
}

bool ServiceTransferTest(const char* line)
{
    return ContainsAny(line, {"に移ります。\r", "事務局からのご案内"}) ||
           StartsWithAny(line, {"よろしいですか", "PASSWORD:", "システムパスワードを入力", "リターンキーを押して下さい="});
}

int CommandAnswerTest(const char* line)
{
    const char* answer = AnswerOf(line);
    if (answer == nullptr) return 0;
    if (answer[0] == '\r') return 2;
    if (answer[0] != '\0' && answer[1] == '\r') return 0;
    if (answer[0] != '\0' && answer[1] != '\0' && answer[2] == '\r')
        if (!StartsWithNoCase(answer, "RB")) return 0;
    const unsigned char first = static_cast<unsigned char>(answer[0]);
    if (!IsAsciiLetter(first)) return 0;
    if (AsciiUpper(answer[0]) == 'J') {
        const int length = static_cast<int>(std::strlen(answer));
        return (IsDigitByte(ByteAt(answer, length, 4)) || IsDigitByte(ByteAt(answer, length, 8))) ? 1 : 0;
    }
    return 1;
}

bool NiftyPromptTest(const char* line)
{
    if (StartsWith(line, "－ ") || StartsWith(line, "- ")) {
        if ((Contains(line, "MES(") && Contains(line, "):")) || (Contains(line, "LIB") && Contains(line, "総数")))
            return true;
    }
    if (StartsWith(line, "－会議室") && Contains(line, "発言数")) return true;
    return StartsWithAny(line, {"電子会議 (1:", "電子会議 (改行", "パスワード\r", "番号またはコマンド", "掲示板 (1:"});
}

bool NiftyCommandEchoTest(const char* line, int kind)
{
    static const char kPrompt[] = "＞";
    if (kind != 20 && StartsWith(line, kPrompt)) {
        const char* after = line + sizeof kPrompt - 1;
        // A line of ordinary length is typed into a buffer on the stack.
        char onStack[256];
        std::string longer;
        char* typed = onStack;
        const std::size_t afterLength = std::strlen(after);
        if (afterLength >= sizeof onStack) {
            longer.assign(afterLength + 1, '\0');
            typed = longer.data();
        }
        ApplyBackspaces(typed, after);
        const char* t = typed;
        if ((kind != 19 && StartsWithNoCase(t, "GO ")) ||
            StartsWithAnyNoCase(t, {"E\r", "T\r", "MES", "MRE", "LIB", "RC ", "RT\n", "SET ", "MAIL", "RTN\n",
                                    "BYE\r", "OFF\r", "MCHK", "SEND ", "SMAIL", "FIND ", "MYFORUM\r", "－メールが"}))
            return true;
        const std::size_t typedLength = std::strlen(t);
        if (t[0] == '\r' || typedLength > 10) return false;
        if (kind == 11 || kind == 12 || kind == 13 || kind == 16) {
            std::size_t i = 0;
            while (IsDigitByte(static_cast<unsigned char>(t[i]))) ++i;
            if (i > 0 && t[i] == '\r') return true;
        }
    }

    if ((kind != 19 && StartsWithNoCase(line, "FORUM>")) || StartsWithAnyNoCase(line, {"HP>", "PATIO(N)>"}) ||
        StartsWithAny(line, {"－ダウンロード終了－", "受信後 (", "表示終了"}))
        return true;

    switch (kind) {
    case 11:
        return StartsWithNoCase(line, "action:") ||
               StartsWithAny(line, {"－削除完了－", "－送信完了－", "返信 (0:送信"});
    case 12: {
        const int length = static_cast<int>(strnlen(line, 9));   // the bytes looked at
        return (StartsWithNoCase(line, "next>") && ByteAt(line, length, 6) != 'N' && length > 7) ||
               (StartsWithNoCase(line, "CCS(") && ByteAt(line, length, 8) != 'N' && length > 8) ||
               StartsWithAny(line, {"番号 (", "－これ以上の発言は"});
    }
    case 14:
        return StartsWith(line, "NIFTY-Serve     TOP");
    case 15:
        return StartsWith(line, "データ名：");
    case 17:
        return StartsWithAny(line, {"処理 (1:ダウ", "項目 (", "番号 ("});
    case 19:
        return StartsWithAny(line, {"1:お知らせ", "検索条件", "番号　発言 (未読)"});
    case 20:
        if (StartsWith(line, "番号　総数　登録")) return true;
        return StartsWith(line, kPrompt) && !StartsWithAnyNoCase(FromColumn(line, 3), {"mes", "lib"});
    case 21:
        return StartsWithNoCase(line, "next>") || StartsWithAny(line, {kPrompt, "記事削除 ("});
    default:
        return false;
    }
}

bool NiftyContinuationTest(const char* line, int kind)
{
    const int length = static_cast<int>(strnlen(line, 5));   // the bytes looked at
    if (StartsWithNoCase(line, "＞\r")) return true;
    if (StartsWith(line, "＞") &&
        (ByteAt(line, length, 4) == '\r' || ByteAt(line, length, 5) == '\r' ||
         StartsWithAnyNoCase(line, {"＞rc", "＞－－メールが"})))
        return true;
    if (StartsWithAnyNoCase(line, {"more>", "/e\r"}) || StartsWithAny(line, {"続き ", "続き（ "})) return true;
    switch (kind) {
    case 12:
        return StartsWithAnyNoCase(line, {"CCS(", "next>"}) || StartsWith(line, "読む ( ");
    case 15:
        return StartsWithAny(line, {"データライブラリ (1:", "番号 (", "＞"}) || StartsWithNoCase(line, "LIB>");
    case 16:
        return StartsWithAnyNoCase(line, {"next>", "BBS>"});
    case 18:
        return StartsWithNoCase(FromColumn(line, 3), "PROF");
    case 19:
        return StartsWithAnyNoCase(line, {"＞go", "FORUM>"});
    default:
        return false;
    }
}

bool PeopleEndTest(const char* line)
{
    if (StartsWith(line, "*** ")) return true;
    if (StartsWith(line, "===") && ContainsAny(line, {"一覧", "コーナーの紹介", "<end>", "GO "})) return true;
    if (StartsWithAny(line, {"=== mail>", "=== 電子メール・", "- 【おわり】 -", "ご利用開始時刻:", "番号>"}))
        return true;
    if ((StartsWith(line, " 1.次") || StartsWith(line, " 1【次")) && Contains(line, "一覧")) return true;
    return StartsWith(line, " 1.一覧") && Contains(line, "2.表示");
}

namespace {

// The first two bytes of the texts that the NIFTY-Serve prompt, command echo and
// continuation tests look for at the start of a line (a double-byte character, or two
// ASCII bytes taken in either case, as some tests ignore it).
constexpr const char* kNiftyFirstBytes[] = {
    "- ", "FO", "HP", "PA", "AC", "NE", "NI", "CC", "1:", "MO", "/E", "LI", "BB",
    "－", "電", "パ", "番", "掲", "＞", "受", "表", "返", "デ", "処", "項", "検", "記", "続", "読"};

struct NiftyFirstCharacterTable {
    std::bitset<0x10000> pairs;
    NiftyFirstCharacterTable()
    {
        for (const char* b : kNiftyFirstBytes)
            for (char c0 : {b[0], static_cast<char>(std::tolower(static_cast<unsigned char>(b[0])))})
                for (char c1 : {b[1], static_cast<char>(std::tolower(static_cast<unsigned char>(b[1])))})
                    pairs.set(BytePair(c0, c1));
    }
};

const NiftyFirstCharacterTable kNiftyFirst;

}  // namespace

namespace {

// The first bytes of the texts that the tests of a kind look for at the start of a
// line: a line that begins with none of them gets the kind's answer for other lines.
struct FirstByteTable {
    bool of[256] = {};
    FirstByteTable(std::initializer_list<const char*> texts)
    {
        for (const char* c : texts) of[static_cast<unsigned char>(c[0])] = true;
    }
    bool MayTake(const char* line) const { return of[static_cast<unsigned char>(line[0])]; }
};

// Kinds 0 to 2: the command prompts, the page counter's blank, "- ", "ＯＳＬ",
// "*** DELETED ***" and the two "none" answers of mail.
const FirstByteTable kPcvanFirst{"番", "コ", " ", "-", "Ｏ", "*", "該", "新"};
// Internet mail: the same common tests and the header fields.
const FirstByteTable kInetMailFirst{"番", "コ", " ", "-", "Ｏ", "*", "F", "D", "T", "C", "S", "M", "I"};
// Internet news: the common tests, "Path: ", "番号を入力" and "(".
const FirstByteTable kInetNewsFirst{"番", "コ", " ", "-", "Ｏ", "*", "P", "("};

}  // namespace

bool NiftyTestsMayTake(const char* line, int kind)
{
    if (kind == 18) return true;   // "PROF" at byte 3
    return kNiftyFirst.pairs.test(BytePair(line[0], line[1]));
}

int ClassifyLine(const char* line, int kind, int headerState)
{
    if (kind >= 100 || kind <= -100) kind %= 100;
    if (kind != 3 && line[0] == '\r') return 0;

    if (kind >= 11 && kind <= 29) {
        if (!NiftyTestsMayTake(line, kind)) return 0;
        if (NiftyCommandEchoTest(line, kind) || NiftyPromptTest(line)) return 2;
        return NiftyContinuationTest(line, kind) ? 1 : 0;
    }
    if (kind >= 31 && kind <= 39) {
        if (StartsWith(line, "===") && Contains(line, "[<")) return 1;
        if (PeopleEndTest(line)) return 2;
        if (StartsWith(line, "---\r")) return 5;
        return StartsWith(line, "- 【つづく】") ? 1 : 0;
    }
    if (kind == 46 || kind == 47) return ClassifyCompanyReport(line);
    if (kind == 48) {
        if (StartsWith(line, "◎表示を") || StartsWith(FromColumn(line, 5), "】")) return 1;
        return StartsWith(line, "コマンド？") ? 2 : 0;
    }
    if (kind >= 51 && kind <= 59) return StartsWith(line, "@@@") ? 4 : 0;
    if ((kind >= 0 && kind <= 9) || (kind >= 40 && kind <= 42)) {
        if (kind <= 2 && !kPcvanFirst.MayTake(line)) return 0;
        if ((kind == 40 || kind == 41) && !kInetMailFirst.MayTake(line)) return OtherMailLineClass(headerState);
        if (kind == 42 && !kInetNewsFirst.MayTake(line)) return 0;
        return ClassifyPcvanOrMail(line, kind, headerState);
    }
    return 0;
}

namespace {

// The first two bytes of the lines that the tests below can take: a character that
// starts a prompt, or a blank or "*" and any byte.
struct MailEndStarts {
    std::bitset<0x10000> pairs;
    MailEndStarts()
    {
        for (const char* first : {"番", "コ", "該", "新"}) pairs.set(BytePair(first[0], first[1]));
        for (char first : {' ', '*'})
            for (int second = 0; second < 256; ++second) pairs.set(BytePair(first, static_cast<char>(second)));
    }
    bool MayTake(char first, char second) const { return pairs[BytePair(first, second)]; }
};

const MailEndStarts kMailEndStarts;

}  // namespace

bool PcvanMailEndTest(const char* line)
{
    // ClassifyLine's tests for mail in their order, each tried only on the lines whose
    // first character it can take. "- " and "ＯＳＬ" give no 2 for mail, and neither does
    // a line that the first tests pass by.
    if (!kMailEndStarts.MayTake(line[0], line[1])) return false;
    if (StartsWithCharacter(line, "番") || StartsWithCharacter(line, "コ")) {
        const int prompt = CommandPromptClass(line, 2);
        if (prompt >= 0) return prompt == 2;
    }
    switch (line[0]) {
    case ' ': return PageCounterClass(line) == 2;
    case '*': return StartsWith(line, "*** DELETED ***");
    default: break;
    }
    return (StartsWithCharacter(line, "該") || StartsWithCharacter(line, "新")) && MailNoneAnswer(line);
}

namespace {

// The number that follows `from` (blanks allowed before it), or -1.
long NumberAfter(const char* from)
{
    while (*from == ' ') ++from;
    if (!IsDigitByte(static_cast<unsigned char>(*from))) return -1;
    return std::strtol(from, nullptr, 10);
}

}  // namespace

int EncodedBlockTest(const char* line, int kind, bool insideBlock)
{
    if (line[0] == '\r' || !((kind >= 0 && kind <= 2) || (kind >= 10 && kind <= 12))) return 0;
    if (StartsWith(line, "<<< ") && std::strstr(line, ">>>") != nullptr && std::strchr(line, '(') != nullptr &&
        std::strchr(line, ')') != nullptr)
        return 2;
    if (StartsWith(line, "--- ")) {
        const char* open = std::strchr(line, '(');
        const char* slash = open != nullptr ? std::strchr(open, '/') : nullptr;
        if (open != nullptr && slash != nullptr && std::strstr(line, " ---") != nullptr) {
            const long x = NumberAfter(open + 1);
            const long y = NumberAfter(slash + 1);
            if (x >= 0 && y >= 0) {
                if (x == y) return 3;
                if (x < y) return 2;
            }
        }
    }
    if (!insideBlock || std::strchr(line, ' ') != nullptr || Contains(line, "　")) return 0;
    const unsigned char first = static_cast<unsigned char>(line[0]);
    const int length = static_cast<int>(std::strlen(line));
    if ((first < 0x80 || first == 0xA1 || first == 0xA3) && length > 77) return 1;
    if (StartsWith(line, "!!") && ByteAt(line, length, 79) == '\r') return 1;
    return 0;
}

}  // namespace miruka
