/*
 * Turns lines of a NIFTY-Serve log into article fields by testing fixed byte columns and Japanese
 * or command prefixes. A detector answers with a kind or 0; that kind's row in the rules table
 * then gives the start function and the pairs of test and recogniser for the header lines after
 * it. What one line shows and a later one needs travels in the parser context: forum code, sender,
 * HP name, typed number and a step counter. The order of lines therefore matters, and some
 * detectors change the context as they test. Conference names go to a table in the base, from
 * which forum messages take their forum name and code.
 */
#include "store/nifty_headers.h"

#include <cstring>
#include <string>

#include "store/article_base.h"
#include "store/field_text.h"
#include "store/line_classifier.h"
#include "store/line_text.h"
#include "store/mail_news_headers.h"
#include "store/ref_number.h"
#include "store/section_kind.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

// ---------------------------------------------------------------------------------
// Reading a line

// One log line seen through 1-based byte columns; bytes past its end read as 0.
struct Line {
    // Borrowed, not owned: the text must outlive the Line and the views and pointers taken from
    // it.
    const char* s;
    int n;
    explicit Line(const char* text) : s(text), n(static_cast<int>(std::strlen(text))) {}
    explicit Line(const ParseLine& p) : s(p.text), n(TextLength(p)) {}

    // The 0 past the end makes a test for a character, digit or letter fail there, so the column
    // tests below need no length check of their own and their scanning loops stop at the end of
    // the line.
    unsigned char At(int k) const { return ByteAt(s, n, k); }
    bool Is(int k, char c) const { return At(k) == static_cast<unsigned char>(c); }
    bool Digit(int k) const { return IsDigitByte(At(k)); }
    bool Blank(int k) const { return Is(k, ' '); }
    bool BlankOrDigit(int k) const { return Blank(k) || Digit(k); }
    bool Upper(int k) const { return At(k) >= 'A' && At(k) <= 'Z'; }
    bool Letter(int k) const { return IsAsciiLetter(At(k)); }
    bool Starts(const char* prefix) const { return StartsWith(s, prefix); }
    bool StartsNoCase(const char* prefix) const { return StartsWithNoCase(s, prefix); }
    // The line from column k on (empty past its end), without counting the line again.
    const char* From(int k) const { return (k >= 1 && k - 1 < n) ? s + k - 1 : s + n; }
    // The bytes from column k start with the prefix.
    bool StartsAt(int k, const char* prefix) const { return StartsWith(From(k), prefix); }
    bool StartsAtNoCase(int k, const char* prefix) const { return StartsWithNoCase(From(k), prefix); }
    bool Has(const char* needle) const { return Contains(s, needle); }
    std::string_view View() const { return std::string_view(s, static_cast<std::size_t>(n)); }
    // n bytes from column k (fewer past the end).
    std::string_view Columns(int k, int count) const { return piece::Columns(View(), k, count); }
};

// A text that contains the needle, ASCII letters compared without case, on character
// boundaries.
bool ContainsNoCase(const char* text, const char* needle)
{
    // The walk goes by whole characters, because the second byte of a double-byte character can
    // equal an ASCII letter and would otherwise begin a false match.
    for (const char* p = text; *p != '\0'; ++p) {
        if (StartsWithNoCase(p, needle)) return true;
        // The test of p[1] keeps the step from jumping over the terminating 0 when the text ends
        // in half a character.
        if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') ++p;
    }
    return false;
}

// ---------------------------------------------------------------------------------
// Small text operations

std::string UpperCase(std::string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // The second byte of a double-byte character can lie in the range a to z; changing it
        // would turn the character into another one, so the pair is skipped.
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) { ++i; continue; }
        text[i] = AsciiUpper(text[i]);
    }
    return text;
}

// The number that the leading digits of a text spell (blanks before them skipped);
// 0 without digits. Large values stop growing at nine digits.
long LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long value = 0;
    // Below 100000000 one more digit gives at most 999999999, which fits a 32-bit long. Further
    // digits are passed over: "1234567890" gives 123456789.
    for (; i < text.size() && IsDigitByte(static_cast<unsigned char>(text[i])); ++i)
        if (value < 100000000L) value = value * 10 + (text[i] - '0');
    return value;
}

// A conference number as the table keeps it: 0 … 29.
int ConferenceNumber(std::string_view text)
{
    // The result is used directly as a table position, so a larger number is drawn back to the
    // last entry: "45" gives 29. Text without leading digits gives 0.
    const long n = LeadingNumber(text);
    return n > kConferenceCount - 1 ? kConferenceCount - 1 : static_cast<int>(n);
}

// ---------------------------------------------------------------------------------
// Context shared by the recognisers

constexpr const char* kDefaultForumCode = "FMIRU";

// The remembered code when it names a NIFTY-Serve forum, else the fallback.
const char* CodeForNifty(const ParserContext& ctx, const char* fallback)
{
    const char* c = ctx.forumCode;
    // The same beginnings that GoCommandCode accepts: C, F, G, S and MS. An empty code matches
    // none of them and gives the fallback. The result may point into the context, so a later
    // Remember changes the text behind it.
    if (c[0] == 'C' || c[0] == 'F' || c[0] == 'G' || c[0] == 'S' || (c[0] == 'M' && c[1] == 'S')) return c;
    return fallback;
}

// There is one remembered code for all kinds; it stays until the next GO command, forum title or
// conference header replaces it, and the lists and tables in between are filed under it.
void Remember(ParserContext& ctx, std::string_view code) { Put(ctx.forumCode, code); }

// A title of a screen: a code and what the screen is, as far as a title field goes.
using ScreenTitle = ShortText<sizeof Article::title - 1>;

