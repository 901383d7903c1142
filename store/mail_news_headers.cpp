/*
 * Turns the header lines of several log formats (news clips, People mail, messages and notices,
 * Internet mail and news, company reports and "@@@" saved articles) into article fields and parser
 * context. The detectors at the end look at one line and give the kind it starts, or 0. For a
 * kind, kRules names the function that reads the start line and up to three pairs of a line test
 * and the reader of a line so accepted. What one line yields for a later one travels in
 * ParserContext: sender and subject until the title is built, and flags for values that go on in
 * the next line. The start functions therefore clear leftovers first, and a title comes out right
 * only after its sender has been read.
 */
#include "store/mail_news_headers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/field_text.h"
#include "store/line_text.h"
#include "store/ref_number.h"
#include "store/section_kind.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

using std::string;

// ---------------------------------------------------------------------------------
// Text pieces. Every read stops at the line's NUL; every field write is cut to the
// field's width without leaving half of a double-byte character.

using std::string_view;
constexpr std::size_t kNotFound = string_view::npos;

// The digits after leading blanks, as a number (at most nine digits are read).
int NumberAt(string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    int value = 0;
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so a long run of digits cannot
    // overflow; what follows them is left unread. Text without a digit after its blanks gives 0.
    for (int k = 0; k < 9 && i < s.size() && IsDigitByte(static_cast<unsigned char>(s[i])); ++k, ++i)
        value = value * 10 + (s[i] - '0');
    return value;
}

// The text between the first `open` and the first `close` after it.
bool Between(string_view s, string_view open, string_view close, string_view& out)
{
    const std::size_t a = piece::Find(s, open);
    if (a == kNotFound) return false;
    // The search for `close` begins behind `open`, so a closing mark standing earlier in the text
    // is passed over. `out` is a view into `s` and must not outlive it; on failure it keeps its
    // old value.
    const string_view after = s.substr(a + open.size());
    const std::size_t b = piece::Find(after, close);
    if (b == kNotFound) return false;
    out = after.substr(0, b);
    return true;
}

// The last place where the single byte `c` stands on a character boundary, or npos.
std::size_t FindLast(string_view s, char c)
{
    std::size_t last = kNotFound;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A lead byte takes the byte after it along, so the second half of a double-byte character
        // is not compared with `c`. A lead byte at the very end has no partner and is simply
        // passed.
        if (s[i] == c) last = i;
        else if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
    }
    return last;
}

// The article number in a message-id: the part before the first "@", from after its
// last "."; right-aligned in 13 characters, of which the last nine are kept.
bool MessageIdNumber(string_view text, ShortText<9>& number)
{
    const std::size_t at = piece::Find(text, "@");
    // The "." may stand on either side of the "@"; without one in front, the whole front part is
    // used. `number` is written only when both marks are there.
    if (at == kNotFound || piece::Find(text, ".") == kNotFound) return false;
    string_view part = text.substr(0, at);
    const std::size_t dot = FindLast(part, '.');
    if (dot != kNotFound) part = part.substr(dot + 1);
    number = ShortText<9>();
    if (part.size() >= 9) number.Append(part.substr(part.size() - 9));
    else number.PadTo(9 - part.size()).Append(part);
    return true;
}

// "%-40s  %s" of a subject cut to 40 bytes and a name, at most 60 bytes.
void PutTitle(Article& a, string_view subject, string_view name)
{
    Put(a.title, SubjectAndName(piece::Cut(subject, 40), name), 60);
}

// Lines still carry their line end here, so an empty line begins with its CR. A line made of
// blanks does not count as empty.
bool IsBlankLine(const char* s)
{
    return s[0] == '\r';
}

// The colon is looked for from column 8, beyond the one in "Date:" itself, so a line with a date
// but no time is not a date line.
bool IsDateLine(const char* s)
{
    return StartsWith(s, "Date: ") && std::strchr(FromColumn(s, 8), ':') != nullptr;
}

// The Internet kinds leave the first two pairs of kRules null and read all their fields through
// the third; marking both steps done goes with that.
void HeaderStepsDone(ParserContext& ctx)
{
    ctx.headerStep1Done = true;
    ctx.headerStep2Done = true;
}

// A recogniser that names the sender of a new article first forgets the one before.
void ForgetSenderAndSubject(ParserContext& ctx)
{
    // ReadHeaderField builds the title from these two at the end of the header, so an article
    // without its own "From: " or "Subject: " would otherwise show those of the article before.
    ctx.sender[0] = '\0';
    ctx.subject[0] = '\0';
}

// Gives EndHeader the signature that a reader in kRules must have, for a kind whose header line
// holds nothing to store.
void EndHeaderStep(ParseLine& p)
{
    EndHeader(p.ctx);
}

// ---------------------------------------------------------------------------------
// Kind 21: news clips of the press agencies.

void StartNewsClip(ParseLine& p)
{
    // Columns count from 1: number in 1-3, month and day in 7-11, time in 13-17, source in 19-20,
    // headline from 23. These are the places whose shape DetectNewsClip checks.
    Article* a = p.article;
    if (a == nullptr) return;
    const char* s = p.text;
    Put(a->number, Right9WholeCharsText(piece::Columns(s, 1, 3)));
    // Columns 7-11 hold month and day without a year, so the year has to be supplied.
    Put(a->date, DateInThisYear(piece::Columns(s, 7, 5)));
    Put(a->time, piece::Columns(s, 13, 5));
    const string_view source = piece::Columns(s, 19, 2);
    Put(a->id, source);
    string_view sourceName = source;
    // The id keeps the short mark from the line, while the title shows the full name. A mark not
    // listed here is shown as it is.
    if (source == "時") sourceName = "時事通信";
    else if (source == "共") sourceName = "共同通信";
    else if (source == "毎") sourceName = "毎日新聞";
    else if (source == "朝") sourceName = "朝日新聞";
    else if (source == "読") sourceName = "読売新聞";
    PutTitle(*a, piece::Cut(piece::CutAtLineEnd(FromColumn(s, 23)), 40), sourceName);
    SetForum(p, "NewsClip", "NewsClip", 0);
}

