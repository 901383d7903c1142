/*
 * Recognises PC-VAN texts in a captured log by their opening lines and fills in the article's
 * number, date, id, title and forum. A detector looks at one line and returns a kind number or 0;
 * PcvanRulesFor then looks up that kind's row of kRules, which holds a start function and up to
 * three pairs of a line test and a filling step. What one line tells a later one (sender, notice
 * date, forum code, step flags) is carried in the ParserContext, and conference names in the
 * ArticleBase table that the menu kinds fill and SIG messages search. The article pointer may be
 * null: context and forum are still updated then, so each write to the article is guarded.
 */
#include "store/pcvan_headers.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "store/article_base.h"
#include "store/field_text.h"
#include "store/line_classifier.h"
#include "store/line_text.h"
#include "store/parser_context.h"
#include "store/ref_number.h"
#include "store/section_kind.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

// Both ids are padded with blanks to eight columns, the width to which the mail, OSL entry and SIG
// ids are cut.
constexpr char kPcvanId[] = "PCｰVAN  ";
constexpr char kOslId[] = "VAN_OSL ";
constexpr char kPrompt[] = "番号またはコマンド";

// ---------------------------------------------------------------------------------
// Text pieces: views of a line that end where its text ends, so no read goes past a
// line's NUL.

std::string Span(const char* from, const char* to) { return std::string(from, static_cast<std::size_t>(to - from)); }

// The view borrows the line's bytes, so it must not outlive the line. `from` must not lie after
// `to`: the difference becomes an unsigned size and would turn huge.
std::string_view SpanView(const char* from, const char* to)
{
    return std::string_view(from, static_cast<std::size_t>(to - from));
}

// The text after the first occurrence of `marker`, or empty.
std::string_view After(const char* line, const char* marker)
{
    // A marker that is absent and one that ends the line both give an empty view, so callers can't
    // tell the two apart.
    const char* at = FindText(line, marker);
    return at == nullptr ? std::string_view() : std::string_view(at + std::strlen(marker));
}

// Whether a NUL-terminated text is exactly the piece.
bool Equals(const char* text, std::string_view piece)
{
    // An empty view has no first byte and may hold a null data pointer, so it is settled before
    // piece[0] and strncmp are reached.
    if (piece.empty()) return text[0] == '\0';
    // The byte at piece.size() is read last, once every byte before it has matched, so a text
    // shorter than the piece is never read past its NUL.
    return text[0] == piece[0] && std::strncmp(text, piece.data(), piece.size()) == 0 && text[piece.size()] == '\0';
}

int Length(const ParseLine& p) { return TextLength(p); }

// The answer typed after "=" at a "番号またはコマンド" prompt, or null for other lines.
const char* PromptAnswer(const char* line)
{
    if (!StartsWith(line, kPrompt)) return nullptr;
    // A plain byte search is enough here: the second byte of a Shift-JIS character is 0x40 or
    // higher, and "=" is 0x3D. With nothing typed, the result points at the line end.
    const char* eq = std::strchr(line, '=');
    return eq == nullptr ? nullptr : eq + 1;
}

// ---------------------------------------------------------------------------------
// Shared rules of the PC-VAN recognisers.

// Host messages that end a SIG entry screen.
bool IsErrorLine(const char* line)
{
    // The texts in the first list count anywhere in the line, so a prompt answered with n, such as
    // "番号またはコマンド=n", is also an error line.
    return ContainsAny(line, {"登録されていません", "間違っています。訂正", "コマンドが違います", "=n", "=N", "(MAIN)"}) ||
           StartsWith(line, "00") || StartsWithNoCase(line, "PC-VAN SERVICE FROM") ||
           StartsWithAny(line, {"コマンド=", "検索したい相手のＩＤを入力"});
}

bool IsNiftyForumCode(const char* code)
{
    // PC-VAN codes pass this test because DetectPcvanSigEntry stores them beginning with "J"; an
    // empty code passes as well.
    return code[0] == 'F' || code[0] == 'G' || code[0] == 'S' || StartsWith(code, "MS");
}

// The remembered forum code, forgotten first when it is a NIFTY-Serve one.
const char* CodeForOsl(ParserContext& ctx)
{
    // The code is cleared in the context itself, so later lines no longer see it either. The
    // returned pointer refers to that same buffer.
    if (IsNiftyForumCode(ctx.forumCode)) ctx.forumCode[0] = '\0';
    return ctx.forumCode;
}

// The remembered code from its second byte (the "J" of a SIG code dropped).
std::string CodeTail(const ParserContext& ctx)
{
    // "JABC" gives "ABC". The empty code is handled apart because there is no second byte to start
    // from.
    return ctx.forumCode[0] == '\0' ? std::string() : std::string(ctx.forumCode + 1);
}

// Notice date, or today's date as Today writes it (blanks kept) when none is known.
std::string NoticeDateOrToday(const ParserContext& ctx)
{
    return ctx.noticeDate[0] != '\0' ? std::string(ctx.noticeDate) : Today();
}

// A notice heading of the banner and of the previous-notices screen.
void FillNoticeHeading(ParseLine& p)
{
    // Serves both as step 1 of the banner, where BannerStart has just set the notice date, and as
    // the start of the previous-notices screen, where the date may come from an earlier banner or
    // notice. The line itself, without its CR, becomes the title.
    Article* a = p.article;
    if (a != nullptr) {
        Put(a->date, NoticeDateOrToday(p.ctx));
        Put(a->id, kPcvanId);
        Put(a->title, CutAtCr(p.text));
    }
    RegisterAndSetForum(p, "PCｰVAN", "お知らせ一覧", 0);
    EndHeader(p.ctx);
}

// For title lines, which carry no mark of their own: whatever line follows the previous step is
// taken.
int AnyLine(ParseLine&) { return 1; }