// A screen filed under a service or forum as it is today: its ID, title, date and forum.
void FileAsOfToday(ParseLine& p, std::string_view id, std::string_view title, std::string_view code,
                   const char* forumName)
{
    // Without an article nothing is filed, so callers may pass on a line that has none. Number and
    // time are left as they are, and the forum always gets conference number 0.
    Article* a = p.article;
    if (a == nullptr) return;
    Put(a->id, id);
    Put(a->title, title);
    Put(a->date, TodayZeroFilledText());
    SetForum(p, code, forumName, 0);
}

void SetConference(ParseLine& p, int number, std::string_view name, std::string_view code)
{
    // The entry is a reference into the base's table, so a later line for the same number
    // overwrites name and code. The number must already have gone through ConferenceNumber.
    ConferenceEntry& e = p.base.Conference(number);
    Put(e.name, name);
    Put(e.code, code);
}

// ---------------------------------------------------------------------------------
// Line tests shared by several kinds

bool IsHpStartLine(const Line& l)
{
    // Fits a line such as "001  [93/05/12 10:30]": number in columns 1 to 3, date from 7, time
    // from 16. HpHeader cuts its fields at these same columns, so a change here has to be made
    // there too.
    return l.Digit(1) && l.Is(6, '[') && l.Digit(7) && l.Is(9, '/') && l.Is(12, '/') &&
           l.Is(18, ':') && l.Digit(20) && l.Is(21, ']');
}

bool IsBbsStartLine(const Line& l)
{
    // Fits "  7   ABC12345   5/12 ": a right-aligned number, an ID of three capitals and five
    // digits in columns 7 to 14, and month and day in 17 to 21. StartBbsMessage relies on these
    // columns.
    if (!(l.BlankOrDigit(1) && l.BlankOrDigit(2) && l.Digit(3))) return false;
    for (int k = 4; k <= 6; ++k)
        if (!l.Blank(k)) return false;
    for (int k = 7; k <= 9; ++k)
        if (!l.Upper(k)) return false;
    for (int k = 10; k <= 14; ++k)
        if (!l.Digit(k)) return false;
    return l.Blank(15) && l.Blank(16) && l.BlankOrDigit(17) && l.Digit(18) && l.Is(19, '/') &&
           l.Digit(20) && l.Digit(21) && l.Blank(22);
}

bool IsNoticeLine(const Line& l)
{
    // Column 9 must be the first slash of the date. With the two or more blanks asked for after
    // column 4, the year can then begin only in column 7 or 8.
    if (!(l.Is(9, '/') && l.BlankOrDigit(1) && l.BlankOrDigit(2) && l.BlankOrDigit(3) && l.Digit(4)))
        return false;
    int k = 5;
    int blanks = 0;
    // The run ends by itself at the end of the line, where a column reads as 0 and not as a blank.
    for (; l.Blank(k); ++k) ++blanks;
    if (blanks < 2) return false;
    const int digitsFrom = k;
    while (l.Digit(k)) ++k;
    if (k == digitsFrom || !l.Is(k, '/') || !l.Digit(k + 1) || !l.Digit(k + 2) || !l.Is(k + 3, '/') ||
        !l.Digit(k + 4) || !l.Digit(k + 5))
        return false;
    k += 6;
    blanks = 0;
    for (; l.Blank(k); ++k) ++blanks;
    const unsigned char c = l.At(k);
    // At least three blanks and then some text must follow the date; a line that stops after the
    // date is no notice.
    return blanks >= 3 && c != '\0' && c != '\r' && c != '\n';
}

// "- " (or "＞" and "- ") with " MES(" and "):": the conference header of a forum.
bool IsConferenceHeader(const Line& l)
{
    return (l.Starts("- ") || l.Starts("＞- ")) && l.Has(" MES(") && l.Has("):");
}

// "－会議室" with a blank as byte 11: a line of a forum's conference list.
bool IsConferenceListLine(const Line& l) { return l.Blank(11) && l.Starts("－会議室"); }

bool IsConferenceNameLine(const Line& l) { return IsConferenceHeader(l) || IsConferenceListLine(l); }

bool IsLibraryListLine(const Line& l)
{
    // "LIB>GO" is left out because it leaves the library by a GO command, which has a detector of
    // its own.
    const bool start = (l.Blank(17) && l.Starts("データライブラリ (1:")) ||
                       (l.StartsNoCase("LIB>") && !l.StartsNoCase("LIB>GO")) || l.StartsNoCase("＞sea");
    // These exclusions let LibraryListTest1 ask for a list line first and still reach its own test
    // that drops lines with OFF, BYE or a prompt.
    return start && !ContainsNoCase(l.s, "OFF") && !ContainsNoCase(l.s, "BYE") && !NiftyPromptTest(l.s);
}

bool IsLibraryEntryLine(const Line& l) { return !l.Blank(1) && l.Starts("データ名："); }

// A "＜" line that names a forum: "＞" and one of the given two-byte marks (" F", …).
bool IsForumTitleLine(const Line& l, const char* const* marks, int count)
{
    if (!l.Starts("＜") || !l.Has("＞")) return false;
    // A plain byte search is enough here: each mark begins with a blank, and a blank cannot be the
    // second byte of a Shift_JIS character.
    for (int i = 0; i < count; ++i)
        if (std::strstr(l.s, marks[i]) != nullptr) return true;
    return false;
}