// Either phrase may stand anywhere in the line. Nothing is taken from it; EndHeaderStep then
// closes the header.
int NewsClipHeader(ParseLine& p)
{
    return Contains(p.text, "ニュース速報") || Contains(p.text, "ニュースリリース") ? kHeaderLine : kNotThisKind;
}

// ---------------------------------------------------------------------------------
// Kind 31: the People mail list.

// "=== 受信簿 <number> YY/MM/DD HH:MM", then, from the 17th byte of what follows the
// number, the sender: "ID@host (name)" or "name <ID>".
void StartPeopleMailList(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    // Cleared ahead of the early return below, so that a line that does not parse cannot pass the
    // previous mail's sender on to the title built in ReadPeopleMailSubject.
    ctx.sender[0] = '\0';
    SetForum(p, "MAIL", "Ｍａｉｌ", 0);
    Article* a = p.article;
    const string r = CutAtLineEnd(FromColumn(p.text, 5));
    const char* lt = FindText(r.c_str(), "<");
    const char* gt = lt != nullptr ? FindText(lt + 1, ">") : nullptr;
    if (a == nullptr || gt == nullptr) return;
    Put(a->number, Right9WholeCharsText(string_view(lt + 1, static_cast<size_t>(gt - lt - 1))));
    // The test keeps the pointer inside the string: with ">" as the last byte, gt + 2 would lie
    // beyond the terminating NUL.
    const char* after = gt[1] != '\0' ? gt + 2 : gt + 1;   // without the byte after ">"
    PutZeroFilled(a->date, piece::Columns(after, 1, 8));
    // The list pads its times with blanks as it pads its dates (" 9:05"); a time keeps
    // zeros in their place, or it would sort before midnight.
    PutZeroFilled(a->time, piece::Columns(after, 10, 5));
    // In "95/04/05 12:34  ID123@HOST (name)" the date fills columns 1-8, the time 10-14, and the
    // sender starts at 17. The id becomes "ID123" and the sender "name".
    const char* who = FromColumn(after, 17);
    string_view insideView;
    if (Between(who, "(", ")", insideView)) {
        string inside(insideView);
        string before(who, static_cast<size_t>(FindText(who, "(") - who));
        // Only what precedes the "@" is the id, so the host is cut off before the cut to 8 bytes.
        if (const char* at = FindText(before.c_str(), "@")) before.resize(static_cast<size_t>(at - before.c_str()));
        Put(a->id, before, 8);
        // In a receipt the parentheses open with other text; the first 34 bytes are dropped and
        // the name is what follows them.
        if (StartsWithNoCase(inside.c_str(), "Receipt of")) inside = FromColumn(inside.c_str(), 35);
        Put(ctx.sender, inside, 16);
    } else if (Between(who, "<", ">", insideView)) {
        Put(ctx.sender, string_view(who, static_cast<size_t>(FindText(who, "<") - who)), 16);
        Put(a->id, insideView, 8);
    }
}

// Shared by the mail list and the notices, whose readers then take the text from different
// columns.
int PeopleSubjectLine(ParseLine& p)
{
    return StartsWith(p.text, "表題:") ? kHeaderLine : kNotThisKind;
}

void ReadPeopleMailSubject(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    // "表題:" is five bytes in the logs' double-byte encoding, so column 7 also leaves out the one
    // byte after the colon.
    const string_view subject = piece::CutAtLineEnd(FromColumn(p.text, 7));
    Put(ctx.subject, subject, 40);
    if (Article* a = p.article) {
        // This kind has no reply line of its own; the parent number comes out of the subject text.
        Put(a->parentNumber, RefNumber(subject));
        // ctx.sender was filled by StartPeopleMailList from the start line, which must have been
        // read before this one.
        PutTitle(*a, subject, ctx.sender);
        Put(a->handle, ctx.sender);
    }
    EndHeader(ctx);
}

// ---------------------------------------------------------------------------------
// Kind 32: People messages.

// The conference line: "=== name(未読 n／m) code <conference number>".
void StartPeopleMessage(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    // A message that broke off after an author line without its "<number>" leaves this flag set;
    // the next message's author line would then be read as a bare date part.
    ctx.mail.peopleContinuation = false;
    // A joined start line began one line earlier.
    ctx.mail.peopleStartLine = p.length > 82 ? p.lineNo - 1 : p.lineNo;
    const string r = CutAtLineEnd(FromColumn(p.text, 5));
    // The name ends at the "未" of "未読", not at one inside the name (未来, 未確認 …).
    const char* mi = FindText(r.c_str(), "未読");
    if (mi == nullptr) mi = FindText(r.c_str(), "未");
    if (mi == nullptr) return;
    string name(r.c_str(), static_cast<size_t>(mi - r.c_str()));
    // What precedes "未読" still ends in the "(" of the unread count: "name(" becomes "name".
    if (const char* open = FindText(name.c_str(), "(")) name.resize(static_cast<size_t>(open - name.c_str()));
    name = StartsWith(name.c_str(), "事務局からのお知らせ") ? string("お知らせ") : Cut(name, 50);

    // Steps over the single double-byte character "未", whichever of the two searches found it.
    const char* after = mi + 2;
    string code;
    int number = 0;
    // In "name(未読 3／10) ABC <123>" the text between ")" and "<" is " ABC "; without its first byte
    // and cut at the next blank it gives the code "ABC", and the number is 123. If ")" does not
    // come before "<", the code stays empty.
    if (const char* lt = FindText(after, "<")) {
        const char* close = FindText(after, ")");
        if (close != nullptr && close < lt) {
            code.assign(close + 1, lt);
            // substr(1) throws on an empty string, hence the test for one where "<" follows ")"
            // directly.
            code = code.empty() ? code : code.substr(1);   // from its second byte
            // Without a blank, find gives npos and the minimum keeps the whole code; the same
            // idiom returns further down.
            code.resize(std::min(code.find(' '), code.size()));
        }
        number = NumberAt(lt + 1);
    }
    SetForum(p, code, name, number);
}