// ---------------------------------------------------------------------------------
// Kind 1: PC-VAN mail.
//   #AB123456         97/05/03  12:34
//   発信者：AB123456  差出人名
//   受信者：…
//   文書名：件名 / コメント　：件名

void MailStart(ParseLine& p)
{
    // Columns count from 1: in "#AB123456         97/05/03" the number fills 2 to 9 and the date
    // begins at 19, the places DetectPcvanMail has checked.
    Article* a = p.article;
    if (a == nullptr) return;
    Put(a->number, Right9Text(piece::Columns(p.text, 2, 8)));
    PutZeroFilled(a->date, piece::Columns(p.text, 19, 8));
    PutZeroFilled(a->time, piece::Columns(p.text, 31, 5));
}

int MailSenderTest(ParseLine& p)
{
    return (StartsWith(p.text, "発信者：") && std::strchr(p.text, ' ') != nullptr) ? 1 : 0;
}

void MailSender(ParseLine& p)
{
    // "発信者：" takes eight bytes, so the id starts at column 9 and ends at 16. After two blanks the
    // name starts at 19; when byte 20 is a blank the gap is wider and the name is read from 23.
    const std::string_view id = piece::Trimmed(piece::CutAtLineEnd(piece::Columns(p.text, 9, 8)));
    const int column = ByteAt(p.text, Length(p), 20) == ' ' ? 23 : 19;
    const std::string_view sender = piece::CutAtCr(piece::Columns(p.text, column, 12));
    // Kept in the context because MailSubject needs it for the title, and that line comes after
    // the receiver line.
    Put(p.ctx.sender, sender);
    if (p.article != nullptr) Put(p.article->id, id);
    if (piece::StartsWith(id, "MHSX400")) {
        // An X.400 gateway: the sender's address comes with a later "From:" line.
        if (p.article != nullptr) p.article->handle[0] = '\0';
        p.ctx.senderPending = true;
    } else if (p.article != nullptr) {
        Put(p.article->handle, sender);
    }
}

// The receiver line has a test but no step in kRules: it is recognised and nothing of it is
// stored.
int MailReceiverTest(ParseLine& p) { return StartsWith(p.text, "受信者：") ? 1 : 0; }

int MailSubjectTest(ParseLine& p)
{
    if (!StartsWith(p.text, "文書名：") && !StartsWith(p.text, "コメント　：")) return 0;
    // This test also leaves a mark for later: DetectPcvanMail uses the flag to pass over the next
    // mail heading.
    if (Contains(p.text, "：Ｘ４００受信")) p.ctx.x400Receipt = true;
    return 1;
}

void MailSubject(ParseLine& p)
{
    const int column = StartsWith(p.text, "文書名：") ? 9 : 13;
    const std::string_view subject60 = piece::Columns(p.text, column, 60);
    // The title gets at most 40 bytes, while the reference number is looked for in all 60, so one
    // standing behind the shown title is still found.
    const std::string_view subject = piece::CutAtCr(piece::Cut(subject60, 40));
    if (p.article != nullptr) {
        Put(p.article->parentNumber, RefNumber(subject60));
        Put(p.article->title, SubjectAndName(subject, p.ctx.sender));
    }
    RegisterAndSetForum(p, "MAIL", "メール", 0);
}

// ---------------------------------------------------------------------------------
// Kind 2: PC-VAN SIG message.
//   #123/4　 会議室名
//   ★タイトル (AB123456)  97/05/03  12:34 (  30)
//   タイトル行
//   ★内容 …

// Position of the "/" that follows "#" and digits, or 0.
int SigNumberSlash(const char* line)
{
    if (line[0] != '#') return 0;
    // For "#123/4" the digits are at offsets 1 to 3 and the slash at 4, so 4 is returned. A real
    // slash is at offset 2 or later, which leaves 0 free to mean none.
    int i = 1;
    while (IsDigitByte(static_cast<unsigned char>(line[i]))) ++i;
    return (i > 1 && line[i] == '/') ? i : 0;
}

// The conference whose name is `name`, among the menu entries 0-20; 50 is added for a
// conference ("K") entry.
int32_t ConferenceNumberOf(ArticleBase& base, std::string_view name)
{
    // A name that matches no entry keeps index 0, and the "K" test below is then made on entry 0.
    int index = 0;
    for (int i = 0; i <= 20; ++i) {
        const ConferenceEntry& e = base.Conference(i);
        const bool whole = Equals(e.name, name);
        // A stored name may carry six bytes in front of the real one, so the part from the seventh
        // byte is compared too. strnlen makes sure six bytes exist before e.name + 6 is read.
        const bool fromSeventh = !whole && e.name[0] != '\0' && strnlen(e.name, 6) == 6 && Equals(e.name + 6, name);
        if (whole || fromSeventh) {
            index = i;
            break;
        }
    }
    // Conference entries are moved up by 50 so that their numbers stay apart from those of forum
    // entries: entry 3 with code "K" gives 53, with another code 3.
    return std::strcmp(base.Conference(index).code, "K") == 0 ? index + 50 : index;
}