// The forum code of a GO command to a forum, or false when the line is none. Only a
// line that holds a backspace is copied to have it applied.
bool GoCommandCode(const char* text, int length, std::string& code)
{
    // Declared outside the branch because t, and later go, may point into it until the code has
    // been cut out.
    std::string clean;
    const char* t = text;
    if (std::memchr(text, '\b', static_cast<std::size_t>(length)) != nullptr) {
        clean = BackspacesApplied(text);
        t = clean.c_str();
    }
    // A prompt up to the first ">" is skipped, so that "LIB>go fabc" is read from "go".
    if (const char* gt = std::strchr(t, '>')) t = gt + 1;
    static const char* const kForms[] = {"go f", "go g", "go s", "go c", "go ms"};
    auto startsGo = [](const char* s) {
        for (const char* form : kForms)
            if (StartsWithNoCase(s, form)) return true;
        return false;
    };
    const char* go = nullptr;
    // The second try starts two bytes later, past a full-width prompt: "＞go fabc" gives the code
    // "FABC". The first two bytes themselves are not checked.
    if (startsGo(t)) go = t;
    else if (t[0] != '\0' && t[1] != '\0' && startsGo(t + 2)) go = t + 2;
    // "go gateway" begins like the form "go g" but names no forum, so it has to be refused
    // explicitly, as do the words in the next test.
    if (go == nullptr || StartsWithNoCase(go, "go gateway")) return false;
    for (const char* word : {"FIND", "FINANCE", "FORUMOPT"})
        if (ContainsNoCase(go, word)) return false;
    const char* blank = std::strchr(go, ' ');
    if (blank == nullptr) return false;
    // The line end goes first so that trimming can reach the blanks before it, and only then is
    // the code limited to eight bytes. The caller's string is written only when the answer is
    // true.
    code = UpperCase(std::string(piece::Cut(piece::Trimmed(piece::CutAtLineEnd(blank + 1)), 8)));
    return true;
}

// ---------------------------------------------------------------------------------
// Header tests and recognisers

int EndHeaderAnswer0(ParseLine& p)
{
    // Serves as a test in the rules table: its real work is the side effect of closing the header,
    // whatever the line holds. EndHeaderAnswer1 does the same with the other answer, for a step
    // that has no recogniser.
    EndHeader(p.ctx);
    return 0;
}

int EndHeaderAnswer1(ParseLine& p)
{
    EndHeader(p.ctx);
    return 1;
}

// Kind 11 — mail.

void StartMail(ParseLine& p)
{
    const Line l(p);
    const std::string_view sender = piece::Trimmed(piece::Cut(l.Columns(5, 16), 16));
    // The sender goes to the context before the article is checked, because MailSubject needs it
    // on a later line, where this line's columns are gone.
    Put(p.ctx.sender, sender);
    // A gateway mail carries the gateway's name here; the flag makes a later "From:" line supply
    // the sender.
    if (piece::StartsWith(sender, "INET GATE")) p.ctx.senderPending = true;
    Article* a = p.article;
    if (a == nullptr) return;
    const std::string_view id = l.Columns(23, 8);
    Put(a->id, id);
    // A colon in column 52 marks the long form that DetectNiftyMail accepts, with year and time.
    // The short form has only month and day, so the year is supplied and neither time nor number
    // is set.
    if (l.Is(52, ':')) {
        Put(a->date, l.Columns(41, 8));
        PutZeroFilled(a->time, l.Columns(50, 5));
        // Builds month, day, hour and minute as one number: 05/12 10:30 gives 5121030.
        const long stamp = ((LeadingNumber(l.Columns(44, 2)) * 100 + LeadingNumber(l.Columns(47, 2))) * 100 +
                            LeadingNumber(l.Columns(50, 2))) * 100 + LeadingNumber(l.Columns(53, 2));
        // The last two digits of the ID tell apart mails of the same minute: 5121030 with the ID
        // ABC12345 gives 512103045. An ID shorter than seven bytes adds 0.
        const long number = stamp * 100 + LeadingNumber(id.size() > 6 ? id.substr(6, 2) : std::string_view());
        // Months 10 to 12 would make ten digits; their first two digits become one
        // letter (A, B, C) so that the number keeps nine characters and still sorts
        // after September's.
        std::string digits = std::to_string(number);
        if (digits.size() > 9) {
            // More than nine digits means a lead of at least 10, so the letter never falls below
            // A; a lead above 35 is held at Z. For 10/12 10:30 and ID digits 45, 1012103045
            // becomes "A12103045".
            const long lead = number / 100000000L;
            const char letter = static_cast<char>('A' + (lead > 35 ? 25 : lead - 10));
            digits = std::string(1, letter) + digits.substr(digits.size() - 8);
        }
        Put(a->number, Right9Text(digits));
    } else {
        Put(a->date, DateInThisYear(l.Columns(33, 5)));
    }
}

int MailTest1(ParseLine& p) { return Line(p).Has("題名：") ? 1 : 0; }

void MailSubject(ParseLine& p)
{
    Article* a = p.article;
    if (a == nullptr) return;
    const Line l(p);
    const std::string_view subject = piece::CutAtLineEnd(l.Columns(11, 40));
    // Handle and title use the sender kept by StartMail, since the subject line does not name it.
    Put(a->handle, p.ctx.sender);
    Put(a->title, SubjectAndName(subject, p.ctx.sender));
    SetForum(p, "MAIL", "電子メール", 0);
    Put(a->parentNumber, RefNumber(subject));
}

// The line after the subject ends the header. A gateway mail names its real sender in
// a "From:" line, which may be this very line (the blank line before it is skipped);
// the loop looks for that line only in the body, so it is read here.
int MailTest2(ParseLine& p)
{
    // The flag is cleared as soon as the sender is read, so that a "From:" line further down in
    // the body is not taken for it again.
    if (p.ctx.senderPending && StartsWith(p.text, "From:")) {
        ReadSenderLine(p);
        p.ctx.senderPending = false;
    }
    return EndHeaderAnswer0(p);
}

// Kind 12 — forum message.