int PeopleAuthorHeader(ParseLine& p)
{
    // The second half of a split author line has no mark of its own, so whatever line comes next
    // is accepted.
    if (p.ctx.mail.peopleContinuation) return kHeaderLine;
    return StartsWith(p.text, "=== ") && Contains(p.text, ",") ? kHeaderLine : kNotThisKind;
}

// The author line: "=== ID(name), YY/MM/DD HH:MM n行 <number>". Without the "<number>"
// the date part follows in the next line, which is then read whole.
void ReadPeopleAuthor(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    Article* a = p.article;
    string looked;
    if (!ctx.mail.peopleContinuation) {
        const string r = CutAtLineEnd(FromColumn(p.text, 5));
        const char* rs = r.c_str();
        const char* open = FindText(rs, "(");
        // Searching from behind "(" keeps a comma in front of the parenthesis from being taken for
        // the end of the name.
        const char* comma = FindText(open != nullptr ? open + 1 : rs, ",");
        ctx.sender[0] = '\0';
        if (open != nullptr && comma != nullptr) {
            string name(open + 1, comma);
            // The text up to the comma is "name)", so its last byte is dropped. Where ")" follows
            // the comma, as in "ID(nick(x),)", the dropped ")" belonged to the name and is put
            // back: "nick(x)".
            name = Cut(name, static_cast<int>(name.size()) - 1);
            if (comma[1] == ')') name += ")";
            Put(ctx.sender, name);
        }
        if (a != nullptr) {
            // A line whose id begins with "-" gets the id "People". Without a "(" the whole rest
            // of the line is taken and cut to 8 bytes.
            Put(a->id, rs[0] == '-' ? string("People") : string(rs, open != nullptr ? open : rs + r.size()), 8);
            Put(a->handle, ctx.sender, 16);
        }
        if (comma != nullptr) {
            const char* rest = comma + 1;
            if ((rest[0] == ',' || rest[0] == ')') && rest[1] == ' ') rest += 2;
            looked = rest;
        }
        // The id and name are already stored; date, time and number are left to the next line.
        // keepStep1Undone keeps this step open so that the next line comes back here.
        if (!Contains(p.text, "<")) {
            ctx.mail.peopleContinuation = true;
            p.keepStep1Undone = true;
            return;
        }
    } else {
        looked = CutAtLineEnd(p.text);
    }
    // Cleared before the values are read, so that the line after this one is judged by its own
    // text again.
    ctx.mail.peopleContinuation = false;
    const char* t = looked.c_str();
    if (a != nullptr) {
        // Both paths arrive here with one byte in front of the date. In " 95/04/05 12:34 10行
        // <123>" columns 2-9 are the date, 11-15 the time, and column 17 starts the line count 10.
        PutZeroFilled(a->date, piece::Columns(t, 2, 8));
        PutZeroFilled(a->time, piece::Columns(t, 11, 5));
        string_view number;
        if (Between(t, "<", ">", number)) Put(a->number, Right9WholeCharsText(number));
    }
    if (Contains(t, "行")) ctx.declaredLines = NumberAt(FromColumn(t, 17));
}

// This test also acts: on the subject line it closes the header before ReadPeopleReplyOrSubject
// runs. A "->" line leaves the header open, because the subject is still to come.
int PeopleReplyOrSubject(ParseLine& p)
{
    if (StartsWith(p.text, "->") && Contains(p.text, "<") && Contains(p.text, ">")) return 1;
    if (StartsWith(p.text, "表題:")) {
        EndHeader(p.ctx);
        return 1;
    }
    return 0;
}

void ReadPeopleSubject(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    Put(ctx.subject, piece::CutAtLineEnd(FromColumn(p.text, 7)), 40);
    if (Article* a = p.article) PutTitle(*a, ctx.subject, ctx.sender);
    ctx.headerLines = p.lineNo - ctx.mail.peopleStartLine + 1;
}

void ReadPeopleReplyOrSubject(ParseLine& p)
{
    // PeopleReplyOrSubject lets two sorts of line through, so they are told apart again here; any
    // other line is a reply line with the parent's number in "<...>".
    if (StartsWith(p.text, "表題:")) {
        ReadPeopleSubject(p);
        return;
    }
    string_view parent;
    if (p.article != nullptr && Between(p.text, "<", ">", parent))
        Put(p.article->parentNumber, Right9WholeCharsText(parent));
}

// For the step after the reply line, when the subject is the one thing still awaited.
int PeopleSubjectOnly(ParseLine& p)
{
    return StartsWith(p.text, "表題:") ? 1 : 0;
}

// ---------------------------------------------------------------------------------
// Kind 33: People notices.

void StartPeopleNotice(ParseLine& p)
{
    // The start line reads "=== YY/MM/DD HH:MM,": date in columns 5-12, time in 14-18, which fits
    // the separators that DetectPeopleNotice looks for at 7, 10, 16 and 19.
    SetForum(p, "PEOPLE", "お知らせ", 0);
    if (Article* a = p.article) {
        PutZeroFilled(a->date, piece::Columns(p.text, 5, 8));
        PutZeroFilled(a->time, piece::Columns(p.text, 14, 5));
        Put(a->id, "People");
    }
}

void ReadPeopleNoticeTitle(ParseLine& p)
{
    // Column 6 is the byte right after "表題:", one earlier than in mails and messages. The title is
    // the bare text, without a sender behind it.
    if (p.article != nullptr) Put(p.article->title, piece::CutAtLineEnd(FromColumn(p.text, 6)), 60);
    EndHeader(p.ctx);
}

// ---------------------------------------------------------------------------------
// Internet mail and news headers.

void ReadFromField(ParseLine& p);

