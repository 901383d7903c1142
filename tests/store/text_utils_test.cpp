/*
 * Runs text and date helpers over small inputs and compares the results with expected text.
 * Helpers that build a new text write into a local buffer passed as the first argument, while
 * TrimBlanks and CutAtWidth get a writable copy and are judged by the pointer they return. The
 * tables count a full-width character as two bytes, so the literals must be compiled to cp932; in
 * UTF-8 the widths would not match. The date tests share one fixed date, which SetFixedToday sets
 * and three zeros clear.
 */
#include "store/text_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace miruka {
namespace {

// Target and replacement are strings, but just their first bytes count: "-z" and "xy" turn "a-b-c"
// into "axbxc". The first byte of an empty replacement is the terminating NUL, so the result ends
// at the first target byte, which is how "title\r\n" loses its line end.
TEST(TextUtils, ReplaceByte)
{
    const struct {
        const char* name;
        const char* replacement;
        const char* source;
        const char* target;
        const char* want;
    } kCases[] = {
        {"blanks in a date become zeros", "0", "97/ 5/ 3", " ", "97/05/03"},
        {"empty replacement cuts at the CR", "", "title\r\n", "\r", "title"},
        {"empty replacement cuts at the first blank", "", "ab cd ef", " ", "ab"},
        {"only the first byte of each text counts", "xy", "a-b-c", "-z", "axbxc"},
        {"no target byte copies all", "0", "abc", " ", "abc"},
        {"empty source", "0", "", " ", ""},
    };
    for (const auto& c : kCases) {
        char dest[64];
        ReplaceByte(dest, c.replacement, c.source, c.target);
        EXPECT_STREQ(dest, c.want) << c.name;
    }
}

// A backspace takes back the byte kept before it and vanishes itself; with nothing left to take
// back it has no other effect, so "a\b\b\bb" gives "b".
TEST(TextUtils, ApplyBackspaces)
{
    const struct {
        const char* source;
        const char* want;
    } kCases[] = {
        {"ab\bc", "ac"},
        {"\bab", "ab"},
        {"a\b\b\bb", "b"},
        {"abc\b\b", "a"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        char dest[32];
        ApplyBackspaces(dest, c.source);
        EXPECT_STREQ(dest, c.want) << c.source;
    }
}

// A count as large as the text or larger gives an empty result: 9 bytes off "abc" must not reach
// before its start.
TEST(TextUtils, DropTail)
{
    const struct {
        const char* source;
        int n;
        const char* want;
    } kCases[] = {
        {"abcdef", 2, "abcd"},
        {"abcdef", 0, "abcdef"},
        {"abcdef", 6, ""},
        {"abc", 9, ""},
    };
    for (const auto& c : kCases) {
        char dest[32];
        DropTail(dest, c.source, c.n);
        EXPECT_STREQ(dest, c.want) << c.source << " " << c.n;
    }
}

// Trimming goes from the end in a fixed order: blanks, one run of full-width blanks, then blanks
// again. A second full-width run further in therefore stays. In cp932 "ａ@" is 82 81 40, and its
// last two bytes look like the full-width blank 81 40, so a match has to start on a character
// boundary.
TEST(TextUtils, TrimBlanks)
{
    const struct {
        const char* name;
        const char* text;
        const char* want;
    } kCases[] = {
        {"trailing blanks", "abc   ", "abc"},
        {"full-width blanks then blanks", "abc 　　 ", "abc"},
        {"a full-width blank between blanks stays", "abc　 　x ", "abc　 　x"},
        {"only one blank run before the full-width run", "abc　 　", "abc　"},
        {"leading blanks stay", "  abc", "  abc"},
        {"all blanks", " 　 ", ""},
        {"empty", "", ""},
        {"a trail byte 0x81 and '@' are no full-width blank", "ａ@", "ａ@"},
    };
    for (const auto& c : kCases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_STREQ(TrimBlanks(text), c.want) << c.name;
    }
}

// Columns count from 1, so column 3 with n 2 gives "CD". A count past the end gives what is left,
// and a start past the end gives an empty text.
TEST(TextUtils, CopyColumns)
{
    const struct {
        int column;
        int n;
        const char* want;
    } kCases[] = {
        {3, 2, "CD"},
        {1, 7, "ABCDEFG"},
        {6, 5, "FG"},
        {8, 3, ""},
        {20, 3, ""},
        {2, 0, ""},
    };
    for (const auto& c : kCases) {
        char dest[32];
        CopyColumns(dest, "ABCDEFG", c.column, c.n);
        EXPECT_STREQ(dest, c.want) << c.column << " " << c.n;
    }
}

TEST(TextUtils, ExpandTabs)
{
    // These lengths lie on both sides of column 80, where the tab rule changes. From 78 a tab
    // still fills two blanks up to 80; from 80 it adds one blank instead of running on to 88, and
    // beyond that each tab is one blank.
    const std::string s78(78, 'x');
    const std::string s80(80, 'x');
    const std::string s85(85, 'x');
    const struct {
        const char* name;
        std::string source;
        int width;
        std::string want;
    } kCases[] = {
        {"to the next stop", "a\tb", 8, "a       b"},
        {"a tab at a stop fills a whole step", "\tb", 8, "        b"},
        {"a full step of text", "12345678\tx", 8, "12345678        x"},
        {"other width", "ab\tc\td", 4, "ab  c   d"},
        {"last stop below 81", s78 + "\t|", 8, s78 + "  |"},
        {"from 80 the next column is 81", s80 + "\t|", 8, s80 + " |"},
        {"from 81 on every column is a stop", s85 + "\t\t|", 8, s85 + "  |"},
        {"double-byte characters count two columns", "あ\tb", 4, "あ  b"},
        {"width 0 counts as 1", "a\tb", 0, "a b"},
    };
    for (const auto& c : kCases) {
        char dest[256];
        ExpandTabs(dest, c.source.c_str(), c.width);
        EXPECT_EQ(std::string(dest), c.want) << c.name;
    }
}

// The limit is in bytes, and a character that would be split is dropped whole: 9 bytes hold four
// full-width characters, 8 bytes. "亜" is 88 9F in cp932, and 9F could also be a lead byte, so
// looking at the last kept byte alone would wrongly drop it.
TEST(TextUtils, CutAtWidth)
{
    const struct {
        const char* name;
        const char* text;
        int n;
        const char* want;
    } kCases[] = {
        {"ten full-width characters to 9 bytes", "あいうえおかきくけこ", 9, "あいうえ"},
        {"ten full-width characters to 10 bytes", "あいうえおかきくけこ", 10, "あいうえお"},
        {"single bytes", "abcdef", 3, "abc"},
        {"shorter text stays", "abc", 10, "abc"},
        {"a trail byte in the lead range is not a lead byte", "亜a", 2, "亜"},
        {"half character after single bytes", "ab亜", 3, "ab"},
        {"zero", "abc", 0, ""},
    };
    for (const auto& c : kCases) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_STREQ(CutAtWidth(text, c.n), c.want) << c.name;
    }
}

TEST(TextUtils, FixedDates)
{
    const struct {
        int year, month, day;
        // Month and day are padded with a blank, not a zero, and the year keeps its last two
        // digits.
        const char* today;
        // Year, month and day as yymmdd in an integer, so leading zeros vanish: 2000-01-01 is 101.
        // Numbers do not sort across a century, as 1999-12-31 gives 991231.
        int number;
        // Days count from Monday as 0 to Sunday as 6.
        int weekday;
    } kCases[] = {
        {1997, 5, 3, "97/ 5/ 3", 970503, 5},
        {2000, 1, 1, "00/ 1/ 1", 101, 5},
        {2000, 2, 29, "00/ 2/29", 229, 1},
        {1999, 12, 31, "99/12/31", 991231, 4},
        {2026, 1, 5, "26/ 1/ 5", 260105, 0},
        {2026, 12, 20, "26/12/20", 261220, 6},
        {2100, 3, 1, "00/ 3/ 1", 301, 0},
    };
    for (const auto& c : kCases) {
        SetFixedToday(c.year, c.month, c.day);
        EXPECT_EQ(Today(), c.today);
        EXPECT_EQ(TodayNumber(), c.number) << c.today;
        EXPECT_EQ(Weekday(), c.weekday) << c.today;
    }
    // The fixed date outlives the loop, so it is cleared here to give later tests the real date
    // again.
    SetFixedToday(0, 0, 0);
}

TEST(TextUtils, TheRealDateWhenNoneIsFixed)
{
    SetFixedToday(0, 0, 0);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char want[48];
    std::snprintf(want, sizeof want, "%02d/%2d/%2d", local.tm_year % 100, local.tm_mon + 1,
                  local.tm_mday);
    EXPECT_EQ(Today(), want);
    // tm_wday counts from Sunday as 0; adding 6 modulo 7 moves Sunday to 6 and Monday to 0.
    EXPECT_EQ(Weekday(), (local.tm_wday + 6) % 7);
}

// The first three letters decide, in either case, and text after them is ignored. The result is
// two characters wide with a blank in front of one digit; a text that names no month, even one as
// short as "Ma", gives "13".
TEST(TextUtils, MonthNumber)
{
    const struct {
        const char* text;
        const char* want;
    } kCases[] = {
        {"may", " 5"}, {"MAY", " 5"}, {"May", " 5"}, {"Jan", " 1"}, {"Sep", " 9"},
        {"Dec", "12"}, {"nov 1997", "11"}, {"Mai", "13"}, {"Ma", "13"}, {"", "13"},
    };
    for (const auto& c : kCases) EXPECT_EQ(MonthNumber(c.text), c.want) << c.text;
}

TEST(TextUtils, NameFromTitle)
{
    const struct {
        const char* name;
        const char* title;
        const char* want;
    } kCases[] = {
        {"after the first full-width blank", "ミルカの使い方　とり", "とり"},
        {"nothing after the full-width blank", "タイトル　", "タイトル"},
        {"after the first blank", "title name", "name"},
        {"nothing after the blank", "title ", "title"},
        {"both kinds of blank", "題名　山田 太郎", "太郎"},
        {"a leading full-width blank is removed", "　とり", "とり"},
        {"a leading blank is removed", " abc", "abc"},
        {"from the last blank on", "Re: hello  TORI", " TORI"},
        {"16 bytes are kept", "t 0123456789abcdef", "0123456789abcdef"},
        {"17 bytes are too long", "t 0123456789abcdefg", ""},
        {"a trail byte 0x81 and '@' are no full-width blank", "ａ@b c", "c"},
        {"empty", "", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(NameFromTitle(c.title), c.want) << c.name;
}

}  // namespace
}  // namespace miruka