// The subject of a forum message's start line, from the text after the ID. Its field
// begins on the handle field's last byte (column 17): that byte goes, and so do the
// blanks and "@" before the subject, a byte followed by one of them included. A
// double-byte character is looked at whole: a full-width blank goes, and a character
// whose second byte reads as "@" (法, ①, 機 …) begins the subject.
std::string_view SubjectAfterHandle(std::string_view afterId)
{
    constexpr std::size_t kFrom = 16;   // column 17
    const std::string_view s = piece::CutAtLineEnd(piece::Columns(afterId, 17, 50));
    // A double-byte character that begins on column 16 ends the handle on column 17:
    // the subject's field then begins with its second half.
    const bool handleEndsOn17 = afterId.size() > kFrom && !StartsCharacter(afterId.data(), afterId.data() + kFrom);
    // With 1 the search starts behind the second half of the handle's last character, which would
    // otherwise be read as a character of its own.
    std::size_t k = handleEndsOn17 ? 1 : 0;
    while (k < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[k]);
        // Double-byte characters are judged before the single-byte rule, as that rule would drop
        // the lead byte of a character whose second byte reads as "@".
        if (IsLeadByte(c) && k + 1 < s.size()) {
            if (c != 0x81 || s[k + 1] != '@') break;   // only a full-width blank goes
            k += 2;
        } else if (c == ' ' || c == '@' || (k + 1 < s.size() && (s[k + 1] == ' ' || s[k + 1] == '@'))) {
            ++k;
        } else {
            break;
        }
    }
    return s.substr(k);
}

void StartForumMessage(ParseLine& p)
{
    Article* a = p.article;
    if (a == nullptr) return;
    const char* slash = std::strchr(p.text, '/');
    if (slash == nullptr) return;
    // In "012/345 ABC12345 …" the number before the slash becomes the article's number; the second
    // one is only stepped over.
    Put(a->number, Right9Text(std::string_view(p.text, static_cast<size_t>(slash - p.text))));
    const char* s = slash + 1;
    while (*s != '\0' && *s != ' ') ++s;   // the second number
    while (*s == ' ') ++s;
    const char* idEnd = s;
    while (*idEnd != '\0' && *idEnd != ' ' && *idEnd != '\r' && *idEnd != '\n') ++idEnd;
    Put(a->id, std::string_view(s, static_cast<size_t>(idEnd - s)));
    // The view refers to the line's text and not to the temporary Line, so it remains usable after
    // this statement. Its column 1 is the blank after the ID, hence the handle in columns 2 to 17.
    const std::string_view rest = piece::CutAtLineEnd(Line(p).View().substr(static_cast<size_t>(idEnd - p.text)));
    const std::string_view handle = piece::Trimmed(piece::Cut(piece::Columns(rest, 2, 16), 16));
    const std::string_view subject = SubjectAfterHandle(rest);
    Put(a->handle, handle);
    Put(a->title, SubjectAndName(subject, handle));
}

int ForumMessageTest1(ParseLine& p)
{
    return (StartsWith(p.text, "(") && std::strchr(p.text, '/') != nullptr) ? 1 : 0;
}

void ForumMessageDateLine(ParseLine& p)
{
    // The header ends before the article is checked, so a line without an article closes it as
    // well.
    EndHeader(p.ctx);
    Article* a = p.article;
    if (a == nullptr) return;
    const Line l(p);
    Put(a->date, l.Columns(8, 8));
    PutZeroFilled(a->time, l.Columns(17, 5));
    if (l.n > 22 && l.Has("への")) {
        const std::string_view target = l.Columns(24, 10);
        // The number answered stands before "へ": from "00345への" it takes "00345". If "へ" is not
        // among the ten bytes, all ten are used.
        Put(a->parentNumber, Right9Text(target.substr(0, piece::Find(target, "へ"))));
    }
    const int number = ConferenceNumber(l.Columns(2, 2));
    const ConferenceEntry& e = p.base.Conference(number);
    // A name is there if a conference header, list or table line has filled this entry; the code
    // stored with it is used, not the one remembered now.
    if (e.name[0] != '\0') {
        SetForum(p, e.code, e.name, number);
    } else {
        // "会議室" and the number in at least two places, a blank before one digit.
        ShortText<16> name("会議室");
        // Keeps the made-up names equally wide: 5 gives "会議室 5" and 12 gives "会議室12".
        if (number >= 0 && number < 10) name.Append(' ');
        name.Append(std::to_string(number));
        SetForum(p, "Temp", name, number);
    }
}

// Kind 13 — HP message.

void KeepHpStartLine(ParseLine& p) { Put(p.ctx.lastKind13Line, p.text); }

int HpTest1(ParseLine& p)
{
    const Line l(p);
    // Another start line or a prompt directly after a start line means that the kept line heads no
    // message, as in a mere listing. The header is closed and its step reset before HpHeader has
    // filled anything.
    if (IsHpStartLine(l) || l.StartsNoCase("more>") || l.StartsNoCase("HP>")) {
        p.ctx.headerOpen = false;
        p.ctx.headerStep1Done = false;
        return 0;
    }
    return 1;
}

void HpHeader(ParseLine& p)
{
    EndHeader(p.ctx);
    Article* a = p.article;
    if (a == nullptr) return;
    // Reads the start line kept in the context; p.text is already the line after it.
    const Line l(p.ctx.lastKind13Line);
    Put(a->number, Right9Text(l.Columns(1, 3)));
    SetForum(p, "NifHP", p.ctx.hpName[0] != '\0' ? p.ctx.hpName : "ＨＰ", 0);
    Put(a->date, l.Columns(7, 8));
    PutZeroFilled(a->time, l.Columns(16, 5));
    Put(a->id, l.Columns(24, 8));
    const std::string_view title = piece::CutAtLineEnd(l.Columns(38, 41));
    Put(a->title, title);
    Put(a->parentNumber, RefNumber(title));
}

// Kind 14 — weekly notice.

void StartWeeklyNotice(ParseLine& p)
{
    // The start line says all there is to know, so the header ends at once and the kind's row
    // needs no tests.
    EndHeader(p.ctx);
    FileAsOfToday(p, "NIFTY   ", "今週のお知らせ", "NIFTY", "お知らせ一覧");
}