// Works over at most two lines. "In-Reply-To: <1995.12345" has no "@" yet, so the value is kept in
// replyLine; the next line "@host.jp>" is joined to it and the parent becomes "12345",
// right-aligned. If the joined text gives no number either, the value is given up, as replyPending
// is already false.
void ReadReplyTo(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    // Room for the kept line and a joined line after it: nothing is dropped.
    ShortText<sizeof ctx.mail.replyLine + kJoinedLineBytes> value;
    const bool joined = ctx.replyPending;
    if (joined) {
        value.Append(ctx.mail.replyLine).Append(piece::CutAtLineEnd(p.text));
        ctx.replyPending = false;
    } else {
        value.Append(piece::CutAtLineEnd(FromColumn(p.text, 13)));
    }
    ShortText<9> number;
    if (MessageIdNumber(value, number)) {
        if (p.article != nullptr) Put(p.article->parentNumber, number);
    } else if (!joined) {
        Put(ctx.mail.replyLine, value);
        ctx.replyPending = true;
    }
}

// MonthNumber of an abbreviation piece: "%2d" of 1-12, or 13.
std::string MonthOf(string_view abbreviation)
{
    // string_view::copy writes no terminator. The four zeroed bytes guarantee one after the three
    // letters, or after fewer when the piece is shorter.
    char text[4] = {};
    abbreviation.copy(text, 3);
    return MonthNumber(text);
}

// "%02d" of a number that is not negative, as far as the text goes.
template <std::size_t N>
void AppendTwoDigits(ShortText<N>& text, int value)
{
    // The digits come out lowest first and are appended in reverse; 12 bytes are enough for the
    // ten digits of a 32-bit int. 5 gives "05", and 123 keeps all three digits.
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    if (n < 2) digits[n++] = '0';
    while (n > 0) text.Append(digits[--n]);
}

void ReadDate(ParseLine& p)
{
    Article* a = p.article;
    if (a == nullptr) return;
    string_view d = piece::CutAtLineEnd(FromColumn(p.text, 7));
    const std::size_t comma = piece::Find(d, ",");
    // Drops a weekday: "Wed, 05 Apr 1995 12:34:56" goes on as " 05 Apr 1995 12:34:56".
    if (comma != kNotFound) d = d.substr(comma + 1);
    // For text made up of blanks the search gives npos; the minimum turns that into an empty view,
    // where substr alone would throw.
    d = d.substr(std::min(d.find_first_not_of(' '), d.size()));
    if (piece::Find(d, "/") != kNotFound) {
        // In "1995/04/05 12:34" columns 3-10 leave out the century and give "95/04/05"; the time
        // is what follows the first blank.
        Put(a->date, piece::Columns(d, 3, 8));
        const std::size_t blank = d.find(' ');
        if (blank != kNotFound) Put(a->time, piece::Columns(d.substr(blank + 1), 1, 5));
        return;
    }
    // Day, English month abbreviation, year (two or four digits), time with seconds.
    const std::size_t blank = d.find(' ');
    if (blank == kNotFound) return;
    const int day = NumberAt(d);
    const string_view rest = d.substr(blank + 1);
    // `rest` starts at the month. In "Apr 1995 12:34:56" the fifth byte is "1", so the year's last
    // two digits stand in columns 7-8 and the time from 10; in "Apr 95 12:34:56" it is "9", and
    // they stand in 5-6 and from 8.
    const bool fourDigits = rest.size() >= 5 && (rest[4] == '1' || rest[4] == '2');
    const string_view timeText = piece::Columns(rest, fourDigits ? 10 : 8, 5);
    // "%s/%s/%02d" of year, month and day; "%02d:%s" of the hour and the minutes.
    ShortText<8> date(piece::Columns(rest, fourDigits ? 7 : 5, 2));
    date.Append('/').Append(MonthOf(piece::Columns(rest, 1, 3))).Append('/');
    AppendTwoDigits(date, day);
    // MonthOf pads with a blank, so April gives "95/ 4/05"; the zero filling makes it "95/04/05",
    // which compares correctly as text.
    PutZeroFilled(a->date, date);
    string_view minutes;
    const std::size_t colon = timeText.find(':');
    if (colon != kNotFound) {
        minutes = timeText.substr(colon + 1);
        // An hour of one digit lets the second colon into the five columns: "9:05:30" is cut to
        // "9:05:". Ending the minutes there gives "05", and the time becomes "09:05".
        minutes = minutes.substr(0, std::min(minutes.find(':'), minutes.size()));
    }
    ShortText<5> time;
    AppendTwoDigits(time, NumberAt(timeText));
    time.Append(':').Append(minutes);
    Put(a->time, time);
}

// Decides whether a line may still belong to a pending "In-Reply-To:" value. Blank and "---" lines
// are not listed, since ReadHeaderField deals with them before it asks.
bool IsKnownHeaderField(const char* s)
{
    return IsDateLine(s) || StartsWith(s, "From: ") || StartsWith(s, "Subject: ") || StartsWith(s, "In-Reply-To:") ||
           StartsWith(s, "Message-Id:") || StartsWith(s, "Newsgroups:") || StartsWith(s, "Lines: ");
}