void SigStart(ParseLine& p)
{
    const int slash = SigNumberSlash(p.text);
    if (slash == 0) return;
    // From "#123/4" the digits between "#" and the slash are stored, here 123.
    if (p.article != nullptr) Put(p.article->number, Right9Text(SpanView(p.text + 1, p.text + slash)));

    const char* afterSlash = p.text + slash + 1;
    std::string_view name;
    if (Contains(afterSlash, "ファイル紹介")) {
        name = "ﾌｧｲﾙ紹介";
    } else {
        // The name follows the full-width blank after one separating character; a
        // double-byte separator is skipped whole so that no half character remains.
        const std::string_view afterBlank = piece::CutAtCr(After(p.text, "　"));
        const std::size_t skip = (!afterBlank.empty() && IsLeadByte(static_cast<unsigned char>(afterBlank[0]))) ? 2 : 1;
        name = afterBlank.size() > skip ? piece::Cut(afterBlank.substr(skip), 50) : std::string_view();
        // A name ending in "*" is cut at its first blank, so "ABC *" becomes "ABC". Without a
        // blank, find gives npos and the name stays whole, star included.
        if (!name.empty() && name.back() == '*') name = name.substr(0, name.find(' '));
    }
    if (IsNiftyForumCode(p.ctx.forumCode)) p.ctx.forumCode[0] = '\0';
    // The number comes from the table the menu kinds have filled, so it depends on a menu having
    // been read before the message.
    RegisterAndSetForum(p, p.ctx.forumCode, name, ConferenceNumberOf(p.base, name));
}

int SigTitleTest(ParseLine& p)
{
    return (StartsWith(p.text, "★タイトル ") || StartsWith(p.text, "ファイル名：")) ? 1 : 0;
}

void SigTitleLine(ParseLine& p)
{
    const int length = Length(p);
    // "★タイトル (" is twelve bytes, so the id starts at offset 12. The length is tested first because
    // the search for ")" begins there and must not start beyond the line's NUL.
    const char* close = length >= 13 ? std::strchr(p.text + 12, ')') : nullptr;
    if (std::strchr(p.text, '(') == nullptr || close == nullptr) return;
    Article* a = p.article;
    if (a != nullptr) Put(a->id, piece::Trimmed(SpanView(p.text + 12, close)));
    // After ")": two bytes, then "YY/MM/DD  HH:MM" and, from its 19th byte, "(lines)".
    // The rest runs to the line's NUL.
    const std::string_view after(close + 1);
    const std::string_view rest = after.size() > 2 ? after.substr(2) : std::string_view();
    if (a != nullptr) {
        PutZeroFilled(a->date, piece::Columns(rest, 1, 8));
        PutZeroFilled(a->time, piece::Columns(rest, 11, 5));
    }
    // Cleared first so that a title line without a count does not keep the count of an earlier
    // message.
    p.ctx.declaredLines = 0;
    if (rest.size() > 18 && rest.find(')', 18) != std::string_view::npos) {
        // strtol skips the blanks before the number and stops at ")": "  30)" gives 30. It may
        // read from a view here because the view runs up to the line's NUL. Zero, negative,
        // unreadable or seven-digit counts are stored as 0, meaning none declared.
        const long lines = std::strtol(rest.data() + 18, nullptr, 10);
        p.ctx.declaredLines = lines > 0 && lines < 1000000 ? static_cast<int32_t>(lines) : 0;
    }
}

void SigTitle(ParseLine& p)
{
    Article* a = p.article;
    // An empty title line ends the header at once, so no content line is waited for; the title is
    // cleared.
    if (p.text[0] == '\r') {
        if (a != nullptr) a->title[0] = '\0';
        EndHeader(p.ctx);
        return;
    }
    const std::string_view title = piece::Cut(piece::CutAtCr(p.text), 60);
    if (a != nullptr) {
        Put(a->title, title);
        // A reference number inside the title links the message to its parent; SigContent may
        // replace it later.
        Put(a->parentNumber, RefNumber(title));
    }
}

// A blank line is accepted as well as "★内容", so a message without a content line still gets past
// this step.
int SigContentTest(ParseLine& p) { return (StartsWith(p.text, "★内容") || p.text[0] == '\r') ? 1 : 0; }

void SigContent(ParseLine& p)
{
    const int length = Length(p);
    // "★内容" is six bytes, so a CR at the seventh means a bare line. A reference is read from
    // column 63 on, hence the length test; without it the number taken from the title stays.
    if (p.article == nullptr || ByteAt(p.text, length, 7) == '\r' || length < 63) return;
    Put(p.article->parentNumber, Right9Text(piece::CutAtLineEnd(piece::Columns(p.text, 63, 5))));
}

// ---------------------------------------------------------------------------------
// Kind 3: PC-VAN logon banner.
//   ... 97-05-03 ... 12:34 ... ｺﾝｶｲ ...     or     "  今回使用開始日時は 97年 5月 3日"

void BannerStart(ParseLine& p)
{
    const bool konkai = Contains(p.text, "ｺﾝｶｲ");
    // Both banner layouts have the day at 31. With "ｺﾝｶｲ" the year is at 25 and the month at 28,
    // between hyphens at 27 and 30; in the other form they are at 23 and 27, with 年 and 月 taking
    // two bytes each. The parts make "97/ 5/ 3", exactly eight bytes, and zero filling turns it
    // into "97/05/03".
    ShortText<8> date(piece::Columns(p.text, konkai ? 25 : 23, 2));
    date.Append('/').Append(piece::Columns(p.text, konkai ? 28 : 27, 2)).Append('/').Append(piece::Columns(p.text, 31, 2));
    PutZeroFilled(p.ctx.noticeDate, date);
}

int BannerTest(ParseLine& p)
{
    if (ClassifyLine(p.text, 3, 1) == 2) return kDrop;
    // The line that passes becomes the title in FillNoticeHeading, dated with what BannerStart
    // stored.
    return (StartsWith(p.text, "今回の") && Contains(p.text, "お知らせ")) ? 1 : 0;
}

// ---------------------------------------------------------------------------------
// Kind 4: PC-VAN OSL entry ("ファイル名：" … "登録者：" … "登録日：").

std::string_view AfterFirstColon(const char* line) { return piece::CutAtLineEnd(After(line, "：")); }

void OslEntryTitle(ParseLine& p)
{
    if (p.article != nullptr) Put(p.article->title, piece::Cut(AfterFirstColon(p.text), 60));
}