// Kind 15 — data library list.

int LibraryListTest1(ParseLine& p)
{
    const Line l(p);
    if (l.StartsNoCase("＞go")) return kStartsAnother;
    if (l.Starts("番号  ID       登") || l.StartsNoCase("LIB:")) return kHeaderLine;
    // The order of the tests decides: entry and list lines are claimed before the words OFF and
    // BYE are searched, since a data name may well contain them.
    if (IsLibraryEntryLine(l)) return kStartsAnother;
    if (IsLibraryListLine(l)) return kStartsHere;
    if (ContainsNoCase(l.s, "OFF") || ContainsNoCase(l.s, "BYE") || NiftyPromptTest(l.s)) return kDrop;
    if (NiftyCommandEchoTest(l.s, kNiftyLibraryList) || l.Starts("処理 (") || l.Starts("番号　総数"))
        p.ctx.headerOpen = false;
    // Called for its side effect alone: "＞12" leaves 12 for the next library entry, while the line
    // itself still belongs to no list.
    if (l.Starts("＞")) DetectNiftyNumberInput(p);
    return kNotThisKind;
}

void LibraryListHeading(ParseLine& p)
{
    const char* code = CodeForNifty(p.ctx, "NIFTY");
    FileAsOfToday(p, code, ScreenTitle(code).Append(" データライブラリLIST"), code, "LIB 一覧");
}

// Kind 16 — BBS message.

void StartBbsMessage(ParseLine& p)
{
    Article* a = p.article;
    if (a == nullptr) return;
    const Line l(p);
    Put(a->number, Right9Text(l.Columns(1, 3)));
    Put(a->id, l.Columns(7, 8));
    // The line gives month and day only, so the year is supplied; zero filling replaces the blank
    // before a one-digit month.
    PutZeroFilled(a->date, DateInThisYear(l.Columns(17, 5)));
    Put(a->title, piece::Cut(piece::CutAtLineEnd(l.Columns(31, 40)), 60));
}

int BbsTest1(ParseLine& p)
{
    const Line l(p);
    // Start lines that follow each other directly form a listing; closing the header here keeps
    // BbsForum from running for them.
    if (l.Starts("＞") || l.StartsNoCase("more>") || l.Starts("番号 (") || IsBbsStartLine(l)) {
        p.ctx.headerOpen = false;
        return 0;
    }
    return 1;
}

void BbsForum(ParseLine& p)
{
    std::string_view name = "NiftyBBS";
    if (Contains(p.text, "検索キー：")) {
        // The test above guarantees that a colon is found. It is two bytes long, and the search
        // key begins behind it.
        const char* colon = FindText(p.text, "：");
        name = piece::CutAtLineEnd(colon + 2);
    }
    SetForum(p, "NifBBS", piece::Cut(name, 50), 0);
}

// Kind 17 — library data entry. Its fields sit behind ten-byte labels.

std::string_view AfterLabel(const char* text) { return piece::CutAtLineEnd(FromColumn(text, 11)); }

void StartLibraryEntry(ParseLine& p)
{
    if (p.article != nullptr) {
        Put(p.article->title, piece::Cut(AfterLabel(p.text), 60));
        // The number is the one last typed at a prompt, as DetectNiftyNumberInput kept it.
        Put(p.article->number, Right9Text(std::to_string(p.ctx.niftyNumber)));
    }
    // Reset even without an article, so that an entry with no typed number before it gets 1 and
    // not the previous entry's number.
    p.ctx.niftyNumber = 1;
}

int LibraryEntryTest1(ParseLine& p)
{
    if (StartsWith(p.text, "　　　ID：")) return 1;
    // The ID line has to follow the data name directly; otherwise the header closes and the entry
    // keeps just title and number.
    p.ctx.headerOpen = false;
    return 0;
}

void LibraryEntryId(ParseLine& p)
{
    if (p.article != nullptr) Put(p.article->id, piece::Cut(AfterLabel(p.text), 8));
}

int LibraryEntryTest2(ParseLine& p) { return StartsWith(p.text, "登録日付：") ? 1 : 0; }

void LibraryEntryDate(ParseLine& p)
{
    if (p.article != nullptr) Put(p.article->date, piece::Cut(AfterLabel(p.text), 8));
}

int LibraryEntryTest3(ParseLine& p)
{
    return (StartsWith(p.text, "　　属性：") || StartsWith(p.text, "    属性：")) ? 1 : 0;
}

void LibraryEntryAttributes(ParseLine& p) { SetForum(p, CodeForNifty(p.ctx, ""), "LIB ﾃﾞｰﾀ", 0); }

// Kind 18 — profile.

void StartProfile(ParseLine& p)
{
    EndHeader(p.ctx);
    // The name views below point into this string, so it must live until FileAsOfToday has
    // returned. Typed corrections are applied first: "＞prof ABC12345" gives ABC12345 as both ID
    // and title.
    const std::string clean = BackspacesApplied(p.text);
    const char* blank = std::strchr(clean.c_str(), ' ');
    const std::string_view name = blank != nullptr ? piece::CutAtLineEnd(blank + 1) : std::string_view();
    FileAsOfToday(p, name, name, "NIFTY", "ﾌﾟﾛﾌｨｰﾙ ");
}

// Kind 19 — forum entry.

const char* const kForumMarksFG[] = {" F", " G"};
// The second test also takes a title with " S"; the first one, which closes the header on a title
// line, looks for F and G only.
const char* const kForumMarksFGS[] = {" F", " G", " S"};

int ForumEntryTest1(ParseLine& p)
{
    const Line l(p);
    if (l.Starts("◆番号又は") || l.StartsNoCase("Microsoft ") ||
        NiftyCommandEchoTest(l.s, kNiftyForumEntry) || NiftyPromptTest(l.s) ||
        IsForumTitleLine(l, kForumMarksFG, 2)) {
        p.ctx.headerOpen = false;
        return 0;
    }
    return 1;
}