// Mail and news header lines other than the start line.
void ReadHeaderField(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    Article* a = p.article;
    const char* s = p.text;
    // InetNewsHeaderField has already counted a news line when it arrives here, and ReadFromField
    // counts a "From: " line once more, so one is taken back. A blank line takes one back as well.
    if (StartsWithNoCase(s, "From: ") || IsBlankLine(s)) ctx.headerLines -= 1;
    ctx.headerDoneEarly = true;

    if (IsBlankLine(s) || StartsWith(s, "---\r")) {
        ctx.headerDoneEarly = false;   // the body opens
        ctx.replyPending = false;
        // The title waits for the end of the header because "From: " and "Subject: " may come in
        // either order.
        if (a != nullptr) PutTitle(*a, ctx.subject, ctx.sender);
        return;
    }
    // An "In-Reply-To:" value may go on in the next line; a known field ends it.
    if (StartsWith(s, "In-Reply-To:") || (ctx.replyPending && !IsKnownHeaderField(s))) {
        ReadReplyTo(p);
        return;
    }
    // Reached by a known field, or when nothing was pending; a later unknown line can then no
    // longer be joined to an old reply value.
    ctx.replyPending = false;
    if (StartsWith(s, "Newsgroups:") || StartsWith(s, "From: ")) {
        ReadFromField(p);
    } else if (IsDateLine(s)) {
        // From now on InetMailHeaderField accepts a blank line as the end of the header.
        ctx.mail.headerSeen = true;
        ReadDate(p);
    } else if (StartsWith(s, "Subject: ")) {
        ctx.mail.headerSeen = true;
        Put(ctx.subject, piece::CutAtLineEnd(FromColumn(s, 10)), 40);
        // A news article keeps its newsgroup; one without gets the common news forum.
        const bool news = ctx.currentKind == kInetNews || ctx.currentKind == kInetNewsContinued;
        if (news && a != nullptr && a->forumIndex == 0) SetForum(p, "INETNEWS", "INETNEWS", 0);
    } else if (StartsWith(s, "Lines: ")) {
        // Column 7 is the blank after the colon, which NumberAt skips.
        ctx.declaredLines = NumberAt(FromColumn(s, 7));
    } else if (StartsWith(s, "Message-Id:")) {
        ShortText<9> number;
        if (a != nullptr && MessageIdNumber(piece::CutAtLineEnd(FromColumn(s, 12)), number)) Put(a->number, number);
    }
}

// "From: " a sender; "Article" with its message-id and newsgroup; "Newsgroups:".
void ReadFromField(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    Article* a = p.article;
    const char* s = p.text;
    HeaderStepsDone(ctx);
    if (StartsWith(s, "Article")) {
        const char* open = FindText(s, "(");
        if (open == nullptr) return;
        ctx.headerLines += 1;
        string_view between;
        ShortText<9> number;
        // The id is sought between "(" and the first "/" after it; without that "/" or a usable
        // number the article's number is left alone.
        if (a != nullptr && Between(s, "(", "/", between) && MessageIdNumber(between, number)) Put(a->number, number);
        const char* rest = open + 1;
        const char* close = FindText(rest, ")");
        const char* colon = close != nullptr ? FindText(close + 1, ":") : nullptr;
        if (colon != nullptr && Contains(rest, "in")) {
            const string_view afterClose(close + 1, static_cast<size_t>(colon - close - 1));
            // What follows ")" up to the colon is, for example, " in fj.test"; column 5 is the
            // first byte after " in ", which gives "fj.test".
            const string_view group = piece::CutAtLineEnd(piece::FromColumn(afterClose, 5));
            if (!group.empty()) SetForum(p, "INETNEWS", group, 0);
            // Set even when the group name is empty, and needed by the "Newsgroups:" branch below,
            // which works only while the current kind is kInetNews.
            ctx.currentKind = kInetNews;
            if (a != nullptr) a->kind = kInetNews;
        }
    } else if (StartsWith(s, "From: ")) {
        ctx.headerLines += 1;
        ctx.mail.headerSeen = true;
        const string_view t = piece::CutAtLineEnd(FromColumn(s, 7));
        string_view id;
        const std::size_t at = piece::Find(t, "@");
        // Nothing stands before the "@", so there is no name to take: the id gets a placeholder
        // and an earlier sender is cleared.
        if (s[6] == '@') {
            id = "???";
            ctx.sender[0] = '\0';
        } else if (at == kNotFound) {
            Put(ctx.sender, t);
            id = t;
        } else {
            string_view part = t.substr(0, at);
            if (!part.empty() && part[0] == '<') part.remove_prefix(1);
            string_view sender = part;
            id = part;
            const std::size_t lt = piece::Find(part, "<");
            if (lt != kNotFound) {
                sender = piece::TrimmedRight(part.substr(0, lt));
                id = part.substr(lt + 1);
            }
            Put(ctx.sender, sender);
            string_view name;
            if (piece::Find(t.substr(at + 1), "(") != kNotFound) {
                if (Between(t.substr(at + 1), "(", ")", name)) Put(ctx.sender, name);
                else ctx.mail.headerSeen = false;
            }
        }
        if (a != nullptr) Put(a->id, id);
    } else if (StartsWith(s, "Newsgroups:") && ctx.currentKind == kInetNews) {
        // Later "Newsgroups:" lines name the forum too, so the last one read decides it. Column 13
        // leaves out the blank after the colon.
        SetForum(p, "INETNEWS", piece::Cut(piece::CutAtLineEnd(FromColumn(s, 13)), 50), 0);
    }
}

// Kinds 40 and 41: Internet mail.

void StartInetMail(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    SetForum(p, "MAIL", "INETMAIL", 0);
    HeaderStepsDone(ctx);
    // Blank lines between the start line and the first field must not end the header, so no field
    // may count as seen yet.
    ctx.mail.headerSeen = false;
    ctx.replyPending = false;
    ForgetSenderAndSubject(ctx);
    p.notSearched = true;
}

int InetMailHeaderField(ParseLine& p)
{
    const char* s = p.text;
    if (IsDateLine(s) || StartsWith(s, "From: ") || StartsWith(s, "Subject: ") || StartsWith(s, "In-Reply-To:") ||
        StartsWith(s, "Message-Id:"))
        return 1;
    if (IsBlankLine(s) && p.ctx.mail.headerSeen) return 1;
    // While a reply value is pending, any line may be its second half and has to be let through;
    // ReadHeaderField then decides whether it is.
    return p.ctx.replyPending ? 1 : 0;
}

void ReadInetMailHeader(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    // "From: " does not go through ReadHeaderField: InetMailHeaderField counts no lines, so the
    // count taken back there would have nothing to balance it.
    if (!StartsWith(p.text, "From: ")) {
        ReadHeaderField(p);
        return;
    }
    // An article opened by a separator line becomes received mail once its sender line turns up;
    // the context and the article must change together.
    if (ctx.currentKind == kInetMailSeparator) {
        ctx.currentKind = kInetMailReceived;
        if (p.article != nullptr) p.article->kind = kInetMailReceived;
    }
    ctx.replyPending = false;
    ReadFromField(p);
    ctx.headerDoneEarly = true;
}