int OslEntryRegistrationTest(ParseLine& p)
{
    // Either line is accepted because an entry may lack "登録者："; OslEntryRegistration sorts out
    // which one came.
    return (StartsWith(p.text, "登録者：") || StartsWith(p.text, "登録日：")) ? 1 : 0;
}

void OslEntryDate(ParseLine& p)
{
    if (p.article == nullptr) return;
    // substr from position 0 is valid even for an empty view, so a date line without a colon
    // stores an empty date and does not throw.
    PutZeroFilled(p.article->date, AfterFirstColon(p.text).substr(0, 8));
    p.article->kind = kPcvanOslEntry;
}

void OslEntryRegistration(ParseLine& p)
{
    // Normally this line gives the id and the date follows in step 3. When "登録日：" comes first
    // there is no registrant: the id becomes a blank, the date is stored now and the header ends,
    // since step 3 has nothing left to read.
    if (StartsWith(p.text, "登録者：")) {
        if (p.article != nullptr) Put(p.article->id, piece::Cut(AfterFirstColon(p.text), 8));
        p.notSearched = true;
        return;
    }
    if (p.article != nullptr) Put(p.article->id, " ");
    OslEntryDate(p);
    EndHeader(p.ctx);
}

int OslEntryDateTest(ParseLine& p) { return StartsWith(p.text, "登録日：") ? 1 : 0; }

// ---------------------------------------------------------------------------------
// Kind 5: PC-VAN OSL or library list.
//   ＯＳＬ / ライブラリィ, the menu, "番号またはコマンド=n", a title line and the list
//   heading "　　 ファイル名　　登録者ＩＤ".

int OslListTest(ParseLine& p)
{
    // The answer decides: j or J opens a SIG and starts another kind, a byte below "A" (a menu
    // number or just the line end) is the header line, and other letters are dropped. The cast to
    // unsigned keeps double-byte input from counting as a negative value below "A".
    if (const char* answer = PromptAnswer(p.text)) {
        if (*answer == 'j' || *answer == 'J') return kStartsAnother;
        if (static_cast<unsigned char>(*answer) < 'A') return kHeaderLine;
        return kDrop;
    }
    // Menu lines continue this kind up to the first blank line. That line and the ones after it
    // are refused, unless they are prompts, which are tested first.
    if (!p.ctx.blankSeen) {
        if (p.text[0] != '\r') return kContinuation;
        p.ctx.blankSeen = true;
    }
    return kNotThisKind;
}

void OslListTitle(ParseLine& p)
{
    if (p.article != nullptr) Put(p.article->title, piece::CutAtCr(p.text));
    // Reset so that OslListTest waits for a new blank line if OslListHeadingTest sends the parser
    // back to step 1.
    p.ctx.blankSeen = false;
}

int OslListHeadingTest(ParseLine& p)
{
    if (StartsWith(p.text, "　　 ファイル名　　登録者ＩＤ")) return 1;
    if (const char* answer = PromptAnswer(p.text)) {
        // A letter typed at the prompt leaves the chosen list before its heading appeared. Undoing
        // steps 1 and 2 lets OslListTest look at the menu and its prompts afresh, so a stale title
        // is not paired with a later heading.
        if (static_cast<unsigned char>(*answer) >= 'A') {
            p.ctx.headerStep1Done = false;
            p.ctx.headerStep2Done = false;
        }
    }
    return 0;
}

void OslListHeading(ParseLine& p)
{
    p.restartHere = true;
    if (p.article != nullptr) {
        Put(p.article->id, kOslId);
        Put(p.article->date, TodayZeroFilledText());
    }
    RegisterAndSetForum(p, CodeForOsl(p.ctx), "OSL 一覧", 0);
}

// ---------------------------------------------------------------------------------
// Kind 6: PC-VAN profile ("ＩＤ[…]コマンド=ID" and the profile text).

void ProfileStart(ParseLine& p)
{
    // Corrections typed with backspace are applied first, because the brackets and columns below
    // are found by position. `text` points into `line`, which therefore has to stay alive to the
    // end.
    const std::string line = BackspacesApplied(p.text);
    const char* text = line.c_str();
    const int length = static_cast<int>(line.size());
    std::string name;
    const char* close = std::strchr(text, ']');
    const char* eq = std::strchr(text, '=');
    // "ＩＤ" is four bytes, so "[" is the fifth. The last condition keeps the span from offset 5 to
    // "]" from having a negative length.
    if (ByteAt(text, length, 5) == '[' && close != nullptr && eq != nullptr && close > text + 4) {
        name = Span(text + 5, close);
        const char* answer = eq + 1;
        const bool onlyRb = StartsWithNoCase(answer, "RB") && answer[2] == '\r';
        // A typed id wins over the one in brackets: "ＩＤ[AB123456]コマンド=CD654321" gives CD654321. An
        // answer of just "RB", or one not starting with a letter, leaves the bracketed id.
        if (IsAsciiLetter(static_cast<unsigned char>(*answer)) && !onlyRb) name = answer;
    } else {
        name = Columns(text, 20, 11);
    }
    // "RB" in front may be a command or part of the id. "RBAB123456" has a letter as its fourth
    // byte, so the id is read from the third; "RBC12345" has a digit there and is kept whole.
    const bool rb = StartsWithNoCase(name.c_str(), "RB") && !IsDigitByte(ByteAt(name.c_str(), static_cast<int>(name.size()), 4));
    std::string id = Columns(name.c_str(), rb ? 3 : 1, 8);
    id = CutAtCr(id.substr(0, id.find(' ')));
    id = CutAtLineEnd(id);
    RegisterAndSetForum(p, "PCｰVAN", "ﾌﾟﾛﾌｨｰﾙ ", 0);
    if (p.article != nullptr) {
        Put(p.article->title, id);
        Put(p.article->id, id);
        Put(p.article->date, TodayZeroFilled());
    }
}