int ForumEntryTest2(ParseLine& p)
{
    const Line l(p);
    // A repeated command echo ends the header without a title, so ForumEntryTitle never sees it.
    if (NiftyCommandEchoTest(l.s, kNiftyForumEntry)) return EndHeaderAnswer0(p);
    return IsForumTitleLine(l, kForumMarksFGS, 3) ? 1 : 0;
}

// "＜" name "＞" " GO " code: the forum's title line.
void ForumEntryTitle(ParseLine& p)
{
    EndHeader(p.ctx);
    const char* text = FromColumn(p.text, 3);
    const char* close = FindText(text, "＞");
    if (close == nullptr) return;
    const std::string_view title(text, static_cast<size_t>(close - text));
    // Behind the two-byte "＞" the code starts in column 5, after " GO ". For "＜Miruka＞ GO FMIRU"
    // the title is "Miruka" and the code "FMIRU".
    const std::string_view code = piece::Trimmed(piece::Cut(piece::CutAtLineEnd(FromColumn(close + 2, 5)), 8));
    // The remembered code is replaced by the one on the title line, which may differ from what the
    // GO command spelled.
    Remember(p.ctx, code);
    FileAsOfToday(p, code, title, code, "会議室お知らせ");
}

// Kind 20 — notices of the message or library corner.

constexpr int kStepMes = 100;
// These values share one context field with the steps 130 and 131 of RecordNiftyHpName, so they
// must stay different from those.
constexpr int kStepLib = 101;

int CornerNoticesTest1(ParseLine& p)
{
    const Line l(p);
    // Both detectors are asked only whether they would start something, yet the conference one
    // also clears tocSeen when it matches, which is right for the table that then begins.
    if (DetectNiftyConferenceToc(p) != 0 || DetectNiftyLibraryToc(p) != 0) return kStartsAnother;
    if (NiftyCommandEchoTest(l.s, kNiftyCornerNotices)) {
        p.ctx.headerOpen = false;
        return kNotThisKind;
    }
    if (NiftyPromptTest(l.s)) return kStartsAnother;
    return kHeaderLine;
}

void CornerNoticesHeading(ParseLine& p)
{
    EndHeader(p.ctx);
    // Read before the reset in the next line, which frees the shared step field. Any value other
    // than kStepMes gives the library wording.
    const bool mes = p.ctx.niftyStep == kStepMes;
    p.ctx.niftyStep = 0;
    const char* code = CodeForNifty(p.ctx, "");
    FileAsOfToday(p, code, ScreenTitle(code).Append(mes ? " 会議室" : " ライブラリ").Append("お知らせ"), code,
                  mes ? "MESお知らせ" : "LIBお知らせ");
}

// Kinds 22 and 23 — tables of contents. Every table line passes through the step-1
// recogniser (header step 1 stays undone).

int ConferenceTocTest1(ParseLine& p)
{
    const Line l(p);
    // DetectNiftyForumEntry remembers the new code when it matches, so the table's later lines are
    // cut off from the old forum at this point.
    if (IsConferenceNameLine(l) || DetectNiftyForumEntry(p) != 0) return kStartsAnother;
    if (l.Starts("＞")) return kBody;
    if (l.Is(12, '(') && l.Is(17, ')') && l.Blank(11) && l.Blank(18) && (l.Is(10, '0') || l.Is(23, '/')) &&
        l.Blank(3) && l.Digit(2))
        return kHeaderLine;
    return kNotThisKind;
}

void ConferenceTocLine(ParseLine& p)
{
    // Keeps step 1 open, so that the next table line comes through this recogniser too instead of
    // moving on to a second step.
    p.keepStep1Undone = true;
    const Line l(p);
    const int number = ConferenceNumber(l.Columns(1, 2));
    // Each line feeds the conference table, even without an article; this is what lets later
    // messages of the forum carry the conference's name.
    SetConference(p, number, piece::CutAtLineEnd(l.Columns(29, 40)), p.ctx.forumCode);
    // The article describes the whole table, so its fields are filled once, by the first line that
    // has an article.
    if (p.ctx.nifty.tocSeen || p.article == nullptr) return;
    p.ctx.nifty.tocSeen = true;
    const char* code = p.ctx.forumCode;
    FileAsOfToday(p, code, ScreenTitle(code).Append(" 会議室目次"), code, "会議室目次");
}

int LibraryTocTest1(ParseLine& p)
{
    const Line l(p);
    if (DetectNiftyForumEntry(p) != 0) return kStartsAnother;
    if (l.Starts("＞")) return kBody;
    if (l.Is(13, '(') && l.Is(18, ')') && l.Blank(12) && l.Blank(19) && l.Is(23, '/') && l.Blank(1) &&
        l.Digit(4))
        return kHeaderLine;
    return kNotThisKind;
}

void LibraryTocLine(ParseLine& p)
{
    p.keepStep1Undone = true;
    const char* code = p.ctx.forumCode;
    // Runs for each table line and files the same values again; unlike the conference table it
    // needs no flag, as nothing in them depends on the line.
    FileAsOfToday(p, code, ScreenTitle(code).Append(" ライブラリ目次"), code, "ライブラリ目次");
}

// Kind 24 — notice.

void StartNotice(ParseLine& p)
{
    Article* a = p.article;
    if (a == nullptr) return;
    const Line l(p);
    Put(a->number, Right9Text(l.Columns(2, 3)));
    Put(a->date, l.Columns(7, 8));
    // A notice line has a date but no time, so an older value in the field is cleared.
    a->time[0] = '\0';
    Put(a->id, "NIFTY   ");
    Put(a->title, piece::CutAtLineEnd(l.Columns(19, 60)));
    SetForum(p, "NIFTY", "お知らせ", 0);
}