// Kinds 42 and 43: Internet news.

void StartInetNews(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    ctx.mail.headerSeen = false;
    ctx.replyPending = false;
    // Must come before ReadFromField: the start line is itself an "Article", "From: " or
    // "Newsgroups:" line, and clearing afterwards would wipe the sender just read from it.
    ForgetSenderAndSubject(ctx);
    ReadFromField(p);
    HeaderStepsDone(ctx);
}

int InetNewsHeaderField(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    const char* s = p.text;
    // Counted before the line is judged, so header lines that nothing here reads are part of the
    // count too.
    ctx.headerLines += 1;
    if (StartsWith(s, "Newsgroups:") || StartsWith(s, "From: ") || IsDateLine(s) || StartsWith(s, "Subject: ") ||
        StartsWith(s, "Lines: ") || IsBlankLine(s) || StartsWith(s, "---\r"))
        return 1;
    if (StartsWith(s, "番号を入力してください")) {
        // A prompt before the header ended: the article is dropped and the next line is
        // looked at afresh.
        ctx.headerStep1Done = false;
        ctx.headerStep2Done = false;
        ctx.headerOpen = false;
    }
    return 0;
}

// ---------------------------------------------------------------------------------
// Kinds 46, 47 and 48: company reports and the company list.

bool TdbFirstForm(const char* s, int n)
{
    // Both separators and the page mark must be in place. A head whose page mark shows a number
    // other than １ does not match, so it does not start another report.
    return ByteAt(s, n, 68) == '/' && ByteAt(s, n, 76) == ':' && StartsWith(FromColumn(s, 42), "（１／");
}

bool TdbSecondForm(const char* s, int n)
{
    // The opening bracket is one double-byte character, which moves the rest of the line by two
    // bytes: 26 becomes 28. The CR at column 79 fixes the line's length in both cases.
    int column = 0;
    if (StartsWith(s, " 帝国")) column = 26;
    else if (StartsWith(s, " 〈帝国")) column = 28;
    return column != 0 && StartsWith(FromColumn(s, column), "（企業概要１）") && ByteAt(s, n, 79) == '\r';
}

// A company's name without its legal form, at most 8 bytes.
string CompanyId(string name)
{
    if (StartsWith(name.c_str(), "株式会社") || StartsWith(name.c_str(), "有限会社")) {
        name.erase(0, std::strlen("株式会社"));
        if (StartsWith(name.c_str(), "　")) name.erase(0, std::strlen("　"));
    }
    return Cut(name, 8);
}

void PutReportHead(ParseLine& p, int dateColumn, int timeColumn, const int (&numberColumns)[4])
{
    Article* a = p.article;
    if (a == nullptr) return;
    Put(a->date, Columns(p.text, dateColumn, 8));
    Put(a->time, Columns(p.text, timeColumn, 5));
    string number;
    // The report number is made of month, day, hour and minute: 95/04/05 at 12:34 gives
    // "04051234".
    for (int column : numberColumns) number += Columns(p.text, column, 2);
    Put(a->number, Right9WholeChars(number));
}

void StartTdbReport(ParseLine& p)
{
    SetForum(p, "帝国", "帝国データバンク", 0);
    // The date fills columns 63-70 and the time 74-78, in line with the "/" at 68 and ":" at 76 in
    // TdbFirstForm. The four number columns are where month, day, hour and minute begin.
    PutReportHead(p, 63, 74, {66, 69, 74, 77});
}

void StartTsrReport(ParseLine& p)
{
    SetForum(p, "商工", "東京商工リサーチ", 0);
    // The same layout at other places: date from 62, time from 71, matching the "/" at 64 and ":"
    // at 73 in DetectTsrHeads.
    PutReportHead(p, 62, 71, {65, 68, 71, 74});
}

int TradeNameLine(ParseLine& p)
{
    return Contains(p.text, "【商　号】") ? kHeaderLine : kNotThisKind;
}

void ReadTradeName(ParseLine& p)
{
    if (Article* a = p.article) {
        const string title = Cut(CutAtLineEnd(FromColumn(p.text, a->kind == kTsrReport ? 11 : 15)), 60);
        Put(a->title, title);
        Put(a->id, CompanyId(title));
    }
    EndHeader(p.ctx);
}

void StartCompanyList(ParseLine& p)
{
    if (Article* a = p.article) {
        const string title = Cut(CutAtLineEnd(FromColumn(p.text, 11)), 60);
        Put(a->title, title);
        Put(a->id, CompanyId(title));
        // Number and date are not read from the list: each entry gets number 1 and today's date.
        // The forum has to wait for ReadCompanyListSource, where a later label shows the source.
        Put(a->number, "       1");
        Put(a->date, TodayZeroFilled());
    }
}

int CompanyListHeader(ParseLine& p)
{
    return Contains(p.text, "【企業NO】") || Contains(p.text, "【電話番号】") ? kHeaderLine : kNotThisKind;
}

void ReadCompanyListSource(ParseLine& p)
{
    // The label that let the line through also tells the two sources apart; if both labels are
    // present, this one decides.
    if (Contains(p.text, "【企業NO】")) SetForum(p, "バンク", "帝国データバンク", 0);
    else SetForum(p, "サーチ", "東京商工リサーチ", 0);
    EndHeader(p.ctx);
}

// ---------------------------------------------------------------------------------
// Kinds 51 and 52: articles saved with "@@@" header lines.

// The comma-separated fields from byte 4 of an "@@@" line, up to its line end; the
// field at `last` takes the rest of the line, commas included.
std::vector<string> SavedFields(const char* s, size_t last)
{
    std::vector<string> fields;
    const string text = CutAtLineEnd(FromColumn(s, 4));
    const char* from = text.c_str();
    // Stops splitting at `last`, so a title keeps its commas: with last = 3, "@@@12,11,20,a,b"
    // gives "12", "11", "20" and "a,b".
    while (fields.size() < last) {
        const char* comma = FindText(from, ",");
        if (comma == nullptr) break;
        fields.emplace_back(from, comma);
        from = comma + 1;
    }
    fields.emplace_back(from);
    // Fills up with empty strings, so callers may index every field up to `last` even when the
    // line has fewer commas.
    fields.resize(std::max(fields.size(), last + 1));
    return fields;
}

