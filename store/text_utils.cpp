/*
 * Edits and compares cp932 byte strings and supplies dates. Where a character must not be split or
 * mistaken, the text is walked from its start, because a trail byte can have the value of a lead
 * byte or of an ASCII character. ReplaceByte, ApplyBackspaces, DropTail, CopyColumns and
 * ExpandTabs work on plain bytes instead. The functions about the current day all ask CurrentDate,
 * so a day set by SetFixedToday reaches them together.
 */
#include "store/text_utils.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace miruka {

namespace {

// Length of the character that starts at p: 2 for a lead byte with its trail byte,
// else 1 (a lead byte cut off by the NUL counts as one byte).
int CharLength(const char* p)
{
    return IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}

bool IsFullWidthBlank(const char* p)
{
    // The second byte is read only once the first is known to be 0x81, so nothing behind the NUL
    // is touched.
    return static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x40;
}

// Byte offset of the first full-width blank that starts a character, or -1.
int FindFullWidthBlank(const char* text)
{
    for (const char* p = text; *p != '\0'; p += CharLength(p))
        if (IsFullWidthBlank(p)) return static_cast<int>(p - text);
    return -1;
}

int TrailingBlankStart(const char* text, int length)
{
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

struct Date {
    int year;
    int month;
    int day;
};

// Year 0 means that no day is fixed and the clock is read.
Date fixedToday = {0, 0, 0};

Date CurrentDate()
{
    if (fixedToday.year != 0) return fixedToday;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

// Only the first byte of `target` and of `replacement` counts. An empty replacement cuts the text
// at the first match, and an empty target matches nothing. The output never gets ahead of the
// input, so dest may be source.
void ReplaceByte(char* dest, const char* replacement, const char* source, const char* target)
{
    const char from = target[0];
    const char to = replacement[0];
    char* out = dest;
    for (const char* p = source; *p != '\0'; ++p) {
        if (*p == from) {
            if (to == '\0') break;
            *out++ = to;
        } else {
            *out++ = *p;
        }
    }
    *out = '\0';
}

void ApplyBackspaces(char* dest, const char* source)
{
    char* out = dest;
    for (const char* p = source; *p != '\0'; ++p) {
        if (*p == '\b') {
            // A backspace with nothing before it is dropped: "ab", three backspaces and "c" give
            // "c".
            if (out > dest) --out;
        } else {
            *out++ = *p;
        }
    }
    *out = '\0';
}

void DropTail(char* dest, const char* source, int n)
{
    const int length = static_cast<int>(std::strlen(source));
    const int keep = n <= 0 ? length : (n >= length ? 0 : length - n);
    // memmove, because dest may overlap source.
    std::memmove(dest, source, keep);
    dest[keep] = '\0';
}

char* TrimBlanks(char* text)
{
    int length = TrailingBlankStart(text, static_cast<int>(std::strlen(text)));
    // Full-width blanks are found by walking the characters from the start, so that a
    // trail byte 0x81 followed by "@" is never taken for one.
    int keep = 0;
    for (int i = 0; i < length;) {
        const int n = CharLength(text + i);
        if (!(n == 2 && IsFullWidthBlank(text + i))) keep = i + n;
        i += n;
    }
    // A lone lead byte just before the trailing blanks takes the first blank as its trail byte,
    // which puts keep one past length.
    if (keep > length) keep = length;
    // Blanks can stand before the full-width ones just dropped: "A", a blank and a full-width
    // blank end as "A".
    text[TrailingBlankStart(text, keep)] = '\0';
    return text;
}

void CopyColumns(char* dest, const char* source, int column, int n)
{
    if (column < 1) column = 1;
    const int length = static_cast<int>(std::strlen(source));
    int count = 0;
    // Takes what is left from the column on, at most n bytes: column 4 of "ABCDE" with n = 5 gives
    // "DE", and a column behind the end gives an empty text.
    if (column - 1 < length && n > 0) count = length - (column - 1) < n ? length - (column - 1) : n;
    if (count > 0) std::memmove(dest, source + column - 1, count);
    dest[count] = '\0';
}

void ExpandTabs(char* dest, const char* source, int tabWidth)
{
    // Tab stops every tabWidth columns below column 81, then at every column; a width
    // below 1 counts as 1.
    const int width = tabWidth < 1 ? 1 : tabWidth;
    int column = 0;
    for (const char* p = source; *p != '\0'; ++p) {
        if (*p != '\t') {
            dest[column++] = *p;
            continue;
        }
        // Columns count from 0 here. With a width of 8, column 3 goes to 8 and column 8 to 16, so
        // a tab always adds at least one blank.
        int stop = (column / width + 1) * width;
        // With a width of 8, a tab at column 80 would go to 88 but stops at 81; from column 81 on
        // it is a single blank.
        if (stop >= 81) stop = column + 1 > 81 ? column + 1 : 81;
        while (column < stop) dest[column++] = ' ';
    }
    dest[column] = '\0';
}

char* CutAtWidth(char* text, int n)
{
    if (n <= 0) {
        text[0] = '\0';
        return text;
    }
    // The character boundaries are found from the start, so a trail byte that has a
    // lead byte's value is never mistaken for the start of a character.
    int i = 0;
    while (text[i] != '\0') {
        const int length = CharLength(text + i);
        // A double-byte character that would cross the limit is dropped whole: two of them cut at
        // 3 leave 2 bytes.
        if (i + length > n) {
            text[i] = '\0';
            break;
        }
        i += length;
    }
    return text;
}

void SetFixedToday(int year, int month, int day)
{
    fixedToday = year == 0 ? Date{0, 0, 0} : Date{year, month, day};
}

std::string Today()
{
    const Date d = CurrentDate();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%2d/%2d", d.year % 100, d.month, d.day);
    return buf;
}

int TodayNumber()
{
    const Date d = CurrentDate();
    // 3 May 1997 gives 970503; 3 May 2005 gives 50503, as a number has no leading zero.
    return (d.year % 100) * 10000 + d.month * 100 + d.day;
}

int TodayYear()
{
    return CurrentDate().year;
}

int Weekday()
{
    const Date d = CurrentDate();
    int m = d.month;
    int y = d.year;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m < 3) {
        m += 12;
        --y;
    }
    // For 3 May 1997 the sum is 14 + 1997 + 499 - 19 + 4 + 3 - 1 = 2497, and the remainder 5 is
    // Saturday.
    return ((13 * m + 8) / 5 + y + y / 4 - y / 100 + y / 400 + d.day - 1) % 7;
}

std::string MonthNumber(const char* abbreviation)
{
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    int month = 13;
    for (int i = 0; i < 12 && month == 13; ++i) {
        int k = 0;
        // Setting bit 0x20 turns a capital into its small letter, and the test for NUL keeps a
        // short text from being read past its end.
        while (k < 3 && abbreviation[k] != '\0' &&
               (abbreviation[k] | 0x20) == kMonths[i][k])
            ++k;
        if (k == 3) month = i + 1;
    }
    // "%2d": a blank before a single digit.
    const char text[3] = {month < 10 ? ' ' : static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '\0'};
    return text;
}

// Narrows the title step by step: the part up to the first full-width blank goes, then the part up
// to the first blank, then leading blanks, then everything before the last blank. Where a
// separator ends the text, the part before it is returned at once.
std::string NameFromTitle(const char* title)
{
    std::string text = title;

    if (!IsFullWidthBlank(text.c_str())) {
        const int at = FindFullWidthBlank(text.c_str());
        if (at >= 0) {
            if (text[at + 2] == '\0') return text.substr(0, at);
            text.erase(0, at + 2);
        }
    }
    if (text[0] != ' ') {
        const std::string::size_type at = text.find(' ');
        if (at != std::string::npos) {
            if (at + 1 == text.size()) return text.substr(0, at);
            text.erase(0, at + 1);
        }
    }

    std::string::size_type start = 0;
    while (IsFullWidthBlank(text.c_str() + start)) start += 2;
    while (text[start] == ' ') ++start;
    text.erase(0, start);

    // The last blank itself stays: "abc def ghi" has become "def ghi" by now and ends as " ghi".
    const std::string::size_type last = text.rfind(' ');
    if (last != std::string::npos) text.erase(0, last);

    return text.size() > 16 ? std::string() : text;
}

std::string CutWhole(const std::string& text, int bytes)
{
    size_t end = 0;
    while (end < text.size()) {
        // A lead byte at the very end counts as one byte, so `end` never passes the size of the
        // text.
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + step > static_cast<size_t>(bytes)) break;
        end += step;
    }
    return text.substr(0, end);
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b)
{
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // With equal sizes, an index that is valid in `a` is valid in `b` too, which the loop relies
    // on.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace miruka