// Another notice line directly below means a listing, and the header stays open; any other line
// lets NoticeHeaderEnd close it.
int NoticeTest1(ParseLine& p) { return IsNoticeLine(Line(p)) ? 0 : 1; }

void NoticeHeaderEnd(ParseLine& p) { EndHeader(p.ctx); }

// Each row holds the kind, its start function and then up to three pairs of test and recogniser,
// in header order. A null keeps the place of a step's missing part, so the entries must not be
// shifted together.
const KindRules kRules[] = {
    {kNiftyMail, StartMail, MailTest1, MailSubject, MailTest2, nullptr, nullptr, nullptr},
    {kNiftyForumMessage, StartForumMessage, ForumMessageTest1, ForumMessageDateLine, nullptr, nullptr, nullptr, nullptr},
    {kNiftyHpMessage, KeepHpStartLine, HpTest1, HpHeader, nullptr, nullptr, nullptr, nullptr},
    {kNiftyWeeklyNotice, StartWeeklyNotice, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kNiftyLibraryList, nullptr, LibraryListTest1, LibraryListHeading, EndHeaderAnswer1, nullptr, nullptr, nullptr},
    {kNiftyBbsMessage, StartBbsMessage, BbsTest1, BbsForum, EndHeaderAnswer0, nullptr, nullptr, nullptr},
    {kNiftyLibraryEntry, StartLibraryEntry, LibraryEntryTest1, LibraryEntryId, LibraryEntryTest2, LibraryEntryDate,
     LibraryEntryTest3, LibraryEntryAttributes},
    {kNiftyProfile, StartProfile, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kNiftyForumEntry, nullptr, ForumEntryTest1, nullptr, ForumEntryTest2, ForumEntryTitle, nullptr, nullptr},
    {kNiftyCornerNotices, nullptr, CornerNoticesTest1, CornerNoticesHeading, nullptr, nullptr, nullptr, nullptr},
    {kNiftyConferenceToc, nullptr, ConferenceTocTest1, ConferenceTocLine, nullptr, nullptr, nullptr, nullptr},
    {kNiftyLibraryToc, nullptr, LibraryTocTest1, LibraryTocLine, nullptr, nullptr, nullptr, nullptr},
    {kNiftyNotice, StartNotice, NoticeTest1, NoticeHeaderEnd, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// ---------------------------------------------------------------------------------
// Start detectors

int DetectNiftyNotice(ParseLine& p) { return IsNoticeLine(Line(p)) ? kNiftyNotice : 0; }

int DetectNiftyForumEntry(ParseLine& p)
{
    std::string code;
    if (!GoCommandCode(p.text, TextLength(p), code)) return 0;
    // A side effect of the test: whoever asks whether a line is a GO command also changes the
    // remembered forum code, so calls to this detector are not free to be added or reordered.
    Remember(p.ctx, code);
    return kNiftyForumEntry;
}

int DetectNiftyLibraryList(ParseLine& p) { return IsLibraryListLine(Line(p)) ? kNiftyLibraryList : 0; }

int DetectNiftyForumMessage(ParseLine& p)
{
    const Line l(p);
    if (!l.Digit(1)) return 0;
    const char* blank = std::strchr(l.s + 1, ' ');
    // The first blank must be in column 8 or later, so the two numbers and the slash take at least
    // seven bytes: "001/002 " just passes and "1/2 " does not.
    if (blank == nullptr || blank - l.s + 1 <= 7) return 0;
    int i = 0;
    while (IsDigitByte(static_cast<unsigned char>(l.s[i]))) ++i;
    if (l.s[i] != '/') return 0;
    const int second = ++i;
    while (IsDigitByte(static_cast<unsigned char>(l.s[i]))) ++i;
    if (i == second || l.s[i] != ' ') return 0;
    while (l.s[i] == ' ') ++i;
    const char* id = l.s + i;
    if (!(*id == '*' || (*id >= 'A' && *id <= 'Z'))) return 0;
    // Counted from the ID, a blank must follow one or two bytes after its first 25, which is where
    // an eight-byte ID, a blank and a sixteen-byte handle end. With exactly 26 bytes, id[26] is
    // the terminating 0 and still readable.
    if (std::strlen(id) <= 25 || (id[25] != ' ' && id[26] != ' ')) return 0;
    return kNiftyForumMessage;
}

int DetectNiftyLibraryEntry(ParseLine& p) { return IsLibraryEntryLine(Line(p)) ? kNiftyLibraryEntry : 0; }

int DetectNiftyConferenceToc(ParseLine& p)
{
    if (!StartsWith(p.text, "番号　発言 (未読)")) return 0;
    // A new heading starts a new table, so its first line may fill an article again.
    p.ctx.nifty.tocSeen = false;
    return kNiftyConferenceToc;
}

int DetectNiftyLibraryToc(ParseLine& p) { return StartsWith(p.text, "番号　総数　登録済") ? kNiftyLibraryToc : 0; }

int DetectNiftyProfile(ParseLine& p)
{
    return Line(p).StartsAtNoCase(3, "prof ") ? kNiftyProfile : 0;
}

int DetectNiftyCornerNotices(ParseLine& p)
{
    const Line l(p);
    // The command starts behind a two-byte prompt and must end in a blank or carriage return, so
    // that "message" does not count as "mes".
    if (l.StartsAtNoCase(3, "mes\r") || l.StartsAtNoCase(3, "mes ")) {
        p.ctx.niftyStep = kStepMes;
        return kNiftyCornerNotices;
    }
    if (l.StartsAtNoCase(3, "lib\r") || l.StartsAtNoCase(3, "lib ")) {
        p.ctx.niftyStep = kStepLib;
        return kNiftyCornerNotices;
    }
    return 0;
}

int DetectNiftyNumberInput(ParseLine& p)
{
    const Line l(p);
    // A list such as "＞1,3" is not taken, because the entries could not all get the one number.
    // LeadingNumber gives at most nine digits, so the cast to 32 bits loses nothing.
    if (l.Starts("＞") && l.Digit(3) && std::strchr(l.s, ',') == nullptr)
        p.ctx.niftyNumber = static_cast<int32_t>(LeadingNumber(l.s + 2));
    return 0;
}

int DetectNiftyMail(ParseLine& p)
{
    const Line l(p);
    if (!l.Blank(3) || !(l.Blank(4) || l.Is(4, '#') || l.Is(4, 'F'))) return 0;
    const bool shortForm = l.Is(35, '/') && l.Is(41, ':') && l.Digit(2) && l.Digit(34) && l.Digit(36) &&
                           l.Digit(42) && l.Letter(23);
    const bool longForm = l.Is(43, '/') && l.Is(52, ':') && l.Digit(2) &&
                          (l.StartsAt(5, "不達：") || (l.Letter(23) && l.Digit(41) && l.Digit(42) && l.Digit(50)));
    return (shortForm || longForm) ? kNiftyMail : 0;
}

int DetectNiftyHpMessage(ParseLine& p)
{
    if (!IsHpStartLine(Line(p))) return 0;
    // Gives up any wait for an HP name, so that a line of this message is not recorded as one.
    p.ctx.niftyStep = 0;
    return kNiftyHpMessage;
}

int DetectNiftyWeeklyNotice(ParseLine& p)
{
    return StartsWith(p.text, "今週のお知らせ    NEW") ? kNiftyWeeklyNotice : 0;
}

int DetectNiftyBbsMessage(ParseLine& p) { return IsBbsStartLine(Line(p)) ? kNiftyBbsMessage : 0; }

// ---------------------------------------------------------------------------------
// Context detectors

int RecordNiftyHpName(ParseLine& p)
{
    constexpr int kWaitColon = 130;
    constexpr int kWaitName = 131;
    const Line l(p);
    // The three steps run over separate lines: a login or read command starts the wait, a line
    // with "：" follows, and the next fitting line is the name. Lines that fit no step leave the
    // wait as it is.
    int& step = p.ctx.niftyStep;
    if (l.Starts("パスワード\r") || l.Starts("ID (") || l.Starts("ID  <") || l.StartsNoCase("HP>REA")) {
        step = kWaitColon;
    } else if (step == kWaitColon) {
        if (l.Has("：")) step = kWaitName;
    } else if (step == kWaitName && !l.StartsNoCase("HP>") && !l.Starts("：")) {
        // A table heading in place of a name ends the wait but leaves the earlier name standing.
        if (!l.Starts("番号　発言")) Put(p.ctx.hpName, piece::Cut(piece::CutAtLineEnd(l.s), 50));
        step = 0;
    }
    return 0;
}

int RecordNiftyConferenceNames(ParseLine& p)
{
    const Line l(p);
    if (IsConferenceHeader(l)) {
        // "- " [code "  "] "MES(" nn "):" name, blanks, "-" and the line end.
        const std::string_view t = l.Columns(l.Starts("- ") ? 3 : 5, 80);
        int number = 0;
        std::string_view name;
        if (piece::StartsWith(t, "MES")) {
            Remember(p.ctx, kDefaultForumCode);
            // For "MES(12):" the digits are at offsets 4 and 5 and the name starts at 8; a shorter
            // text gives number 0 or an empty name.
            number = ConferenceNumber(t.size() > 4 ? t.substr(4, 2) : std::string_view());
            name = t.size() > 8 ? t.substr(8) : std::string_view();
        } else {
            size_t after;
            if (!t.empty() && t[0] == ' ') {
                Remember(p.ctx, kDefaultForumCode);
                after = 1;
            } else {
                const size_t blank = t.find(' ');
                if (blank == std::string_view::npos) return 0;
                // The code is remembered before the bracket is looked for, so it holds even if the
                // line then proves to have no number.
                Remember(p.ctx, piece::Cut(t.substr(0, blank), 8));
                after = blank + 1;
            }
            const size_t paren = t.find('(', after);
            if (paren == std::string_view::npos) return 0;
            number = ConferenceNumber(t.substr(paren + 1, 2));
            // Five bytes from the bracket lead past two digits, ")" and ":" to the name, which is
            // why a one-digit number has to be padded to two places.
            name = paren + 5 < t.size() ? t.substr(paren + 5) : std::string_view();
        }
        // The closing blanks, "-" and line end take the last 12 bytes; the cut never leaves
        // half a double-byte character behind.
        name = piece::Trimmed(name.size() > 12 ? piece::Cut(name, static_cast<int>(name.size()) - 12) : std::string_view());
        // Asked for after Remember, so it sees this line's code; a code that names no NIFTY forum
        // is replaced by the default one.
        SetConference(p, number, name, CodeForNifty(p.ctx, kDefaultForumCode));
    } else if (IsConferenceListLine(l)) {
        // "－会議室" nn " " … name [発言数 and three more fields].
        std::string_view line = piece::CutAtLineEnd(l.View());
        if (piece::Find(line, "発言数") != std::string_view::npos) {
            // Each pass removes the blanks at the end and then one word, so "Chat 発言数 a b c"
            // shrinks to "Chat ". A line with too few words ends up empty and yields number 0
            // without a name.
            for (int field = 0; field < 4; ++field) {
                while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
                while (!line.empty() && line.back() != ' ') line.remove_suffix(1);
            }
        }
        const int number = ConferenceNumber(piece::Columns(line, 9, 2));
        SetConference(p, number, piece::Trimmed(piece::CutAtLineEnd(piece::Columns(line, 13, 41))),
                      CodeForNifty(p.ctx, kDefaultForumCode));
    }
    return 0;
}

const KindRules* NiftyRulesFor(int32_t kind) { return FindKindRules(kRules, kind); }

}  // namespace miruka