bool IsSavedStart(const char* s)
{
    // "/" and ":" stand for the date and time of the first line; the second line is asked for a
    // comma alone, in SavedSecondLine.
    return StartsWith(s, "@@@") && Contains(s, ",") && Contains(s, "/") && Contains(s, ":");
}

void StartSaved(ParseLine& p)
{
    // code, conference number, forum name, ID, handle, date, time
    const std::vector<string> f = SavedFields(p.text, 6);
    SetForum(p, f[0], f[2], NumberAt(f[1].c_str()));
    Article* a = p.article;
    if (a == nullptr) return;
    string id = f[3];
    // The id field may be a whole mail address; only the part before "@" is kept.
    if (const char* at = FindText(id.c_str(), "@")) id.resize(static_cast<size_t>(at - id.c_str()));
    Put(a->id, id);
    Put(a->handle, f[4]);
    Put(a->date, f[5]);
    Put(a->time, f[6]);
}

int SavedSecondLine(ParseLine& p)
{
    return StartsWith(p.text, "@@@") && Contains(p.text, ",") ? kHeaderLine : kNotThisKind;
}

void ReadSavedSecondLine(ParseLine& p)
{
    // number, parent number, lines, title
    const std::vector<string> f = SavedFields(p.text, 3);
    if (Article* a = p.article) {
        Put(a->number, Right9WholeChars(f[0]));
        // An empty field means there is no parent and is stored empty, without passing through
        // Right9WholeChars.
        Put(a->parentNumber, f[1].empty() ? string() : Right9WholeChars(f[1]));
        // The name in the title is the handle that StartSaved stored from the first line;
        // ctx.sender plays no part in this format.
        PutTitle(*a, f[3], a->handle);
    }
    // The saved count is one higher than the number wanted here: a field of 21 gives 20.
    p.ctx.declaredLines = NumberAt(f[2].c_str()) - 1;
    EndHeader(p.ctx);
}

// ---------------------------------------------------------------------------------