int ProfileTest(ParseLine& p)
{
    // Further command lines are dropped; the first other line ends the header.
    if (StartsWith(p.text, "コマンド=")) return kDrop;
    EndHeader(p.ctx);
    return kHeaderLine;
}

// ---------------------------------------------------------------------------------
// Kind 7: PC-VAN SIG entry ("コマンド=JXXX" and the SIG's notices).

int SigEntryTest1(ParseLine& p)
{
    // Tested before the error rule because "(JIMUINFO)" contains parentheses and, with a blank in
    // the line, would otherwise close the entry.
    if (StartsWith(p.text, "現在このサービスは利用できません。") || Contains(p.text, "(JIMUINFO)")) return kContinuation;
    if (IsErrorLine(p.text) || StartsWith(p.text, "異常終了しました。") ||
        (std::strchr(p.text, ' ') != nullptr && std::strchr(p.text, '(') != nullptr && std::strchr(p.text, ')') != nullptr)) {
        // Both flags are cleared so that neither header nor body stays open for an entry screen
        // that failed.
        p.ctx.headerOpen = false;
        p.ctx.bodyOpen = false;
        return kNotThisKind;
    }
    return kHeaderLine;
}

// "名前 (CODE)" with the code in parentheses after the first blank.
bool IsSigNameLine(const char* line)
{
    if (std::strlen(line) >= 60) return false;
    const char* blank = std::strchr(line, ' ');
    if (blank == nullptr || std::strchr(line, '(') == nullptr) return false;
    const char* close = std::strchr(blank + 1, ')');
    if (close == nullptr) return false;
    const std::string between = Span(blank + 1, close);
    if (!between.empty() && between[0] == '(') return false;
    // Each "(" before the first ")" is tried until one is followed by a capital letter or a digit.
    // At the end of the piece 0 stands for the next byte, so nothing beyond it is read.
    for (std::size_t i = between.find('('); i != std::string::npos; i = between.find('(', i + 1)) {
        const unsigned char next = i + 1 < between.size() ? static_cast<unsigned char>(between[i + 1]) : 0;
        if ((next >= 'A' && next <= 'Z') || IsDigitByte(next)) return true;
    }
    return false;
}

int SigEntryTest2(ParseLine& p)
{
    const char* line = p.text;
    if (StartsWith(line, " 番号  タイトル（")) return 1;
    // The SIG menu begins with "　１．", so it is looked for before indented lines
    // are passed over.
    if (StartsWith(line, "　１．")) {
        EndHeader(p.ctx);
        return 1;
    }
    // Indented, bracketed and control lines are passed over while the header goes on waiting for a
    // name, the notice list, the menu or a prompt.
    if (line[0] == ' ' || line[0] == '(' || StartsWithAny(line, {"　", "\x02<"})) return 0;
    // Must come before the prompt test: a prompt answered with n counts as an error and closes the
    // entry instead of ending its header.
    if (IsErrorLine(line)) {
        p.ctx.headerOpen = false;
        p.ctx.bodyOpen = false;
        return 0;
    }
    if (ServiceTransferTest(line)) return 0;
    if (StartsWith(line, kPrompt)) {
        EndHeader(p.ctx);
        return 1;
    }
    return IsSigNameLine(line) ? 1 : 0;
}

void SigEntryStep2(ParseLine& p)
{
    // SigEntryTest2 ends the header itself for a menu or prompt line, and such a line has no name
    // and code to read. With the body open nothing is filled in.
    if (p.ctx.bodyOpen) return;
    Article* a = p.article;
    if (StartsWith(p.text, " 番号  タイトル（")) {
        const std::string code = p.ctx.forumCode;
        if (a != nullptr) {
            // For the code "JABC" the title becomes "JABC 今回のお知らせ" and the id "ABC".
            Put(a->title, Cut(code + " 今回のお知らせ", 60));
            Put(a->id, CodeTail(p.ctx));
        }
        RegisterAndSetForum(p, code, CodeTail(p.ctx), 0);
    } else {
        const char* open = std::strchr(p.text, '(');
        const char* close = open != nullptr ? std::strchr(open, ')') : nullptr;
        if (open == nullptr || close == nullptr) return;
        // Takes the code from the parentheses, at most eight bytes and up to a comma: "(ABC,1)"
        // gives the id "ABC" and the forum code "JABC". The text before "(" is the title.
        std::string id = Cut(Span(open + 1, close), 8);
        id = id.substr(0, id.find(','));
        if (a != nullptr) {
            Put(a->title, Cut(Span(p.text, open), 60));
            Put(a->id, id);
        }
        RegisterAndSetForum(p, "J" + id, id, 0);
    }
    if (a != nullptr) Put(a->date, TodayZeroFilled());
    EndHeader(p.ctx);
}

// ---------------------------------------------------------------------------------
// Kind 8: PC-VAN OSL search list.

void OslSearchStart(ParseLine& p)
{
    // The heading line alone identifies this kind; it has no tests in kRules, so all fields are
    // set and the header ended here.
    if (p.article != nullptr) {
        Put(p.article->title, "検索ＯＳＬ一覧");
        Put(p.article->id, kOslId);
        Put(p.article->date, TodayZeroFilled());
    }
    RegisterAndSetForum(p, CodeForOsl(p.ctx), "OSL 一覧", 0);
    EndHeader(p.ctx);
}

// ---------------------------------------------------------------------------------
// Kind 9: PC-VAN notice.
//   (a) "#1  タイトル … (fixed width, CR at the 63rd byte after the number)"
//   (b) "#1 97/05/03  タイトル"
//   (c) "#12(05/03) タイトル"

enum NoticeForm { kNoNotice, kFixedWidth, kWithDate, kWithDay };

