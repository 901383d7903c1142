/*
 * Replaces "$" macros in a text with values from the article, the forum settings and the clock.
 * ExpandMacros scans the text once and hands the two characters after a "$" to MacroReplacement,
 * which returns the value and reports through its letter count how far the scan may advance.
 * Values go straight to the output, so a "$" inside an article title is not expanded. The time of
 * day comes from the context's clock, while $5 takes its date from Today().
 */
#include "artwin/text/macro_expansion.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "artwin/text/response_file.h"
#include "artwin/text/response_title.h"
#include "store/text_utils.h"

namespace miruka {

namespace {

// A field that fills its array may have no NUL, so the length is bounded by the array size.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string TwoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string Trimmed(const std::string& s)
{
    // TrimBlanks works in place on a NUL-terminated text, hence the copy.
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    TrimBlanks(buf.data());
    return buf.data();
}

std::string HandleOf(const Article& a)
{
    const std::string handle = Field(a.handle, sizeof a.handle);
    // Articles without a handle get a name derived from the title.
    if (!handle.empty()) return handle;
    return NameFromTitle(Field(a.title, sizeof a.title).c_str());
}

// $h: the handle cut at its first blank, full-width or half-width, except for kinds 30-39.
std::string ShortHandle(const Article& a)
{
    std::string h = HandleOf(a);
    if (a.kind >= 30 && a.kind <= 39) return h;
    for (size_t i = 0; i < h.size();) {
        // Stepping by whole characters keeps a second byte from being taken for the start of a
        // blank; a lead byte at the very end counts as one byte.
        const bool lead = IsLeadByte(static_cast<unsigned char>(h[i])) && i + 1 < h.size();
        if (h[i] == ' ' || (lead && h.compare(i, 2, "　") == 0)) return h.substr(0, i);
        i += lead ? 2 : 1;
    }
    return h;
}

std::string NumberWithoutBlanks(const Article& a)
{
    std::string n = Field(a.number, sizeof a.number);
    const size_t first = n.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : n.substr(first);
}

}  // namespace

MacroClock MacroClock::Now()
{
    MacroClock c;
    const int today = TodayNumber();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    c.year = TodayYear();
    // TodayNumber ends in month and day digits: a number ending in 0412 gives month 4 and day 12.
    c.month = today / 100 % 100;
    c.day = today % 100;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec;
    c.weekday = Weekday();
    return c;
}

std::string MacroReplacement(const std::string& rest, const MacroContext& c, size_t& letters)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kJapaneseDays[] = {"月", "火", "水", "木", "金", "土", "日"};
    const Article& a = *c.article;
    // Two-letter macros are tried first, or "$YY" would match as "$Y" followed by a plain Y.
    letters = 2;
    if (rest.compare(0, 2, "YY") == 0) return std::to_string(c.clock.year);
    if (rest.compare(0, 2, "th") == 0) return TwoDigits(c.clock.hour);
    if (rest.compare(0, 2, "tm") == 0) return TwoDigits(c.clock.minute);
    if (rest.compare(0, 2, "ts") == 0) return TwoDigits(c.clock.second);
    letters = 1;
    switch (rest.empty() ? '\0' : rest[0]) {
    case '1': return c.folder;
    // The folder without its first character, which may be two bytes long.
    case 'j': return c.folder.empty() ? std::string() : c.folder.substr(IsLeadByte(c.folder[0]) ? 2 : 1);
    case '2': return c.numberText;
    case '3': return Field(a.id, sizeof a.id);
    case '4': return NumberWithoutBlanks(a);
    case '5': {
        std::string date = Today();
        // Blank padding in the date becomes zeros.
        for (char& ch : date)
            if (ch == ' ') ch = '0';
        return date + " " + TwoDigits(c.clock.hour) + ":" + TwoDigits(c.clock.minute) + ":" + TwoDigits(c.clock.second);
    }
    case '6': return c.forumName;
    case '7': return QuoteName(Field(a.title, sizeof a.title));
    case '8': return ResponseTitle(Field(a.title, sizeof a.title), a.kind);
    case '9': return HandleOf(a);
    case 'h': return ShortHandle(a);
    case 'T': return Trimmed(c.titleText + "　" + c.handleText);
    case 'Y': return TwoDigits(c.clock.year % 100);
    case 'M': return TwoDigits(c.clock.month);
    case 'D': return TwoDigits(c.clock.day);
    case 'm': return c.clock.month >= 1 && c.clock.month <= 12 ? kMonths[c.clock.month - 1] : "";
    // The double modulo brings any weekday into 0 to 6: -1 becomes 6, Sunday.
    case 'W': return kDays[(c.clock.weekday % 7 + 7) % 7];
    case 'w': return kJapaneseDays[(c.clock.weekday % 7 + 7) % 7];
    default: break;
    }
    // Zero letters means no macro; an empty value with letters set is a macro that expands to
    // nothing.
    letters = 0;
    return std::string();
}

std::string ExpandMacros(const std::string& text, const MacroContext& c, MacroTarget target)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(ch) && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        if (ch != '$') {
            out += text[i++];
            continue;
        }
        size_t letters = 0;
        // A "$" at the end gives an empty rest. In "$$1" the first "$" is dropped and "$1" then
        // expands.
        const std::string rest = text.substr(i + 1, 2);
        std::string value = MacroReplacement(rest, c, letters);
        if (letters == 0) {
            ++i;   // a letter that is no macro: the "$" is dropped, the letter stays
            continue;
        }
        // In a path every replacement is one file-name part (the date of $5 has "/" too).
        if (target == MacroTarget::Path) value = SafeNamePart(value);
        out += value;
        i += 1 + letters;
    }
    return out;
}

}  // namespace miruka