const KindRules kRules[] = {
    {kNewsClip, StartNewsClip, NewsClipHeader, EndHeaderStep, nullptr, nullptr, nullptr, nullptr},
    {kPeopleMailList, StartPeopleMailList, PeopleSubjectLine, ReadPeopleMailSubject, nullptr, nullptr, nullptr,
     nullptr},
    {kPeopleMessage, StartPeopleMessage, PeopleAuthorHeader, ReadPeopleAuthor, PeopleReplyOrSubject,
     ReadPeopleReplyOrSubject, PeopleSubjectOnly, ReadPeopleSubject},
    {kPeopleNotice, StartPeopleNotice, PeopleSubjectLine, ReadPeopleNoticeTitle, nullptr, nullptr, nullptr, nullptr},
    {kInetMailSeparator, StartInetMail, nullptr, nullptr, nullptr, nullptr, InetMailHeaderField, ReadInetMailHeader},
    {kInetMailReceived, StartInetMail, nullptr, nullptr, nullptr, nullptr, InetMailHeaderField, ReadInetMailHeader},
    {kInetNews, StartInetNews, nullptr, nullptr, nullptr, nullptr, InetNewsHeaderField, ReadHeaderField},
    {kInetNewsContinued, StartInetNews, nullptr, nullptr, nullptr, nullptr, InetNewsHeaderField, ReadHeaderField},
    {kTdbReport, StartTdbReport, TradeNameLine, ReadTradeName, nullptr, nullptr, nullptr, nullptr},
    {kTsrReport, StartTsrReport, TradeNameLine, ReadTradeName, nullptr, nullptr, nullptr, nullptr},
    {kCompanyList, StartCompanyList, CompanyListHeader, ReadCompanyListSource, nullptr, nullptr, nullptr, nullptr},
    {kSavedMail, StartSaved, SavedSecondLine, ReadSavedSecondLine, nullptr, nullptr, nullptr, nullptr},
    {kSavedMessage, StartSaved, SavedSecondLine, ReadSavedSecondLine, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// ---------------------------------------------------------------------------------
// Start detectors.

int DetectTdbHeadSecondForm(ParseLine& p)
{
    // The narrower of the two detectors for this kind: the first form is left out here, while
    // DetectTdbHeads accepts both.
    return TdbSecondForm(p.text, TextLength(p)) ? kTdbReport : 0;
}

int DetectTdbHeads(ParseLine& p)
{
    const int n = TextLength(p);
    return TdbFirstForm(p.text, n) || TdbSecondForm(p.text, n) ? kTdbReport : 0;
}

int DetectTsrHeads(ParseLine& p)
{
    const char* s = p.text;
    const int n = TextLength(p);
    if (ByteAt(s, n, 64) == '/' && ByteAt(s, n, 73) == ':' && StartsWith(FromColumn(s, 45), "（１／")) return kTsrReport;
    // Six bytes are three double-byte characters, so the fourth one of the literal is not
    // compared.
    if (std::strncmp(s, "東京商工", 6) == 0 && StartsWith(FromColumn(s, 25), "（企業概要１）") && ByteAt(s, n, 76) == '\r')
        return kTsrReport;
    return 0;
}

int DetectCompanyList(ParseLine& p)
{
    // The label alone is not enough, since the line must also be longer than 69 bytes.
    return StartsWith(p.text, "【企業名】") && TextLength(p) > 69 ? kCompanyList : 0;
}

int DetectInetMailSeparator(ParseLine& p)
{
    const char* s = p.text;
    const int n = TextLength(p);
    // A plain row of hyphens is not a separator: a digit at column 23 and the line end at column
    // 37 are required as well.
    return StartsWith(s, "----------------------") && IsDigitByte(ByteAt(s, n, 23)) && ByteAt(s, n, 37) == '\r'
               ? kInetMailSeparator
               : 0;
}

int DetectInetMailReceived(ParseLine& p)
{
    return StartsWith(p.text, "Received:") && Contains(p.text, "(") ? kInetMailReceived : 0;
}

int DetectInetNews(ParseLine& p)
{
    const int32_t kind = p.ctx.currentKind;
    // Inside an article of another kind, a "From: " or "Newsgroups:" line is ordinary text and
    // must not start a news article.
    if (kind != 0 && kind != kPeopleMessage && kind != kInetNews && kind != kInetNewsContinued) return 0;
    const char* s = p.text;
    if ((StartsWith(s, "Article") && Contains(s, "(")) || (StartsWith(s, "From: ") && Contains(s, "@")) ||
        StartsWith(s, "Newsgroups:"))
        return kInetNews;
    return 0;
}

int DetectPeopleMailList(ParseLine& p)
{
    const char* s = p.text;
    // The check starts at column 7, behind one double-byte character, so the first character of
    // the word may be a different one.
    if (!StartsWith(s, "=== ") || !StartsWith(FromColumn(s, 7), "信簿 ")) return 0;
    const char* r = FromColumn(s, 5);
    return Contains(r, "<") && Contains(r, "/") ? kPeopleMailList : 0;
}

int DetectPeopleMessage(ParseLine& p)
{
    const char* s = p.text;
    if (!StartsWith(s, "=== ")) return 0;
    const char* r = FromColumn(s, 5);
    // "=== " also opens mail list entries, author lines and notices; the unread count with its
    // full-width "／" is what marks a conference line. Lines with "[<" or ")<" are refused.
    return Contains(r, "(") && Contains(r, ")") && Contains(r, "未読") && Contains(r, "／") && !Contains(r, "[<") &&
                   !Contains(r, ")<")
               ? kPeopleMessage
               : 0;
}

int DetectPeopleNotice(ParseLine& p)
{
    const char* s = p.text;
    const int n = TextLength(p);
    return StartsWith(s, "=== ") && ByteAt(s, n, 7) == '/' && ByteAt(s, n, 10) == '/' && ByteAt(s, n, 16) == ':' &&
                   ByteAt(s, n, 19) == ','
               ? kPeopleNotice
               : 0;
}

int DetectSavedMail(ParseLine& p)
{
    return IsSavedStart(p.text) && StartsWithNoCase(FromColumn(p.text, 4), "Mail") ? kSavedMail : 0;
}

int DetectSavedMessage(ParseLine& p)
{
    // The exact complement of DetectSavedMail: a line that passes IsSavedStart belongs to one of
    // the two kinds, whichever detector is asked first.
    return IsSavedStart(p.text) && !StartsWithNoCase(FromColumn(p.text, 4), "Mail") ? kSavedMessage : 0;
}

int DetectNewsClip(ParseLine& p)
{
    const char* s = p.text;
    const int n = TextLength(p);
    auto blankOrDigit = [&](int k) { return ByteAt(s, n, k) == ' ' || IsDigitByte(ByteAt(s, n, k)); };
    auto digit = [&](int k) { return IsDigitByte(ByteAt(s, n, k)); };
    auto is = [&](int k, char c) { return ByteAt(s, n, k) == static_cast<unsigned char>(c); };
    // Accepts, for example, "  7   04/05 12:34 ": a number right-aligned in three columns, three
    // blanks, then month/day and time with two digits each.
    return blankOrDigit(1) && blankOrDigit(2) && digit(3) && is(4, ' ') && is(5, ' ') && is(6, ' ') && digit(7) &&
                   digit(8) && is(9, '/') && digit(10) && digit(11) && is(12, ' ') && digit(13) && digit(14) &&
                   is(15, ':') && digit(16) && digit(17) && is(18, ' ')
               ? kNewsClip
               : 0;
}

int RecordNewsBanner(ParseLine& p)
{
    // Does not start an article, so 0 is returned in either case. Resetting the kind lets
    // DetectInetNews accept the lines that follow, whatever kind of article came before.
    if (StartsWith(p.text, "インターネットニュース\r")) p.ctx.currentKind = 0;
    return 0;
}

// ---------------------------------------------------------------------------------

void ReadSenderLine(ParseLine& p)
{
    ParserContext& ctx = p.ctx;
    ctx.senderPending = false;
    const string t = CutAtLineEnd(FromColumn(p.text, 7));
    const char* ts = t.c_str();
    // The whole text is the address unless one of the bracketed forms below is found: "<address>
    // (handle)" or "handle <address>".
    string address = t;
    string handle;
    bool haveHandle = false;
    if (ts[0] == '<') {
        if (const char* gt = FindText(ts, ">")) {
            address.assign(ts + 1, gt);
            const char* after = gt[1] != '\0' ? gt + 2 : gt + 1;   // without its first byte
            string name = after;
            if (after[0] == '(') {
                name = after + 1;
                // Without a ")" the name runs to the end of the line.
                name.resize(std::min(name.find(')'), name.size()));
            }
            handle = Cut(name, 16);
            haveHandle = true;
        } else {
            address = ts + 1;
        }
    } else {
        const char* lt = FindText(ts, "<");
        const char* gt = lt != nullptr ? FindText(lt + 1, ">") : nullptr;
        // With no complete "<...>" the line is a bare address, and haveHandle stays false.
        if (gt != nullptr) {
            handle = Cut(TrimmedRight(string(ts, lt)), 16);
            haveHandle = true;
            address.assign(lt + 1, gt);
        }
    }
    if (StartsWith(address.c_str(), "INET#")) address.erase(0, 5);
    address.resize(std::min(address.find(' '), address.size()));

    Article* a = p.article;
    if (a == nullptr) return;
    // A bare address carries no handle, so the one the article already has is kept.
    if (haveHandle) Put(a->handle, handle);
    // The title stored earlier serves as the subject here: its first 40 bytes are kept and the
    // address is put behind them, so this must run after the title has been set.
    PutTitle(*a, a->title, address);
}

const KindRules* MailNewsRulesFor(int32_t kind) { return FindKindRules(kRules, kind); }

}  // namespace miruka