NoticeForm NoticeFormOf(const char* line)
{
    if (line[0] != '#' || !IsDigitByte(static_cast<unsigned char>(line[1]))) return kNoNotice;
    const char* s = line + 1;
    while (IsDigitByte(static_cast<unsigned char>(*s))) ++s;
    const int rest = static_cast<int>(std::strlen(s));
    auto at = [&](int k) { return ByteAt(s, rest, k); };   // 1-based, after the digits
    // Returns the position of `end` when at least one digit stands before it from k on, else 0. In
    // "(05/03)" digitsThen(5, ')') passes 5 and 6 and returns 7.
    auto digitsThen = [&](int k, char end) {
        int i = k;
        while (IsDigitByte(at(i))) ++i;
        return i > k && at(i) == static_cast<unsigned char>(end) ? i : 0;
    };
    if (at(1) == ' ' && at(2) == ' ' && rest >= 63 && at(63) == '\r') return kFixedWidth;
    // For " 97/05/03" the first slash is at 4 and the second at 7, with a digit at 8. Byte 2 needs
    // only to exist, so a blank-padded " 7/05/03" passes as well.
    if (at(1) == ' ' && at(2) != 0 && IsDigitByte(at(3)) && at(4) == '/') {
        const int second = digitsThen(5, '/');
        if (second != 0 && IsDigitByte(at(second + 1))) return kWithDate;
    }
    if (at(1) == '(' && at(2) != 0 && IsDigitByte(at(3)) && at(4) == '/' && digitsThen(5, ')') != 0) return kWithDay;
    return kNoNotice;
}

void NoticeStart(ParseLine& p)
{
    const int length = Length(p);
    // A blank as third byte means a one-digit number. The rest starts one byte after the number:
    // "#1 97/05/03" leaves "97/05/03" and "#12(05/03)" leaves "05/03)".
    const int w = ByteAt(p.text, length, 3) != ' ' ? 2 : 1;
    if (p.article != nullptr) Put(p.article->number, Right9(Columns(p.text, 2, w)));
    const std::string rest = FromColumn(p.text, w + 3);
    const int restLength = static_cast<int>(rest.size());
    const char* r = rest.c_str();
    ParserContext& ctx = p.ctx;
    std::string id = kPcvanId;
    std::string title;
    // After a one- or two-digit number, r starts one byte later than the text NoticeFormOf
    // measures, so its CR at 63 is at 62 here. The second test catches those lines.
    const bool fixedWidth = (StartsWith(r, "  ") && ByteAt(r, restLength, 63) == '\r') ||
                            NoticeFormOf(p.text) == kFixedWidth;
    if (fixedWidth) {
        Put(ctx.noticeDate, TodayZeroFilled());
        // A fixed-width notice shows no date and belongs to the SIG entered last, so it gets
        // today's date and that SIG's code without its "J".
        id = CodeTail(ctx);
        title = Columns(r, 6, 60);
        const std::size_t cr = title.rfind('\r');
        if (cr != std::string::npos) title.resize(cr);
    } else if (ByteAt(r, restLength, 3) == '/' && ByteAt(r, restLength, 6) == '/') {
        Put(ctx.noticeDate, ZeroFilled(Columns(r, 1, 8)));
        title = CutAtCr(Columns(r, 11, 60));
    } else {
        if (ctx.noticeDate[0] == '\0') Put(ctx.noticeDate, TodayZeroFilled());
        // This form gives month and day alone. The year comes from the first three bytes of the
        // remembered date, or today's if there is none: "97/" and "05/03" make "97/05/03". The
        // result is kept for the notices that follow.
        Put(ctx.noticeDate, std::string(ctx.noticeDate).substr(0, 3) + ZeroFilled(Columns(r, 1, 5)));
        title = CutAtCr(Columns(r, 7, 60));
    }
    if (p.article != nullptr) {
        Put(p.article->date, ctx.noticeDate);
        Put(p.article->id, id);
        Put(p.article->title, Cut(CutAtLineEnd(title), 60));
    }
    RegisterAndSetForum(p, "PCｰVAN", "お知らせ", 0);
    EndHeader(ctx);
}

// ---------------------------------------------------------------------------------
// Kinds 61 and 62: forum and conference menus.
//   "- FMIRU  FOR(12):会議室名   -" names conference 12 of forum FMIRU;
//   "　１．名前　　　　　　　　　　　　　２．名前" fills the conference table.

bool IsConferenceHeader(const char* line)
{
    if (!StartsWith(line, "- ")) return false;
    const char* open = std::strchr(line, '(');
    return open != nullptr && std::strstr(open, "):") != nullptr;
}

void ConferenceHeader(ParseLine& p)
{
    // The plain titles "フォーラム" and "電子会議室" start these kinds too and name no conference, so they
    // are left alone.
    if (!IsConferenceHeader(p.text)) return;
    const std::string text = Columns(p.text, 3, 80);
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return;
    const std::string code = text.substr(0, blank);
    const std::string after = text.substr(blank + 1);
    // From "FMIRU  FOR(12):会議室名" the code ends at the first blank, leaving " FOR(12):会議室名": the
    // number is at 6 and 7 and the name from 10. atoi gives 0 when there are no digits there,
    // which selects entry 0.
    const int number = std::atoi(Columns(after.c_str(), 6, 2).c_str());
    std::string name = CutAtCr(Columns(after.c_str(), 10, 80));
    // The closing "-" goes. A name that ends in a double-byte character has no closing
    // byte to drop: taking one byte of that character would leave half of it.
    if (!name.empty() && Cut(name, static_cast<int>(name.size()) - 1).size() == name.size() - 1) name.pop_back();
    name = Trimmed(name);
    ConferenceEntry& entry = p.base.Conference(number);
    Put(entry.name, name);
    // "K" marks a conference opened through a COM menu; ConferenceNumberOf adds 50 to the index of
    // such an entry.
    Put(entry.code, Contains(p.text, " COM(") ? std::string("K") : code);
}

// The two tables run in parallel: index i stands for the numbers 2i + 1 and 2i + 2. A full-width
// blank before the single digits makes every marker six bytes long, which MenuLine relies on.
const char* const kOddMarkers[] = {"　１．", "　３．", "　５．", "　７．", "　９．",
                                   "１１．", "１３．", "１５．", "１７．", "１９．"};
const char* const kEvenMarkers[] = {"　２．", "　４．", "　６．", "　８．", "１０．",
                                    "１２．", "１４．", "１６．", "１８．", "２０．"};

int MenuMarkerIndex(const char* line)
{
    for (int i = 0; i < 10; ++i)
        if (StartsWith(line, kOddMarkers[i])) return i;
    return -1;
}

int MenuTest(ParseLine& p)
{
    if (MenuMarkerIndex(p.text) >= 0) return kHeaderLine;
    // Has to precede the prompt test, as a prompt answered with a SIG code would otherwise be
    // dropped. The call also stores the new forum code in the context.
    if (DetectPcvanSigEntry(p) != 0) return kStartsAnother;
    if (StartsWith(p.text, kPrompt)) return kDrop;
    return kNotThisKind;
}

void FillMenuEntry(ArticleBase& base, int number, const std::string& name, const char* code)
{
    ConferenceEntry& entry = base.Conference(number);
    Put(entry.name, name);
    Put(entry.code, code);
}

void MenuLine(ParseLine& p, const char* code)
{
    // A menu has several lines, so step 1 is kept open and each further line can come back here.
    p.keepStep1Undone = true;
    const int marker = MenuMarkerIndex(p.text);
    if (marker < 0) return;
    const int odd = 2 * marker + 1;
    const std::string text = CutAtLineEnd(FromColumn(p.text, 7));
    const char* even = FindText(text.c_str(), kEvenMarkers[marker]);
    if (even == nullptr) {
        FillMenuEntry(p.base, odd, text, code);
        return;
    }
    // The even marker's first full-width digit: after "　" for 2-8, at once for 10-20.
    const std::size_t digit = (even - text.c_str()) + (StartsWith(even, "　") ? 2 : 0);
    FillMenuEntry(p.base, odd, Trimmed(text.substr(0, digit)), code);
    FillMenuEntry(p.base, odd + 1, std::string(even + std::strlen(kEvenMarkers[marker])), code);
}

void ForumMenuLine(ParseLine& p) { MenuLine(p, p.ctx.forumCode); }
// The fixed code "K" replaces the forum code, so names from this menu are later numbered from 50
// up.
void ConferenceMenuLine(ParseLine& p) { MenuLine(p, "K"); }

// ---------------------------------------------------------------------------------
// Kind 103: previous notices.

void PreviousNoticesStart(ParseLine& p)
{
    FillNoticeHeading(p);
    // This kind has no test or step in kRules, so step 1 is marked done by the start function.
    p.ctx.headerStep1Done = true;
}

// Each row is a kind, its start function and three pairs of test and step. A null step means the
// line is recognised but stores nothing, as with the mail receiver; a step may also stand without
// a test, as in the OSL entry's title.
const KindRules kRules[] = {
    {kPcvanMail, MailStart, MailSenderTest, MailSender, MailReceiverTest, nullptr, MailSubjectTest, MailSubject},
    {kPcvanSigMessage, SigStart, SigTitleTest, SigTitleLine, AnyLine, SigTitle, SigContentTest, SigContent},
    {kPcvanBanner, BannerStart, BannerTest, FillNoticeHeading, nullptr, nullptr, nullptr, nullptr},
    {kPcvanOslEntry, nullptr, nullptr, OslEntryTitle, OslEntryRegistrationTest, OslEntryRegistration, OslEntryDateTest,
     OslEntryDate},
    {kPcvanOslList, nullptr, OslListTest, nullptr, AnyLine, OslListTitle, OslListHeadingTest, OslListHeading},
    {kPcvanProfile, ProfileStart, ProfileTest, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kPcvanSigEntry, nullptr, SigEntryTest1, nullptr, SigEntryTest2, SigEntryStep2, nullptr, nullptr},
    {kPcvanOslSearchList, OslSearchStart, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kPcvanNotice, NoticeStart, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kPcvanForumMenu, ConferenceHeader, MenuTest, ForumMenuLine, nullptr, nullptr, nullptr, nullptr},
    {kPcvanConferenceMenu, ConferenceHeader, MenuTest, ConferenceMenuLine, nullptr, nullptr, nullptr, nullptr},
    {kPcvanPreviousNotices, PreviousNoticesStart, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// ---------------------------------------------------------------------------------
// Start detectors.

int DetectPcvanBanner(ParseLine& p)
{
    const char* line = p.text;
    const int length = Length(p);
    // The hyphens at 27 and 30 are the ones between which BannerStart reads the month, so these
    // columns and its own must change together.
    if (ByteAt(line, length, 27) == '-' && ByteAt(line, length, 30) == '-' && ByteAt(line, length, 46) == ':' &&
        ByteAt(line, length, 49) == ':' && Contains(line, "ｺﾝｶｲ"))
        return kPcvanBanner;
    // "  今回使用開始日時は" fills 20 bytes; the blanks at 21 and 22 put the year at 23, where BannerStart
    // reads it.
    if (ByteAt(line, length, 2) == ' ' && ByteAt(line, length, 21) == ' ' && ByteAt(line, length, 22) == ' ' &&
        StartsWith(line, "  今回使用"))
        return kPcvanBanner;
    return 0;
}

int DetectPcvanMail(ParseLine& p)
{
    const char* line = p.text;
    const int length = Length(p);
    if (line[0] != '#') return 0;
    // The heading is "#", eight letters or digits, nine blanks and a date. Checking the blanks
    // tells it from SIG messages and notices, which also begin with "#".
    for (int k = 2; k <= 9; ++k) {
        const unsigned char c = ByteAt(line, length, k);
        if (!IsDigitByte(c) && !IsAsciiLetter(c)) return 0;
    }
    for (int k = 10; k <= 18; ++k)
        if (ByteAt(line, length, k) != ' ') return 0;
    if (!IsDigitByte(ByteAt(line, length, 19)) || !IsDigitByte(ByteAt(line, length, 20)) ||
        ByteAt(line, length, 21) != '/')
        return 0;
    // MailSubjectTest sets this flag. It is cleared on first use, so just one heading is passed
    // over and the mail after it starts normally.
    if (p.ctx.x400Receipt) {
        // The copy of an X.400 mail that follows its receipt stays part of that mail.
        p.ctx.x400Receipt = false;
        return 0;
    }
    return kPcvanMail;
}

int DetectPcvanSigMessage(ParseLine& p)
{
    const int slash = SigNumberSlash(p.text);
    if (slash == 0 || !IsDigitByte(static_cast<unsigned char>(p.text[slash + 1]))) return 0;
    // Starting two bytes after the slash is within the line because the byte in between has just
    // been found to be a digit, not the NUL.
    const char* after = p.text + slash + 2;
    return (Contains(after, "　") || Contains(after, "紹介")) ? kPcvanSigMessage : 0;
}

int DetectPcvanNotice(ParseLine& p) { return NoticeFormOf(p.text) != kNoNotice ? kPcvanNotice : 0; }

int DetectPcvanProfile(ParseLine& p)
{
    const char* line = p.text;
    if (!StartsWith(line, "ＩＤ") || !Contains(line, "コマンド") || std::strchr(line, '=') == nullptr) return 0;
    const int answer = CommandAnswerTest(line);
    if (answer == 1) return kPcvanProfile;
    // In this case the answer alone is not enough, so the bracketed id that ProfileStart falls
    // back on must be present.
    if (answer == 2 && ByteAt(line, Length(p), 5) == '[' && std::strchr(line, ']') != nullptr) return kPcvanProfile;
    return 0;
}

int DetectPcvanSigEntry(ParseLine& p)
{
    if (!StartsWithAny(p.text, {"コマンド", "ＩＤ", kPrompt})) return 0;
    const std::string line = BackspacesApplied(p.text);
    const char* eqj = FindText(line.c_str(), "=J");
    const char* eqjLower = FindText(line.c_str(), "=j");
    // Takes whichever of "=J" and "=j" comes first, or the one that exists.
    if (eqj == nullptr || (eqjLower != nullptr && eqjLower < eqj)) eqj = eqjLower;
    if (eqj == nullptr) return 0;
    const std::string answer = CutAtLineEnd(eqj + 1);
    const char* a = answer.c_str();
    // Commands that also begin with J are no SIG codes. Each word is looked for from the second
    // and the third byte, in either case, so "Jmain" and "JXmain" are both refused.
    for (const char* word : {"olt", "main", "read", "send", "mail", "cug"})
        if ((answer.size() > 1 && StartsWithNoCase(a + 1, word)) || (answer.size() > 2 && StartsWithNoCase(a + 2, word)))
            return 0;
    if (answer.size() > 3 && StartsWithNoCase(a + 3, "mail")) return 0;
    // Eight bytes with digits at the fourth to sixth, such as "JAB12345", are refused as a SIG
    // code.
    if (answer.size() == 8 && IsDigitByte(a[3]) && IsDigitByte(a[4]) && IsDigitByte(a[5])) return 0;
    std::string code = Cut(answer, 15);
    for (std::size_t i = 0; i < code.size(); ++i) {
        // The second byte of a double-byte character can have the value of a small letter, so it
        // is skipped; changing it would turn the character into another one.
        if (IsLeadByte(static_cast<unsigned char>(code[i]))) ++i;
        else code[i] = AsciiUpper(code[i]);
    }
    // Written after all refusals, so a line that is not a SIG entry leaves the remembered code as
    // it was. "=jabc" is stored as "JABC".
    Put(p.ctx.forumCode, code);
    return kPcvanSigEntry;
}

int DetectPcvanOslList(ParseLine& p)
{
    // The CR belongs to the texts compared, so the name must be the whole line and not the start
    // of a longer one.
    return StartsWithAny(p.text, {"ＯＳＬ\r", "ライブラリィ\r"}) ? kPcvanOslList : 0;
}

int DetectPcvanOslSearchList(ParseLine& p)
{
    return StartsWith(p.text, "番号 ファイル名   登録者ID") ? kPcvanOslSearchList : 0;
}

int DetectPcvanPreviousNotices(ParseLine& p)
{
    return StartsWith(p.text, "前回までのお知らせ\r") ? kPcvanPreviousNotices : 0;
}

int DetectPcvanForumMenu(ParseLine& p)
{
    if (StartsWith(p.text, "フォーラム\r")) return kPcvanForumMenu;
    // " FOR(" marks a forum's conferences and " COM(" those of the conference menu; the two
    // detectors differ in this and in the plain title they accept.
    return (StartsWith(p.text, "- ") && Contains(p.text, " FOR(") && Contains(p.text, "):")) ? kPcvanForumMenu : 0;
}

int DetectPcvanConferenceMenu(ParseLine& p)
{
    if (StartsWith(p.text, "電子会議室\r")) return kPcvanConferenceMenu;
    return (StartsWith(p.text, "- ") && Contains(p.text, " COM(") && Contains(p.text, "):")) ? kPcvanConferenceMenu : 0;
}

const KindRules* PcvanRulesFor(int32_t kind) { return FindKindRules(kRules, kind); }

}  // namespace miruka
